// Settings in an INI file: sections of key=value lines, read as the system's
// profile calls read them (GetPrivateProfileStringW) and written back with
// every other line (comments, blank lines, order) kept. The file is UTF-8;
// one with a UTF-16 byte-order mark is read too and written back as UTF-8.
//
// The file is read once, when the record is made (and by Reload); each Write,
// DeleteKey and EraseSection saves the whole file at once, atomically (a
// failed save leaves the old file as it was and answers false).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "collections/string_list.h"

struct TIniFile {
  std::string FileName;

  explicit TIniFile(const std::string& fileName);
  TIniFile(const TIniFile&) = default;
  TIniFile& operator=(const TIniFile&) = default;

  std::string GetFileName() const { return FileName; }

  // Section and key names compare without regard to case, after their outer
  // blanks; a value loses its outer blanks and one pair of matching quotes.
  // The first section of a name counts, and its first key of a name.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;
  // Decimal or 0x-hexadecimal, the whole value; anything else, or a number
  // past 32 bits, gives the default.
  int32_t ReadInteger(const std::string& section, const std::string& key,
                      int32_t defaultValue) const;
  // 1, true, yes, on / 0, false, no, off (any case); else the default.
  bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;

  // False, with nothing written, for a name or value that would not read
  // back as itself (a line break anywhere, a key with "=" or starting with
  // "[" or ";", a section with "]"), for empty names, or when the save fails.
  // Values with outer blanks or quotes are written quoted so they read back.
  bool WriteString(const std::string& section, const std::string& key, const std::string& value);
  bool WriteInteger(const std::string& section, const std::string& key, int32_t value);
  bool WriteBool(const std::string& section, const std::string& key, bool value);

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  // Section names in file order; a name written twice is listed twice, as
  // the system lists it (only the first is read).
  void ReadSections(TStringList& sections) const;
  // The keys of the section that have a value, in file order (twice when
  // written twice); comment lines are not keys.
  void ReadSection(const std::string& section, TStringList& keys) const;
  bool DeleteKey(const std::string& section, const std::string& key);
  bool EraseSection(const std::string& section);

  // Reads the file again (a missing file is an empty one): false when it
  // exists but cannot be read, with the settings as they were and writes
  // refused until a read succeeds.
  bool Reload();
  // The file as it would be saved: its lines, each followed by CR LF.
  std::string GetText() const;
  // Replaces the settings with those of the text, as if read from a file.
  void SetText(const std::string& text);

  TIniFile* Self() { return this; }

  // What a read found: the lines of the file (without line ends, in UTF-8)
  // and where each section and key is among them.
  struct Key {
    size_t Line;
    std::string Name;
    bool HasValue;
    std::string Value;  // as written, outer blanks gone, quotes kept
  };
  struct Section {
    size_t Line;  // of the header; the keys before any header have none
    bool HasHeader;
    std::string Name;
    std::vector<Key> Keys;
  };
  std::vector<std::string> Lines;
  std::vector<Section> Sections;
  bool ByteOrderMark = false;  // written back when the file had one
  // The file is there but could not be read: writes answer false.
  bool ReadFailed = false;

 private:
  void Parse();
  const Section* FindSection(const std::string& name) const;
  const Key* FindKey(const std::string& section, const std::string& key) const;
  bool Save();
};

// Splits bytes of an INI file into its lines in UTF-8: the byte-order mark
// decides the encoding (UTF-8, UTF-16 either way round; none: UTF-8), only
// LF, CR LF and a lone CR end a line, and a line's outer blanks stay. Pure: the fuzz target
// drives it too.
std::vector<std::string> IniLines(const char* bytes, size_t size, bool* byteOrderMark);

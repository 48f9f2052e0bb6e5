// Settings in the registry with the interface of TIniFile: the sections are
// keys under HKEY_CURRENT_USER\Software\<name>, the keys their values. Texts
// are stored as REG_SZ in UTF-16 (so the registry editor shows them right),
// integers as REG_DWORD; a read takes either kind.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "collections/string_list.h"

struct TRegistryIniFile {
  std::string FileName;  // the name under Software, "Maker\\Tool" for two levels

  explicit TRegistryIniFile(const std::string& name) : FileName(name) {}

  std::string GetFileName() const { return FileName; }

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;
  int32_t ReadInteger(const std::string& section, const std::string& key,
                      int32_t defaultValue) const;
  bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
  // False when the key cannot be made or written (no rights, an empty name,
  // a name with a backslash, which would reach another key).
  bool WriteString(const std::string& section, const std::string& key, const std::string& value);
  bool WriteInteger(const std::string& section, const std::string& key, int32_t value);
  bool WriteBool(const std::string& section, const std::string& key, bool value);

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  void ReadSections(TStringList& sections) const;
  void ReadSection(const std::string& section, TStringList& keys) const;
  bool DeleteKey(const std::string& section, const std::string& key);
  bool EraseSection(const std::string& section);

  TRegistryIniFile* Self() { return this; }
};

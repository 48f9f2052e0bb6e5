/*
 * Turns the bytes of a settings file into lines, indexes those lines and edits them in place.
 * Reload and SetText fill Lines through IniLines; Parse then builds Sections, whose Line numbers
 * are positions in Lines, and the lookups search that index through FindSection and FindKey. An
 * edit changes Lines, runs Parse and then Save; when the save fails, the old lines are swapped
 * back and parsed again. Lines and Sections must change together, and each Parse leaves earlier
 * pointers from FindSection and FindKey dangling.
 */
#include "collections/ini_file.h"

#include <cstdlib>
#include <cstring>

#include "collections/file.h"
#include "collections/text_utf8.h"

#ifdef _WIN32
#include "app/platform.h"
#else
#include <sys/stat.h>
#endif

namespace {

// The system's blanks: ASCII white space and Ctrl-Z, which old editors left
// at the end of a file. A no-break space is not one (measured).
bool IsBlank(uint32_t c) { return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x1A; }

// s without its outer blanks, and cut at a NUL as the system's strings are.
std::string Trim(const std::string& s, size_t begin = 0, size_t end = std::string::npos) {
  if (end > s.size()) end = s.size();
  while (begin < end && IsBlank(static_cast<unsigned char>(s[begin]))) ++begin;
  while (end > begin && IsBlank(static_cast<unsigned char>(s[end - 1]))) --end;
  std::string t = s.substr(begin, end - begin);
  // The cut comes after the trimming, so blanks just before a NUL stay.
  size_t nul = t.find('\0');
  if (nul != std::string::npos) t.resize(nul);
  return t;
}

// Folds ASCII letters only. Bytes of multi-byte UTF-8 characters must match exactly, so accented
// letters in different case are different names.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

// One pair of matching outer quotes goes, as the system's reading does.
std::string Unquoted(const std::string& v) {
  // The length test keeps a lone quote from serving as both the opening and the closing one.
  if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
    return v.substr(1, v.size() - 2);
  return v;
}

// UTF-16 in either byte order to UTF-8; a lone surrogate becomes U+FFFD.
std::string FromUtf16(const unsigned char* p, size_t size, bool bigEndian) {
  std::string out;
  out.reserve(size);
  auto unit = [&](size_t i) -> uint32_t {
    return bigEndian ? (p[i] << 8 | p[i + 1]) : (p[i + 1] << 8 | p[i]);
  };
  // Steps by whole 16-bit units; an odd byte at the end is ignored.
  for (size_t i = 0; i + 1 < size; i += 2) {
    uint32_t c = unit(i);
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < size) {
      uint32_t d = unit(i + 2);
      if (d >= 0xDC00 && d < 0xE000) {
        // Each half of a pair carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600. The extra step of i skips the second half. When the second unit is no low
        // surrogate, i stays, and that unit is decoded by itself on the next turn.
        c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
        i += 2;
      } else {
        c = 0xFFFD;
      }
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

bool Exists(const std::string& name) {
#ifdef _WIN32
  return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
#else
  struct stat info;
  return stat(name.c_str(), &info) == 0;
#endif
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

std::vector<std::string> IniLines(const char* bytes, size_t size, bool* byteOrderMark) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  std::string text;
  bool mark = false;
  if (size >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
    mark = true;
    text.assign(bytes + 3, size - 3);
  } else if (size >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF))) {
    mark = true;
    // FE FF is the big-endian mark, FF FE the little-endian one, so the first byte alone settles
    // the order here.
    text = FromUtf16(p + 2, size - 2, p[0] == 0xFE);
  } else {
    text.assign(bytes, size);
  }
  if (byteOrderMark) *byteOrderMark = mark;
  // LF, CR LF and a lone CR each end a line, as the system reads.
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // When the last line has no line end, end is text.size() and start moves past it, which stops
    // the loop. A final line end adds no empty line: "a\r\n" gives one line, while "a\n\nb" gives
    // three, the middle one empty.
    start = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

// The result of Reload is not lost here: ReadFailed keeps it, and Save looks at it.
TIniFile::TIniFile(const std::string& fileName) : FileName(fileName) { Reload(); }

bool TIniFile::Reload() {
  char* bytes = nullptr;
  size_t size = 0;
  if (!fwfile::ReadAll(FileName, &bytes, &size)) {
    // A missing file is empty settings. One that is there but cannot be read
    // (held by another program, no access) keeps what was read before, and
    // refuses writes until it reads: a save would replace what it holds.
    if (Exists(FileName)) {
      ReadFailed = true;
      return false;
    }
    Lines.clear();
    ByteOrderMark = false;
  } else {
    Lines = IniLines(bytes, size, &ByteOrderMark);
    // ReadAll hands over a malloc block, so it goes back through free, not delete.
    free(bytes);
  }
  ReadFailed = false;
  Parse();
  return true;
}

// Changes memory only: nothing is saved, and ReadFailed stays as it was, so writes refused after a
// failed Reload are still refused.
void TIniFile::SetText(const std::string& text) {
  Lines = IniLines(text.data(), text.size(), &ByteOrderMark);
  Parse();
}

std::string TIniFile::GetText() const {
  std::string text = ByteOrderMark ? "\xEF\xBB\xBF" : "";
  for (const std::string& line : Lines) text += line + "\r\n";
  return text;
}

// Indexes each line that is not blank, comments included: ";x=1" becomes a key named ";x".
// WriteString needs them to find a section's last used line, and ReadSection filters them out. The
// nameless section pushed first means Sections.back() is valid for keys ahead of any header.
void TIniFile::Parse() {
  Sections.clear();
  // Keys before the first header belong to a section without a name.
  Sections.push_back({0, false, std::string(), {}});
  for (size_t i = 0; i < Lines.size(); ++i) {
    const std::string& line = Lines[i];
    std::string t = Trim(line);
    if (t.empty()) continue;
    if (t[0] == '[') {
      // The last bracket closes the name: "[a]]" names "a]".
      size_t close = t.rfind(']');
      // A line such as "[abc" with no closing bracket is not a header and falls through to be kept
      // as a key without a value.
      if (close != std::string::npos && close > 0) {
        Sections.push_back({i, true, Trim(t, 1, close), {}});
        continue;
      }
    }
    // The first "=" splits the line: "a = b=c" is the key "a" with the value "b=c".
    size_t equals = t.find('=');
    Key key;
    key.Line = i;
    key.HasValue = equals != std::string::npos;
    key.Name = Trim(t, 0, key.HasValue ? equals : t.size());
    if (key.HasValue) key.Value = Trim(t, equals + 1);
    Sections.back().Keys.push_back(key);
  }
}

const TIniFile::Section* TIniFile::FindSection(const std::string& name) const {
  // The keys before any header are found under the empty name.
  std::string wanted = Trim(name);
  for (const Section& s : Sections)
    if (SameName(s.Name, wanted)) return &s;
  return nullptr;
}

// A bare name without "=" is found too, so callers that need a value test HasValue as well.
const TIniFile::Key* TIniFile::FindKey(const std::string& section, const std::string& key) const {
  const Section* s = FindSection(section);
  if (!s) return nullptr;
  std::string wanted = Trim(key);
  for (const Key& k : s->Keys)
    if (SameName(k.Name, wanted)) return &k;
  return nullptr;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
  const Key* k = FindKey(section, key);
  return k && k->HasValue ? Unquoted(k->Value) : defaultValue;
}

int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key,
                              int32_t defaultValue) const {
  // Trimmed again because quotes protect blanks: a value written as " 5 " inside quotes still
  // reads as 5. A missing key arrives as an empty string and ends at the default below.
  std::string v = Trim(ReadString(section, key, std::string()));
  size_t i = 0;
  bool negative = false;
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) negative = v[i++] == '-';
  int base = 10;
  // Needs at least one digit after the prefix; a bare "0x" is taken as decimal and fails at the
  // "x".
  if (v.size() - i > 2 && v[i] == '0' && (v[i + 1] == 'x' || v[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= v.size()) return defaultValue;
  int64_t n = 0;
  for (; i < v.size(); ++i) {
    char c = v[i];
    int digit = c >= '0' && c <= '9'                 ? c - '0'
                : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
    if (digit < 0) return defaultValue;
    n = n * base + digit;
    // Checked after each digit, so n cannot overflow its 64 bits however long the value is.
    if (n > 0xFFFFFFFFLL) return defaultValue;
  }
  // Hexadecimal names the 32 bits themselves: 0xFFFFFFFF is -1.
  if (base == 16 && !negative) return static_cast<int32_t>(static_cast<uint32_t>(n));
  if (negative) n = -n;
  // The sign is applied first, so -2147483648 is accepted while 2147483648 gives the default.
  if (n < INT32_MIN || n > INT32_MAX) return defaultValue;
  return static_cast<int32_t>(n);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key,
                        bool defaultValue) const {
  std::string v = Trim(ReadString(section, key, std::string()));
  for (const char* yes : {"1", "true", "yes", "on"})
    if (SameName(v, yes)) return true;
  for (const char* no : {"0", "false", "no", "off"})
    if (SameName(v, no)) return false;
  return defaultValue;
}

bool TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  const std::string s = Trim(section), k = Trim(key);
  if (s.empty() || k.empty() || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
      s.find(']') != std::string::npos || k.find('=') != std::string::npos || k[0] == '[' ||
      k[0] == ';' || section.find('\0') != std::string::npos ||
      key.find('\0') != std::string::npos || value.find('\0') != std::string::npos)
    return false;
  std::string written = value;
  // Quotes are added when reading would strip something. The value "a" with its own quotes is
  // written as ""a"", and reading takes off just the outer pair.
  if (Trim(value) != value || Unquoted(value) != value) written = "\"" + value + "\"";
  std::vector<std::string> before = Lines;
  if (const Key* found = FindKey(s, k)) {
    // Keeps the spelling the key has in the file, but not the blanks around its "=".
    Lines[found->Line] = found->Name + "=" + written;
  } else if (const Section* found = FindSection(s)) {
    // After the section's last line that is not blank.
    size_t at = found->Line + 1;
    for (const Key& other : found->Keys) at = other.Line + 1;
    Lines.insert(Lines.begin() + at, k + "=" + written);
  } else {
    // Sets a new section off with one blank line, unless the file is empty or already ends in a
    // blank one.
    if (!Lines.empty() && !Trim(Lines.back()).empty()) Lines.push_back(std::string());
    Lines.push_back("[" + s + "]");
    Lines.push_back(k + "=" + written);
  }
  Parse();
  if (Save()) return true;
  Lines.swap(before);
  Parse();
  return false;
}

bool TIniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
  return WriteString(section, key, std::to_string(value));
}

bool TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  return WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::SectionExists(const std::string& section) const {
  return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
  const Key* k = FindKey(section, key);
  return k && k->HasValue;
}

void TIniFile::ReadSections(TStringList& sections) const {
  // HasHeader leaves out the nameless section at the front, and the name test leaves out a "[]"
  // header. Names are added to whatever the list already holds.
  for (const Section& s : Sections)
    if (s.HasHeader && !s.Name.empty()) sections.Add(s.Name);
}

void TIniFile::ReadSection(const std::string& section, TStringList& keys) const {
  const Section* s = FindSection(section);
  if (!s) return;
  for (const Key& k : s->Keys)
    if (k.HasValue && !k.Name.empty() && k.Name[0] != ';') keys.Add(k.Name);
}

// A key that is not there counts as success and saves nothing. Only the first key of the name
// goes, so a later duplicate becomes the one that is read.
bool TIniFile::DeleteKey(const std::string& section, const std::string& key) {
  const Key* k = FindKey(section, key);
  if (!k) return true;
  std::vector<std::string> before = Lines;
  Lines.erase(Lines.begin() + k->Line);
  Parse();
  if (Save()) return true;
  Lines.swap(before);
  Parse();
  return false;
}

bool TIniFile::EraseSection(const std::string& section) {
  const Section* s = FindSection(section);
  if (!s) return true;
  // The header, and every line up to the next header.
  size_t end = Lines.size();
  for (const Section& other : Sections)
    if (other.HasHeader && other.Line > s->Line) {
      end = other.Line;
      break;
    }
  std::vector<std::string> before = Lines;
  Lines.erase(Lines.begin() + s->Line, Lines.begin() + end);
  Parse();
  if (Save()) return true;
  Lines.swap(before);
  Parse();
  return false;
}

bool TIniFile::Save() {
  if (ReadFailed) return false;
  TStringList list;
  for (const std::string& line : Lines) list.Add(line);
  if (ByteOrderMark) {
    // The mark is joined to the first line of the copy, never to Lines, where it would hide a
    // leading "[" from Parse. With no lines, no mark is added.
    if (list.Count) list.SetItem(0, "\xEF\xBB\xBF" + list.GetItem(0));
  }
  return list.SaveToFile(FileName);
}

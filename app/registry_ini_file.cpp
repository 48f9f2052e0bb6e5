#include "app/platform.h"
#include "app/registry_ini_file.h"
#include "app/text.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A section is one key below the tool's: a backslash would name another.
bool PlainName(const std::string& name) {
  return !name.empty() && name.find('\\') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

std::wstring KeyPath(const std::string& tool, const std::string& section) {
  std::wstring path = L"Software\\" + WideFromUtf8(tool);
  if (!section.empty()) path += L"\\" + WideFromUtf8(section);
  return path;
}

// An open registry key, closed with the record.
struct Key {
  HKEY handle = nullptr;
  Key(const std::string& tool, const std::string& section, bool create) {
    if (tool.empty() || (!section.empty() && !PlainName(section))) return;
    std::wstring path = KeyPath(tool, section);
    if (create) {
      if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                          nullptr, &handle, nullptr) != ERROR_SUCCESS)
        handle = nullptr;
      return;
    }
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ | KEY_WRITE, &handle) ==
        ERROR_SUCCESS)
      return;
    // A key the user may only read still reads.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
      handle = nullptr;
  }
  ~Key() {
    if (handle) RegCloseKey(handle);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
};

// The value's type and bytes; false when there is none.
bool Query(const std::string& tool, const std::string& section, const std::string& name,
           DWORD* type, std::vector<BYTE>* bytes) {
  Key key(tool, section, false);
  if (!key.handle || !PlainName(section)) return false;
  std::wstring value = WideFromUtf8(name);
  DWORD size = 0;
  if (RegQueryValueExW(key.handle, value.c_str(), nullptr, type, nullptr, &size) != ERROR_SUCCESS)
    return false;
  // Another program may change it between the calls: read until it fits.
  for (int tries = 0; tries < 4; ++tries) {
    bytes->assign(size + sizeof(wchar_t), 0);
    DWORD got = size;
    LONG r = RegQueryValueExW(key.handle, value.c_str(), nullptr, type, bytes->data(), &got);
    if (r == ERROR_SUCCESS) {
      bytes->resize(got);
      return true;
    }
    if (r != ERROR_MORE_DATA) return false;
    size = got;
  }
  return false;
}

bool Set(const std::string& tool, const std::string& section, const std::string& name, DWORD type,
         const void* bytes, DWORD size) {
  if (!PlainName(section) || name.empty() || name.find('\0') != std::string::npos) return false;
  Key key(tool, section, true);
  return key.handle && RegSetValueExW(key.handle, WideFromUtf8(name).c_str(), 0, type,
                                      static_cast<const BYTE*>(bytes), size) == ERROR_SUCCESS;
}

}  // namespace

std::string TRegistryIniFile::ReadString(const std::string& section, const std::string& key,
                                         const std::string& defaultValue) const {
  DWORD type;
  std::vector<BYTE> bytes;
  if (!Query(FileName, section, key, &type, &bytes)) return defaultValue;
  if (type == REG_DWORD && bytes.size() >= 4) {
    DWORD n;
    memcpy(&n, bytes.data(), 4);
    return std::to_string(static_cast<int32_t>(n));
  }
  if (type != REG_SZ && type != REG_EXPAND_SZ) return defaultValue;
  // Up to the first NUL: a stored text need not end in one.
  const auto* w = reinterpret_cast<const wchar_t*>(bytes.data());
  size_t n = 0, most = bytes.size() / sizeof(wchar_t);
  while (n < most && w[n]) ++n;
  return Utf8FromWide(w, n);
}

int32_t TRegistryIniFile::ReadInteger(const std::string& section, const std::string& key,
                                      int32_t defaultValue) const {
  DWORD type;
  std::vector<BYTE> bytes;
  if (!Query(FileName, section, key, &type, &bytes)) return defaultValue;
  if (type == REG_DWORD && bytes.size() >= 4) {
    DWORD n;
    memcpy(&n, bytes.data(), 4);
    return static_cast<int32_t>(n);
  }
  // A text reads as the INI file reads it.
  std::string text = ReadString(section, key, std::string());
  char* end = nullptr;
  long long n = strtoll(text.c_str(), &end, 0);
  if (text.empty() || *end || n < INT32_MIN || n > INT32_MAX) return defaultValue;
  return static_cast<int32_t>(n);
}

bool TRegistryIniFile::ReadBool(const std::string& section, const std::string& key,
                                bool defaultValue) const {
  DWORD type;
  std::vector<BYTE> bytes;
  if (!Query(FileName, section, key, &type, &bytes)) return defaultValue;
  if (type == REG_DWORD) return ReadInteger(section, key, 0) != 0;
  std::string v = ReadString(section, key, std::string());
  for (char& c : v) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  if (v == "1" || v == "true" || v == "yes" || v == "on") return true;
  if (v == "0" || v == "false" || v == "no" || v == "off") return false;
  return defaultValue;
}

bool TRegistryIniFile::WriteString(const std::string& section, const std::string& key,
                                   const std::string& value) {
  std::wstring wide = WideFromUtf8(value);
  return Set(FileName, section, key, REG_SZ, wide.c_str(),
             DWORD((wide.size() + 1) * sizeof(wchar_t)));
}

bool TRegistryIniFile::WriteInteger(const std::string& section, const std::string& key,
                                    int32_t value) {
  DWORD n = static_cast<DWORD>(value);
  return Set(FileName, section, key, REG_DWORD, &n, sizeof n);
}

bool TRegistryIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  return WriteInteger(section, key, value ? 1 : 0);
}

bool TRegistryIniFile::SectionExists(const std::string& section) const {
  if (!PlainName(section)) return false;
  Key key(FileName, section, false);
  return key.handle != nullptr;
}

bool TRegistryIniFile::ValueExists(const std::string& section, const std::string& key) const {
  DWORD type;
  std::vector<BYTE> bytes;
  return Query(FileName, section, key, &type, &bytes);
}

void TRegistryIniFile::ReadSections(TStringList& sections) const {
  Key key(FileName, std::string(), false);
  if (!key.handle) return;
  wchar_t name[256];  // the registry's longest key name is 255 characters
  for (DWORD i = 0;; ++i) {
    DWORD n = 256;
    if (RegEnumKeyExW(key.handle, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    sections.Add(Utf8FromWide(name, n));
  }
}

void TRegistryIniFile::ReadSection(const std::string& section, TStringList& keys) const {
  if (!PlainName(section)) return;
  Key key(FileName, section, false);
  if (!key.handle) return;
  std::vector<wchar_t> name(16384);  // the longest value name is 16,383 characters
  for (DWORD i = 0;; ++i) {
    DWORD n = DWORD(name.size());
    if (RegEnumValueW(key.handle, i, name.data(), &n, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      break;
    if (n) keys.Add(Utf8FromWide(name.data(), n));  // the unnamed default value is no key
  }
}

bool TRegistryIniFile::DeleteKey(const std::string& section, const std::string& key) {
  if (!PlainName(section)) return false;
  Key k(FileName, section, false);
  if (!k.handle) return true;
  LONG r = RegDeleteValueW(k.handle, WideFromUtf8(key).c_str());
  return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
}

bool TRegistryIniFile::EraseSection(const std::string& section) {
  if (!PlainName(section)) return false;
  Key parent(FileName, std::string(), false);
  if (!parent.handle) return true;
  LONG r = RegDeleteTreeW(parent.handle, WideFromUtf8(section).c_str());
  return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
}

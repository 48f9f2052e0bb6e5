// INI settings read from arbitrary bytes: every name the read found is found
// again by asking for it, and the text the settings would be saved as reads
// back to the same lines.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "collections/ini_file.h"

// A failed check names its line before the fuzzer reports the input.
#define Check(condition)                                                    \
  do {                                                                      \
    if (!(condition)) {                                                     \
      fprintf(stderr, "check failed, line %d: %s\n", __LINE__, #condition); \
      abort();                                                              \
    }                                                                       \
  } while (0)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TIniFile ini("");
  ini.SetText(std::string(reinterpret_cast<const char*>(data), size));
  const std::vector<std::string> lines = ini.Lines;
  for (const std::string& line : lines) Check(line.find_first_of("\r\n") == std::string::npos);

  TStringList sections;
  ini.ReadSections(sections);
  for (int i = 0; i < sections.Count; ++i) {
    std::string section = sections.GetItem(i);
    Check(ini.SectionExists(section));
    TStringList keys;
    ini.ReadSection(section, keys);
    for (int k = 0; k < keys.Count; ++k) {
      // A listed key may still read as the default: an earlier line of the
      // same name without "=" is the one found, as the system finds it.
      std::string key = keys.GetItem(k);
      bool exists = ini.ValueExists(section, key);
      Check(exists ==
            (ini.ReadString(section, key, "\x01") == ini.ReadString(section, key, "\x02")));
      ini.ReadInteger(section, keys.GetItem(k), 0);
      ini.ReadBool(section, keys.GetItem(k), false);
    }
  }
  for (const TIniFile::Section& s : ini.Sections) {
    Check(s.Line < lines.size() || !s.HasHeader);
    for (const TIniFile::Key& k : s.Keys) Check(k.Line < lines.size());
  }

  TIniFile again("");
  again.SetText(ini.GetText());
  Check(again.Lines == lines);
  return 0;
}

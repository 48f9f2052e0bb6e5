/*
 * Checks TIniFile by comparing what it returns with the exact bytes on disk. Most tests write a
 * file under a fresh temporary name or let the object create it, call the object, then read the
 * file back raw or through a second object. Failed reads and writes are provoked with a folder in
 * the file's place, an exclusive handle and a full disk, and must leave both the file and the
 * settings in memory as they were. On Windows a table of files is also read through the system's
 * profile calls, whose answers are the expected values.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "collections/ini_file.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Only makes up a name and creates nothing. The process id keeps parallel runs apart, the counter
// keeps calls within one run apart.
std::string TempName(const std::string& stem) {
  static int counter = 0;
  char name[256];
#ifdef _WIN32
  char dir[MAX_PATH];
  GetTempPathA(sizeof dir, dir);
  snprintf(name, sizeof name, "%sfwini-%lu-%d-%s.ini", dir, GetCurrentProcessId(), ++counter,
           stem.c_str());
#else
  snprintf(name, sizeof name, "/tmp/fwini-%d-%d-%s.ini", int(getpid()), ++counter, stem.c_str());
#endif
  return name;
}

// Binary mode keeps CR LF and LF as given on Windows too. The function returns void because
// ASSERT_TRUE leaves with a plain return.
void WriteBytes(const std::string& path, const std::string& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// A file that cannot be opened reads as empty, so an empty result also covers a file that was
// never created.
std::string ReadBytes(const std::string& path) {
  std::string bytes;
  if (FILE* f = fopen(path.c_str(), "rb")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    fclose(f);
  }
  return bytes;
}

std::vector<std::string> Lines(const TStringList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count; ++i) lines.push_back(list.GetItem(i));
  return lines;
}

TEST(IniFile, WritesThatWouldNotReadBackAreRefused) {
  std::string path = TempName("refused");
  TIniFile ini(path);
  // Each row has one part that would change meaning once on a line. The first value would read
  // back as a section [evil] with a key x; the key "k=1" would give the line k=1=v, where the name
  // ends at the first equals sign.
  struct Write {
    const char* section;
    const char* key;
    const char* value;
  } const refused[] = {
      {"s", "k", "one\r\n[evil]\r\nx=1"},
      {"s\n", "k", "v"},
      {"s]", "k", "v"},
      {"s", "k=1", "v"},
      {"s", "[k", "v"},
      {"s", ";k", "v"},
      {"", "k", "v"},
      {"s", "  ", "v"},
      {"s", "k\r", "v"},
  };
  for (const Write& w : refused) EXPECT_FALSE(ini.WriteString(w.section, w.key, w.value)) << w.key;
  EXPECT_EQ(ReadBytes(path), "");
  EXPECT_FALSE(ini.SectionExists("evil"));
}

TEST(IniFile, WrittenValuesReadBackAsThemselves) {
  std::string path = TempName("roundtrip");
  // Values a plain key=value line could lose or alter: outer blanks, quotes around the text or
  // alone, an empty value, further equals signs and a leading semicolon.
  const char* values[] = {"plain", "  padded  ",      "\"quoted\"",   "'single'", "",
                          "a=b=c", "; not a comment", "Grüße 世界 😀", "\"",       "tab\tinside"};
  {
    TIniFile ini(path);
    for (size_t i = 0; i < sizeof values / sizeof *values; ++i)
      ASSERT_TRUE(ini.WriteString("values", "k" + std::to_string(i), values[i])) << values[i];
    ASSERT_TRUE(ini.WriteInteger("numbers", "n", -42));
    ASSERT_TRUE(ini.WriteBool("numbers", "b", true));
  }
  // A second object has only the file to go by, so what it returns was really saved and not just
  // remembered by the first.
  TIniFile again(path);
  // None of the values is "?", so a lost key cannot pass for a stored one, not even for the empty
  // value.
  for (size_t i = 0; i < sizeof values / sizeof *values; ++i)
    EXPECT_EQ(again.ReadString("values", "k" + std::to_string(i), "?"), values[i]);
  EXPECT_EQ(again.ReadInteger("numbers", "n", 0), -42);
  EXPECT_TRUE(again.ReadBool("numbers", "b", false));
}

TEST(IniFile, WritingKeepsEveryOtherLine) {
  std::string path = TempName("keep");
  WriteBytes(path, "\xEF\xBB\xBF; settings\r\n[s]\r\n; the size\r\nA = 1\r\n\r\n[t]\r\nx=y\r\n");
  TIniFile ini(path);
  ASSERT_TRUE(ini.WriteString("S", "a", "2"));    // an existing key keeps its place and spelling
  ASSERT_TRUE(ini.WriteString("s", "new", "3"));  // a new one goes after the section's last
  ASSERT_TRUE(ini.WriteString("u", "k", "4"));    // a new section at the end
  // Section and key were found ignoring case, and "A = 1" became "A=2": the name is kept, the
  // blanks around the equals sign go. The new key stands before the blank line that ends the
  // section, and the new section gets a blank line of its own.
  EXPECT_EQ(ReadBytes(path),
            "\xEF\xBB\xBF; settings\r\n[s]\r\n; the size\r\nA=2\r\nnew=3\r\n\r\n[t]\r\nx=y\r\n"
            "\r\n[u]\r\nk=4\r\n");
  ASSERT_TRUE(ini.DeleteKey("s", "new"));
  ASSERT_TRUE(ini.EraseSection("t"));
  // Erasing [t] takes its header, its key and one of the two blank lines around it, so a single
  // one still separates [s] from [u].
  EXPECT_EQ(ReadBytes(path),
            "\xEF\xBB\xBF; settings\r\n[s]\r\n; the size\r\nA=2\r\n\r\n[u]\r\nk=4\r\n");
  TStringList sections;
  ini.ReadSections(sections);
  EXPECT_EQ(Lines(sections), (std::vector<std::string>{"s", "u"}));
}

TEST(IniFile, NumbersAndTruthValues) {
  TIniFile ini(TempName("numbers"));
  ini.SetText(
      "[n]\na=12\nb= -7 \nc=0x1F\nd=0xFFFFFFFF\ne=12abc\nf=\ng=2147483648\nh=-2147483648\n"
      "i=99999999999\n[b]\nt1=1\nt2=True\nt3=yes\nt4=ON\nf1=0\nf2=false\nf3=No\nf4=off\nx=maybe\n");
  // 55 is the default passed in, so it marks text not accepted as a number: trailing letters,
  // nothing at all, or out of range. 2147483648 is one too many for 32 signed bits, while its
  // negative just fits. Hexadecimal may fill all 32 bits, so 0xFFFFFFFF reads as -1.
  struct Int {
    const char* key;
    int32_t expected;
  } const ints[] = {{"a", 12}, {"b", -7}, {"c", 31},        {"d", -1}, {"e", 55},
                    {"f", 55}, {"g", 55}, {"h", INT32_MIN}, {"i", 55}, {"missing", 55}};
  for (const Int& i : ints) EXPECT_EQ(ini.ReadInteger("n", i.key, 55), i.expected) << i.key;
  // The default is the opposite of the expected answer, here and in the next loop, so a word that
  // is not recognized fails the test.
  for (const char* key : {"t1", "t2", "t3", "t4"})
    EXPECT_TRUE(ini.ReadBool("b", key, false)) << key;
  for (const char* key : {"f1", "f2", "f3", "f4"})
    EXPECT_FALSE(ini.ReadBool("b", key, true)) << key;
  // An unknown word gives back the default; asking with both defaults tells this from a fixed
  // answer.
  EXPECT_TRUE(ini.ReadBool("b", "x", true));
  EXPECT_FALSE(ini.ReadBool("b", "x", false));
}

TEST(IniFile, AFileThatCannotBeWrittenKeepsTheSettingsAndSaysSo) {
  // A folder where the file should be: the save cannot replace it.
  std::string path = TempName("folder");
#ifdef _WIN32
  CreateDirectoryA(path.c_str(), nullptr);
#else
  mkdir(path.c_str(), 0700);
#endif
  TIniFile ini(path);
  EXPECT_FALSE(ini.WriteString("s", "k", "v"));
  // The refused value must not stay in memory either, or the object would report a setting that
  // the file lacks.
  EXPECT_FALSE(ini.ValueExists("s", "k"));
}

#ifdef _WIN32
// Held open by another program without sharing: nothing can be read, and a
// write must not replace what the file holds with only the new key.
TEST(IniFile, AFileThatCannotBeReadRefusesWrites) {
  std::string path = TempName("held");
  WriteBytes(path, "[s]\r\nk=kept\r\n");
  // Share mode 0 makes other attempts to open the file fail until this handle is closed.
  HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  TIniFile ini(path);
  EXPECT_TRUE(ini.ReadFailed);
  EXPECT_FALSE(ini.Reload());
  CloseHandle(held);
  // The file is free again, but the object still knows nothing of its contents. Writes stay
  // refused until a Reload succeeds.
  EXPECT_FALSE(ini.WriteString("s", "new", "v"));
  EXPECT_EQ(ReadBytes(path), "[s]\r\nk=kept\r\n");
  EXPECT_TRUE(ini.Reload());
  EXPECT_TRUE(ini.WriteString("s", "new", "v"));
  EXPECT_EQ(ReadBytes(path), "[s]\r\nk=kept\r\nnew=v\r\n");
}
#endif

// Saving onto a full disk: tests/scripts/full_disk.sh mounts a small file
// system and names it in FORMWORK_FULL_DISK; elsewhere there is none to fill.
TEST(IniFile, AFullDiskFailsTheWriteAndKeepsTheOldFile) {
  const char* root = std::getenv("FORMWORK_FULL_DISK");
  if (!root || !*root) GTEST_SKIP() << "no small file system mounted";
  std::string path = std::string(root) + "/settings.ini";
  // This file is 30,009 bytes long; with the new key it would grow to 70,015.
  std::string old = "[s]\r\nk=" + std::string(30000, 'o') + "\r\n";
  WriteBytes(path, old);
  TIniFile ini(path);
  EXPECT_FALSE(ini.WriteString("s", "big", std::string(40000, 'x')));
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_FALSE(ini.ValueExists("s", "big"));
  EXPECT_EQ(ini.ReadString("s", "k", "").size(), 30000u);
}

#ifdef _WIN32
// INI files as people and programs write them.
struct IniCase {
  const char* what;
  // A std::string and not a pointer, because the UTF-16 case holds NUL bytes; its length of 22 is
  // given explicitly, as the literal would otherwise end at the first NUL.
  std::string bytes;
};
const std::vector<IniCase>& Cases() {
  static const std::vector<IniCase> cases = {
      {"plain", "[s]\r\na=1\r\nb=two words\r\n[t]\r\na=3\r\n"},
      {"comments and blank lines",
       "; top\r\n\r\n[s]\r\n; a=commented\r\n  \r\na=1\r\n;c=2\r\n#b=3\r\n"},
      {"duplicate keys and sections", "[s]\na=first\na=second\n[S]\na=third\nb=4\n[dup]\ndup=1\n"},
      {"no trailing newline", "[s]\na=1\nb=last"},
      {"byte-order mark", "\xEF\xBB\xBF[s]\r\na=Grüße\r\nb=世界\r\n"},
      {"UTF-16 with its mark", std::string("\xFF\xFE[\0s\0]\0\r\0\n\0a\0=\0\xFC\0\r\0\n\0", 22)},
      {"CR LF mixes", "[s]\ra=1\nb=2\r\n\r\r\nc=3\r\r\n[t]\n\ra=4\r"},
      {"blanks around names and values",
       "[s]\n  a  =  padded  \n\tb\t=\tt\n[ x y ]\n k = v \n[x y]\nk=w\n"},
      {"quotes", "[s]\na=\"quoted\"\nb='single'\nc=\"open\nk=\"\"\nx=\"mixed'\n"},
      {"keys without values", "[s]\na\nb=\nc =\n=v\n"},
      {"keys before any section", "a=outside\n[s]\nb=inside\n"},
      {"broken headers", "[s\na=1\n[t]]\nb=2\n]\n[]\nc=3\n"},
      {"text after the header", "[s] ; note\na=1\n"},
      {"empty file", ""},
      {"only blanks", "\r\n  \r\n\t\n"},
      {"names outside ASCII", "[Größe]\nÄpfel=1\n[ΣΊΣΥΦΟΣ]\nǅ=2\n[ǅungla]\nk=3\n"},
      {"no-break spaces and ctrl-z", "[s]\na=\xC2\xA0v\xC2\xA0\nb=w\x1A\n\x1A"},
  };
  return cases;
}

std::wstring Wide(const std::string& s) {
  // The first call only measures, the second converts. The length is passed in, so no terminator
  // is counted, and an empty string skips the second call.
  std::wstring w(MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0), L'\0');
  if (!w.empty()) MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), &w[0], int(w.size()));
  return w;
}
std::string Utf8(const std::wstring& w) {
  std::string s(
      WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr), '\0');
  if (!s.empty())
    WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), &s[0], int(s.size()), nullptr,
                        nullptr);
  return s;
}
// A double-NUL list as the profile calls return them.
std::vector<std::string> List(const wchar_t* p) {
  std::vector<std::string> items;
  // Steps over each name and its NUL until an empty name ends the list: "s\0t\0\0" gives s and t.
  for (; *p; p += wcslen(p) + 1) items.push_back(Utf8(p));
  return items;
}

// Every case read both ways: the same value for every name asked, the same
// sections and the same keys of each.
TEST(IniFile, ReadsEveryFileAsTheSystemReadsIt) {
  // Names asked for in other cases, with outer blanks, outside ASCII, empty or absent, so that
  // matching is compared as well as reading.
  const char* sections[] = {"s",      "S",       " s ",     "t",      "dup",    "x y",   " x y ",
                            "",       "none",    "t]",      "größe",  "GRÖSSE", "GRÖßE", "Größe",
                            "GRÖSSE", "σίσυφος", "ΣΊΣΥΦΟΣ", "ǅungla", "ǆungla", "ǄUNGLA"};
  const char* keys[] = {"a", "A",    " a ", "b",     "c",     "k",     "x", "dup", ";c", "#b",
                        "",  "none", ";",   "Äpfel", "äpfel", "ÄPFEL", "ǅ", "ǆ",   "Ǆ"};
  for (const IniCase& c : Cases()) {
    std::string path = TempName("system");
    WriteBytes(path, c.bytes);
    TIniFile ini(path);
    std::wstring file = Wide(path);
    for (const char* s : sections)
      for (const char* k : keys) {
        wchar_t buffer[1024];
        // Both readers get the same default, so they must also agree on which names are missing.
        GetPrivateProfileStringW(Wide(s).c_str(), Wide(k).c_str(), L"<none>", buffer, 1024,
                                 file.c_str());
        EXPECT_EQ(ini.ReadString(s, k, "<none>"), Utf8(buffer))
            << c.what << ": [" << s << "] " << k;
      }
    wchar_t names[4096] = {};
    GetPrivateProfileSectionNamesW(names, 4096, file.c_str());
    TStringList mine;
    ini.ReadSections(mine);
    EXPECT_EQ(Lines(mine), List(names)) << c.what;
    for (const std::string& s : List(names)) {
      wchar_t list[4096] = {};
      // A null key name asks for all key names of the section, returned as a double-NUL list.
      GetPrivateProfileStringW(Wide(s).c_str(), nullptr, L"", list, 4096, file.c_str());
      TStringList found;
      ini.ReadSection(s, found);
      EXPECT_EQ(Lines(found), List(list)) << c.what << ": [" << s << "]";
    }
    DeleteFileA(path.c_str());
  }
}
#endif

}  // namespace

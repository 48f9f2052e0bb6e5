#include "collections/string_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/collections/heap_exhaustion.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using Lines = std::vector<std::string>;
using namespace std::string_literals;

// Reads the lines as a caller would, through the stored NUL-terminated copies.
Lines LinesOf(const TStringList& list) {
  Lines lines;
  for (int32_t i = 0; i < list.Count; ++i) lines.push_back(list.Items[i]);
  return lines;
}

void Fill(TStringList& list, const Lines& lines) {
  for (const std::string& s : lines) list.Add(s);
}

TEST(StringList, StartsEmpty) {
  TStringList list;
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.Items, nullptr);
  EXPECT_EQ(list.TextBuffer, "");
  EXPECT_EQ(list.GetText(), "");
  EXPECT_EQ(list.IndexOf(""), -1);
  list.SetCount(3);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.Self(), &list);
}

TEST(StringList, TextGetterEndsEveryLineWithLf) {
  TStringList list;
  Fill(list, {"x", ""});
  EXPECT_EQ(list.GetText(), "x\n\n");
  EXPECT_EQ(list.TextBuffer, "x\n\n");
  list.Clear();
  EXPECT_EQ(list.GetText(), "");
  EXPECT_EQ(list.TextBuffer, "");
}

// Line lengths are measured a word at a time on Windows: every position of
// the terminator within a word, and lines whose bytes look like terminators.
TEST(StringList, JoiningAndSavingMeasureEveryLineLength) {
  TStringList list;
  std::string expected;
  for (int n = 0; n <= 13; ++n) {
    std::string line(n, static_cast<char>(n % 2 ? 0x80 : 0x01));
    list.Add(line);
    expected += line + "\n";
  }
  list.Add("\xff\x7f\x81\x01");
  expected += "\xff\x7f\x81\x01\n";
  EXPECT_EQ(list.GetText(), expected);
  std::string path = (std::filesystem::temp_directory_path() / "fw-line-lengths.txt").string();
  list.SaveToFile(path);
  TStringList back;
  back.LoadFromFile(path);
  EXPECT_EQ(LinesOf(back), LinesOf(list));
  std::remove(path.c_str());
}

// Lines split from a large text start at every offset of a 16-byte word and
// end at every other one.
TEST(StringList, JoiningMeasuresLinesAtEveryAlignment) {
  std::string text;
  for (int i = 0; text.size() < (size_t{1} << 17); ++i)
    text += std::string(i % 37, 'a' + i % 26) + "\n";
  TStringList list;
  list.SetText(text);
  EXPECT_TRUE(list.GetText() == text + "\n");  // the empty piece after the last LF
}

TEST(StringList, TextSetterAppendsLines) {
  struct Case {
    std::string text;
    Lines expected;  // after the line "x" already held
  } cases[] = {
      {"a\nb", {"x", "a", "b"}},
      {"a\r\nb", {"x", "a\r", "b"}},  // CR stays part of the line
      {"\n", {"x", "", ""}},
      {"a\nb\n", {"x", "a", "b", ""}},  // text after the last LF is one more line
      {"abc", {"x", "abc"}},
      {"a\0b\nc"s, {"x", "a", "c"}},     // a line reads back up to its first NUL
      {"a\n\0\0b\0"s, {"x", "a", "b"}},  // the last piece loses NULs at both ends
      {"\0"s, {"x", ""}},                //
      {"", {"x"}},                       // empty text adds no line
  };
  for (const Case& c : cases) {
    TStringList list;
    list.Add("x");
    list.SetText(c.text);
    EXPECT_EQ(LinesOf(list), c.expected) << testing::PrintToString(c.text);
    EXPECT_EQ(list.TextBuffer, c.text);
  }
}

TEST(StringList, TextRoundTripAddsOneEmptyLine) {
  TStringList list;
  list.Add("x");
  list.SetText("a\nb");
  EXPECT_EQ(list.GetText(), "x\na\nb\n");
  TStringList copy;
  copy.SetText(list.GetText());
  EXPECT_EQ(LinesOf(copy), (Lines{"x", "a", "b", ""}));
  // The choice for empty text keeps an empty list empty across the same copy.
  TStringList empty, target;
  target.SetText(empty.GetText());
  EXPECT_EQ(target.Count, 0);
  EXPECT_EQ(target.Items, nullptr);
}

TEST(StringList, ItemAccess) {
  TStringList list;
  Fill(list, {"one", "two"});
  EXPECT_EQ(list.GetItem(1), "two");
  EXPECT_EQ(list.GetItem(-1), "");
  EXPECT_EQ(list.GetItem(2), "");
  list.SetItem(0, "");  // empty text leaves the line
  list.SetItem(2, "three");
  list.SetItem(-1, "three");
  EXPECT_EQ(LinesOf(list), (Lines{"one", "two"}));
  list.SetItem(1, "a much longer line than before");
  EXPECT_EQ(LinesOf(list), (Lines{"one", "a much longer line than before"}));
  list.SetItem(1, "ab\0cd"s);
  EXPECT_EQ(list.GetItem(1), "ab");
}

TEST(StringList, AddKeepsOwnCopies) {
  TStringList list;
  std::string text = "hello";
  list.Add(text);
  list.Add("");
  list.Add("ab\0cd"s);
  text[0] = 'j';
  EXPECT_EQ(LinesOf(list), (Lines{"hello", "", "ab"}));
  EXPECT_NE(list.Items[0], text.c_str());
}

TEST(StringList, InsertUpToCountIntoNonEmptyList) {
  struct Case {
    Lines start;
    int32_t index;
    Lines expected;
  } cases[] = {
      {{}, 0, {}},  // an empty list refuses every insertion
      {{"a", "b"}, 0, {"N", "a", "b"}},
      {{"a", "b"}, 1, {"a", "N", "b"}},
      {{"a", "b"}, 2, {"a", "b", "N"}},  // position Count appends
      {{"a", "b"}, 3, {"a", "b"}},
      {{"a", "b"}, -1, {"a", "b"}},
  };
  for (const Case& c : cases) {
    TStringList list;
    Fill(list, c.start);
    list.Insert(c.index, "N");
    EXPECT_EQ(LinesOf(list), c.expected) << "at " << c.index;
  }
}

TEST(StringList, DeleteAndClear) {
  TStringList list;
  Fill(list, {"a", "b", "c"});
  list.Delete(3);
  list.Delete(-1);
  list.Delete(1);
  EXPECT_EQ(LinesOf(list), (Lines{"a", "c"}));
  list.Delete(0);
  list.Delete(0);
  EXPECT_EQ(list.Count, 0);
  EXPECT_EQ(list.Items, nullptr);
  list.Add("d");
  EXPECT_EQ(LinesOf(list), (Lines{"d"}));
  list.SetText("e\nf");
  list.Clear();
  EXPECT_EQ(list.Count, 0);
  EXPECT_EQ(list.Items, nullptr);
  EXPECT_EQ(list.TextBuffer, "e\nf");  // the buffer is the last text, not a line
  list.Clear();
  EXPECT_EQ(list.Count, 0);
}

TEST(StringList, Exchange) {
  struct Case {
    int32_t a, b;
    Lines expected;
  } cases[] = {
      {0, 2, {"c", "b", "a"}}, {2, 0, {"c", "b", "a"}},  {1, 1, {"a", "b", "c"}},
      {0, 3, {"a", "b", "c"}}, {-1, 1, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    TStringList list;
    Fill(list, {"a", "b", "c"});
    list.Exchange(c.a, c.b);
    EXPECT_EQ(LinesOf(list), c.expected) << c.a << " <-> " << c.b;
  }
}

TEST(StringList, IndexOfIsExactAndFindsLowest) {
  TStringList list;
  Fill(list, {"ABC", "abcd", "ab", "abc", "", "abc"});
  EXPECT_EQ(list.IndexOf("abc"), 3);
  EXPECT_EQ(list.IndexOf("ABC"), 0);
  EXPECT_EQ(list.IndexOf("ab"), 2);
  EXPECT_EQ(list.IndexOf(""), 4);
  EXPECT_EQ(list.IndexOf("a"), -1);
  EXPECT_EQ(list.IndexOf("abcde"), -1);
  EXPECT_EQ(list.IndexOf("ab\0"s), -1);  // no line holds a NUL
}

TEST(StringList, SortsStablyByBytesOrIgnoringAsciiCase) {
  const Lines start = {"b", "a", "B", "_", "ab", "", "A", "\xe9", "a", "Ab", "z"};
  struct Case {
    void (TStringList::*sort)();
    Lines expected;
  } cases[] = {
      // Bytes as unsigned values: 0xE9 after every ASCII byte, "_" between the cases.
      {&TStringList::Sort, {"", "A", "Ab", "B", "_", "a", "a", "ab", "b", "z", "\xe9"}},
      // Letters as their lower case: "_" now before them; ties keep the order given.
      {&TStringList::SortCaseInsensitive,
       {"", "_", "a", "A", "a", "ab", "Ab", "b", "B", "z", "\xe9"}},
  };
  for (const Case& c : cases) {
    TStringList list;
    Fill(list, start);
    (list.*c.sort)();
    EXPECT_EQ(LinesOf(list), c.expected);
  }
  // Stability over many ties, lines of a file sharing one block among them,
  // against the standard library's stable sort of the same lines; lines
  // given one at a time are mixed in, each in a block of its own.
  TStringList list;
  std::string text;
  for (int i = 0; i < 30000; ++i) text += (i % 3 ? "x" : "X") + std::to_string(i % 7) + "\n";
  list.SetText(text);
  for (int i = 0; i < 300; ++i) list.Insert(i * 97, (i % 2 ? "x" : "X") + std::to_string(i % 7));
  Lines expected = LinesOf(list);
  std::stable_sort(
      expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
        auto lower = [](unsigned char ch) { return ch >= 'A' && ch <= 'Z' ? ch + 32 : ch; };
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) {
              return lower(static_cast<unsigned char>(x)) < lower(static_cast<unsigned char>(y));
            });
      });
  list.SortCaseInsensitive();
  EXPECT_EQ(LinesOf(list), expected);
  // The sorted list is a list like any other: found, changed, freed.
  EXPECT_EQ(
      list.IndexOf("x6"),
      static_cast<int32_t>(std::find(expected.begin(), expected.end(), "x6") - expected.begin()));
  list.Delete(0);
  list.SetItem(1, "changed");
  list.Add("last");
  EXPECT_EQ(list.GetItem(1), "changed");
  EXPECT_EQ(list.IndexOf("last"), list.Count - 1);
}

// Copying is supported: a copy owns its own lines and its own buffer.
TEST(StringList, CopiesAreIndependent) {
  TStringList a;
  a.SetText("one\ntwo");
  TStringList b(a);
  EXPECT_EQ(LinesOf(b), (Lines{"one", "two"}));
  EXPECT_EQ(b.TextBuffer, "one\ntwo");
  ASSERT_NE(a.Items[0], b.Items[0]);
  b.SetItem(0, "uno");
  a.Delete(1);
  EXPECT_EQ(LinesOf(a), (Lines{"one"}));
  EXPECT_EQ(LinesOf(b), (Lines{"uno", "two"}));

  a = b;
  b.Clear();
  EXPECT_EQ(LinesOf(a), (Lines{"uno", "two"}));
  TStringList& same = a;
  a = same;
  EXPECT_EQ(LinesOf(a), (Lines{"uno", "two"}));
  TStringList moved(std::move(a));
  EXPECT_EQ(LinesOf(moved), (Lines{"uno", "two"}));
  EXPECT_EQ(a.Count, 0);
  EXPECT_EQ(a.Items, nullptr);
}

class StringListFile : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    dir_ = std::filesystem::temp_directory_path() /
           ("formwork-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directory(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const char* name) const { return (dir_ / name).string(); }

  static void Write(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  static std::string Read(const std::string& path) {
    std::string bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "<missing>";
    char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, got);
    std::fclose(f);
    return bytes;
  }

  std::filesystem::path dir_;
};

TEST_F(StringListFile, LoadSplitsAtEveryKindOfLineEnd) {
  struct Case {
    std::string bytes;
    Lines expected;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"", {}},
      {"\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"a\r", {"a"}},
      {"a\r\r\nb\n\rc", {"a", "", "b", "", "c"}},
      {"a\0b\nc"s, {"a", "c"}},
      {"\x1a z\n\xe9\xff\x80\n", {"\x1a z", "\xe9\xff\x80"}},  // bytes as they are, Ctrl-Z too
  };
  std::string path = Path("in.txt");
  for (const Case& c : cases) {
    Write(path, c.bytes);
    TStringList list;
    list.Add("old");
    list.LoadFromFile(path);
    EXPECT_EQ(LinesOf(list), c.expected) << testing::PrintToString(c.bytes);
  }
}

// Random line lengths up to a few hundred kilobytes and random line ends put
// every kind of line end across every read boundary.
TEST_F(StringListFile, LoadHandlesLongLinesAndAnyBoundary) {
  std::mt19937 rng(7);
  std::string bytes;
  Lines expected;
  const char* ends[] = {"\n", "\r\n", "\r"};
  while (bytes.size() < (size_t{3} << 20)) {
    size_t length = rng() % 4 == 0 ? rng() % 600000 : rng() % 40;
    std::string line(length, 'a' + static_cast<char>(expected.size() % 26));
    expected.push_back(line);
    bytes += line;
    bytes += ends[rng() % 3];
  }
  bytes += "tail";
  expected.push_back("tail");
  std::string path = Path("big.txt");
  Write(path, bytes);
  TStringList list;
  list.LoadFromFile(path);
  ASSERT_EQ(list.Count, static_cast<int32_t>(expected.size()));
  EXPECT_TRUE(LinesOf(list) == expected);
}

// What the folder holds besides the files a test made: a failed save must not
// leave its temporary file behind.
std::vector<std::string> Entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Makes a file unreadable or unreplaceable for as long as it lives.
struct Obstacle {
  enum Kind { kNone, kReadOnly, kExclusive, kOpenForWriting };
  Obstacle(Kind kind, const std::string& path) : kind_(kind), path_(path) {
#ifdef _WIN32
    if (kind == kReadOnly) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    // Another program's handle: sharing is checked the same for every handle.
    if (kind == kExclusive)
      handle_ = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // As the C runtime's fopen opens it.
    if (kind == kOpenForWriting)
      handle_ = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
#else
    if (kind == kReadOnly) chmod(path.c_str(), 0444);
#endif
  }
  ~Obstacle() {
#ifdef _WIN32
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    if (kind_ == kReadOnly) SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
#else
    if (kind_ == kReadOnly) chmod(path_.c_str(), 0644);
#endif
  }
  // Other processes' locks and sharing exist only on Windows.
  static bool Possible(Kind kind) {
#ifdef _WIN32
    (void)kind;
    return true;
#else
    return kind == kNone || kind == kReadOnly;
#endif
  }

  Kind kind_;
  std::string path_;
#ifdef _WIN32
  HANDLE handle_ = INVALID_HANDLE_VALUE;
#endif
};

// A line end on each side of every power of two from 64 KB to 1 MB, where
// reading may split the file: a CR LF must stay one line end.
TEST_F(StringListFile, LoadKeepsCrLfTogetherAtEveryReadBoundary) {
  const std::string path = Path("boundary.txt");
  for (int power = 16; power <= 20; ++power) {
    for (size_t before : {2, 1, 0}) {
      SCOPED_TRACE(testing::Message() << "CR at 2^" << power << " - " << before);
      std::string first((size_t{1} << power) - before, 'x');
      Write(path, first + "\r\nnext\r\rlast\r");
      TStringList list;
      ASSERT_TRUE(list.LoadFromFile(path));
      ASSERT_EQ(list.Count, 4);
      EXPECT_EQ(std::strlen(list.Items[0]), first.size());
      EXPECT_EQ(LinesOf(list), (Lines{first, "next", "", "last"}));
    }
  }
}

// A pipe has no size to go by: the block grows, and moves, while the lines
// of what was read so far are already split.
TEST_F(StringListFile, LoadReadsAStreamLongerThanItsFirstBlock) {
  std::string bytes;
  Lines expected;
  for (int i = 0; bytes.size() < (size_t{600} << 10); ++i) {
    expected.push_back("line " + std::to_string(i) + std::string(i % 50, '-'));
    bytes += expected.back() + (i % 3 ? "\r\n" : "\n");
  }
#ifdef _WIN32
  const std::string path = "\\\\.\\pipe\\formwork-" + std::to_string(GetCurrentProcessId());
  HANDLE pipe = CreateNamedPipeA(path.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 1 << 16, 0,
                                 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  std::thread writer([&] {
    ConnectNamedPipe(pipe, nullptr);
    DWORD written;
    for (size_t at = 0; at < bytes.size(); at += 10000)
      WriteFile(pipe, bytes.data() + at,
                static_cast<DWORD>(std::min<size_t>(10000, bytes.size() - at)), &written, nullptr);
    // Closed, not disconnected: disconnecting drops what was not read yet.
    FlushFileBuffers(pipe);
    CloseHandle(pipe);
  });
#else
  const std::string path = Path("fifo");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  std::thread writer([&] {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    for (size_t at = 0; at < bytes.size(); at += 10000)
      std::fwrite(bytes.data() + at, 1, std::min<size_t>(10000, bytes.size() - at), f);
    std::fclose(f);
  });
#endif
  TStringList list;
  list.Add("old");
  bool loaded = list.LoadFromFile(path);
  writer.join();
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(LinesOf(list) == expected) << list.Count << " lines";
}

TEST_F(StringListFile, FailedLoadKeepsTheListAndSaysSo) {
  Write(Path("locked.txt"), "new\r\nlines\r\n");
  struct Case {
    const char* what;
    std::string path;
    Obstacle::Kind obstacle;
  } cases[] = {
      {"missing file", Path("missing.txt"), Obstacle::kNone},
      {"a folder", dir_.string(), Obstacle::kNone},
      {"missing folder", Path("no-such-folder/in.txt"), Obstacle::kNone},
      {"opened exclusively", Path("locked.txt"), Obstacle::kExclusive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!Obstacle::Possible(c.obstacle)) continue;
    TStringList list;
    Fill(list, {"kept", "as it was"});
    char** items = list.Items;
    {
      Obstacle obstacle(c.obstacle, c.path);
      EXPECT_FALSE(list.LoadFromFile(c.path));
    }
    EXPECT_EQ(LinesOf(list), (Lines{"kept", "as it was"}));
    EXPECT_EQ(list.Items, items);
  }
  TStringList list;
  EXPECT_TRUE(list.LoadFromFile(Path("locked.txt")));  // free again
  EXPECT_EQ(LinesOf(list), (Lines{"new", "lines"}));
}

TEST_F(StringListFile, FailedSaveKeepsTheOldFile) {
  const std::string old = "old bytes\r\nthat must survive\r\n";
  std::filesystem::create_directory(dir_ / "folder");
  struct Case {
    const char* what;
    std::string path;
    Obstacle::Kind obstacle;
  } cases[] = {
      {"read-only target", Path("target.txt"), Obstacle::kReadOnly},
      {"target opened exclusively", Path("target.txt"), Obstacle::kExclusive},
      // The move over it fails: the handle does not share deletion.
      {"target open elsewhere for writing", Path("target.txt"), Obstacle::kOpenForWriting},
      {"a folder", Path("folder"), Obstacle::kNone},
      {"missing folder", Path("no-such-folder/out.txt"), Obstacle::kNone},
  };
  TStringList list;
  Fill(list, {"new", "lines"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!Obstacle::Possible(c.obstacle)) continue;
    Write(Path("target.txt"), old);
    {
      Obstacle obstacle(c.obstacle, c.path);
      EXPECT_FALSE(list.SaveToFile(c.path));
    }
    EXPECT_EQ(Read(Path("target.txt")), old);
    EXPECT_EQ(Entries(dir_), (Lines{"folder", "target.txt"}));
  }
  EXPECT_EQ(Read(Path("no-such-folder/out.txt")), "<missing>");
}

TEST_F(StringListFile, SaveReplacesTheWholeFileOrCreatesIt) {
  TStringList list;
  Fill(list, {"short"});
  const std::string path = Path("target.txt");
  Write(path, std::string(100000, 'o'));  // longer than what replaces it
  EXPECT_TRUE(list.SaveToFile(path));
  EXPECT_EQ(Read(path), "short\r\n");
  EXPECT_TRUE(list.SaveToFile(Path("new.txt")));
  EXPECT_EQ(Read(Path("new.txt")), "short\r\n");
  EXPECT_EQ(Entries(dir_), (Lines{"new.txt", "target.txt"}));
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  // Still a plain, writable file: saving over it again works.
  list.Add("more");
  EXPECT_TRUE(list.SaveToFile(path));
  EXPECT_EQ(Read(path), "short\r\nmore\r\n");
}

// A 64 KB file system made for the test, reached on Windows through a drive
// letter of Wine's. Mounting needs root; elsewhere the test says so and skips.
class StringListFullDisk : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    mount_ = "/tmp/formwork-full-" + std::to_string(random() % 1000000000);
    std::string mount = "mkdir -p " + mount_ + " && mount -t tmpfs -o size=64k formwork " + mount_;
#ifdef _WIN32
    char prefix[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("WINEPREFIX", prefix, sizeof prefix))
      GTEST_SKIP() << "not under Wine with WINEPREFIX set: no small file system to fill";
    DWORD drives = GetLogicalDrives();
    char letter = 'M';
    while (letter < 'Z' && (drives & (1u << (letter - 'A')))) ++letter;
    link_ = std::string(prefix) + "/dosdevices/" + static_cast<char>(letter + 32) + ":";
    mount += " && ln -sfn " + mount_ + " " + link_;
    dir_ = std::string(1, letter) + ":\\";
#else
    dir_ = mount_ + "/";
#endif
    mounted_ = Shell("[ $(id -u) -eq 0 ] && " + mount);
    if (!mounted_) {
      Shell("rmdir " + mount_ + " 2>/dev/null");
      GTEST_SKIP() << "cannot mount a 64 KB tmpfs here (needs root and mount rights): "
                      "the full-disk case did not run";
    }
  }
  void TearDown() override {
    if (!mounted_) return;
    std::string unmount = "umount " + mount_ + " && rmdir " + mount_;
    if (!link_.empty()) unmount = "rm -f " + link_ + "; " + unmount;
    Shell(unmount);
  }

  // Runs a command in the host's shell; true when it exits with 0.
  static bool Shell(const std::string& command) {
#ifdef _WIN32
    // Wine starts host programs, but gives no handle to wait on: the command
    // leaves its status in a file.
    char marker[64];
    std::snprintf(marker, sizeof marker, "/tmp/formwork-shell-%lu-%lu", GetCurrentProcessId(),
                  GetTickCount());
    std::string line = "/bin/sh -c \"(" + command + ") >/dev/null 2>&1; echo $? >" + marker +
                       ".part; mv " + marker + ".part " + marker + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA("/bin/sh", &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
      return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    for (int waited = 0; waited < 10000; waited += 20) {
      std::FILE* f = std::fopen(marker, "rb");
      if (f) {
        int status = -1;
        if (std::fscanf(f, "%d", &status) != 1) status = -1;
        std::fclose(f);
        std::remove(marker);
        return status == 0;
      }
      Sleep(20);
    }
    return false;
#else
    return std::system(command.c_str()) == 0;
#endif
  }

  std::string mount_, link_, dir_;
  bool mounted_ = false;
};

TEST_F(StringListFullDisk, SaveThatDoesNotFitKeepsTheOldFileAndFails) {
  // 38,890 bytes already there: neither 124,000 bytes nor the threaded
  // writing of more than a megabyte fits beside them.
  const std::string old_path = dir_ + "old.txt";
  std::string old;
  for (int i = 0; old.size() < 38890; ++i) old += "old line " + std::to_string(i) + "\r\n";
  old.resize(38890);
  {
    std::FILE* f = std::fopen(old_path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << "the small file system is not reachable at " << dir_;
    ASSERT_EQ(std::fwrite(old.data(), 1, old.size(), f), old.size());
    ASSERT_EQ(std::fclose(f), 0);
  }
  for (int lines : {4000, 40000}) {
    SCOPED_TRACE(lines);
    TStringList list;
    for (int i = 0; i < lines; ++i) list.Add("a line of twenty-nine bytes.");
    EXPECT_FALSE(list.SaveToFile(old_path));
    std::string bytes;
    {
      std::FILE* f = std::fopen(old_path.c_str(), "rb");
      ASSERT_NE(f, nullptr);
      char buf[4096];
      for (size_t got; (got = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, got);
      std::fclose(f);
    }
    EXPECT_TRUE(bytes == old) << bytes.size() << " bytes";
    EXPECT_EQ(Entries(dir_), (Lines{"old.txt"}));
  }
  // Nothing was left taking room: a save that fits still works.
  TStringList small;
  small.Add("fits");
  EXPECT_TRUE(small.SaveToFile(old_path));
  TStringList back;
  EXPECT_TRUE(back.LoadFromFile(old_path));
  EXPECT_EQ(LinesOf(back), (Lines{"fits"}));
}

TEST_F(StringListFile, SaveWritesCrLfAfterEveryLine) {
  std::string path = Path("out.txt");
  TStringList list;
  Fill(list, {"a", "", "\xe9\x1a"});
  list.SaveToFile(path);
  EXPECT_EQ(Read(path), "a\r\n\r\n\xe9\x1a\r\n");

  TStringList empty;
  EXPECT_TRUE(empty.SaveToFile(path));  // replaces with an empty file
  EXPECT_EQ(Read(path), "");
}

// A save of several megabytes runs through every chunk hand-over: lines that
// cross chunk ends, lines longer than a chunk, lines ending at every offset
// within the 16 bytes that are copied at once, and bytes just above zero.
TEST_F(StringListFile, SaveWritesEveryByteOfALargeList) {
  TStringList list;
  std::string expected;
  auto add = [&](const std::string& line) {
    list.Add(line);
    expected += line + "\r\n";
  };
  std::mt19937 rng(11);
  for (int i = 0; i < 60000; ++i) {
    std::string line(i % 40 == 0 ? rng() % 5000 : rng() % 70 + 1, '\0');
    for (char& c : line) c = static_cast<char>(rng() % 255 + 1);
    add(line);
    if (i == 20000) add(std::string(3 << 20, '\x01'));
  }
  std::string path = Path("large.txt");
  ASSERT_TRUE(list.SaveToFile(path));
  std::string written = Read(path);
  ASSERT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected);
}

TEST_F(StringListFile, SaveAndLoadGiveBackTheLines) {
  TStringList list;
  Fill(list, {"first", "", std::string(700000, 'x'), "last"});
  for (int i = 0; i < 20000; ++i) list.Add("line " + std::to_string(i));
  std::string path = Path("round.txt");
  ASSERT_TRUE(list.SaveToFile(path));
  TStringList loaded;
  ASSERT_TRUE(loaded.LoadFromFile(path));
  EXPECT_TRUE(LinesOf(loaded) == LinesOf(list));
}

TEST_F(StringListFile, OutOfMemoryLosesNothing) {
  if (!HeapExhaustion::Available()) GTEST_SKIP() << "address space too large to exhaust";
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "line " + std::to_string(i) + "\n";
  std::string path = Path("lines.txt");
  Write(path, text);
  TStringList list;
  Fill(list, {"kept", "as", "it was"});
  list.GetText();
  // A long name: opening the file needs a copy of it while memory is short.
  const std::string saved = Path((std::string(120, 's') + ".txt").c_str());
  int32_t load_count, text_count;
  bool loaded, saved_ok;
  {
    HeapExhaustion exhausted;
    loaded = list.LoadFromFile(path);
    load_count = list.Count;
    list.SetText(text);
    text_count = list.Count;
    saved_ok = list.SaveToFile(saved);  // without a chunk, through the writer's own
  }
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(saved_ok);
  EXPECT_EQ(Read(saved), "kept\r\nas\r\nit was\r\n");
  EXPECT_EQ(load_count, 3);
  EXPECT_EQ(text_count, 3);
  EXPECT_EQ(LinesOf(list), (Lines{"kept", "as", "it was"}));
  EXPECT_EQ(list.TextBuffer, "kept\nas\nit was\n");
  EXPECT_TRUE(list.LoadFromFile(path));
  EXPECT_EQ(list.Count, 100000);
}

}  // namespace

// Saves that fail report it and leave the file they would have replaced as it
// was; loads that fail report it. The world: a folder of this process's own
// holding one old file, and a 30 x 20 bitmap to save over it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bitmap_fixtures.h"
#include "fixtures.h"
#include "graphics/bitmap.h"
#include "graphics/cursor.h"
#include "graphics/icon.h"
#include "collections/string_list.h"

namespace {

struct SaveFolder {
  std::string Dir;
  std::string Old;  // a file with known bytes
  std::vector<BYTE> OldBytes;
  explicit SaveFolder(const std::string& Root) {
    Dir = Root + "\\save_" + std::to_string(GetTickCount());
    CreateDirectoryA(Dir.c_str(), nullptr);
    Old = Dir + "\\old.bmp";
    OldBytes.assign(38890, 0);
    for (size_t i = 0; i < OldBytes.size(); ++i) OldBytes[i] = static_cast<BYTE>(i * 7);
    HANDLE f = CreateFileA(Old.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    WriteFile(f, OldBytes.data(), static_cast<DWORD>(OldBytes.size()), &n, nullptr);
    CloseHandle(f);
  }
  ~SaveFolder() {
    SetFileAttributesA(Old.c_str(), FILE_ATTRIBUTE_NORMAL);
    for (const std::string& f : Files()) DeleteFileA((Dir + "\\" + f).c_str());
    RemoveDirectoryA((Dir + "\\sub").c_str());
    RemoveDirectoryA(Dir.c_str());
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((Dir + "\\*").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
      if (!(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(d.cFileName);
    } while (FindNextFileA(h, &d));
    FindClose(h);
    return names;
  }
};

TBitmap Picture() {
  Pixels p{30, 20, {}};
  for (int i = 0; i < 600; ++i) p.Colors.push_back(RGB(i, i * 3, i * 5));
  TBitmap b;
  HBITMAP raw = MakeScreenBitmap(p);
  b.AssignHandle(raw);
  DeleteObject(raw);
  return b;
}

std::string TempRoot() {
  char dir[MAX_PATH];
  GetTempPathA(sizeof dir, dir);
  std::string d = dir;
  if (!d.empty() && d.back() == '\\') d.pop_back();
  return d;
}

}  // namespace

TEST(ImageFiles, SavesReplaceTheTargetWholeOrNotAtAll) {
  SaveFolder folder(TempRoot());
  TBitmap b = Picture();
  const std::string fresh = folder.Dir + "\\fresh.bmp";
  EXPECT_TRUE(b.SaveToFile(fresh)) << "a target that does not exist yet";
  EXPECT_EQ(ReadBytes(fresh).size(), 54u + 92 * 20);
  EXPECT_TRUE(b.SaveToFile(folder.Old)) << "over a plain file";
  EXPECT_EQ(ReadBytes(folder.Old), ReadBytes(fresh));
  EXPECT_EQ(GetFileAttributesA(folder.Old.c_str()) & ~FILE_ATTRIBUTE_ARCHIVE, 0u)
      << "still a plain file";
  DeleteFileA(fresh.c_str());
  SaveFolder again(TempRoot());

  // Each failure: false, the old bytes, and no temporary file left behind.
  const struct {
    const char* Name;
    std::string Target;
    void (*Before)(const std::string& Path, HANDLE* Held);
  } cases[] = {
      {"read-only target", again.Old,
       [](const std::string& P, HANDLE*) {
         SetFileAttributesA(P.c_str(), FILE_ATTRIBUTE_READONLY);
       }},
      {"target held open without sharing", again.Old,
       [](const std::string& P, HANDLE* Held) {
         *Held = CreateFileA(P.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
       }},
      {"a directory", again.Dir + "\\sub",
       [](const std::string& P, HANDLE*) { CreateDirectoryA(P.c_str(), nullptr); }},
      {"a missing folder", again.Dir + "\\no_such_folder\\x.bmp", nullptr},
      {"no name", "", nullptr},
  };
  for (const auto& c : cases) {
    HANDLE held = INVALID_HANDLE_VALUE;
    if (c.Before) c.Before(c.Target, &held);
    SetLastError(0);
    EXPECT_FALSE(b.SaveToFile(c.Target)) << c.Name;
    EXPECT_NE(GetLastError(), 0u) << c.Name;
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    SetFileAttributesA(again.Old.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(again.Old), again.OldBytes) << c.Name;
    EXPECT_EQ(again.Files(), std::vector<std::string>{"old.bmp"}) << c.Name;
  }
  TBitmap none;
  SetLastError(0);
  EXPECT_FALSE(none.SaveToFile(again.Old)) << "no bitmap";
  EXPECT_NE(GetLastError(), 0u) << "no bitmap";
  EXPECT_EQ(ReadBytes(again.Old), again.OldBytes);
}

// An image whose file cannot be held in memory fails cleanly: no exception,
// nothing written. 26000 x 26000 needs 2 GB, more than a 32-bit process has
// (a 64-bit one has the room and saves it); the others are larger than a
// file of the format can be.
TEST(ImageFiles, AnImageTooLargeForMemoryIsNotSaved) {
  SaveFolder folder(TempRoot());
  TBitmap b = Picture();
  struct Size {
    int Width, Height;
  };
  std::vector<Size> sizes = {{46341, 46341}, {0x7FFFFFFF, 2}};
  if (sizeof(void*) == 4) sizes.insert(sizes.begin(), Size{26000, 26000});
  for (const auto& z : sizes) {
    b.SetWidth(z.Width);
    b.SetHeight(z.Height);
    SetLastError(0);
    EXPECT_FALSE(b.SaveToFile(folder.Old)) << z.Width << " x " << z.Height;
    EXPECT_NE(GetLastError(), 0u) << z.Width << " x " << z.Height;
    EXPECT_EQ(ReadBytes(folder.Old), folder.OldBytes);
    EXPECT_EQ(folder.Files(), std::vector<std::string>{"old.bmp"});
  }
}

// A full disk: tests/scripts/full_disk.sh mounts a 64 KB file system and names
// it in FORMWORK_FULL_DISK; elsewhere there is none to fill.
TEST(ImageFiles, AFullDiskFailsTheSaveAndKeepsTheOldFile) {
  const char* root = std::getenv("FORMWORK_FULL_DISK");
  if (!root || !*root)
    GTEST_SKIP() << "no small file system mounted (run by tests/scripts/full_disk.sh as root)";
  SaveFolder folder(root);
  ASSERT_EQ(ReadBytes(folder.Old), folder.OldBytes);
  // 200 x 200 at 24 bits is 120,054 bytes; with the old file the disk holds less.
  TBitmap b = Picture();
  b.SetWidth(200);
  b.SetHeight(200);
  EXPECT_FALSE(b.SaveToFile(folder.Old));
  EXPECT_EQ(ReadBytes(folder.Old), folder.OldBytes);
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"old.bmp"});
}

std::wstring Wide(const std::string& Utf8) {
  std::wstring w(Utf8.size(), L'\0');
  w.resize(MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), static_cast<int>(Utf8.size()), &w[0],
                               static_cast<int>(w.size())));
  return w;
}

std::vector<std::wstring> FilesIn(const std::wstring& Dir) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileW((Dir + L"\\*").c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(d.cFileName);
  } while (FindNextFileW(h, &d));
  FindClose(h);
  return names;
}

// Image saves and string-list saves replace a file the same way: into a
// folder whose UTF-8 name is longer than MAX_PATH bytes, keeping the old
// file's attributes, and splitting a hard link (the other name keeps the old
// bytes). Each leaves nothing but the saved file behind.
TEST(ImageFiles, ImageAndListSavesReplaceFilesAlike) {
  TBitmap picture = Picture();
  const struct {
    const char* Name;
    bool (*Save)(TBitmap& Picture, const std::string& Path);
  } kinds[] = {
      {"image", [](TBitmap& P, const std::string& Path) { return P.SaveToFile(Path); }},
      {"list",
       [](TBitmap&, const std::string& Path) {
         TStringList l;
         l.Add("saved");
         return l.SaveToFile(Path);
       }},
  };
  std::string longName;
  for (int i = 0; i < 90; ++i) longName += "\xE4\xB8\x96";  // 270 bytes, 90 characters
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.Name);
    const std::string dir = TempRoot() + "\\" + longName;
    ASSERT_GT(dir.size(), static_cast<size_t>(MAX_PATH));
    ASSERT_TRUE(CreateDirectoryW(Wide(dir).c_str(), nullptr));
    const std::string target = dir + "\\f.bmp", other = dir + "\\g.bmp";
    EXPECT_TRUE(k.Save(picture, target)) << "a fresh file";
    EXPECT_EQ(FilesIn(Wide(dir)), std::vector<std::wstring>{L"f.bmp"});

    ASSERT_TRUE(SetFileAttributesW(Wide(target).c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_TRUE(k.Save(picture, target)) << "over a hidden file";
    EXPECT_EQ(GetFileAttributesW(Wide(target).c_str()) & FILE_ATTRIBUTE_HIDDEN,
              static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
    SetFileAttributesW(Wide(target).c_str(), FILE_ATTRIBUTE_NORMAL);

    HANDLE f =
        CreateFileW(Wide(target).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    WriteFile(f, "old", 3, &n, nullptr);
    CloseHandle(f);
    ASSERT_TRUE(CreateHardLinkW(Wide(other).c_str(), Wide(target).c_str(), nullptr));
    EXPECT_TRUE(k.Save(picture, target)) << "over a hard link";
    HANDLE g = CreateFileW(Wide(other).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    char held[8] = {};
    ReadFile(g, held, sizeof held, &n, nullptr);
    CloseHandle(g);
    EXPECT_EQ(std::string(held, n), "old");
    EXPECT_NE(ReadBytes(target).size(), 3u);

    for (const std::wstring& name : FilesIn(Wide(dir)))
      DeleteFileW((Wide(dir) + L"\\" + name).c_str());
    EXPECT_TRUE(RemoveDirectoryW(Wide(dir).c_str())) << "nothing else was left";
  }
}

TEST(ImageFiles, LoadsThatFindNoImageSayFalse) {
  SaveFolder folder(TempRoot());
  const std::string icon = WriteIconFile("io_icon", IconFixture{1, 32, 32, 0, 0, RGB(1, 2, 3)});
  const std::string bmp = WriteBmpFile("io.bmp", CornerImage());
  HANDLE held =
      CreateFileA(folder.Old.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  const std::string names[] = {folder.Dir + "\\missing.bmp", folder.Dir, folder.Old};
  for (const std::string& n : names) {
    TBitmap b;
    TIcon i;
    TCursor c;
    EXPECT_FALSE(b.LoadFromFile(n)) << n;
    EXPECT_FALSE(b.Load(n)) << n;
    EXPECT_FALSE(i.LoadFromFile(n)) << n;
    EXPECT_FALSE(c.Load(n)) << n;
    EXPECT_EQ(i.Handle, nullptr);
  }
  CloseHandle(held);
  TBitmap b;
  TIcon i;
  EXPECT_TRUE(b.LoadFromFile(bmp));
  EXPECT_TRUE(b.Load(bmp));
  EXPECT_TRUE(i.LoadFromFile(icon));
  EXPECT_FALSE(i.LoadFromFile(bmp)) << "a bitmap is no icon";
  EXPECT_FALSE(b.LoadFromResource("NO_SUCH_BITMAP"));
  DeleteFileA(icon.c_str());
  DeleteFileA(bmp.c_str());
}

// The recent files of a tool: a File menu F with an Open recent item R in a
// shown form's menu bar, its entries read back from the native menu.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "collections/ini_file.h"
#include "forms/form.h"
#include "menus/recent_files.h"
#include "support/win32_test.h"
#include "tests/menus/native_menu.h"

namespace {

std::vector<std::string> g_chosen;

struct RecentFiles : ::testing::Test {
  TForm form;
  TMenuItem file, recent;
  TRecentFiles mru;
  void SetUp() override {
    g_chosen.clear();
    file.SetCaption("&File");
    recent.SetCaption("Open &recent");
    file.Add(&recent);
    form.MainMenu.Add(&file);
    form.SetParent(nullptr);
    mru.SetMenu(&recent);
    mru.OnClick = [](TRecentFiles*, const std::string& f) { g_chosen.push_back(f); };
  }
  // What the native drop-down shows, entry by entry.
  std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (int i = 0; i < GetMenuItemCount(recent.SubMenu); ++i)
      texts.push_back(ReadEntry(recent.SubMenu, i).text);
    return texts;
  }
  std::vector<std::string> Files() {
    std::vector<std::string> files;
    for (int i = 0; i < mru.Files.Count; ++i) files.push_back(mru.Files.GetItem(i));
    return files;
  }
  bool RecentEnabled() { return !(ReadEntry(file.SubMenu, 0).state & MFS_DISABLED); }
};

TEST_F(RecentFiles, NewestFirstOnceEachAndCapped) {
  EXPECT_FALSE(RecentEnabled());
  mru.SetMaxCount(3);
  for (const char* f : {"C:\\a.txt", "C:\\b.txt", "C:\\c.txt", "c:\\A.TXT", "C:\\d.txt"})
    mru.Add(f);
  EXPECT_EQ(Files(), (std::vector<std::string>{"C:\\d.txt", "c:\\A.TXT", "C:\\c.txt"}));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"&1 C:\\d.txt", "&2 c:\\A.TXT", "&3 C:\\c.txt"}));
  EXPECT_TRUE(RecentEnabled());
  mru.Remove("C:\\D.TXT");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"&1 c:\\A.TXT", "&2 C:\\c.txt"}));
  mru.Add("D:\\Grüße\\ÄPFEL.txt");
  mru.Add("d:\\grüße\\äpfel.txt");  // the same file, in another case
  EXPECT_EQ(mru.Files.Count, 3);
  mru.Clear();
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(RecentEnabled());
}

TEST_F(RecentFiles, CaptionsNumberTheEntriesAndShowLongPathsShortened) {
  mru.SetMaxCount(12);
  for (int i = 12; i >= 1; --i) mru.Add("C:\\f" + std::to_string(i));
  EXPECT_EQ(mru.Caption(0), "&1 C:\\f1");
  EXPECT_EQ(mru.Caption(8), "&9 C:\\f9");
  EXPECT_EQ(mru.Caption(9), "1&0 C:\\f10");
  EXPECT_EQ(mru.Caption(10), "11 C:\\f11");
  mru.Clear();
  std::string longPath =
      "C:\\Users\\somebody\\Documents\\Projekte\\Übersicht 2027\\Entwürfe\\"
      "Tom & Jerry.txt";
  mru.Add(longPath);
  std::string caption = mru.Caption(0);
  EXPECT_EQ(caption.substr(caption.size() - 17), "\\Tom && Jerry.txt");
  EXPECT_NE(caption.find("..."), std::string::npos);
  EXPECT_LE(caption.size(), 70u);
  EXPECT_EQ(caption.substr(0, 6), "&1 C:\\");
  // Never cut inside a character: the shown text is still UTF-8.
  EXPECT_EQ(fwtest::Utf8(fwtest::Wide(caption)), caption);
}

TEST_F(RecentFiles, ChoosingAnEntryNamesItsFileEvenWhenTheSlotChangesTheList) {
  for (const char* f : {"C:\\one", "C:\\two", "C:\\three"}) mru.Add(f);
  // The slot drops the file it was given, as a tool does for one that is gone.
  mru.OnClick = [](TRecentFiles* r, const std::string& f) {
    g_chosen.push_back(f);
    r->Remove(f);
  };
  UINT last = ReadEntry(recent.SubMenu, 2).id;
  SendMessageA(form.Handle, WM_COMMAND, last, 0);
  EXPECT_EQ(g_chosen, std::vector<std::string>{"C:\\one"});
  EXPECT_EQ(Files(), (std::vector<std::string>{"C:\\three", "C:\\two"}));
  // The freed place's number names nothing now.
  SendMessageA(form.Handle, WM_COMMAND, last, 0);
  EXPECT_EQ(g_chosen.size(), 1u);
  SendMessageA(form.Handle, WM_COMMAND, ReadEntry(recent.SubMenu, 0).id, 0);
  EXPECT_EQ(g_chosen.back(), "C:\\three");
}

TEST_F(RecentFiles, SavedInSettingsAndMissingFilesDropped) {
  std::string dir = fwtest::TempDir();
  std::string here = dir + "\\hier ist es.txt", gone = dir + "\\gone.txt";
  FILE* f = fopen(here.c_str(), "wb");
  fclose(f);
  mru.Add(gone);
  mru.Add(here);
  TIniFile ini(dir + "\\settings.ini");
  ASSERT_TRUE(mru.Save(ini, "Recent"));
  EXPECT_EQ(ini.ReadString("Recent", "File1", ""), here);
  EXPECT_EQ(ini.ReadString("Recent", "File2", ""), gone);

  TRecentFiles again;
  again.SetMaxCount(1);
  again.Load(ini, "Recent");
  EXPECT_EQ(again.Files.Count, 1);
  again.SetMaxCount(5);
  again.Load(ini, "Recent");
  EXPECT_EQ(again.Files.Count, 2);
  EXPECT_EQ(again.RemoveMissing(), 1);
  EXPECT_EQ(again.Files.GetItem(0), here);
  ASSERT_TRUE(again.Save(ini, "Recent"));  // the section anew: File2 gone
  EXPECT_FALSE(ini.ValueExists("Recent", "File2"));
  DeleteFileA(here.c_str());
}

}  // namespace

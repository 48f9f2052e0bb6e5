// What Notes keeps between runs (its window's place and its recent files)
// and files dropped on it. The world: a temporary folder with two notes and
// a settings file, and one Notes after another using it.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "examples/notes/notes.h"
#include "support/win32_test.h"
#include "testing/driver.h"
#include "testing/gtest.h"

namespace {

void Write(const std::string& path, const char* text) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  fputs(text, f);
  fclose(f);
}

// A drop block as the shell makes it, in this process.
HGLOBAL DropBlock(const std::string& path) {
  std::wstring list = fwtest::Wide(path) + L'\0' + L'\0';
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 20 + list.size() * 2);
  auto* p = static_cast<BYTE*>(GlobalLock(block));
  DWORD header[5] = {20, 10, 10, FALSE, TRUE};
  memcpy(p, header, sizeof header);
  memcpy(p + 20, list.data(), list.size() * 2);
  GlobalUnlock(block);
  return block;
}

std::string EntryText(HMENU menu, int position) {
  wchar_t text[256] = {};
  GetMenuStringW(menu, position, text, 256, MF_BYPOSITION);
  return fwtest::Utf8(text);
}

TEST(NotesSettings, PlaceAndRecentFilesLastFromOneRunToTheNext) {
  std::string dir = fwtest::TempDir();
  std::string first = dir + "\\Einkäufe.txt", second = dir + "\\todo.txt";
  Write(first, "bread\r\n");
  Write(second, "call\r\n");
  std::string settings = dir + "\\notes.ini";
  {
    auto notes = std::make_unique<Notes>();
    notes->SettingsFile = settings;
    notes->Create();
    notes->Form.SetVisible(TRUE);
    ASSERT_TRUE(notes->Load(second));
    // Dropped on the window: opened as the open dialog would. The drop is
    // posted by hand, as the shell would post it: no input the kit sends drops
    // a file.
    PostMessageW(notes->Form.Handle, WM_DROPFILES, reinterpret_cast<WPARAM>(DropBlock(first)), 0);
    FW_ASSERT(fwtest::WaitForIdle());
    EXPECT_EQ(notes->FileName, first);
    EXPECT_EQ(notes->Memo.GetText(), "bread");
    MoveWindow(notes->Form.Handle, 40, 50, 500, 330, TRUE);
    ASSERT_TRUE(notes->SaveSettings());
  }
  DeleteFileA(second.c_str());  // gone before the next run

  Notes notes;
  notes.SettingsFile = settings;
  notes.Create();
  notes.Form.SetVisible(TRUE);
  RECT r;
  GetWindowRect(notes.Form.Handle, &r);
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(r.right - r.left, 500);
  HMENU recent = notes.RecentItem.SubMenu;
  ASSERT_EQ(GetMenuItemCount(recent), 2);
  EXPECT_EQ(EntryText(recent, 0), "&1 " + first);
  EXPECT_EQ(EntryText(recent, 1), "&2 " + second);
  // Chosen from the menu: the first opens; the second, gone, leaves the list.
  FW_EXPECT(fwtest::ChooseMenu(notes.Form, "File|Open recent|1 " + first));
  EXPECT_EQ(notes.FileName, first);
  FW_EXPECT(fwtest::ChooseMenu(notes.Form, "File|Open recent|2 " + second));
  EXPECT_EQ(notes.FileName, first);
  EXPECT_EQ(GetMenuItemCount(recent), 1);
  EXPECT_NE(notes.Message.find("Cannot open"), std::string::npos);
}

}  // namespace

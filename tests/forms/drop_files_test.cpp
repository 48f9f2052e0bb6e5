// Files dropped on a form: by another process as the shell drops them, and
// made-up blocks that are no drop at all.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "forms/form.h"
#include "support/win32_test.h"

namespace {

struct Drop {
  std::vector<std::string> files;
  POINT point;
  TForm* sender;
};
std::vector<Drop> g_drops;

void Dropped(TForm* sender, const TStringList& files, POINT point) {
  Drop d{{}, point, sender};
  for (int i = 0; i < files.Count; ++i) d.files.push_back(files.GetItem(i));
  g_drops.push_back(d);
}

bool PumpUntilDropped(DWORD ms) {
  for (DWORD start = GetTickCount(); g_drops.empty() && GetTickCount() - start < ms;) {
    fwtest::PumpMessages();
    Sleep(5);
  }
  return !g_drops.empty();
}

struct DropFiles : ::testing::Test {
  TForm form;
  void SetUp() override {
    g_drops.clear();
    form.OnDropFiles = Dropped;
    form.SetAcceptFiles(TRUE);
    form.SetParent(nullptr);
  }
  // A block as the shell makes it (the drop at 7, 9), or spoilt: another
  // offset of the first path, or the last cut bytes missing.
  HGLOBAL Block(const std::wstring& list, bool wide = true, DWORD offset = 20, size_t cut = 0) {
    size_t bytes = 20 + list.size() * (wide ? 2 : 1) - cut;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    BYTE* p = static_cast<BYTE*>(GlobalLock(block));
    DWORD header[5] = {offset, 7, 9, FALSE, wide};
    memcpy(p, header, sizeof header);
    for (size_t i = 0; 20 + i * (wide ? 2 : 1) < bytes && i < list.size(); ++i) {
      if (wide)
        memcpy(p + 20 + 2 * i, &list[i], 2);
      else
        p[20 + i] = static_cast<BYTE>(list[i]);
    }
    GlobalUnlock(block);
    return block;
  }
};

// A handle is an address in the process that made it: a block another
// process posts names nothing here (measured: its size reads 0), so the
// system's drop makes the block in the receiving process, as this does.
TEST_F(DropFiles, ADropArrivesThroughTheLoopAsUtf8Paths) {
  const std::string paths[] = {"C:\\Daten\\Grüße 世界.txt", "Z:\\tmp\\😀 notes.md", "D:\\a"};
  std::wstring list;
  for (const std::string& p : paths) list += fwtest::Wide(p) + L'\0';
  list += L'\0';
  PostMessageW(form.Handle, WM_DROPFILES, reinterpret_cast<WPARAM>(Block(list)), 0);
  ASSERT_TRUE(PumpUntilDropped(3000));
  ASSERT_EQ(g_drops.size(), 1u);
  EXPECT_EQ(g_drops[0].sender, &form);
  EXPECT_EQ(g_drops[0].files, std::vector<std::string>(paths, paths + 3));
  EXPECT_EQ(g_drops[0].point.x, 7);
  EXPECT_EQ(g_drops[0].point.y, 9);
}

// A drop as a file manager makes it, through the desktop's drag and drop:
// tests/scripts/real_drop.sh runs a native X program that drops its files
// on the window of this title. Each file holds its own name.
TEST_F(DropFiles, ARealDropFromAnotherProgramOpensEachFile) {
  const char* title = std::getenv("FORMWORK_REAL_DROP");
  if (!title || !*title) GTEST_SKIP() << "no drop source running (tests/scripts/real_drop.sh)";
  form.SetCaption(title);
  form.SetLeft(100);
  form.SetTop(100);
  form.SetWidth(300);
  form.SetHeight(200);
  form.SetVisible(TRUE);
  ASSERT_TRUE(PumpUntilDropped(20000));
  ASSERT_EQ(g_drops.size(), 1u);
  ASSERT_EQ(g_drops[0].files.size(), 2u);
  for (const std::string& path : g_drops[0].files) {
    HANDLE file = CreateFileW(fwtest::Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    char text[256] = {};
    DWORD read = 0;
    ReadFile(file, text, sizeof text - 1, &read, nullptr);
    CloseHandle(file);
    EXPECT_EQ(path.substr(path.find_last_of('\\') + 1), std::string(text, read));
  }
}

TEST_F(DropFiles, OnlyAFormThatAcceptsFilesGetsThem) {
  EXPECT_TRUE(GetWindowLongA(form.Handle, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  form.SetAcceptFiles(FALSE);
  EXPECT_FALSE(GetWindowLongA(form.Handle, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  PostMessageW(form.Handle, WM_DROPFILES, reinterpret_cast<WPARAM>(Block(L"a\0\0", true)), 0);
  fwtest::PumpMessages();
  EXPECT_TRUE(g_drops.empty());
  form.SetAcceptFiles(TRUE);
  PostMessageW(form.Handle, WM_DROPFILES, reinterpret_cast<WPARAM>(Block(std::wstring(L"a\0", 3))),
               0);
  fwtest::PumpMessages();
  EXPECT_EQ(g_drops.size(), 1u);
}

TEST_F(DropFiles, BlocksThatAreNoDropAreIgnored) {
  const std::wstring two(L"one\0two\0\0", 9);
  struct Case {
    const char* what;
    HGLOBAL block;
    std::vector<std::string> expected;  // empty: no call
  } cases[] = {
      {"a proper block", Block(two), {"one", "two"}},
      {"paths in the code page", Block(two, false), {"one", "two"}},
      {"no final terminator", Block(two, true, 20, 6), {}},
      {"first path past the block", Block(two, true, 4000), {}},
      {"first path inside the header", Block(two, true, 4), {}},
      {"no paths", Block(std::wstring(L"\0", 1)), {}},
      {"a header cut short", GlobalAlloc(GMEM_MOVEABLE, 8), {}},
      {"no block at all", nullptr, {}},
  };
  for (Case& c : cases) {
    g_drops.clear();
    SendMessageW(form.Handle, WM_DROPFILES, reinterpret_cast<WPARAM>(c.block), 0);
    if (c.expected.empty()) {
      EXPECT_TRUE(g_drops.empty()) << c.what;
    } else {
      ASSERT_EQ(g_drops.size(), 1u) << c.what;
      EXPECT_EQ(g_drops[0].files, c.expected) << c.what;
    }
  }
  // A made-up handle that names nothing.
  SendMessageW(form.Handle, WM_DROPFILES, 0x12340, 0);
  EXPECT_TRUE(g_drops.empty());
}

}  // namespace

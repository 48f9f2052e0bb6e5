// The file browser, driven with real mouse input on a folder of its own.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/dpi.h"
#include "examples/browse/browse.h"
#include "support/win32_test.h"
#include "testing/driver.h"
#include "testing/gtest.h"

namespace {

// The system's item rectangles are in pixels; the kit's points in units.
POINT Units(HWND window, POINT pixels) {
  const int dpi = WindowDpi(window);
  return {PixelsToUnits(pixels.x, dpi), PixelsToUnits(pixels.y, dpi)};
}

fwtest::TCheck Click(TControl& control, POINT pixels) {
  POINT p = Units(control.Handle, pixels);
  return fwtest::Click(control, p.x, p.y);
}

fwtest::TCheck DoubleClick(TControl& control, POINT pixels) {
  POINT p = Units(control.Handle, pixels);
  return fwtest::DoubleClick(control, p.x, p.y);
}

void WriteBytes(const std::string& path, size_t size) {
  FILE* f = _wfopen(fwtest::Wide(path).c_str(), L"wb");
  ASSERT_NE(f, nullptr);
  std::string bytes(size, 'x');
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// The world: root/ with folders "Alt" (empty) and "Bilder" (three files of
// 10, 5000 and 1 bytes, one named in UTF-8) and a file readme.txt.
struct BrowseTest : ::testing::Test {
  Browse app;
  std::string root = fwtest::TempDir();
  std::vector<std::string> files = {root + "\\Bilder\\a.txt", root + u8"\\Bilder\\Grüße.txt",
                                    root + "\\Bilder\\z.bin", root + "\\readme.txt"};
  void SetUp() override {
    CreateDirectoryW(fwtest::Wide(root + "\\Alt").c_str(), nullptr);
    CreateDirectoryW(fwtest::Wide(root + "\\Bilder").c_str(), nullptr);
    const size_t sizes[] = {10, 5000, 1, 3};
    for (size_t i = 0; i < files.size(); ++i) WriteBytes(files[i], sizes[i]);
    app.Create(root);
    app.Form.SetVisible(TRUE);
    FW_ASSERT(fwtest::BringToFront(app.Form.Handle));
  }
  void TearDown() override {
    for (const std::string& f : files) DeleteFileW(fwtest::Wide(f).c_str());
    for (const char* d : {"\\Alt", "\\Bilder", ""})
      RemoveDirectoryW(fwtest::Wide(root + d).c_str());
  }
  // The rows as the list control shows them, one column.
  std::vector<std::string> Shown(int column = 0) {
    std::vector<std::string> rows;
    HWND h = app.Files.Handle;
    int n = static_cast<int>(SendMessageW(h, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      wchar_t buffer[260] = {};
      LVITEMW it = {};
      it.iSubItem = column;
      it.pszText = buffer;
      it.cchTextMax = 260;
      SendMessageW(h, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&it));
      rows.push_back(fwtest::Utf8(buffer));
    }
    return rows;
  }
  POINT NodePoint(TTreeNode* node) {
    RECT r = {};
    HTREEITEM item = node->Handle;
    memcpy(&r, &item, sizeof item);
    SendMessageW(app.Folders.Handle, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
    return {r.left + 4, (r.top + r.bottom) / 2};
  }
  POINT RowPoint(int row) {
    RECT r = {LVIR_LABEL, 0, 0, 0};
    SendMessageW(app.Files.Handle, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
    return {r.left + 6, (r.top + r.bottom) / 2};
  }
  POINT HeaderPoint(int column) {
    HWND header = reinterpret_cast<HWND>(SendMessageW(app.Files.Handle, LVM_GETHEADER, 0, 0));
    RECT r;
    SendMessageW(header, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&r));
    MapWindowPoints(header, app.Files.Handle, reinterpret_cast<POINT*>(&r), 2);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
};

TEST_F(BrowseTest, FoldersFillWhenOpenedAndTheirFilesSortByAHeaderClick) {
  TTreeNode* top = app.Folders.GetTopItem(0);
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->GetExpanded());
  ASSERT_EQ(top->GetCount(), 2);  // filled when it opened, folders only
  TTreeNode* bilder = top->GetItem(1);
  EXPECT_EQ(bilder->Text, "Bilder");
  EXPECT_EQ(bilder->GetCount(), 0);  // not opened yet
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Alt", "Bilder", "readme.txt"}));
  EXPECT_EQ(app.Status.GetPanelText(0), "2 folders, 1 files");

  FW_ASSERT(Click(app.Folders, NodePoint(bilder)));
  ASSERT_EQ(app.Folders.GetSelected(), bilder);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"a.txt", u8"Grüße.txt", "z.bin"}));
  EXPECT_EQ(Shown(ColumnSize), (std::vector<std::string>{"1 KB", "5 KB", "1 KB"}));
  EXPECT_EQ(app.Status.GetPanelText(0), "0 folders, 3 files");

  FW_ASSERT(Click(app.Files, HeaderPoint(ColumnSize)));
  ASSERT_EQ(app.Files.SortColumn, ColumnSize);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"z.bin", "a.txt", u8"Grüße.txt"}));
  FW_ASSERT(Click(app.Files, HeaderPoint(ColumnSize)));  // a click again, not a double click
  ASSERT_FALSE(app.Files.SortAscending);
  EXPECT_EQ(Shown(), (std::vector<std::string>{u8"Grüße.txt", "a.txt", "z.bin"}));
  // Another folder keeps the order chosen.
  FW_ASSERT(Click(app.Folders, NodePoint(top)));
  ASSERT_EQ(app.Folders.GetSelected(), top);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Bilder", "Alt", "readme.txt"}));
}

TEST_F(BrowseTest, ADoubleClickOnAFolderRowOpensItInTheTree) {
  TTreeNode* top = app.Folders.GetTopItem(0);
  ASSERT_EQ(Shown()[1], "Bilder");
  FW_ASSERT(DoubleClick(app.Files, RowPoint(1)));
  ASSERT_EQ(app.Folders.GetSelected(), top->GetItem(1));
  EXPECT_EQ(Shown().size(), 3u);
  EXPECT_EQ(app.Folders.GetSelected()->GetPath('\\'), app.RootPath + "\\Bilder");
  // A file row opens nothing.
  FW_EXPECT(DoubleClick(app.Files, RowPoint(0)));
  EXPECT_EQ(app.Folders.GetSelected(), top->GetItem(1));
}

}  // namespace

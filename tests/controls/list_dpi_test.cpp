// List and tree views at the DPI they are shown at: every number they give or
// take is in units. These hold at any DPI: CTest runs them in the default
// prefix (96) and tests/scripts/dpi_displays.sh again at 144 and 192 dpi; a
// move to another display is a WM_DPICHANGED sent from the window's thread.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>

#include "app/dpi.h"
#include "controls/list_view.h"
#include "controls/tree_view.h"
#include "graphics/image_list.h"
#include "menus/menu.h"
#include "record_fixture.h"
#include "support/list_input.h"
#include "support/win32_test.h"

namespace {

using listtest::Click;
using listtest::PumpUntil;

int NativeColumnWidth(TListView& v, int column) {
  return static_cast<int>(SendMessageW(v.Handle, LVM_GETCOLUMNWIDTH, column, 0));
}

int NativeIndent(TTreeView& t) {
  return static_cast<int>(SendMessageW(t.Handle, TVM_GETINDENT, 0, 0));
}

RECT NativeRowRect(TListView& v, int index) {
  RECT r = {LVIR_BOUNDS, 0, 0, 0};
  SendMessageW(v.Handle, LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
  return r;
}

RECT NativeNodeRect(TTreeNode* node) {
  RECT r = {};
  HTREEITEM item = node->Handle;
  memcpy(&r, &item, sizeof item);
  SendMessageW(node->Owner->Handle, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
  return r;
}

// Units and pixels agree within a pixel, as the exact product.
void ExpectPixelsOfUnits(const RECT& units, const RECT& pixels, int dpi, const std::string& what) {
  const double scale = dpi / 96.0;
  EXPECT_NEAR(pixels.left, units.left * scale, 1.0) << what;
  EXPECT_NEAR(pixels.top, units.top * scale, 1.0) << what;
  EXPECT_NEAR(pixels.right, units.right * scale, 1.0) << what;
  EXPECT_NEAR(pixels.bottom, units.bottom * scale, 1.0) << what;
}

// A left (or right) press of the real mouse at a point in units of the
// control's client area.
void ClickAtUnits(TControl& c, POINT units, bool right = false) {
  const int dpi = c.GetDpi();
  Click(c.Handle, {UnitsToPixels(units.x, dpi), UnitsToPixels(units.y, dpi)}, right);
}

POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// A form of 360 x 260 units (it fits the screen up to 288 dpi) holding a
// report list on the left and a tree on the right.
struct DpiLists : recordtest::RecordTest {
  TListView list;
  TTreeView tree;
  int home = 0, away = 0;

  void SetUp() override {
    RecordTest::SetUp();
    form.SetBounds(30, 30, 360, 260);
    list.SetParent(&form);
    list.SetBounds(4, 4, 220, 200);
    list.SetRowSelect(TRUE);
    tree.SetParent(&form);
    tree.SetBounds(230, 4, 120, 200);
    home = form.GetDpi();
    away = home * 3 / 2;
    SetForegroundWindow(form.Handle);
    fwtest::PumpMessages();
  }
};

// Column widths are units: set and read as units at every DPI, dragged ones
// too, and a move to another display keeps each column's units (its pixels
// follow), ten times there and back, and through a window made again.
TEST_F(DpiLists, ColumnsKeepTheirUnitsAcrossDisplays) {
  const int widths[] = {75, 33, 101};
  for (int w : widths) list.AddColumn("c" + std::to_string(w), w);
  list.Add("one", {"1", "x"});
  const int dragged = 47;  // the user's drag leaves pixels of the DPI it happened at
  SendMessageW(list.Handle, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(UnitsToPixels(dragged, home), 0));
  const int want[] = {75, dragged, 101};
  auto expectAt = [&](int dpi, const char* when) {
    ASSERT_EQ(list.GetDpi(), dpi) << when;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(NativeColumnWidth(list, i), UnitsToPixels(want[i], dpi)) << when << " column " << i;
      EXPECT_EQ(list.GetColumnWidth(i), want[i]) << when << " column " << i;
    }
  };
  expectAt(home, "at home");
  for (int trip = 0; trip < 10; ++trip) {
    fwtest::MoveToDisplayOf(form.Handle, away);
    expectAt(away, "away");
    fwtest::MoveToDisplayOf(form.Handle, home);
    expectAt(home, "back");
  }
  // Set while away, and the window made again there.
  fwtest::MoveToDisplayOf(form.Handle, away);
  list.SetColumnWidth(2, 64);
  EXPECT_EQ(NativeColumnWidth(list, 2), UnitsToPixels(64, away));
  list.RecreateHandle();
  EXPECT_EQ(NativeColumnWidth(list, 0), UnitsToPixels(75, away));
  EXPECT_EQ(list.GetColumnWidth(2), 64);
  fwtest::MoveToDisplayOf(form.Handle, home);
  EXPECT_EQ(NativeColumnWidth(list, 2), UnitsToPixels(64, home));
}

// A row's rectangle and the hit test are units, and a real click at a row's
// unit position selects that row, before and after a move.
TEST_F(DpiLists, RowRectsHitTestsAndARealClickAreUnits) {
  list.AddColumn("Name", 120);
  list.AddColumn("Size", 60);
  for (int i = 0; i < 30; ++i) list.Add("row " + std::to_string(i), {std::to_string(i * 7)});
  const struct { int dpi, row; } steps[] = {{home, 5}, {away, 9}, {home, 2}};
  for (const auto& s : steps) {
    if (s.dpi != list.GetDpi()) fwtest::MoveToDisplayOf(form.Handle, s.dpi);
    const std::string at = "at " + std::to_string(s.dpi);
    const RECT r = list.ItemRect(s.row);
    ASSERT_FALSE(IsRectEmpty(&r)) << at;
    ExpectPixelsOfUnits(r, NativeRowRect(list, s.row), s.dpi, "row rect " + at);
    const POINT c = Centre(r);
    EXPECT_EQ(list.ItemAtPos(c.x, c.y), s.row) << at;
    EXPECT_EQ(list.ItemAtPos(c.x, r.bottom + (r.bottom - r.top) / 2), s.row + 1) << at;
    list.SetItemIndex(-1);
    ClickAtUnits(list, c);
    ASSERT_TRUE(PumpUntil([&] { return list.GetItemIndex() >= 0; })) << at;
    EXPECT_EQ(list.GetItemIndex(), s.row) << at;
  }
  const RECT none = list.ItemRect(30);
  EXPECT_TRUE(IsRectEmpty(&none));
}

// The indent is units and keeps them across moves (the control's own one
// too); a node's rectangle and the hit test are units, and a real click on a
// node's unit position selects it.
TEST_F(DpiLists, TreeIndentNodeRectsAndARealClickAreUnits) {
  const int own = tree.GetIndent();
  TTreeNode* top = tree.Add(nullptr, "top");
  TTreeNode* children[3] = {tree.Add(top, "first"), tree.Add(top, "second"),
                            tree.Add(top, "third")};
  TTreeNode* other = tree.Add(nullptr, "other");
  top->SetExpanded(TRUE);
  fwtest::MoveToDisplayOf(form.Handle, away);
  EXPECT_NEAR(tree.GetIndent(), own, 1) << "the control's own indent";
  fwtest::MoveToDisplayOf(form.Handle, home);
  tree.SetIndent(30);
  const struct {
    int dpi;
    TTreeNode* node;
  } steps[] = {{home, children[1]}, {away, children[2]}, {away, other}, {home, children[0]}};
  for (const auto& s : steps) {
    if (s.dpi != tree.GetDpi()) fwtest::MoveToDisplayOf(form.Handle, s.dpi);
    const std::string at = s.node->Text + " at " + std::to_string(s.dpi);
    EXPECT_EQ(NativeIndent(tree), UnitsToPixels(30, s.dpi)) << at;
    EXPECT_EQ(tree.GetIndent(), 30) << at;
    const RECT r = s.node->DisplayRect(TRUE);
    ASSERT_FALSE(IsRectEmpty(&r)) << at;
    ExpectPixelsOfUnits(r, NativeNodeRect(s.node), s.dpi, "node rect " + at);
    // A level stands in by the indent.
    EXPECT_NEAR(children[0]->DisplayRect(TRUE).left - top->DisplayRect(TRUE).left, 30, 1) << at;
    const POINT c = Centre(r);
    EXPECT_EQ(tree.NodeAtPos(c.x, c.y), s.node) << at;
    tree.SetSelected(nullptr);
    ClickAtUnits(tree, c);
    ASSERT_TRUE(PumpUntil([&] { return tree.GetSelected() != nullptr; })) << at;
    EXPECT_EQ(tree.GetSelected(), s.node) << at;
  }
  top->SetExpanded(FALSE);
  const RECT hidden = children[0]->DisplayRect();
  EXPECT_TRUE(IsRectEmpty(&hidden));
}

TImageList* g_images;
// As a program does: its image list built again at the new DPI's size.
void RebuildImages(TForm*, int, int newDpi) {
  g_images->SetWidth(UnitsToPixels(16, newDpi));
  g_images->SetHeight(UnitsToPixels(16, newDpi));
}

// Image lists the program builds again in OnDpiChanged reach the views: their
// rows are measured for the images' new size.
TEST_F(DpiLists, ImagesRebuiltForTheNewDpiSizeTheRows) {
  TImageList images;
  g_images = &images;
  RebuildImages(&form, 0, home);
  list.AddColumn("Name", 120);
  list.Add("row");
  list.SetSmallImages(&images);
  tree.Add(nullptr, "node");
  tree.SetImages(&images);
  form.OnDpiChanged = RebuildImages;
  for (int dpi : {away, home, away}) {
    fwtest::MoveToDisplayOf(form.Handle, dpi);
    const int size = UnitsToPixels(16, dpi);
    const RECT row = NativeRowRect(list, 0);
    EXPECT_GE(row.bottom - row.top, size) << dpi;
    EXPECT_GE(SendMessageW(tree.Handle, TVM_GETITEMHEIGHT, 0, 0), size) << dpi;
  }
}

// A real right click on a row opens the list's own menu where the mouse is,
// in pixels, at every DPI: the framework's callers hand the menu the
// system's point as it is.
TEST_F(DpiLists, ARightClickOpensTheMenuAtTheMouse) {
  list.AddColumn("Name", 120);
  for (int i = 0; i < 10; ++i) list.Add("row " + std::to_string(i));
  TPopupMenu menu;
  TMenuItem entry;
  entry.SetCaption("Entry");
  menu.Add(&entry);
  list.SetPopupMenu(&menu);
  for (int dpi : {home, away}) {
    if (dpi != list.GetDpi()) fwtest::MoveToDisplayOf(form.Handle, dpi);
    const RECT r = list.ItemRect(3);
    const POINT units = {r.left + 20, (r.top + r.bottom) / 2};
    POINT screen = {UnitsToPixels(units.x, dpi), UnitsToPixels(units.y, dpi)};
    ClientToScreen(list.Handle, &screen);
    fwtest::NoteShownMenuAndCloseIn(200);
    ClickAtUnits(list, units, true);
    ASSERT_TRUE(PumpUntil([] { return fwtest::ShownMenuRect().left != -1; })) << dpi;
    EXPECT_NEAR(fwtest::ShownMenuRect().left, screen.x, 1) << dpi;
    EXPECT_NEAR(fwtest::ShownMenuRect().top, screen.y, 1) << dpi;
  }
}

}  // namespace

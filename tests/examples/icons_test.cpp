#include <gtest/gtest.h>

#include <windows.h>

#include "example_fixture.h"
#include "examples/icons/icons.h"
#include "testing/driver.h"
#include "testing/gtest.h"

using extest::WindowPixel;

namespace {

struct IconsTest : ::testing::Test {
  Icons app;
  HWND window = nullptr;
  COLORREF paper = 0;
  void SetUp() override {
    app.Create();
    window = extest::ShowAndPaint(app.Form);
    ASSERT_NE(window, nullptr);
    FW_ASSERT(fwtest::WaitForIdle());
    paper = app.Form.GetColor();
  }
  // A pixel of the image in a cell, in the image's own coordinates.
  COLORREF ImagePixel(int cell, int x, int y) {
    RECT r = app.CellRect(cell);
    const int inset = (kCellSize - 32) / 2;
    return WindowPixel(window, r.left + inset + x, r.top + inset + y);
  }
  void Click(int x, int y) {
    FW_EXPECT(fwtest::Click(app.Form, x, y));
    extest::Repaint(window);
  }
};

TEST_F(IconsTest, TheListHoldsBitmapsIconsAndCursors) {
  EXPECT_EQ(app.Images.GetCount(), 15);
  EXPECT_EQ(static_cast<int>(app.Names.size()), 15);
  EXPECT_EQ(app.Names[0], "bitmap BALL");
  EXPECT_EQ(app.Names[3], "icon app");
  EXPECT_EQ(app.Names[14], "cursor no");
  int w = 0, h = 0;
  EXPECT_TRUE(ImageList_GetIconSize(app.Images.Handle, &w, &h));
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 32);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_BIG, 0)),
            app.AppIcon.Handle);
}

// Each image shows where it has colour and lets the form through where it
// has none: the magenta of the bitmaps, the transparent corners of the icon.
TEST_F(IconsTest, TheGridShowsEachImageWithItsMask) {
  const COLORREF ball = ImagePixel(0, 16, 16);
  EXPECT_GT(GetRValue(ball), 180);
  EXPECT_LT(GetGValue(ball), 160);
  EXPECT_EQ(ImagePixel(1, 12, 16), RGB(40, 200, 60));    // the gem's left half
  EXPECT_EQ(ImagePixel(2, 16, 16), RGB(30, 60, 220));    // the box's inside
  EXPECT_EQ(ImagePixel(2, 4, 4), RGB(250, 210, 0));      // its frame
  EXPECT_EQ(ImagePixel(3, 16, 15), RGB(255, 255, 255));  // the icon's bar
  EXPECT_EQ(ImagePixel(3, 16, 4), RGB(255, 140, 0));     // its disc
  for (int cell = 0; cell < 4; ++cell) {
    SCOPED_TRACE(cell);
    EXPECT_EQ(ImagePixel(cell, 0, 0), paper);
    EXPECT_EQ(ImagePixel(cell, 31, 31), paper);
  }
  // A cursor cell is not empty: the arrow's outline is drawn.
  int drawn = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) drawn += ImagePixel(9, x, y) != paper;
  EXPECT_GT(drawn, 20);
}

TEST_F(IconsTest, AClickPicksTheCellAndTheCaptionSaysWhatItHolds) {
  struct Case {
    int cell;  // -1: a point outside the grid
    const char* caption;
  } cases[] = {
      {11, "Icons - cell 11: cursor wait"},
      {0, "Icons - cell 0: bitmap BALL"},
      {5, "Icons - cell 5: icon information"},
      {-1, "Icons"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    RECT r = c.cell >= 0 ? app.CellRect(c.cell) : RECT{1, 1, 3, 3};
    Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EXPECT_EQ(app.Picked, c.cell);
    EXPECT_EQ(fwtest::WindowText(window), c.caption);
    if (c.cell >= 0) {
      EXPECT_EQ(WindowPixel(window, r.left + 2, r.top + 2), GetSysColor(COLOR_HIGHLIGHT));
    }
  }
  // The last pick was outside: no cell is highlighted any more.
  RECT r = app.CellRect(0);
  EXPECT_EQ(WindowPixel(window, r.left + 2, r.top + 2), paper);
}

}  // namespace

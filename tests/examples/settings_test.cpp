#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "app/dpi.h"
#include "example_fixture.h"
#include "examples/settings/settings.h"
#include "testing/driver.h"
#include "testing/gtest.h"

namespace {

RECT InParent(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

RECT Client(HWND w) {
  RECT r;
  GetClientRect(w, &r);
  return r;
}

// The world: the settings dialog, created and shown (not modally).
struct SettingsTest : ::testing::Test {
  Settings app;
  HWND window = nullptr;
  void SetUp() override {
    app.Create();
    window = extest::ShowAndPaint(app.Form);
    ASSERT_NE(window, nullptr);
    FW_ASSERT(fwtest::WaitForIdle());
  }
  // To a size in units, as a window manager sizes a window by its frame.
  void Resize(int w, int h) {
    const int dpi = WindowDpi(window);
    SetWindowPos(window, nullptr, 0, 0, UnitsToPixels(w, dpi), UnitsToPixels(h, dpi),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
};

TEST_F(SettingsTest, ButtonsKeepTheCornerAndFieldsStretchWhenResized) {
  RECT c0 = Client(window), ok0 = InParent(app.Ok.Handle), name0 = InParent(app.Name.Handle);
  RECT fonts0 = InParent(app.Fonts.Handle);
  RECT editor0 = Client(app.Editor.Handle);
  Resize(600, 420);
  RECT c1 = Client(window);
  int dx = c1.right - c0.right;
  ASSERT_GT(dx, 0);
  for (TButton* b : {&app.Ok, &app.Cancel, &app.Apply}) {
    RECT r = InParent(b->Handle);
    EXPECT_EQ(c1.right - r.right, c0.right - (r.right - dx)) << b->Text;
    EXPECT_EQ(c1.bottom - r.bottom, c0.bottom - ok0.bottom) << b->Text;
    EXPECT_TRUE(IsWindowVisible(b->Handle));
  }
  EXPECT_EQ(InParent(app.Ok.Handle).left, ok0.left + dx);
  RECT name1 = InParent(app.Name.Handle);
  EXPECT_EQ(name1.left, name0.left);
  EXPECT_EQ(name1.right, name0.right + dx);
  // The list on the hidden Editor page keeps its distances to its page's
  // edges, which has the shown page's size.
  RECT editor1 = Client(app.Editor.Handle), fonts1 = InParent(app.Fonts.Handle);
  EXPECT_EQ(editor1.right, Client(app.General.Handle).right);
  EXPECT_EQ(editor0.right - fonts0.right, editor1.right - fonts1.right);
  EXPECT_EQ(editor0.bottom - fonts0.bottom, editor1.bottom - fonts1.bottom);
  EXPECT_EQ(fonts1.left, fonts0.left);
  // The note keeps to the page's bottom, in as many lines as it needs.
  RECT page = Client(app.General.Handle), note = InParent(app.About.Handle);
  EXPECT_EQ(note.bottom, page.bottom - UnitsToPixels(8, WindowDpi(window)));
  EXPECT_LT(note.bottom - note.top, 60);
}

TEST_F(SettingsTest, TheDialogCannotShrinkBelowItsContent) {
  Resize(100, 100);
  RECT r;
  GetWindowRect(window, &r);
  const int dpi = WindowDpi(window);
  EXPECT_EQ(r.right - r.left, UnitsToPixels(app.Form.GetConstraints().MinWidth, dpi));
  EXPECT_EQ(r.bottom - r.top, UnitsToPixels(app.Form.GetConstraints().MinHeight, dpi));
  // Every button still shows whole, right of the page control's left edge.
  RECT c = Client(window);
  for (TButton* b : {&app.Ok, &app.Cancel, &app.Apply}) {
    RECT br = InParent(b->Handle);
    EXPECT_GE(br.left, 0);
    EXPECT_LE(br.right, c.right);
  }
  EXPECT_LT(InParent(app.Apply.Handle).left, c.right);
  EXPECT_GT(InParent(app.Ok.Handle).left, InParent(app.Name.Handle).left);
}

TEST_F(SettingsTest, ApplyIsOfferedAfterAChangeAndTakesIt) {
  EXPECT_FALSE(IsWindowEnabled(app.Apply.Handle));
  // The name typed over the one there.
  FW_EXPECT(fwtest::Type(app.Name, ""));
  FW_EXPECT(fwtest::Press("Home"));
  FW_EXPECT(fwtest::Press("Shift+End"));
  FW_EXPECT(fwtest::Type(app.Name, "Jottings"));
  EXPECT_EQ(app.Name.GetText(), "Jottings");
  EXPECT_TRUE(IsWindowEnabled(app.Apply.Handle));
  FW_EXPECT(fwtest::Click(app.Apply));
  EXPECT_EQ(app.Values.Name, "Jottings");
  EXPECT_FALSE(IsWindowEnabled(app.Apply.Handle));
  // The Editor page's tab, clicked.
  RECT tab;
  ASSERT_TRUE(SendMessageW(app.Pages.Handle, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab)));
  const int dpi = WindowDpi(app.Pages.Handle);
  FW_EXPECT(fwtest::Click(app.Pages, PixelsToUnits((tab.left + tab.right) / 2, dpi),
                          PixelsToUnits((tab.top + tab.bottom) / 2, dpi)));
  EXPECT_EQ(app.Pages.GetActivePage(), &app.Editor);
  EXPECT_TRUE(IsWindowVisible(app.TabWidth.Handle));
  EXPECT_EQ(app.TabWidth.GetText(), "4");
}

}  // namespace

namespace {

// Something other than the face colour is drawn inside the window's rectangle
// (a border, a caption).
bool ShowsSomething(HWND form, HWND child) {
  RECT r = InParent(child);
  HDC dc = GetDC(form);
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  bool drawn = false;
  for (int y = r.top + 1; y < r.bottom - 1 && !drawn; y += 2)
    for (int x = r.left + 1; x < r.right - 1 && !drawn; x += 2) drawn = GetPixel(dc, x, y) != face;
  ReleaseDC(form, dc);
  return drawn;
}

TEST_F(SettingsTest, ButtonsAreDrawnWhereAResizeMovedThem) {
  Resize(600, 420);
  FW_ASSERT(fwtest::WaitForIdle());
  for (TButton* b : {&app.Ok, &app.Cancel, &app.Apply})
    EXPECT_TRUE(ShowsSomething(window, b->Handle)) << b->Text;
}

}  // namespace

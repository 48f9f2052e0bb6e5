// Where a form was, saved in settings and restored, also onto a screen that
// no longer has that place.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "collections/ini_file.h"
#include "forms/form.h"
#include "support/win32_test.h"

namespace {

// Runs TForm's SavePlacement and RestorePlacement through an INI file and measures the real window
// afterwards with Win32 calls. One test saves a normal and a maximized form and restores each
// before and after its window exists. Another writes positions by hand, relative to the primary
// monitor's work area, and expects the window moved or shrunk into it. The last expects a refusal
// that leaves the form's fields alone. The fixture gives the tests one file path and deletes the
// file after each.
RECT WindowRect(const TForm& form) {
  RECT r;
  GetWindowRect(form.Handle, &r);
  return r;
}

RECT PrimaryWorkArea() {
  MONITORINFO info = {};
  // GetMonitorInfoA fails unless the size is filled in first.
  info.cbSize = sizeof info;
  GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
  return info.rcWork;
}

struct Placement : ::testing::Test {
  std::string path = fwtest::TempDir() + "\\placement.ini";
  void TearDown() override { DeleteFileA(path.c_str()); }
};

TEST_F(Placement, ANormalAndAMaximizedPlaceRoundTrip) {
  {
    TForm form;
    form.SetParent(nullptr);
    form.SetLeft(100);
    form.SetTop(120);
    form.SetWidth(400);
    form.SetHeight(300);
    form.SetVisible(TRUE);
    TIniFile ini(path);
    ASSERT_TRUE(form.SavePlacement(ini, "Main"));
    ShowWindow(form.Handle, SW_MAXIMIZE);  // the normal place is what is kept
    ASSERT_TRUE(form.SavePlacement(ini, "Maximized"));
  }
  // A new object on the same path, made after the form and the first TIniFile are gone.
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("Main", "Left", 0), 100);
  EXPECT_EQ(ini.ReadInteger("Maximized", "Width", 0), 400);
  EXPECT_TRUE(ini.ReadBool("Maximized", "Maximized", false));

  struct Case {
    const char* section;
    bool windowFirst;  // restored into an existing hidden window, else before it is made
  } const cases[] = {{"Main", false}, {"Main", true}, {"Maximized", false}, {"Maximized", true}};
  for (const Case& c : cases) {
    TForm form;
    if (c.windowFirst) form.SetParent(nullptr);
    ASSERT_TRUE(form.RestorePlacement(ini, c.section)) << c.section;
    if (!c.windowFirst) form.SetParent(nullptr);
    form.SetVisible(TRUE);
    // Compared as std::string, since == on two const char* would compare addresses.
    const bool maximized = std::string(c.section) == "Maximized";
    EXPECT_EQ(IsZoomed(form.Handle) != 0, maximized) << c.section << c.windowFirst;
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof wp;
    // Gives the restored rectangle even while the window is maximized, when GetWindowRect would
    // give the maximized one.
    GetWindowPlacement(form.Handle, &wp);
    EXPECT_EQ(wp.rcNormalPosition.left, 100) << c.section << c.windowFirst;
    EXPECT_EQ(wp.rcNormalPosition.top, 120) << c.section << c.windowFirst;
    EXPECT_EQ(wp.rcNormalPosition.right - wp.rcNormalPosition.left, 400);
    EXPECT_EQ(wp.rcNormalPosition.bottom - wp.rcNormalPosition.top, 300);
  }
}

// Places saved on a larger screen, or one with a second monitor, restored
// on this one.
TEST_F(Placement, APlaceTheScreenNoLongerHasComesOnToThePrimaryMonitor) {
  const RECT work = PrimaryWorkArea();
  const LONG w = work.right - work.left, h = work.bottom - work.top;
  struct Case {
    const char* what;
    int left, top, width, height;
    // Only left and top are compared. With a work area of 1920 x 1040 at (0, 0), the first two
    // cases centre at (760, 370), and the overhanging one moves from (1820, 990) back to (1520,
    // 740).
    RECT expected;
  } const cases[] = {
      {"off every monitor",
       3000,
       2000,
       400,
       300,
       {work.left + (w - 400) / 2, work.top + (h - 300) / 2, 0, 0}},
      {"left of every monitor",
       -5000,
       100,
       400,
       300,
       {work.left + (w - 400) / 2, work.top + (h - 300) / 2, 0, 0}},
      {"hanging over the edge",
       work.right - 100,
       work.bottom - 50,
       400,
       300,
       {work.right - 400, work.bottom - 300, 0, 0}},
      {"larger than the screen",
       work.left - 10,
       work.top + 5,
       w + 500,
       h + 400,
       {work.left, work.top, 0, 0}},
  };
  for (const Case& c : cases) {
    TIniFile ini(path);
    // No Maximized key is written, so a restore has to succeed without one.
    ini.WriteInteger("P", "Left", c.left);
    ini.WriteInteger("P", "Top", c.top);
    ini.WriteInteger("P", "Width", c.width);
    ini.WriteInteger("P", "Height", c.height);
    TForm form;
    ASSERT_TRUE(form.RestorePlacement(ini, "P")) << c.what;
    form.SetParent(nullptr);
    form.SetVisible(TRUE);
    RECT r = WindowRect(form);
    EXPECT_EQ(r.left, c.expected.left) << c.what;
    EXPECT_EQ(r.top, c.expected.top) << c.what;
    EXPECT_EQ(r.right - r.left, std::min<LONG>(c.width, w)) << c.what;
    EXPECT_EQ(r.bottom - r.top, std::min<LONG>(c.height, h)) << c.what;
    // DEFAULTTONULL yields null for a window that touches no monitor, so one left off screen fails
    // here.
    EXPECT_EQ(MonitorFromWindow(form.Handle, MONITOR_DEFAULTTONULL),
              MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY))
        << c.what;
  }
}

TEST_F(Placement, NoPlaceSavedLeavesTheFormAsItWas) {
  TIniFile ini(path);
  // P has a zero width, Q a Left that is no number, and the section "none" does not exist.
  ini.SetText("[P]\nLeft=10\nTop=10\nWidth=0\nHeight=50\n[Q]\nLeft=x\nTop=1\nWidth=1\nHeight=1\n");
  TForm form;
  // 7 and 200 differ from the values in P and Q, so a restore that stored some fields before
  // refusing would show.
  form.Left = 7;
  form.Width = 200;
  for (const char* section : {"P", "Q", "none"}) {
    EXPECT_FALSE(form.RestorePlacement(ini, section)) << section;
    EXPECT_EQ(form.Left, 7);
    EXPECT_EQ(form.Width, 200);
  }
}

}  // namespace

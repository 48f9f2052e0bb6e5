// The test kit's checks: message sequences, pictures, object counts and case
// tables, each made to fail as well as to pass.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "controls/button.h"
#include "forms/form.h"
#include "graphics/bitmap.h"
#include "support/win32_test.h"
#include "testing/cases.h"
#include "testing/driver.h"
#include "testing/gtest.h"
#include "testing/leaks.h"
#include "testing/messages.h"
#include "testing/snapshot.h"

namespace {

// The tests drive the kit's checks with real windows, bitmaps, GDI objects and helper processes,
// and ask of them both a pass and a failure. A failing check hands back a TCheck whose Message is
// searched for a fragment, so the wording around that fragment may vary. The sequence, leak and
// case tests set up what they need themselves, while the picture test takes its form and button
// from a fixture.
bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

TEST(Sequences, MatchWithOptionalsAndReportTheFirstDifference) {
  HWND window = fwtest::MakeWindow(nullptr, WS_OVERLAPPEDWINDOW);
  fwtest::TMessageRecorder log(window);
  // Both calls deliver their message before they return, so the log is complete without pumping
  // the queue.
  SetWindowTextA(window, "x");
  SendMessageA(window, WM_USER + 1, 7, 9);
  // Neither call resizes the window, so the WM_SIZE entry has nothing to match and must be skipped
  // because it is optional.
  static const fwtest::TExpectedMessage expected[] = {
      {WM_SETTEXT},
      {WM_SIZE, fwtest::kOptional},
      {WM_USER + 1, fwtest::kWParam | fwtest::kLParam, 7, 9},
  };
  FW_EXPECT(fwtest::ExpectSequence(log, expected, "set text"));

  // Positions count from 0: WM_SETTEXT is message 0 and WM_USER + 1, which is 0x0401, is message
  // 1. Only wParam is flagged here, so the expected side of the report shows w=0x8 and no l.
  static const fwtest::TExpectedMessage wrong[] = {
      {WM_SETTEXT},
      {WM_USER + 1, fwtest::kWParam, 8},
  };
  fwtest::TCheck c = fwtest::ExpectSequence(log, wrong, "wrong");
  EXPECT_FALSE(c);
  EXPECT_TRUE(Contains(c.Message, "at message 1: expected 0x0401 w=0x8, got 0x0401 w=0x7 l=0x9"))
      << c.Message;
  // A list that ends before the log does must fail too, naming the first message left over.
  static const fwtest::TExpectedMessage shorter[] = {{WM_SETTEXT}};
  c = fwtest::ExpectSequence(log, shorter, "shorter");
  EXPECT_TRUE(Contains(c.Message, "expected nothing more, got 0x0401")) << c.Message;
  // Without this the two earlier messages would stand ahead of those of the destruction.
  log.Clear();
  DestroyWindow(window);
  static const fwtest::TExpectedMessage destroyed[] = {{WM_WINDOWPOSCHANGING, fwtest::kOptional},
                                                       {WM_WINDOWPOSCHANGED, fwtest::kOptional},
                                                       {WM_NCACTIVATE, fwtest::kOptional},
                                                       {WM_ACTIVATE, fwtest::kOptional},
                                                       {WM_ACTIVATEAPP, fwtest::kOptional},
                                                       {WM_KILLFOCUS, fwtest::kOptional},
                                                       {WM_DESTROY},
                                                       {WM_NCDESTROY}};
  FW_EXPECT(fwtest::ExpectSequence(log, destroyed, "destroyed"));
  EXPECT_TRUE(log.Windows.empty());  // the recorder let go of the window with its end
}

// Members are destroyed in reverse order, so the button goes before the form that is its parent.
struct Pictures : ::testing::Test {
  std::string dir = fwtest::TempDir();
  TForm form;
  TButton button{nullptr, "Picture", 10, 10};
  void SetUp() override {
    form.SetParent(nullptr);
    button.SetParent(&form);
    form.SetVisible(TRUE);
  }
};

TEST_F(Pictures, ASnapshotMatchesItselfAndAChangeIsShownInADiff) {
  TBitmap first;
  FW_ASSERT(fwtest::Snapshot(button, first));
  EXPECT_EQ(first.GetWidth(), button.GetWidth());
  EXPECT_EQ(first.GetHeight(), button.GetHeight());
  const std::string stored = dir + "\\button.bmp";
  // Has to run before SaveToFile below, while no image exists under that name.
  fwtest::TCheck missing = fwtest::MatchesImage(first, stored);
  EXPECT_TRUE(Contains(missing.Message, "no stored image")) << missing.Message;
  ASSERT_TRUE(first.SaveToFile(stored));
  FW_EXPECT(fwtest::MatchesImage(first, stored));

  button.SetText("Changed");
  TBitmap second;
  FW_ASSERT(fwtest::Snapshot(button, second));
  fwtest::TCheck changed = fwtest::MatchesImage(second, stored);
  EXPECT_FALSE(changed);
  EXPECT_TRUE(Contains(changed.Message, "pixels differ by more than 0")) << changed.Message;
  TBitmap diff;
  // The failed match leaves its diff beside the stored image, with the suffix added to the full
  // name: button.bmp.diff.bmp.
  ASSERT_TRUE(diff.LoadFromFile(stored + ".diff.bmp"));
  EXPECT_EQ(diff.GetWidth(), first.GetWidth());
  // Every differing pixel is pure red in the diff; the unchanged frame is not.
  HDC dc = CreateCompatibleDC(nullptr);
  // GetPixel reads through a device context, so the bitmap is selected into one, and the old
  // object is put back before the context is deleted.
  HGDIOBJ old = SelectObject(dc, diff.GetHandle());
  int red = 0;
  for (int y = 0; y < diff.GetHeight(); ++y)
    for (int x = 0; x < diff.GetWidth(); ++x) red += GetPixel(dc, x, y) == RGB(255, 0, 0);
  EXPECT_NE(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  SelectObject(dc, old);
  DeleteDC(dc);
  EXPECT_GT(red, 0);
  // A tolerance as wide as a channel takes anything.
  FW_EXPECT(fwtest::MatchesImage(second, stored, 255));
}

TEST(Leaks, ObjectsKeptAreCountedAndGivingThemBackPasses) {
  { TButton warm; }  // first uses fill the system's caches
  fwtest::TLeakCheck clean;
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  DeleteObject(pen);
  FW_EXPECT(clean.Check());
  // Counting starts at construction, so this second check has its own baseline, taken before the
  // three pens and the menu are made.
  fwtest::TLeakCheck leaky;
  HPEN kept[3];
  for (HPEN& p : kept) p = CreatePen(PS_SOLID, 1, 0);
  HMENU menu = CreatePopupMenu();
  fwtest::TCheck c = leaky.Check();
  EXPECT_FALSE(c);
  EXPECT_TRUE(Contains(c.Message, "3 GDI")) << c.Message;
  EXPECT_TRUE(Contains(c.Message, "1 USER")) << c.Message;
  for (HPEN p : kept) DeleteObject(p);
  DestroyMenu(menu);
  // The same object is asked again: Check compares with the baseline each time, and the earlier
  // failure does not stick.
  FW_EXPECT(leaky.Check());
}

TEST(Cases, EachRunsInAProcessOfItsOwnAndAFaultIsNamed) {
  const std::string program = fwtest::HelperPath("kit_cases");
  FW_EXPECT(fwtest::RunInOwnProcess(program, "freed-in-its-own-click"));
  // The fault ends the child process only, so this test can go on and read how it was reported.
  fwtest::TCheck freed = fwtest::RunInOwnProcess(program, "read-after-free");
  EXPECT_TRUE(Contains(freed.Message, "access violation")) << freed.Message;
  fwtest::TCheck failed = fwtest::RunInOwnProcess(program, "check-fails");
  EXPECT_TRUE(Contains(failed.Message, "status 3")) << failed.Message;
  // Run whole, the table reports each case and fails.
  EXPECT_EQ(fwtest::RunProcess("\"" + program + "\""), 1u);
}

}  // namespace

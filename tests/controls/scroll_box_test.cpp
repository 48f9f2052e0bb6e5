// The scroll box and the date and time picker, driven by the messages the
// system sends them.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "controls/control.h"
#include "controls/date_time_picker.h"
#include "controls/edit.h"
#include "controls/scroll_box.h"
#include "record_fixture.h"

namespace {

using recordtest::RecordTest;

bool BarShown(HWND w, int bar) {
  return (GetWindowLongA(w, GWL_STYLE) & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
}

int ScreenTop(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
  return r.top;
}

// The world: a shown form with a scroll box B of 200 x 150 holding edits at
// the top and 400 units down.
struct ScrollBoxTest : RecordTest {
  std::unique_ptr<TScrollBox> box;
  std::unique_ptr<TEdit> top, distant;
  void SetUp() override {
    RecordTest::SetUp();
    form.SetBounds(0, 0, 400, 400);
    box = std::make_unique<TScrollBox>(&form, 10, 10, 200, 150);
    top = std::make_unique<TEdit>(box.get(), "top", 5, 5, 100, 22);
    distant = std::make_unique<TEdit>(box.get(), "far", 5, 400, 100, 22);
    box->UpdateScrollBars();
  }
};

TEST_F(ScrollBoxTest, BarsAppearWhenNeededAndScrollTheChildren) {
  EXPECT_TRUE(BarShown(box->Handle, SB_VERT));
  EXPECT_FALSE(BarShown(box->Handle, SB_HORZ));
  // One wheel notch towards the user scrolls three lines down.
  SendMessageA(box->Handle, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
  EXPECT_EQ(box->VertPosition, 3 * box->LineStep);
  EXPECT_EQ(top->Top, 5 - 30);
  EXPECT_EQ(ScreenTop(top->Handle), 5 - 30);
  // The end of the bar stops at the content's end, with distant's bottom showing.
  SendMessageA(box->Handle, WM_VSCROLL, SB_BOTTOM, 0);
  RECT client;
  GetClientRect(box->Handle, &client);
  EXPECT_EQ(distant->Top + distant->Height, client.bottom);
  EXPECT_EQ(ScreenTop(distant->Handle), distant->Top);
  SendMessageA(box->Handle, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(box->VertPosition, 0);
  EXPECT_EQ(top->Top, 5);
  // Big enough for its content: no bar, and back at the start.
  SendMessageA(box->Handle, WM_VSCROLL, SB_PAGEDOWN, 0);
  box->SetBounds(10, 10, 200, 450);
  EXPECT_FALSE(BarShown(box->Handle, SB_VERT));
  EXPECT_EQ(box->VertPosition, 0);
  EXPECT_EQ(distant->Top, 400);
}

TEST_F(ScrollBoxTest, AChildTakingTheFocusIsScrolledIntoView) {
  distant->SetFocus();  // the edit tells its parent (EN_SETFOCUS)
  RECT client;
  GetClientRect(box->Handle, &client);
  EXPECT_GE(distant->Top, 0);
  EXPECT_LE(distant->Top + distant->Height, client.bottom);
  top->SetFocus();  // just far enough back to show it whole
  EXPECT_EQ(top->Top, 0);
}

TEST_F(RecordTest, DateTimePickerKeepsAValidDateAcrossKinds) {
  TDateTimePicker picker(&form, 10, 10);
  TDateTime d;
  d.Year = 2024;
  d.Month = 2;
  d.Day = 29;
  picker.SetDateTime(d);
  EXPECT_EQ(picker.GetDateTime().Day, 29);
  SYSTEMTIME st = {};
  SendMessageA(picker.Handle, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
  EXPECT_EQ(st.wYear, 2024);
  EXPECT_EQ(st.wMonth, 2);
  TDateTime bad = d;
  bad.Year = 2023;  // no 29th of February
  picker.SetDateTime(bad);
  EXPECT_EQ(picker.GetDateTime(), d);
  // A time picker is made again, with the value kept.
  picker.SetKind(KindTime);
  EXPECT_TRUE(GetWindowLongA(picker.Handle, GWL_STYLE) & DTS_TIMEFORMAT);
  EXPECT_EQ(picker.GetDateTime().Day, 29);
}

}  // namespace

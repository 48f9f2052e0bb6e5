#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "controls/button.h"
#include "controls/common.h"
#include "controls/edit.h"
#include "controls/label.h"
#include "controls/panel.h"
#include "record_fixture.h"
#include "support/win32_test.h"

namespace {

using recordtest::Fired;
using recordtest::NoteChange;
using recordtest::NoteClick;
using recordtest::RecordTest;
using recordtest::Slots;

using CommonTest = RecordTest;

// Holds up to 63 characters of the class name; the zeroed buffer makes a failed call read as an
// empty name.
std::string ClassNameOf(TControl& c) {
  char name[64] = {};
  GetClassNameA(c.Handle, name, sizeof name);
  return name;
}

// Max and position are given before SetParent makes the window, so they have to be kept and handed
// over at creation.
TEST_F(CommonTest, ProgressBarRangeAndPositionLiveInTheControl) {
  TProgressBar early;
  early.SetMax(50);
  early.SetPosition(20);
  early.SetParent(form.AsControl());
  PBRANGE range = {};
  SendMessageA(early.Handle, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.iHigh, 50);
  EXPECT_EQ(SendMessageA(early.Handle, PBM_GETPOS, 0, 0), 20);
  early.SetPosition(80);  // past Max: the control keeps it in range
  EXPECT_EQ(early.GetPosition(), 50);
  early.SetMin(10);
  early.SetPosition(0);
  EXPECT_EQ(early.GetPosition(), 10);
  EXPECT_EQ(early.GetMin(), 10);
  // The position stands at the new minimum of 10, so one step of 15 gives 25.
  early.SetStep(15);
  early.StepIt();
  EXPECT_EQ(early.GetPosition(), 25);
}

// Stepping without a window ends where the control itself would: a window
// made for each case steps the same way and is the reference.
TEST_F(CommonTest, ProgressBarStepsWithoutAWindowAsTheControlDoes) {
  struct Case {
    int min, max, position, step, steps;
  };
  const Case cases[] = {
      {0, 100, 95, 10, 1}, {0, 100, 50, 250, 1}, {0, 100, 0, 100, 1}, {0, 100, 0, 101, 3},
      {10, 20, 15, 7, 4},  {0, 100, 5, -10, 1},  {-50, 50, 0, 30, 5}, {0, 10, 3, 1000, 1},
      {0, 100, 90, 10, 1}, {5, 5, 5, 1, 2},
  };
  for (const Case& c : cases) {
    TProgressBar field, control(form.AsControl());
    for (TProgressBar* bar : {&field, &control}) {
      bar->SetMin(c.min);
      bar->SetMax(c.max);
      bar->SetPosition(c.position);
      bar->SetStep(c.step);
      for (int i = 0; i < c.steps; ++i) bar->StepIt();
    }
    EXPECT_EQ(field.GetPosition(), control.GetPosition())
        << c.min << ".." << c.max << " from " << c.position << " by " << c.step << " x" << c.steps;
    EXPECT_GE(field.GetPosition(), c.min);
    EXPECT_LE(field.GetPosition(), c.max);
  }
}

TEST_F(CommonTest, TrackBarChangeComesFromTheScrollNotification) {
  TTrackBar track(form.AsControl());
  track.OnChange = NoteChange<TTrackBar>;
  track.SetMax(20);
  EXPECT_EQ(SendMessageA(track.Handle, TBM_GETRANGEMAX, 0, 0), 20);
  track.SetPosition(30);
  EXPECT_EQ(track.GetPosition(), 20);  // clamped by the control
  EXPECT_TRUE(Slots().empty());        // set by the program: no event
  // The user drags: the control moves, then tells its parent.
  SendMessageA(track.Handle, TBM_SETPOS, TRUE, 5);
  // TBM_SETPOS alone notifies nobody, so the test sends the parent the message a drag would cause.
  // Its LPARAM names the track bar, and the position has gone from 20 to 5, which makes one change
  // event.
  SendMessageA(form.Handle, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 5),
               reinterpret_cast<LPARAM>(track.Handle));
  SendMessageA(form.Handle, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0),
               reinterpret_cast<LPARAM>(track.Handle));
  EXPECT_EQ(Slots(), (std::vector<Fired>{{"change", &track}}));  // once: ENDTRACK moved nothing
  EXPECT_EQ(track.Position, 5);
}

TEST_F(CommonTest, StatusBarPanelsShowTheirTextsAtTheBottom) {
  TStatusBar status(form.AsControl());
  status.AddPanel(100, "Ready");
  status.AddPanel(-1);
  status.SetPanelText(1, "12:00");
  char text[64] = {};
  SendMessageA(status.Handle, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Ready");
  EXPECT_EQ(status.GetPanelText(1), "12:00");
  EXPECT_EQ(SendMessageA(status.Handle, SB_GETPARTS, 0, 0), 2);
  form.SetHeight(form.Height + 40);  // the form's WM_SIZE realigns
  RECT bar, client;
  GetWindowRect(status.Handle, &bar);
  GetClientRect(form.Handle, &client);
  // Converts both corners from screen to form client coordinates, so they can be compared with the
  // client rectangle, whose left and top are 0.
  MapWindowPoints(HWND_DESKTOP, form.Handle, reinterpret_cast<POINT*>(&bar), 2);
  EXPECT_EQ(bar.bottom, client.bottom);
  EXPECT_EQ(bar.right - bar.left, client.right);
}

// Without panels the bar shows its Text, and reads it back, whether the text
// came before the window or after.
TEST_F(CommonTest, AStatusBarWithoutPanelsShowsItsText) {
  TStatusBar early;
  early.SetText("Ready");
  early.SetParent(form.AsControl());
  TStatusBar late(form.AsControl());
  late.SetText("Caf\xC3\xA9 ouvert");
  for (TStatusBar* bar : {&early, &late}) {
    // What the bar draws: its simple text in simple mode, else its first part.
    bool simple = SendMessageW(bar->Handle, SB_ISSIMPLE, 0, 0) != 0;
    WPARAM part = simple ? SB_SIMPLEID : 0;
    wchar_t shown[64] = {};
    int length = LOWORD(SendMessageW(bar->Handle, SB_GETTEXTLENGTHW, part, 0));
    ASSERT_LT(length, 64);
    SendMessageW(bar->Handle, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(shown));
    std::string expected = bar == &early ? "Ready" : "Caf\xC3\xA9 ouvert";
    EXPECT_EQ(fwtest::Utf8(shown), expected);
    EXPECT_EQ(bar->GetText(), expected);
  }
}

// The button's parent window is the panel, so its click notification arrives there and not at the
// form.
TEST_F(CommonTest, APanelHoldsAlignsAndNotifiesItsChildren) {
  TPanel panel(form.AsControl(), "Row", 0, 0, 200, 80);
  panel.SetAlign(AlignTop);
  TButton inner(&panel, "Inner");
  inner.OnClick = NoteClick<TButton>;
  TLabel fill(&panel, "fill");
  fill.SetAlign(AlignClient);
  EXPECT_EQ(ClassNameOf(panel), "TPanel");
  EXPECT_EQ(panel.Width, form.GetClientWidth());
  EXPECT_EQ(fill.Width, panel.GetClientWidth());  // laid out inside the panel
  EXPECT_EQ(fill.Height, panel.GetClientHeight());
  SendMessageA(inner.Handle, BM_CLICK, 0, 0);  // reflected by the panel
  EXPECT_EQ(Slots(), (std::vector<Fired>{{"click", &inner}}));
  // The form's font reaches the panel's children through the panel.
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(inner.Handle, WM_GETFONT, 0, 0)),
            form.Font.Handle);
  form.Font.SetSize(12);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(inner.Handle, WM_GETFONT, 0, 0)),
            form.Font.Handle);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(fill.Handle, WM_GETFONT, 0, 0)), form.Font.Handle);
}

TEST_F(CommonTest, ALabelsClickAndItsColourComeFromItsParent) {
  TLabel label(form.AsControl(), "Name", 0, 0);
  label.OnClick = NoteClick<TLabel>;
  label.SetAlignment(TextRight);
  EXPECT_EQ(label.GetAlignment(), TextRight);
  // The alignment is a value in the type bits, not a separate flag, so the whole field is masked
  // out before comparing.
  EXPECT_EQ(DWORD(GetWindowLongA(label.Handle, GWL_STYLE)) & SS_TYPEMASK, DWORD(SS_RIGHT));
  EXPECT_FALSE(label.GetTabStop());
  Notify(label, STN_CLICKED);
  EXPECT_EQ(Slots(), (std::vector<Fired>{{"click", &label}}));
  HDC dc = GetDC(label.Handle);
  // A static control asks its parent for its colours with this message. The answer is the
  // background brush, and the text background mode is left set in the device context that was
  // passed.
  LRESULT brush = SendMessageA(form.Handle, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                               reinterpret_cast<LPARAM>(label.Handle));
  EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), form.Brush);
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  ReleaseDC(label.Handle, dc);
}

// An edit E with an up-down U beside it as its Associate: the Up key in E
// steps U, which writes the position into E and fires OnChange once a step.
TEST_F(CommonTest, AnUpDownStepsByTheArrowKeysAndShowsItsPositionInItsAssociate) {
  TEdit edit(form.AsControl(), "", 10, 10, 60, 22);
  TUpDown up(form.AsControl());
  up.SetAssociate(&edit);
  up.SetMax(5);
  up.SetIncrement(2);
  up.OnChange = NoteChange<TUpDown>;
  SetForegroundWindow(form.Handle);
  edit.SetFocus();
  for (int i = 0; i < 4; ++i) fwtest::PressKey(VK_UP);
  for (int i = 0; i < 200 && up.GetPosition() < 5; ++i) fwtest::PumpMessages(), Sleep(10);
  fwtest::PumpMessages();
  EXPECT_EQ(up.GetPosition(), 5);  // 2, 4, then held at Max
  EXPECT_EQ(edit.GetText(), "5");
  EXPECT_EQ(Slots().size(), 3u);
  up.SetPosition(-3);
  EXPECT_EQ(up.GetPosition(), 0);  // clamped by the control, as without a window
  up.DestroyHandle();
  up.SetPosition(9);
  EXPECT_EQ(up.GetPosition(), 5);
}

}  // namespace

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "controls/button.h"
#include "controls/label.h"
#include "controls/panel.h"
#include "record_fixture.h"

namespace {

using recordtest::Fired;
using recordtest::NoteClick;
using recordtest::RecordTest;
using recordtest::Slots;

std::string ClassOf(HWND h) {
  char name[64] = {};
  GetClassNameA(h, name, sizeof name);
  return name;
}

using ButtonTest = RecordTest;

// Each kind: its own class, the system's button type, a tab stop, and a
// click (BM_CLICK, as a user's) reaching OnClick with the record.
template <typename T>
void ExpectClickable(TForm& form, const char* className, DWORD type) {
  T b(form.AsControl(), "Caption", 10, 10);
  b.OnClick = NoteClick<T>;
  ASSERT_NE(b.Handle, nullptr) << className;
  EXPECT_EQ(ClassOf(b.Handle), className);
  EXPECT_EQ(DWORD(GetWindowLongA(b.Handle, GWL_STYLE)) & BS_TYPEMASK, type) << className;
  EXPECT_TRUE(b.GetTabStop());
  EXPECT_EQ(b.GetText(), "Caption");
  Slots().clear();
  SendMessageA(b.Handle, BM_CLICK, 0, 0);
  EXPECT_EQ(Slots(), (std::vector<Fired>{{"click", &b}})) << className;
}

TEST_F(ButtonTest, EachKindIsItsOwnClassAndAClickReachesOnClick) {
  ExpectClickable<TButton>(form, "TButton", BS_PUSHBUTTON);
  ExpectClickable<TCheckBox>(form, "TCheckBox", BS_AUTOCHECKBOX);
  ExpectClickable<TRadioButton>(form, "TRadioButton", BS_RADIOBUTTON);
}

TEST_F(ButtonTest, ACheckBoxTogglesBeforeOnClickSeesIt) {
  TCheckBox box(form.AsControl(), "Wrap");
  static BOOL seen;
  box.OnClick = [](TCheckBox* b) { seen = b->GetChecked(); };
  SendMessageA(box.Handle, BM_CLICK, 0, 0);
  EXPECT_TRUE(seen);
  EXPECT_EQ(SendMessageA(box.Handle, BM_GETCHECK, 0, 0), BST_CHECKED);
  box.SetChecked(FALSE);
  EXPECT_EQ(SendMessageA(box.Handle, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_FALSE(box.GetChecked());
}

TEST_F(ButtonTest, RadioButtonsOfOneParentAreOneGroup) {
  TRadioButton a(form.AsControl(), "a", 0, 0), b(form.AsControl(), "b", 0, 20);
  TGroupBox group(form.AsControl(), "other", 0, 50, 200, 100);
  TRadioButton c(&group, "c", 10, 20), d(&group, "d", 10, 40);
  d.OnClick = NoteClick<TRadioButton>;
  a.SetChecked(TRUE);
  c.SetChecked(TRUE);
  b.SetChecked(TRUE);  // unchecks a, leaves the group box's radios alone
  EXPECT_FALSE(a.GetChecked());
  EXPECT_TRUE(b.GetChecked());
  EXPECT_TRUE(c.GetChecked());
  // A click inside the group box: reflected to d by the box, c unchecked.
  SendMessageA(d.Handle, BM_CLICK, 0, 0);
  EXPECT_EQ(Slots(), (std::vector<Fired>{{"click", &d}}));
  EXPECT_TRUE(d.GetChecked());
  EXPECT_FALSE(c.GetChecked());
  EXPECT_TRUE(b.GetChecked());
}

TEST_F(ButtonTest, DefaultIsTheDefPushButtonStyleAndTheFormsDefId) {
  TButton ok(form.AsControl(), "OK"), other(form.AsControl(), "Other");
  SetFocus(nullptr);  // a focused push button would take Enter itself
  EXPECT_EQ(SendMessageA(form.Handle, DM_GETDEFID, 0, 0), 0);
  ok.SetDefault(TRUE);
  EXPECT_EQ(DWORD(GetWindowLongA(ok.Handle, GWL_STYLE)) & BS_TYPEMASK, DWORD(BS_DEFPUSHBUTTON));
  EXPECT_EQ(SendMessageA(form.Handle, DM_GETDEFID, 0, 0), MAKELRESULT(ok.ControlId, DC_HASDEFID));
  ok.SetEnabled(FALSE);  // a disabled button is nobody's default
  EXPECT_EQ(SendMessageA(form.Handle, DM_GETDEFID, 0, 0), 0);
  ok.SetEnabled(TRUE);
  ok.SetDefault(FALSE);
  EXPECT_EQ(DWORD(GetWindowLongA(ok.Handle, GWL_STYLE)) & BS_TYPEMASK, DWORD(BS_PUSHBUTTON));
  // Set before the window exists, it is in the style the window is made with.
  TButton later(nullptr, "Later");
  later.SetDefault(TRUE);
  later.SetParent(form.AsControl());
  EXPECT_EQ(DWORD(GetWindowLongA(later.Handle, GWL_STYLE)) & BS_TYPEMASK, DWORD(BS_DEFPUSHBUTTON));
}

TEST_F(ButtonTest, ModalResultIsKeptOnTheWindowAndGoesWithIt) {
  TButton b(nullptr, "OK");
  b.SetModalResult(mrOk);  // before the window: applied when it is made
  b.SetParent(form.AsControl());
  EXPECT_EQ(GetPropA(b.Handle, "ModalResult"), reinterpret_cast<HANDLE>(mrOk));
  b.SetModalResult(mrNone);
  EXPECT_EQ(GetPropA(b.Handle, "ModalResult"), nullptr);
  b.SetModalResult(mrCancel);
  b.RecreateHandle();
  EXPECT_EQ(GetPropA(b.Handle, "ModalResult"), reinterpret_cast<HANDLE>(mrCancel));
  EXPECT_EQ(ButtonFromWindow(b.Handle), &b);
}

// Moving between containers of one form keeps one tool in the form's
// tooltip, registered for the current container; none is left once freed.
TEST_F(ButtonTest, OneToolFollowsAButtonFromContainerToContainer) {
  TPanel first(form.AsControl(), "", 0, 0, 100, 100),
      second(form.AsControl(), "", 100, 0, 100, 100), third(form.AsControl(), "", 200, 0, 100, 100);
  auto* b = new TButton(&first, "Moving");
  b->SetHint("tip");
  b->SetShowHint(TRUE);
  HWND tip = b->HintWindow;
  ASSERT_NE(tip, nullptr);
  for (TPanel* to : {&second, &third, &first}) {
    b->SetParent(to);
    EXPECT_EQ(b->HintWindow, tip);
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    TOOLINFOA ti = {};
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    ti.hwnd = to->Handle;
    ti.uId = reinterpret_cast<UINT_PTR>(b->Handle);
    EXPECT_TRUE(SendMessageA(tip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&ti)));
  }
  delete b;
  EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
}

TEST_F(ButtonTest, TheRecordForgetsAWindowDestroyedUnderIt) {
  auto* panel = new TPanel(form.AsControl(), "", 0, 0, 100, 100);
  TButton b(panel, "In panel");
  b.SetShowHint(TRUE);
  HWND tip = b.HintWindow;
  EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  DestroyWindow(panel->Handle);  // the button's window goes with the panel's
  EXPECT_EQ(b.Handle, nullptr);
  EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 0);  // its tool went first
  EXPECT_EQ(panel->Handle, nullptr);
  delete panel;
  b.SetAlign(AlignTop);  // the panel let go of it
  EXPECT_EQ(b.Parent, nullptr);
}

}  // namespace

namespace {

// A form, a panel in it and a button in the panel, each on pages that fault
// once it is destroyed, freed in every order: no record may touch another
// after that one is gone, whichever window goes first.
TEST(RecordLifetime, EveryOrderOfDestructionIsSafe) {
  int order[3] = {0, 1, 2};
  do {
    recordtest::Guarded<TForm> form;
    recordtest::Guarded<TPanel> panel;
    recordtest::Guarded<TButton> button;
    form.Make()->SetParent(nullptr);
    panel.Make(form.record->AsControl(), "", 0, 0, 100, 50);
    button.Make(panel.record, "OK")->SetShowHint(TRUE);
    button.record->SetModalResult(mrOk);
    for (int which : order) {
      if (which == 0) form.Destroy();
      if (which == 1) panel.Destroy();
      if (which == 2) button.Destroy();
      // What is left still works on its own.
      if (which != 2 && !button.destroyed) {
        button.record->SetAlign(AlignTop);
        button.record->SetDefault(TRUE);
        EXPECT_EQ(FindDefaultButton(button.record),
                  button.record->Handle ? button.record : nullptr);
      }
      if (which != 1 && !panel.destroyed) panel.record->Realign();
    }
  } while (std::next_permutation(order, order + 3));
}

}  // namespace

// Keys, popup menus and modal forms driven as a person would (SendInput on
// the virtual display) through the framework's own loops.
#include "tests/forms/form_fixture.h"

#include <string>
#include <vector>

#include "app/application.h"
#include "controls/button.h"
#include "controls/edit.h"
#include "controls/list_box.h"
#include "controls/panel.h"

namespace {

using formtest::Events;

using formtest::PumpUntil;

void Pump(DWORD ms = 150) {
  PumpUntil([] { return false; }, ms);
}

void Chord(WORD modifier, WORD key) {
  INPUT in[4] = {};
  for (INPUT& i : in) i.type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[3].ki.wVk = modifier;
  in[1].ki.wVk = in[2].ki.wVk = key;
  in[2].ki.dwFlags = in[3].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(4, in, sizeof(INPUT));
}

// Steps run one by one from a thread timer inside whatever loop is running
// (a modal form's, a menu's); the last one is the way out when the feature
// did not end the loop itself, and notes that it had to run.
std::vector<void (*)()> g_steps;
size_t g_step = 0;
bool g_way_out = false;
TForm* g_modal = nullptr;

void CALLBACK StepProc(HWND, UINT, UINT_PTR id, DWORD) {
  if (g_step >= g_steps.size()) {
    KillTimer(nullptr, id);
    return;
  }
  g_steps[g_step++]();
}

void RunSteps(std::vector<void (*)()> steps, UINT ms = 100) {
  g_steps = std::move(steps);
  g_step = 0;
  g_way_out = false;
  SetTimer(nullptr, 0, ms, StepProc);
}

void WayOut() {
  if (g_modal && IsWindowVisible(g_modal->Handle)) {
    g_way_out = true;
    PostMessageA(g_modal->Handle, WM_CLOSE, 0, 0);
  }
}

// A shown, active form at (100, 100).
struct KeyboardTest : formtest::FormTest {
  void SetUp() override {
    FormTest::SetUp();
    form.SetLeft(100);
    form.SetTop(100);
    form.SetVisible(TRUE);
    SetForegroundWindow(form.Handle);
    g_modal = nullptr;
  }
  void TearDown() override { g_steps.clear(); }
};

void NoteClick(TButton* b) { Events().push_back(b->GetText()); }

TEST_F(KeyboardTest, EnterPressesTheFocusedPushButtonAlsoInsideAPanel) {
  TPanel panel(form.AsControl(), "", 0, 100, 300, 50);
  TButton fallback(form.AsControl(), "default", 10, 10);
  TButton direct(form.AsControl(), "direct", 100, 10);
  TButton inside(&panel, "inside", 10, 10);
  fallback.SetDefault(TRUE);
  for (TButton* b : {&fallback, &direct, &inside}) b->OnClick = NoteClick;
  for (TButton* b : {&direct, &inside}) {
    Events().clear();
    b->SetFocus();
    fwtest::PressKey(VK_RETURN);
    EXPECT_TRUE(PumpUntil([] { return !Events().empty(); }));
    Pump(50);
    EXPECT_EQ(Events(), std::vector<std::string>{b->GetText()});
  }
}

// The keys of a drop-down or simple combo box go to its edit field; they
// fire the combo box's slots, and a key press set to 0 is swallowed.
TEST_F(KeyboardTest, ComboBoxKeySlotsFireFromItsEditField) {
  for (int style : {ComboDropDown, ComboSimple}) {
    TComboBox combo(form.AsControl(), 10, 10, 150, 100);
    combo.SetComboStyle(style);
    combo.OnKeyDown = [](TComboBox*, WORD& key) { formtest::Note("down %c", key); };
    combo.OnKeyUp = [](TComboBox*, WORD& key) { formtest::Note("up %c", key); };
    combo.OnKeyPress = [](TComboBox*, char& key) {
      formtest::Note("press %c", key);
      if (key == 'q') key = 0;
    };
    Events().clear();
    combo.SetFocus();
    fwtest::PressKey('X');
    fwtest::PressKey('Q');
    EXPECT_TRUE(PumpUntil([] { return Events().size() >= 6; })) << style;
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"down X", "press x", "up X", "down Q", "press q", "up Q"}))
        << style;
    EXPECT_EQ(combo.GetText(), "x") << style;
  }
}

void NoteItem(TMenuItem* item) { Events().push_back(item->Caption); }

TEST_F(KeyboardTest, AChoiceInAPopupMenuOfTheFormsOwnFiresItsItem) {
  TPopupMenu second;
  TMenuItem first, other;
  first.SetCaption("first");
  other.SetCaption("other");
  first.OnClick = other.OnClick = NoteItem;
  second.Add(&first);
  second.Add(&other);
  second.Window = form.Handle;
  RunSteps({[] { fwtest::PressKey(VK_DOWN); }, [] { fwtest::PressKey(VK_DOWN); },
            [] { fwtest::PressKey(VK_RETURN); }, [] { EndMenu(); }});
  second.Popup(150, 150);
  EXPECT_TRUE(PumpUntil([] { return !Events().empty(); }));
  EXPECT_EQ(Events(), std::vector<std::string>{"other"});
}

TEST_F(KeyboardTest, EndModalFromOnShowEndsTheModalForm) {
  TForm modal;
  modal.OnShow = [](TForm* f) { f->EndModal(mrOk); };
  g_modal = &modal;
  RunSteps({WayOut}, 500);
  EXPECT_EQ(modal.ShowModal(), mrOk);
  EXPECT_FALSE(g_way_out);
}

// A form's ActiveControl that has since moved to another form takes no focus
// when the first form is activated again.
TEST_F(KeyboardTest, AnActiveControlMovedToAnotherFormStaysThere) {
  TForm other;
  other.SetParent(nullptr);
  other.SetLeft(500);
  other.SetVisible(TRUE);
  TEdit edit(form.AsControl(), "", 10, 10);
  TEdit stay(other.AsControl(), "", 10, 10);
  form.ActiveControl = &edit;
  SetActiveWindow(other.Handle);
  SetActiveWindow(form.Handle);
  ASSERT_EQ(GetFocus(), edit.Handle);
  SetActiveWindow(other.Handle);
  edit.SetParent(other.AsControl());
  SetActiveWindow(form.Handle);
  EXPECT_EQ(GetActiveWindow(), form.Handle);
  EXPECT_NE(GetFocus(), edit.Handle);
}

// A button that disables (or hides) itself in its OnClick hands the focus
// on, so the keyboard still reaches the form.
TEST_F(KeyboardTest, DisablingOrHidingTheFocusedControlMovesTheFocusToTheNextTabStop) {
  for (bool hide : {false, true}) {
    TButton once(form.AsControl(), "once", 10, 10);
    TButton next(form.AsControl(), "next", 100, 10);
    TEdit edit(form.AsControl(), "", 10, 50);
    once.OnClick = hide ? +[](TButton* b) { b->SetVisible(FALSE); }
                        : +[](TButton* b) { b->SetEnabled(FALSE); };
    once.SetFocus();
    fwtest::PressKey(VK_SPACE);
    EXPECT_TRUE(
        PumpUntil([&] { return !IsWindowEnabled(once.Handle) || !IsWindowVisible(once.Handle); }));
    EXPECT_EQ(GetFocus(), next.Handle) << hide;
    fwtest::PressKey(VK_TAB);
    EXPECT_TRUE(PumpUntil([&] { return GetFocus() == edit.Handle; })) << hide;
    fwtest::TypeText(L"ok");
    EXPECT_TRUE(PumpUntil([&] { return edit.GetText() == "ok"; })) << hide;
  }
}

RECT g_modal_rect;

TEST_F(KeyboardTest, ACentredModalFormCentresOnItsOwner) {
  TForm modal;
  modal.SetWidth(200);
  modal.SetHeight(120);
  modal.SetCenter(TRUE);
  g_modal = &modal;
  RunSteps({[] { GetWindowRect(g_modal->Handle, &g_modal_rect); }, WayOut});
  modal.ShowModal();
  RECT owner;
  GetWindowRect(form.Handle, &owner);
  EXPECT_NEAR((g_modal_rect.left + g_modal_rect.right) / 2, (owner.left + owner.right) / 2, 1);
  EXPECT_NEAR((g_modal_rect.top + g_modal_rect.bottom) / 2, (owner.top + owner.bottom) / 2, 1);
}

// ActiveControl given before ShowModal: the box gets the focus once shown,
// and when it closes the form it was shown from has the keyboard again.
HWND g_focus_in_box;

TEST_F(KeyboardTest, SetActiveControlBeforeShowModalLeavesTheKeyboardWithTheOwnerAfter) {
  TEdit typed(form.AsControl(), "", 10, 10);
  typed.SetFocus();
  TForm modal;
  modal.SetParent(nullptr);
  TEdit first(modal.AsControl(), "", 10, 10), second(modal.AsControl(), "", 10, 40);
  modal.SetActiveControl(&second);
  EXPECT_EQ(GetActiveWindow(), form.Handle);
  g_modal = &modal;
  HWND wanted = second.Handle;  // gone with the box
  RunSteps({[] { g_focus_in_box = GetFocus(); }, [] { fwtest::PressKey(VK_ESCAPE); }, WayOut});
  EXPECT_EQ(modal.ShowModal(), mrCancel);
  EXPECT_FALSE(g_way_out);
  EXPECT_EQ(g_focus_in_box, wanted);
  EXPECT_EQ(GetActiveWindow(), form.Handle);
  fwtest::TypeText(L"back");
  EXPECT_TRUE(PumpUntil([&] { return typed.GetText() == "back"; }));
}

// How a modal form with a memo ends: Escape in the memo presses the cancel
// button, the close box cancels, and Enter in a read-only memo presses the
// default button.
int g_cancel_clicks = 0;

TEST_F(KeyboardTest, AModalFormWithAMemoEndsByItsButtonsAndItsCloseBox) {
  enum Way { EscapeInMemo, CloseBox, EnterInReadOnlyMemo };
  struct Case {
    Way way;
    int result;
    int cancelClicks;
  };
  const Case cases[] = {
      {EscapeInMemo, mrCancel, 1}, {CloseBox, mrCancel, 0}, {EnterInReadOnlyMemo, mrOk, 0}};
  for (const Case& c : cases) {
    TForm modal;
    modal.SetParent(nullptr);
    TMemo memo(modal.AsControl(), "text", 10, 10, 200, 80);
    TButton ok(modal.AsControl(), "OK", 10, 100), cancel(modal.AsControl(), "Cancel", 100, 100);
    ok.SetDefault(TRUE);
    ok.SetModalResult(mrOk);
    cancel.SetCancel(TRUE);
    cancel.SetModalResult(mrCancel);
    cancel.OnClick = [](TButton*) { ++g_cancel_clicks; };
    if (c.way == EnterInReadOnlyMemo) memo.SetReadOnly(TRUE);
    modal.ActiveControl = &memo;
    g_cancel_clicks = 0;
    g_modal = &modal;
    void (*press)() = c.way == EscapeInMemo ? +[] { fwtest::PressKey(VK_ESCAPE); }
                      : c.way == CloseBox   ? +[] { Chord(VK_MENU, VK_F4); }
                                            : +[] { fwtest::PressKey(VK_RETURN); };
    RunSteps({press, WayOut, WayOut});
    EXPECT_EQ(modal.ShowModal(), c.result) << c.way;
    EXPECT_FALSE(g_way_out) << c.way;
    EXPECT_EQ(g_cancel_clicks, c.cancelClicks) << c.way;
  }
}

}  // namespace

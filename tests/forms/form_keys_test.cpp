// The keyboard in forms, through the framework's own loops.
//
// The world: a form with, in tab order, edits A and B, a group of two radio
// buttons R1 and R2, a push button "&Apply" and the default button OK (id
// IDOK, "ModalResult" IDOK); its menu bar holds items with the ids 1 and 2,
// which Enter and Escape must never reach. Keys are posted one at a time to
// the window that has the focus, as the keyboard would; after each one a
// marker to a plain window records where the focus went. The radio buttons
// and Apply are plain windows, not framework controls: a click on a framework
// button ends a modal form.
#include "tests/forms/form_fixture.h"

#include <functional>
#include <vector>

#include "app/application.h"

namespace {

using formtest::Events;
using formtest::Note;

enum class Loop { Run, ProcessMessages, Modal };

struct Step {
  UINT message;
  WPARAM key;
  bool shift = false;
};

// The running drive: steps still to post, where the focus was after each.
struct Drive {
  std::vector<Step> steps;
  size_t next = 0;
  std::vector<HWND> focus;
  Loop loop = Loop::Run;
  TForm* form = nullptr;
  bool done = false;
} g_drive;
HWND g_marker = nullptr;

constexpr int kFinished = 77;  // the modal result when no key ended the form

void SetShift(bool down) {
  BYTE state[256];
  GetKeyboardState(state);
  state[VK_SHIFT] = down ? 0x80 : 0;
  SetKeyboardState(state);
}

void OnMarker(HWND window, UINT message, WPARAM, LPARAM) {
  if (window != g_marker || message != WM_APP) return;
  Drive& d = g_drive;
  if (d.next > 0) d.focus.push_back(GetFocus());
  if (d.next == d.steps.size()) {
    SetShift(false);
    d.done = true;
    if (d.loop == Loop::Run) PostQuitMessage(0);
    if (d.loop == Loop::Modal && d.form->Modal) d.form->EndModal(kFinished);
    return;
  }
  const Step& s = d.steps[d.next++];
  SetShift(s.shift);
  PostMessageA(GetFocus(), s.message, s.key, 1);
  PostMessageA(g_marker, WM_APP, 0, 0);
}

struct KeysTest : ::testing::TestWithParam<Loop> {
  TForm form;
  TMenuItem one, two;
  TControl a{"EDIT", "EDIT", "", 10, 10, 100, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, nullptr};
  TControl b{"EDIT", "EDIT", "", 10, 40, 100, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, nullptr};
  HWND r1 = nullptr, r2 = nullptr, apply = nullptr;
  TControl ok{"BUTTON", "BUTTON", "OK", 80,
              100,      60,       25,   WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
              0,        nullptr};

  void SetUp() override {
    Events().clear();
    form.SetParent(nullptr);
    // Closing only hides, so that the window can be looked at afterwards.
    form.OnClose = [](TForm*, int& action) { action = CloseHide; };
    a.SetParent(form.AsControl());
    b.SetParent(form.AsControl());
    r1 = Child("R1", 601, 10, 70, WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON);
    r2 = Child("R2", 602, 80, 70, BS_AUTORADIOBUTTON);
    apply = Child("&Apply", 603, 10, 100, WS_TABSTOP | WS_GROUP);
    ok.SetParent(form.AsControl());
    SetWindowLongA(ok.Handle, GWL_ID, IDOK);
    GiveResult(ok, IDOK);
    for (TMenuItem* item : {&one, &two}) {
      item->CommandId = item == &one ? 1 : 2;
      item->SetCaption(item == &one ? "One" : "Two");
      item->OnClick = [](TMenuItem* i) { Note("menu %d", i->CommandId); };
      form.MainMenu.Add(item);
    }
    fwtest::Subclass(apply);
    fwtest::Subclass(ok.Handle);
    fwtest::Log().clear();
    g_marker = CreateWindowExA(0, fwtest::LoggingClass(), "", 0, 0, 0, 0, 0, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    fwtest::OnMessage = OnMarker;
  }
  void TearDown() override {
    fwtest::OnMessage = nullptr;
    DestroyWindow(g_marker);
    SetShift(false);
  }
  static void GiveResult(TControl& button, int result) {
    SetPropA(button.Handle, "ModalResult", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(result)));
  }
  HWND Child(const char* text, int id, int x, int y, DWORD style) {
    return CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | style, x, y, 60, 25,
                           form.Handle, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleA(nullptr), nullptr);
  }
  static size_t Pressed(HWND button) { return fwtest::CountMessages(button, FM_COMMAND); }
  static size_t Pressed(TControl& button) { return Pressed(button.Handle); }

  // Shows the form (modally for Loop::Modal), posts the steps through the
  // loop and returns ShowModal's result (0 for the other loops).
  int Run(Loop loop, std::vector<Step> steps) {
    g_drive = Drive{};
    g_drive.steps = std::move(steps);
    g_drive.loop = loop;
    g_drive.form = &form;
    PostMessageA(g_marker, WM_APP, 0, 0);
    if (loop == Loop::Modal) return form.ShowModal();
    form.SetVisible(TRUE);
    if (loop == Loop::Run) {
      Application.Run();
    } else {
      for (int guard = 0; !g_drive.done && guard < 100000; ++guard) Application.ProcessMessages();
    }
    return 0;
  }
};

TEST_P(KeysTest, TabAndShiftTabWalkTheTabStopsAndArrowsTheGroup) {
  int result = Run(GetParam(), {{WM_KEYDOWN, VK_TAB},
                                {WM_KEYDOWN, VK_TAB},
                                {WM_KEYDOWN, VK_DOWN},  // within the radio group
                                {WM_KEYDOWN, VK_TAB},
                                {WM_KEYDOWN, VK_TAB},
                                {WM_KEYDOWN, VK_TAB},  // round to the first
                                {WM_KEYDOWN, VK_TAB, true},
                                {WM_KEYDOWN, VK_TAB, true}});
  // Showing put the focus on the first tab stop, A.
  EXPECT_EQ(g_drive.focus,
            std::vector<HWND>({b.Handle, r1, r2, apply, ok.Handle, a.Handle, ok.Handle, apply}));
  EXPECT_EQ(SendMessageA(r2, BM_GETCHECK, 0, 0), BST_CHECKED);  // arrows pick a radio
  EXPECT_TRUE(Events().empty());
  if (GetParam() == Loop::Modal) {
    EXPECT_EQ(result, kFinished);
  }
}

TEST_P(KeysTest, EnterPressesTheDefaultButtonOrTheFocusedOne) {
  int result = Run(GetParam(), {{WM_KEYDOWN, VK_RETURN}});
  EXPECT_EQ(Pressed(ok), 1u);
  EXPECT_TRUE(Events().empty());  // not menu command 1
  if (GetParam() == Loop::Modal) {
    EXPECT_EQ(result, IDOK);
    return;
  }
  // On a focused push button, Enter presses that button.
  fwtest::Log().clear();
  SetFocus(apply);
  Run(GetParam(), {{WM_KEYDOWN, VK_RETURN}});
  EXPECT_EQ(Pressed(apply), 1u);
  EXPECT_EQ(Pressed(ok), 0u);
}

TEST_P(KeysTest, EnterWithoutADefaultButtonDoesNothing) {
  SetWindowLongA(ok.Handle, GWL_STYLE, GetWindowLongA(ok.Handle, GWL_STYLE) & ~BS_DEFPUSHBUTTON);
  SetWindowLongA(ok.Handle, GWL_ID, 500);  // no IDOK child either
  int result = Run(GetParam(), {{WM_KEYDOWN, VK_RETURN}});
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(Pressed(ok), 0u);
  if (GetParam() == Loop::Modal) {
    EXPECT_EQ(result, kFinished);
  }
  EXPECT_EQ(IsWindowVisible(form.Handle), GetParam() != Loop::Modal);
}

TEST_P(KeysTest, EscapePressesTheCancelButton) {
  TControl cancel{"BUTTON", "BUTTON", "Cancel", 150,
                  100,      60,       25,       WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                  0,        nullptr};
  cancel.SetParent(form.AsControl());
  SetWindowLongA(cancel.Handle, GWL_ID, IDCANCEL);
  GiveResult(cancel, 5);
  fwtest::Subclass(cancel.Handle);
  int result = Run(GetParam(), {{WM_KEYDOWN, VK_ESCAPE}});
  EXPECT_EQ(Pressed(cancel), 1u);
  EXPECT_TRUE(Events().empty());  // not menu command 2
  if (GetParam() == Loop::Modal) {
    EXPECT_EQ(result, 5);
  }
}

TEST_P(KeysTest, EscapeWithoutACancelButtonEndsOnlyAModalForm) {
  int result = Run(GetParam(), {{WM_KEYDOWN, VK_ESCAPE}});
  EXPECT_TRUE(Events().empty());
  if (GetParam() == Loop::Modal) {
    EXPECT_EQ(result, IDCANCEL);
  }
  EXPECT_EQ(IsWindowVisible(form.Handle), GetParam() != Loop::Modal);
}

TEST_P(KeysTest, AltLetterPressesTheMnemonic) {
  Run(GetParam(), {{WM_SYSCHAR, 'a'}});
  EXPECT_EQ(Pressed(apply), 1u);
  EXPECT_EQ(g_drive.focus, std::vector<HWND>({apply}));
}

std::string LoopName(const ::testing::TestParamInfo<Loop>& info) {
  const char* names[] = {"Run", "ProcessMessages", "Modal"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Loops, KeysTest,
                         ::testing::Values(Loop::Run, Loop::ProcessMessages, Loop::Modal),
                         LoopName);

// WM_NEXTDLGCTL, which programs written for dialogs send to move the focus
// (and which the dialog manager may send for Tab): forwards, backwards, to a
// named child; moving into an edit selects its text, a window outside the
// form is refused.
TEST_F(KeysTest, NextDialogControlMovesTheFocus) {
  form.SetVisible(TRUE);
  ASSERT_EQ(GetFocus(), a.Handle);
  SetWindowTextA(b.Handle, "text");
  SendMessageA(form.Handle, WM_NEXTDLGCTL, 0, 0);
  EXPECT_EQ(GetFocus(), b.Handle);
  DWORD from = 1, to = 0;
  SendMessageA(b.Handle, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  EXPECT_EQ(from, 0u);
  EXPECT_EQ(to, 4u);
  SendMessageA(form.Handle, WM_NEXTDLGCTL, 1, 0);
  EXPECT_EQ(GetFocus(), a.Handle);
  SendMessageA(form.Handle, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(apply), TRUE);
  EXPECT_EQ(GetFocus(), apply);
  SendMessageA(form.Handle, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(g_marker), TRUE);
  EXPECT_EQ(GetFocus(), apply);
}

// A form whose own window has the focus (it has no tab stop) gets its keys,
// arrows, Tab, Enter and Escape included, in OnKeyDown; a key slot can end
// the modal form with one call.
TEST(FormKeys, AFormWithTheFocusGetsEveryKeyAndEndModalEndsIt) {
  TForm form;
  form.SetParent(nullptr);
  TMenuItem one;
  one.CommandId = 1;
  one.SetCaption("One");
  one.OnClick = [](TMenuItem*) { Note("menu 1"); };
  form.MainMenu.Add(&one);
  form.OnKeyDown = [](TForm* f, WORD key, DWORD) {
    Note("key %u", key);
    if (key == 'X') f->EndModal(9);
  };
  Events().clear();
  formtest::g_later = nullptr;
  static HWND s_form;
  s_form = form.Handle;
  formtest::Later([] {
    for (WPARAM key :
         {WPARAM(VK_LEFT), WPARAM(VK_TAB), WPARAM(VK_RETURN), WPARAM(VK_ESCAPE), WPARAM('X')})
      PostMessageA(GetFocus() ? GetFocus() : s_form, WM_KEYDOWN, key, 1);
  });
  EXPECT_EQ(form.ShowModal(), 9);
  std::vector<std::string> expected = {"key 37", "key 9", "key 13", "key 27", "key 88"};
  EXPECT_EQ(Events(), expected);
}

}  // namespace

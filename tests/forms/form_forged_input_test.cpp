// Commands, clicks, keys and window properties forged by another process
// (tests/helpers/form_forger.cpp): what they reach must be what a user could
// reach, through the framework's own loop.
#include "tests/forms/form_fixture.h"

#include <cstdio>
#include <string>

#include "app/application.h"
#include "controls/button.h"
#include "controls/edit.h"
#include "controls/list_box.h"
#include "controls/panel.h"

namespace {

using formtest::Events;
using formtest::FormTest;
using formtest::Later;

// Runs the forger; this thread keeps running the framework's loop meanwhile
// (a sent message needs it) and a while after (for what it posted).
DWORD Forge(const std::string& arguments) {
  std::string line = "\"" + fwtest::HelperPath("form_forger") + "\" " + arguments;
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return ~0u;
  DWORD start = GetTickCount();
  while (MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 20, QS_ALLINPUT) != WAIT_OBJECT_0 &&
         GetTickCount() - start < 20000)
    Application.ProcessMessages();
  DWORD status = ~0u;
  GetExitCodeProcess(pi.hProcess, &status);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  for (DWORD end = GetTickCount() + 100; GetTickCount() < end;) {
    Application.ProcessMessages();
    if (!GetQueueStatus(QS_ALLINPUT)) Sleep(5);
  }
  return status;
}

std::string Hex(UINT_PTR value) {
  char text[24];
  snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
  return text;
}

template <typename W, typename L>
DWORD Forge(const char* how, HWND window, UINT message, W wParam, L lParam) {
  return Forge(std::string(how) + " " + Hex(reinterpret_cast<UINT_PTR>(window)) + " " +
               Hex(message) + " " + Hex(static_cast<UINT_PTR>(wParam)) + " " +
               Hex(static_cast<UINT_PTR>(lParam)));
}

void Noted(TMenuItem* item) { Events().push_back(item->Caption); }

// A bar File > {Open, Save (disabled), Hidden (hidden), More (disabled) >
// {Deep}}, and a popup menu {Cut, Paste (disabled)}: numbers 10 to 15.
struct ForgedMenuTest : formtest::FormTest {
  TMenuItem file, open, save, hidden, more, deep, cut, paste;
  void SetUp() override {
    FormTest::SetUp();
    int id = 10;
    for (auto* item : {&open, &save, &hidden, &deep, &cut, &paste}) {
      item->CommandId = id++;
      item->OnClick = Noted;
    }
    const char* names[] = {"file", "open", "save", "hidden", "more", "deep", "cut", "paste"};
    TMenuItem* items[] = {&file, &open, &save, &hidden, &more, &deep, &cut, &paste};
    for (int i = 0; i < 8; ++i) items[i]->SetCaption(names[i]);
    for (auto* item : {&open, &save, &hidden, &more}) file.Add(item);
    more.Add(&deep);
    form.MainMenu.Add(&file);
    form.PopupMenu.Add(&cut);
    form.PopupMenu.Add(&paste);
    save.SetEnabled(FALSE);
    hidden.SetVisible(FALSE);
    more.SetEnabled(FALSE);
    paste.SetEnabled(FALSE);
  }
};

TEST_F(ForgedMenuTest, OnlyEnabledShownEntriesFireByNumberOrByPosition) {
  struct Case {
    UINT message;
    int number;  // the command number, or the entry's position
    HMENU menu;  // for WM_MENUCOMMAND
    const char* fired;
  };
  const Case cases[] = {
      {WM_COMMAND, 10, nullptr, "open"},
      {WM_COMMAND, 11, nullptr, ""},  // disabled
      {WM_COMMAND, 12, nullptr, ""},  // hidden
      {WM_COMMAND, 13, nullptr, ""},  // in a disabled drop-down
      {WM_COMMAND, 14, nullptr, "cut"},
      {WM_COMMAND, 15, nullptr, ""},  // disabled, in the popup menu
      {WM_MENUCOMMAND, 0, file.SubMenu, "open"},
      {WM_MENUCOMMAND, 1, file.SubMenu, ""},  // disabled
      {WM_MENUCOMMAND, 0, more.SubMenu, ""},  // in a disabled drop-down
      {WM_MENUCOMMAND, 1, form.PopupMenu.Handle, ""},
  };
  for (const Case& c : cases) {
    Events().clear();
    ASSERT_EQ(c.message == WM_COMMAND ? Forge("post", form.Handle, WM_COMMAND, c.number, 0)
                                      : Forge("post", form.Handle, WM_MENUCOMMAND, c.number,
                                              reinterpret_cast<UINT_PTR>(c.menu)),
              0u);
    std::string fired = Events().empty() ? "" : Events()[0];
    EXPECT_EQ(fired, c.fired) << c.message << " " << c.number;
    EXPECT_LE(Events().size(), 1u);
  }
}

// A button a user could not press: disabled, hidden, or inside a disabled
// panel (and a disabled list). Its click, posted to its container or sent to
// it as the reflected command, fires nothing; the enabled one's fires.
TEST_F(FormTest, ForgedClicksFireOnlyButtonsAUserCouldPress) {
  form.SetVisible(TRUE);
  TPanel panel(form.AsControl(), "", 0, 100, 200, 50);
  TButton enabled(form.AsControl(), "enabled", 10, 10);
  TButton disabled(form.AsControl(), "disabled", 10, 40);
  TButton hidden(form.AsControl(), "hidden", 10, 70);
  TButton inPanel(&panel, "in panel", 10, 10);
  TCheckBox box(form.AsControl(), "box", 100, 10);
  disabled.SetEnabled(FALSE);
  hidden.SetVisible(FALSE);
  box.SetEnabled(FALSE);
  panel.SetEnabled(FALSE);
  for (TButton* b : {&enabled, &disabled, &hidden, &inPanel})
    b->OnClick = [](TButton* sender) { Events().push_back(sender->GetText()); };
  box.OnClick = [](TCheckBox*) { Events().push_back("box"); };
  TListBox list(form.AsControl(), 200, 10, 80, 60);
  list.Add("item");
  list.SetEnabled(FALSE);
  list.OnSelect = [](TListBox*) { Events().push_back("list"); };
  struct Case {
    TControl* control;
    WORD code;
    const char* fired;
  };
  const Case cases[] = {{enabled.Self(), BN_CLICKED, "enabled"},
                        {disabled.Self(), BN_CLICKED, ""},
                        {hidden.Self(), BN_CLICKED, ""},
                        {inPanel.Self(), BN_CLICKED, ""},
                        {box.Self(), BN_CLICKED, ""},
                        {list.Self(), LBN_SELCHANGE, ""}};
  for (const Case& c : cases) {
    for (bool reflected : {false, true}) {
      Events().clear();
      HWND container = GetParent(c.control->Handle);
      ASSERT_EQ(reflected
                    ? Forge("send", c.control->Handle, FM_COMMAND, c.code, c.control->ControlId)
                    : Forge("post", container, WM_COMMAND, MAKEWPARAM(c.control->ControlId, c.code),
                            reinterpret_cast<UINT_PTR>(c.control->Handle)),
                0u);
      std::string fired = Events().empty() ? "" : Events()[0];
      EXPECT_EQ(fired, c.fired) << c.control->GetText() << (reflected ? " reflected" : " posted");
    }
  }
}

// A "ModalResult" written on a button record's window by another process
// ends nothing and changes no result: the record's ModalResult counts.
TForm* g_modal = nullptr;
TButton* g_apply = nullptr;
TButton* g_ok = nullptr;

TEST(ForgedModalResult, TheButtonRecordsResultCountsNotItsWindowProperty) {
  TForm modal;
  modal.SetParent(nullptr);
  TButton apply(modal.AsControl(), "Apply", 10, 10);  // no result: leaves the form open
  TButton ok(modal.AsControl(), "OK", 100, 10);
  ok.SetModalResult(mrOk);
  ASSERT_EQ(Forge("modal-result " + Hex(reinterpret_cast<UINT_PTR>(apply.Handle)) + " 7"), 0u);
  ASSERT_EQ(Forge("modal-result " + Hex(reinterpret_cast<UINT_PTR>(ok.Handle)) + " 6"), 0u);
  g_modal = &modal;
  g_apply = &apply;
  g_ok = &ok;
  Events().clear();
  Later([] {
    g_apply->Click();
    Events().push_back(IsWindowVisible(g_modal->Handle) ? "open" : "closed");
    if (IsWindowVisible(g_modal->Handle)) g_ok->Click();
  });
  EXPECT_EQ(modal.ShowModal(), mrOk);
  EXPECT_EQ(Events(), (std::vector<std::string>{"open"}));
}

// Enter, Escape and characters posted to windows that do not have the focus:
// children of an inactive form, and an unfocused edit of the active one.
TEST(ForgedKeys, KeysForWindowsWithoutTheFocusPressAndTypeNothing) {
  TForm active, inactive;
  for (TForm* f : {&active, &inactive}) {
    f->SetParent(nullptr);
    f->SetVisible(TRUE);
  }
  TEdit focused(active.AsControl(), "", 10, 10), unfocused(active.AsControl(), "", 10, 40);
  TEdit other(inactive.AsControl(), "", 10, 10);
  TButton ok(inactive.AsControl(), "OK", 10, 40), cancel(inactive.AsControl(), "Cancel", 100, 40);
  // An ANSI window of the program's own inside the inactive form.
  HWND ansi = CreateWindowExA(0, fwtest::LoggingClass(), "", WS_CHILD | WS_VISIBLE, 10, 80, 50, 20,
                              inactive.Handle, nullptr, GetModuleHandleA(nullptr), nullptr);
  ok.SetDefault(TRUE);
  cancel.SetCancel(TRUE);
  ok.OnClick = [](TButton*) { Events().push_back("ok"); };
  cancel.OnClick = [](TButton*) { Events().push_back("cancel"); };
  inactive.SetLeft(400);
  SetForegroundWindow(active.Handle);
  focused.SetFocus();
  ASSERT_EQ(GetActiveWindow(), active.Handle);
  Events().clear();
  struct Case {
    HWND window;
    UINT message;
    WPARAM key;
  };
  const Case cases[] = {
      {other.Handle, WM_KEYDOWN, VK_RETURN}, {other.Handle, WM_KEYDOWN, VK_ESCAPE},
      {ok.Handle, WM_KEYDOWN, VK_RETURN},    {other.Handle, WM_CHAR, 'x'},
      {unfocused.Handle, WM_CHAR, 'y'},      {ansi, WM_CHAR, 0xFC},
  };
  // A focus claimed by a forged WM_SETFOCUS is no focus.
  ASSERT_EQ(Forge("send", unfocused.Handle, WM_SETFOCUS, 0, 0), 0u);
  ASSERT_EQ(Forge("post", other.Handle, WM_SETFOCUS, 0, 0), 0u);
  for (const Case& c : cases) ASSERT_EQ(Forge("post", c.window, c.message, c.key, 1), 0u);
  EXPECT_EQ(Events(), std::vector<std::string>{});
  EXPECT_EQ(other.GetText(), "");
  EXPECT_EQ(unfocused.GetText(), "");
  EXPECT_EQ(fwtest::CountMessages(ansi, WM_CHAR), 0u);
  // The focused edit still takes a character posted to it.
  ASSERT_EQ(Forge("post", focused.Handle, WM_CHAR, 'z', 1), 0u);
  EXPECT_EQ(focused.GetText(), "z");
}

}  // namespace

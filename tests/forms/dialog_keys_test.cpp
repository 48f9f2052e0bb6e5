// A form of control records driven through the dialog manager's protocol
// (through the framework's loop), with real keys and mouse
// clicks on the display, and modal forms ended by their buttons.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/application.h"
#include "controls/button.h"
#include "controls/edit.h"
#include "controls/label.h"
#include "controls/list_box.h"
#include "controls/panel.h"
#include "form_fixture.h"

namespace {

using formtest::Events;
using formtest::Later;

// Runs the framework's own loop a while, which hands keys to the dialog
// manager of the focused form. (Timers such as the caret's keep the queue
// from ever running dry, so it runs for a time rather than until empty.)
void PumpDialog(HWND) {
  const DWORD end = GetTickCount() + 250;
  while (GetTickCount() < end) {
    Application.ProcessMessages();
    if (!GetQueueStatus(QS_ALLINPUT)) Sleep(5);
  }
}

void Key(HWND focus, WORD vk) {
  PostMessageA(focus, WM_KEYDOWN, vk, 1);
  PostMessageA(focus, WM_KEYUP, vk, 0xC0000001);
}

// Real input on the display: a left click at a screen point, or in the
// middle of a window.
void ClickAtPoint(int x, int y) {
  SetCursorPos(x, y);
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, in, sizeof(INPUT));
}

void ClickAt(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  ClickAtPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

struct DialogKeysTest : ::testing::Test {
  TForm form;
  TEdit edit{nullptr, "", 10, 10};
  TPanel row{nullptr, "", 0, 150, 300, 40};
  TButton ok{nullptr, "OK", 10, 8};
  TButton cancel{nullptr, "Cancel", 100, 8};
  void SetUp() override {
    Events().clear();
    form.SetParent(nullptr);
    form.SetVisible(TRUE);
    edit.SetParent(form.AsControl());
    row.SetParent(form.AsControl());
    ok.SetParent(&row);  // not a direct child: GetDlgItem cannot find it
    cancel.SetParent(form.AsControl());
    ok.SetDefault(TRUE);
    cancel.SetCancel(TRUE);
    ok.OnClick = [](TButton*) { Events().push_back("ok"); };
    cancel.OnClick = [](TButton*) { Events().push_back("cancel"); };
    SetForegroundWindow(form.Handle);
    edit.SetFocus();
  }
};

TEST_F(DialogKeysTest, EnterClicksTheDefaultButtonAndEscTheCancelButton) {
  ASSERT_EQ(GetFocus(), edit.Handle);
  Key(edit.Handle, VK_RETURN);
  PumpDialog(form.Handle);
  EXPECT_EQ(Events(), (std::vector<std::string>{"ok"}));
  // Keys go to the focused window (the dialog manager may have moved it).
  Key(GetFocus(), VK_ESCAPE);
  PumpDialog(form.Handle);
  EXPECT_EQ(Events(), (std::vector<std::string>{"ok", "cancel"}));
  // A default button that is a direct child: the dialog manager names it.
  row.SetParent(nullptr);
  ok.SetParent(form.AsControl());
  edit.SetFocus();  // a focused push button would take Enter itself
  Key(edit.Handle, VK_RETURN);
  PumpDialog(form.Handle);
  EXPECT_EQ(Events().back(), "ok");
  EXPECT_EQ(Events().size(), 3u);
}

TEST_F(DialogKeysTest, TabWalksTheTabStopsInCreationOrderAndALabelHandsOnItsMnemonic) {
  TLabel name(form.AsControl(), "&Name:", 10, 60);
  TEdit name_edit(form.AsControl(), "", 80, 60);
  Key(edit.Handle, VK_TAB);
  PumpDialog(form.Handle);
  EXPECT_EQ(GetFocus(), ok.Handle);  // inside the panel, which holds controls
  Key(GetFocus(), VK_TAB);
  PumpDialog(form.Handle);
  EXPECT_EQ(GetFocus(), cancel.Handle);
  Key(GetFocus(), VK_TAB);
  PumpDialog(form.Handle);
  EXPECT_EQ(GetFocus(), name_edit.Handle);  // the label is no tab stop
  // Alt+N: the label's mnemonic gives the focus to the control after it.
  edit.SetFocus();
  PostMessageA(edit.Handle, WM_SYSKEYDOWN, 'N', 0x20000001);
  PostMessageA(edit.Handle, WM_SYSCHAR, 'n', 0x20000001);
  PumpDialog(form.Handle);
  EXPECT_EQ(GetFocus(), name_edit.Handle);
}

// Real input on the display: typed keys.
void Type(const char* text) {
  for (const char* c = text; *c; ++c) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = static_cast<WORD>(VkKeyScanA(*c) & 0xFF);
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
  }
}

TEST_F(DialogKeysTest, RealMouseAndKeysReachTheSlots) {
  edit.OnChange = [](TEdit* e) { Events().push_back("change " + e->GetText()); };
  ClickAt(edit.Handle);
  PumpDialog(form.Handle);
  EXPECT_EQ(GetFocus(), edit.Handle);
  Type("hi");
  PumpDialog(form.Handle);
  EXPECT_EQ(edit.GetText(), "hi");
  EXPECT_EQ(Events(), (std::vector<std::string>{"change h", "change hi"}));
  ClickAt(cancel.Handle);
  PumpDialog(form.Handle);
  EXPECT_EQ(Events().back(), "cancel");
}

TEST_F(DialogKeysTest, ARealClickOnAListItemSelectsItAndFiresOnSelect) {
  TListBox list(form.AsControl(), 150, 10, 120, 80);
  for (const char* s : {"one", "two", "three"}) list.Add(s);
  list.OnSelect = [](TListBox* l) {
    Events().push_back("select " + l->GetItem(l->GetItemIndex()));
  };
  RECT item;
  SendMessageA(list.Handle, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  MapWindowPoints(list.Handle, HWND_DESKTOP, reinterpret_cast<POINT*>(&item), 2);
  ClickAtPoint((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  PumpDialog(form.Handle);
  EXPECT_EQ(list.GetItemIndex(), 1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"select two"}));
}

TEST_F(DialogKeysTest, FocusMovingFiresOnExitThenOnEnter) {
  edit.OnEnter = [](TEdit*) { Events().push_back("edit enter"); };
  edit.OnExit = [](TEdit*) { Events().push_back("edit exit"); };
  cancel.OnEnter = [](TButton*) { Events().push_back("cancel enter"); };
  cancel.OnExit = [](TButton*) { Events().push_back("cancel exit"); };
  cancel.SetFocus();
  edit.SetFocus();
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"edit exit", "cancel enter", "cancel exit", "edit enter"}));
}

TForm* g_dialog;
TCheckBox* g_option;
TButton* g_ok;

TEST(ModalButtons, AButtonsModalResultEndsTheModalFormWithIt) {
  for (bool in_panel : {false, true}) {
    TForm dialog;
    dialog.SetParent(nullptr);
    TPanel row(dialog.AsControl(), "", 0, 0, 200, 40);
    TControl* parent = in_panel ? static_cast<TControl*>(&row) : dialog.AsControl();
    TCheckBox option(parent, "Option", 0, 50);
    TButton ok(parent, "OK", 100, 10);
    ok.SetModalResult(mrOk);
    static int clicks;
    clicks = 0;
    ok.OnClick = [](TButton*) { ++clicks; };
    g_dialog = &dialog;
    g_option = &option;
    g_ok = &ok;
    Later([] {
      // A check box is a BUTTON too, but without a result it leaves the form
      // open.
      g_option->Click();
      if (IsWindowVisible(g_dialog->Handle)) g_ok->Click();
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk) << in_panel;
    EXPECT_EQ(clicks, 1) << in_panel;  // before the form closed, and once
    EXPECT_FALSE(IsWindow(dialog.Handle));
  }
}

}  // namespace

/*
 * Checks a form from its construction defaults to its modal loop, against real windows as well as
 * the record's own fields. Tests on the FormTest fixture work on its ready-made `form`, while the
 * others build local forms whose window appears with SetParent or ShowModal. ShowModal blocks
 * until something inside its loop ends it, so those tests fill globals first, schedule a callback
 * with Later, and then enter the loop. The callback looks around, ends the loop by a click, a
 * close or a destroyed window, and the test checks what is left.
 */
#include "tests/forms/form_fixture.h"

#include <memory>

#include "app/application.h"

namespace {

using formtest::Events;
using formtest::FormTest;
using formtest::Later;
using formtest::Note;

// GetMenuState answers -1 for a command that the menu does not hold; any other value is the flags
// of an entry that exists.
bool HasCommand(HMENU menu, UINT id) { return GetMenuState(menu, id, MF_BYCOMMAND) != UINT(-1); }

TEST(Form, ConstructionDefaults) {
  TForm f;
  EXPECT_EQ(f.ExStyle, DWORD(WS_EX_CONTROLPARENT));
  EXPECT_EQ(f.Style, 0x06CF0000u);
  EXPECT_EQ(f.Width, 300);
  EXPECT_EQ(f.Height, 250);
  EXPECT_EQ(f.Left, 0);
  EXPECT_EQ(f.Top, 0);
  EXPECT_EQ(f.BorderStyle, BorderSizeable);
  EXPECT_EQ(f.AlphaBlendValue, 254);
  EXPECT_EQ(f.GetColor(), GetSysColor(COLOR_BTNFACE));
  EXPECT_FALSE(f.GetVisible());
  EXPECT_TRUE(f.Enabled);
  EXPECT_EQ(f.Handle, nullptr);
  EXPECT_EQ(f.GetClassName(), "TForm");
  EXPECT_EQ(f.Canvas.Owner, f.AsControl());
  EXPECT_EQ(f.AsControl(), static_cast<TControl*>(&f));
  EXPECT_NE(f.MainMenu.Handle, nullptr);
  EXPECT_NE(f.PopupMenu.Handle, nullptr);
  f.SetHandle(reinterpret_cast<HWND>(0x1234));  // read-only
  EXPECT_EQ(f.Handle, nullptr);
  // BorderStyle already has this value, so the setter may not return early for an equal one: Style
  // has to go from 0x06CF0000 to 0x86CF0000, which adds WS_POPUP.
  f.SetBorderStyle(BorderSizeable);  // the table applies: now a popup window
  EXPECT_EQ(f.Style, 0x86CF0000u);
}

TEST(Form, ParentCreatesAHiddenWindowWithMenus) {
  TForm a, b;
  a.SetParent(nullptr);
  ASSERT_NE(a.Handle, nullptr);
  EXPECT_FALSE(IsWindowVisible(a.Handle));
  // The bar goes on the window with its first entry, and off with its last.
  EXPECT_EQ(GetMenu(a.Handle), nullptr);
  // The menu knows its window even while it is empty and not attached; Add and Remove need that to
  // put the bar on and take it off.
  EXPECT_EQ(a.MainMenu.Window, a.Handle);
  TMenuItem file;
  file.Caption = "File";
  a.MainMenu.Add(&file);
  EXPECT_EQ(GetMenu(a.Handle), a.MainMenu.Handle);
  a.MainMenu.Remove(&file);
  EXPECT_EQ(GetMenu(a.Handle), nullptr);
  EXPECT_EQ(a.PopupMenu.Window, a.Handle);
  // CreatingControl is set back to null by the time SetParent returns, so a window made afterwards
  // finds no leftover record there.
  EXPECT_EQ(CreatingControl, nullptr);
  b.SetParent(a.AsControl());
  ASSERT_NE(b.Handle, nullptr);
  EXPECT_EQ(GetWindow(b.Handle, GW_OWNER), a.Handle);  // owned, not a child
  EXPECT_EQ(a.IndexOfChild(&b), 0);
  // Copied before the owner goes, since the record's Handle cannot be relied on once its window is
  // destroyed.
  HWND bh = b.Handle;
  DestroyWindow(a.Handle);  // takes the owned window along
  EXPECT_FALSE(IsWindow(bh));
}

// The entries are removed from the window's own copy of the system menu. Going back to
// BorderSizeable brings back the styles and the icon, but not those entries.
TEST_F(FormTest, BorderDialogTrimsTheSystemMenuForGood) {
  HMENU sys = GetSystemMenu(form.Handle, FALSE);
  ASSERT_TRUE(HasCommand(sys, SC_SIZE));
  form.SetBorderStyle(BorderDialog);
  // Against the sizeable 0x86CF0000 this drops the sizing frame and the minimize and maximize
  // boxes, and adds DS_MODALFRAME (0x80). Caption and system menu stay, which is why Move and
  // Close stay in the menu.
  EXPECT_EQ(form.Style, 0x86C80080u);
  EXPECT_EQ(form.ExStyle, 0x10101u);
  sys = GetSystemMenu(form.Handle, FALSE);
  EXPECT_TRUE(HasCommand(sys, SC_MOVE));
  EXPECT_TRUE(HasCommand(sys, SC_CLOSE));
  for (UINT gone : {SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE})
    EXPECT_FALSE(HasCommand(sys, gone)) << std::hex << gone;
  EXPECT_EQ(Send(WM_GETICON, ICON_BIG), 0);
  // Read from the window class, not from the window: a class style holds for the other windows of
  // the class too.
  EXPECT_TRUE(GetClassLongA(form.Handle, GCL_STYLE) & CS_SAVEBITS);

  form.SetBorderStyle(BorderSizeable);
  EXPECT_EQ(Send(WM_GETICON, ICON_BIG), reinterpret_cast<LRESULT>(form.Icon.Handle));
  EXPECT_FALSE(HasCommand(GetSystemMenu(form.Handle, FALSE), SC_SIZE));  // not restored

  form.SetBorderStyle(9);  // unknown kinds are stored, styles stay
  EXPECT_EQ(form.BorderStyle, 9);
  EXPECT_EQ(form.GetStyle() & 0xFFFF0000u, 0x86CF0000u);
}

TEST(Form, CenterUsesTheWorkAreaOnce) {
  RECT work = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  TForm f;
  f.SetParent(nullptr);
  f.SetCenter(TRUE);
  // Worked example: with a work area ending at 1024 by 768, the 300 by 250 form lands at Left 362
  // and Top 259. Widening it to 400 below leaves Left at 362.
  EXPECT_EQ(f.Left, (work.right - 300) / 2);
  EXPECT_EQ(f.Top, (work.bottom - 250) / 2);
  RECT r;
  GetWindowRect(f.Handle, &r);
  EXPECT_EQ(r.left, f.Left);
  EXPECT_EQ(r.top, f.Top);
  f.SetWidth(400);  // later size changes do not re-centre
  EXPECT_EQ(f.Left, (work.right - 300) / 2);
  f.SetLeft(5);
  f.SetCenter(FALSE);  // only stores
  EXPECT_EQ(f.Left, 5);
  EXPECT_FALSE(f.Center);
  TForm wide;  // no window: nothing clamps its size
  wide.SetWidth(work.right + 100);
  wide.SetCenter(TRUE);
  // (right - (right + 100)) / 2 is -50: a form wider than the work area sticks out evenly on both
  // sides instead of being held at 0.
  EXPECT_EQ(wide.Left, -50);
}

TEST_F(FormTest, AlphaBlendTogglesTheLayeredStyle) {
  form.SetAlphaBlend(TRUE);
  EXPECT_TRUE(GetWindowLongA(form.Handle, GWL_EXSTYLE) & WS_EX_LAYERED);
  // Asking twice must leave the style on, so the setter sets the bit and does not flip it. Turning
  // it off must clear that bit alone, as the WS_EX_CONTROLPARENT check shows.
  form.SetAlphaBlend(TRUE);
  EXPECT_TRUE(GetWindowLongA(form.Handle, GWL_EXSTYLE) & WS_EX_LAYERED);
  form.SetAlphaBlend(FALSE);
  EXPECT_FALSE(GetWindowLongA(form.Handle, GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_TRUE(GetWindowLongA(form.Handle, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
}

TEST_F(FormTest, WindowStateOfAHiddenFormIsOnlyStored) {
  // ShowWindow with SW_MAXIMIZE would make a hidden window visible, so the setter has to leave the
  // window alone here. Showing the form then replaces the stored state with SW_SHOW; on the
  // visible form the next call acts at once.
  form.SetWindowState(SW_MAXIMIZE);
  EXPECT_FALSE(IsZoomed(form.Handle));
  EXPECT_FALSE(IsWindowVisible(form.Handle));
  form.SetVisible(TRUE);
  EXPECT_EQ(form.WindowState, SW_SHOW);
  form.SetWindowState(SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(form.Handle));
}

TEST_F(FormTest, ActiveControlTakesTheFocusAtOnce) {
  form.SetVisible(TRUE);
  SetActiveWindow(form.Handle);
  TControl edit("EDIT", "Edit", "", 10, 10, 100, 20, WS_CHILD | WS_VISIBLE, 0, nullptr);
  edit.SetParent(form.AsControl());
  form.SetActiveControl(&edit);
  EXPECT_EQ(GetFocus(), edit.Handle);
}

TEST_F(FormTest, CaptionFollowsTheWindowText) {
  form.SetCaption("first");
  char text[32];
  GetWindowTextA(form.Handle, text, sizeof text);
  EXPECT_STREQ(text, "first");
  Application.SetMainWindow(form.Handle);
  // The title goes to the main window's text, past the form's own SetCaption, yet both the getter
  // and the stored Caption must follow.
  Application.SetTitle("Ok, is big");
  EXPECT_EQ(form.GetCaption(), "Ok, is big");
  EXPECT_EQ(form.Caption, "Ok, is big");
  // Application outlives this test, so it must not keep the handle of a window that is about to
  // go.
  Application.SetMainWindow(nullptr);
}

TEST_F(FormTest, IconSetterSendsTheBigIcon) {
  TIcon other;
  other.SetHandle(LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_QUESTION)));
  form.SetIcon(other);
  EXPECT_EQ(form.Icon.Handle, other.Handle);
  EXPECT_EQ(Send(WM_GETICON, ICON_BIG), reinterpret_cast<LRESULT>(other.Handle));
}

// Logs the window's address as text, so the order of visits can be compared with the handles
// later.
void NoteCancelMode(HWND h, UINT m, WPARAM, LPARAM) {
  if (m == WM_CANCELMODE) Note("%p", static_cast<void*>(h));
}

// A window is visited before its own children, and its children before its next sibling: a, a1, b.
// A walk level by level would give a, b, a1.
TEST_F(FormTest, CancelModesVisitsDescendantsDepthFirst) {
  // The records live on the heap because a parent is given their address; returning the pointer
  // leaves that address unchanged.
  auto make = [](TControl* parent) {
    auto c = std::make_unique<TControl>(fwtest::LoggingClass(), "", "", 0, 0, 10, 10,
                                        WS_CHILD | WS_VISIBLE, 0, nullptr);
    c->SetParent(parent);
    return c;
  };
  auto a = make(form.AsControl());
  auto a1 = make(a.get());
  auto b = make(form.AsControl());
  fwtest::OnMessage = NoteCancelMode;
  form.CancelModes(form.AsControl());
  // Unhooked before the first ASSERT, which returns from the test on failure and would leave the
  // hook on for later tests.
  fwtest::OnMessage = nullptr;
  ASSERT_EQ(Events().size(), 3u);
  char expect[3][32];
  snprintf(expect[0], 32, "%p", static_cast<void*>(a->Handle));
  snprintf(expect[1], 32, "%p", static_cast<void*>(a1->Handle));
  snprintf(expect[2], 32, "%p", static_cast<void*>(b->Handle));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Events()[i], expect[i]);
}

// Modal showing: a timer inside the loop looks around and clicks the button.
TForm* g_modal = nullptr;
TForm* g_other = nullptr;
TControl* g_button_record = nullptr;
bool g_other_disabled_inside = false;
bool g_modal_flag_inside = false;

int g_result_to_set = 0;  // a "ModalResult" for the button's window, when set

// Runs inside the modal loop, while ShowModal has yet to return. The button's Handle is read at
// this moment, so a second showing reaches the window made for it. BM_CLICK makes the button
// notify its parent, and the form takes its result from the "ModalResult" property.
void LookAndClick() {
  g_other_disabled_inside = !IsWindowEnabled(g_other->Handle);
  g_modal_flag_inside = g_modal->Modal;
  if (g_result_to_set)
    SetPropA(g_button_record->Handle, "ModalResult",
             reinterpret_cast<HANDLE>(static_cast<INT_PTR>(g_result_to_set)));
  SendMessageA(g_button_record->Handle, BM_CLICK, 0, 0);
}

TEST(ShowModal, ButtonResultEndsTheLoopAndEverythingIsRestored) {
  TForm other, dialog, disabled_before;
  other.SetParent(nullptr);
  other.SetVisible(TRUE);
  disabled_before.SetParent(nullptr);
  // Disabled before the dialog opens. The modal form has to remember which windows it disabled
  // itself; enabling whatever it finds disabled at the end would wrongly wake this one.
  disabled_before.SetEnabled(FALSE);
  SetActiveWindow(other.Handle);
  dialog.SetParent(nullptr);
  TControl button("BUTTON", "Button", "OK", 10, 10, 80, 25, WS_CHILD | WS_VISIBLE, 0, nullptr);
  button.SetParent(dialog.AsControl());
  SetPropA(button.Handle, "ModalResult", reinterpret_cast<HANDLE>(2));
  g_modal = &dialog;
  g_other = &other;
  g_button_record = &button;
  Later(LookAndClick);
  EXPECT_EQ(dialog.ShowModal(), 2);
  EXPECT_TRUE(g_other_disabled_inside);
  EXPECT_TRUE(g_modal_flag_inside);
  EXPECT_FALSE(dialog.Modal);
  EXPECT_TRUE(IsWindowEnabled(other.Handle));
  EXPECT_FALSE(IsWindowEnabled(disabled_before.Handle));  // not the modal form's to enable
  EXPECT_EQ(GetActiveWindow(), other.Handle);
  EXPECT_EQ(dialog.Handle, nullptr);  // default close destroyed it
  // Shown again, as dialogs are reused: a new window with its button, whose
  // new window carries the result now.
  g_result_to_set = 3;
  // The property set earlier went with the old button window, so the callback puts 3 on the new
  // one before clicking.
  Later(LookAndClick);
  EXPECT_EQ(dialog.ShowModal(), 3);
  g_result_to_set = 0;
  EXPECT_TRUE(g_modal_flag_inside);
  EXPECT_EQ(dialog.Handle, nullptr);
}

// No callback is scheduled, so entering the loop would hang the test. The 0 is a plain refusal:
// the stored ModalResult of 7 is neither returned nor reset.
TEST(ShowModal, OnAVisibleFormReturnsZeroAtOnce) {
  TForm f;
  f.SetParent(nullptr);
  f.SetVisible(TRUE);
  f.ModalResult = 7;
  EXPECT_EQ(f.ShowModal(), 0);
  EXPECT_EQ(f.ModalResult, 7);
  EXPECT_FALSE(f.Modal);
}

bool g_shown_inside = false;
void CloseModal() {
  g_shown_inside = IsWindowVisible(g_modal->Handle);
  SendMessageA(g_modal->Handle, WM_CLOSE, 0, 0);
}

TEST(ShowModal, AFormWithoutAWindowGetsOneFirst) {
  TForm f;
  f.ModalResult = 5;
  g_modal = &f;
  Later(CloseModal);
  // The 5 stored beforehand comes back: neither entering the loop nor a plain WM_CLOSE overwrites
  // ModalResult.
  EXPECT_EQ(f.ShowModal(), 5);
  EXPECT_TRUE(g_shown_inside);
}

// A window destroyed under the modal loop by other means than closing ends
// the loop too: the record's stored Visible alone would keep it running.
TEST(ShowModal, EndsWhenItsWindowIsDestroyed) {
  TForm f;
  g_modal = &f;
  Later([] { DestroyWindow(g_modal->Handle); });
  f.ShowModal();
  EXPECT_EQ(f.Handle, nullptr);
  EXPECT_FALSE(f.Modal);
}

// The same click that ends a modal loop must leave ModalResult at 0 and the form visible here. The
// button still gets its FM_COMMAND, exactly once.
TEST(ShowModal, AButtonClickOutsideTheLoopOnlyReflects) {
  TForm f;
  f.SetParent(nullptr);
  f.SetVisible(TRUE);
  TControl button("BUTTON", "Button", "OK", 10, 10, 80, 25, WS_CHILD | WS_VISIBLE, 0, nullptr);
  button.SetParent(f.AsControl());
  SetPropA(button.Handle, "ModalResult", reinterpret_cast<HANDLE>(2));
  fwtest::Subclass(button.Handle);
  // Emptied after the subclassing, so that just the messages of the click are counted.
  fwtest::Log().clear();
  SendMessageA(button.Handle, BM_CLICK, 0, 0);
  EXPECT_EQ(f.ModalResult, 0);
  EXPECT_TRUE(IsWindowVisible(f.Handle));
  EXPECT_EQ(fwtest::CountMessages(button.Handle, FM_COMMAND), 1u);
}

}  // namespace

// The keyboard side of forms. A form is not a dialog, so the questions that a
// dialog's own window procedure answers for the dialog manager (which control
// is next, which button is the default) are answered here.
#include "app/platform.h"
#include "forms/form_keys.h"

#include "app/messages.h"
#include "controls/page_control.h"
#include "forms/form.h"
#include "forms/form_registry.h"

namespace {

// The form whose key message the dialog manager is handling, while it does:
// what the dialog manager sends it then came from a key, not from a menu.
HWND g_key_form = nullptr;

bool Focusable(HWND window) { return IsWindowVisible(window) && IsWindowEnabled(window); }

HWND FocusedChild(HWND form) {
  HWND focus = GetFocus();
  return focus && IsChild(form, focus) ? focus : nullptr;
}

// Dialogs select an edit's whole text when the focus moves into it.
void FocusAndSelect(HWND target) {
  SetFocus(target);
  if (SendMessageA(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
    SendMessageA(target, EM_SETSEL, 0, -1);
}

}  // namespace

bool IsFormDialogMessage(MSG& msg) {
  // A form that has the focus itself gets its keys in OnKeyDown, the arrows,
  // Tab, Enter and Escape included.
  HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (!root || root == msg.hwnd || !LinkedForm(root)) return false;
  // Keys come to the window that has the focus, which lies in the active
  // form. One for any other window of a form was posted, by anyone: it
  // presses no button and types nothing.
  if (!HasFocus(msg.hwnd)) return true;
  // Before the dialog manager, which takes Ctrl+Tab for a Tab.
  if (IsPageControlKey(msg)) return true;
  // A character beyond ASCII for an ANSI window goes as its bytes (the
  // dialog manager would hand it over in the keyboard's code page).
  if (DeliverCharacter(msg)) return true;
  // Enter presses the focused push button wherever it sits (in a panel too),
  // as in dialogs; the dialog manager looks only among the direct children.
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN &&
      (SendMessageW(msg.hwnd, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
    SendMessageW(msg.hwnd, BM_CLICK, 0, 0);
    return true;
  }
  HWND outer = g_key_form;  // a slot may run a nested loop meanwhile
  g_key_form = root;
  // The loops take messages as the wide functions give them.
  BOOL handled = IsDialogMessageW(root, &msg);
  g_key_form = outer;
  return handled != FALSE;
}

bool IsDialogKeyCommand(const MessageRecord& m) {
  return m.Window == g_key_form && !m.LParam && HIWORD(m.WParam) == BN_CLICKED;
}

bool OnDialogKeyCommand(TForm* f, MessageRecord& m) {
  WORD id = LOWORD(m.WParam);
  if (!IsDialogKeyCommand(m)) return false;
  if (id != IDOK && id != IDCANCEL) return false;
  // Escape ends a modal form that has no cancel button; Enter without a
  // default button does nothing.
  if (id == IDCANCEL && f->Modal) {
    f->ModalResult = IDCANCEL;
    SendMessageA(m.Window, WM_CLOSE, 0, 0);
  }
  return true;
}

void OnNextDialogControl(TForm*, MessageRecord& m) {
  // lParam's low word set: wParam names the window; otherwise wParam says
  // backwards (non-zero) or forwards from the focused child.
  HWND target = LOWORD(m.LParam)
                    ? reinterpret_cast<HWND>(m.WParam)
                    : GetNextDlgTabItem(m.Window, FocusedChild(m.Window), m.WParam != 0);
  if (target && IsChild(m.Window, target) && Focusable(target)) FocusAndSelect(target);
}

void OnGetDefaultId(TForm*, MessageRecord& m) {
  // A focused push button takes Enter, as in dialogs, where the default look
  // moves to the push button that has the focus.
  HWND focus = FocusedChild(m.Window);
  if (focus && GetParent(focus) == m.Window &&
      (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON)) {
    m.Result = MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
    return;
  }
  // The dialog manager looks the identifier up among the direct children.
  for (HWND c = GetWindow(m.Window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (IsWindowVisible(c) && IsWindowEnabled(c) &&
        (SendMessageA(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
      m.Result = MAKELRESULT(GetDlgCtrlID(c), DC_HASDEFID);
      return;
    }
  }
}

void FocusOnActivation(TForm* f) {
  HWND form = f->Handle;
  if (f->LastFocus && IsChild(form, f->LastFocus) && Focusable(f->LastFocus)) {
    SetFocus(f->LastFocus);
  } else if (IsLivingControl(f->ActiveControl) && f->ActiveControl->Handle &&
             IsChild(form, f->ActiveControl->Handle)) {
    // A control since moved to another form would take the focus there.
    f->ActiveControl->SetFocus();
  } else {
    HWND first = GetNextDlgTabItem(form, nullptr, FALSE);
    if (first && IsChild(form, first) && (GetWindowLongA(first, GWL_STYLE) & WS_TABSTOP))
      FocusAndSelect(first);
  }
}

void RememberFocus(TForm* f) { f->LastFocus = FocusedChild(f->Handle); }

namespace {

const bool kDialogStepRegistered = (SetKeyStep(KeyStageDialog, IsFormDialogMessage), true);

}  // namespace

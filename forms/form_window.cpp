// The form window class: its window procedure and the dispatcher that turns
// messages into record updates, painting and slot calls.
#include "app/platform.h"
#include "forms/form.h"
#include "forms/form_registry.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "app/text.h"
#include "controls/button.h"
#include "graphics/color.h"

namespace {

std::unordered_set<const TControl*>& LivingForms() {
  static std::unordered_set<const TControl*> forms;
  return forms;
}

std::unordered_set<const TForm*>& HeapForms() {
  static std::unordered_set<const TForm*> forms;
  return forms;
}

// Window -> the form its link was written for, so that a link value is only
// ever believed when the framework wrote it.
std::unordered_map<HWND, TForm*>& Links() {
  static std::unordered_map<HWND, TForm*> links;
  return links;
}

template <typename... Params, typename... Args>
void Fire(void (*slot)(TForm*, Params...), TForm* form, Args&&... args) {
  if (slot) slot(form, std::forward<Args>(args)...);
}

int MouseX(LPARAM l) { return static_cast<int>(LOWORD(l)); }
int MouseY(LPARAM l) { return static_cast<int>(HIWORD(l)); }
int Keys(WPARAM w) { return static_cast<int>(LOWORD(w)); }

// The control's window may hold any value in "ModalResult"; it is read, never
// dereferenced.
int ModalResultOf(HWND button) {
  return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(button, "ModalResult")));
}

const bool kFormClassRegistered = (RegisterFormClass("TForm"), true);

}  // namespace

void RegisterLivingForm(TForm* form) { LivingForms().insert(form); }

void RegisterHeapForm(TForm* form) { HeapForms().insert(form); }

void ForgetForm(TForm* form) {
  LivingForms().erase(form);
  HeapForms().erase(form);
  for (auto it = Links().begin(); it != Links().end();)
    it = it->second == form ? Links().erase(it) : std::next(it);
  if (CreatingControl == form) CreatingControl = nullptr;
}

TForm* LinkedForm(HWND window) {
  if (!window) return nullptr;
  auto it = Links().find(window);
  return it == Links().end() ? nullptr : it->second;
}

bool IsLivingForm(const TControl* control) { return control && LivingForms().count(control) != 0; }

void RegisterFormClass(const char* className) {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = FormWindowProc;
  wc.cbWndExtra = 4;  // the window-to-object link
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = className;
  RegisterClassExA(&wc);
}

LRESULT CALLBACK FormWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MessageRecord record = {window, message, wParam, lParam, 0};
  TForm* form = nullptr;
  LONG link = GetWindowLongA(window, 0);
  if (link) {
    // Anyone can write a window's extra bytes: a link counts only when the
    // framework wrote that value for this window. A stale one (the form was
    // destroyed before its window) leaves the window to the system.
    form = LinkedForm(window);
    if (reinterpret_cast<LONG>(form) != link)
      return DefWindowProcA(window, message, wParam, lParam);
  } else if (IsLivingForm(CreatingControl)) {
    form = static_cast<TForm*>(CreatingControl);
  }
  if (!form) {
    MessageBoxA(nullptr, "Unlinked object.", "TForm", MB_ICONERROR);
    return 0;
  }
  if ((form->IgnoreMouse & 1) &&
      (message == WM_SETCURSOR || (message >= WM_MOUSEMOVE && message <= WM_XBUTTONDBLCLK)))
    return 0;
  // No exception may unwind through the system's frames.
  try {
    form->Dispatch(record);
  } catch (...) {
  }
  return record.Result;
}

LRESULT TForm::DefaultHandler(MessageRecord& m) {
  m.Result = DefWindowProcA(m.Window, m.Msg, m.WParam, m.LParam);
  return m.Result;
}

namespace {

void OnCreateMessage(TForm* f, MessageRecord& m) {
  SetWindowLongA(m.Window, 0, reinterpret_cast<LONG>(f));
  Links()[m.Window] = f;
  SendMessageA(m.Window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(f->Icon.Handle));
  CreatingControl = nullptr;
}

void OnCloseMessage(TForm* f, MessageRecord& m) {
  int action = CloseDefault;
  Fire(f->OnClose, f, action);
  switch (action) {
    case CloseNone:
      break;
    case CloseMinimize:
      m.Result = ShowWindow(m.Window, SW_MINIMIZE);
      break;
    case CloseHide:
      m.Result = ShowWindow(m.Window, SW_HIDE);
      f->SetVisible(FALSE);
      break;
    default:
      f->SetVisible(FALSE);
      f->DefaultHandler(m);  // destroys the window
  }
}

void OnDestroyMessage(MessageRecord& m) {
  // Only a living form that the framework itself allocated may be freed
  // here: the property is anyone's to set.
  auto* target = reinterpret_cast<TForm*>(GetPropA(m.Window, "TForm"));
  if (!target || !HeapForms().count(target)) return;
  if (target->Handle == m.Window) target->Handle = nullptr;  // already going
  delete target;
}

void OnShowWindowMessage(TForm* f, MessageRecord& m) {
  if (m.WParam) {
    f->WindowState = SW_SHOW;
    Fire(f->OnShow, f);
    if (f->AlphaBlend) {
      SetLayeredWindowAttributes(f->Handle, 0, static_cast<BYTE>(f->AlphaBlendValue), LWA_ALPHA);
      RedrawWindow(f->Handle, nullptr, nullptr, RDW_UPDATENOW);
    }
  } else {
    f->WindowState = SW_HIDE;
    Fire(f->OnHide, f);
  }
  if (m.LParam == SW_PARENTOPENING) ShowWindow(m.Window, f->WindowState);
  f->DefaultHandler(m);
}

void OnWindowPosChanged(TForm* f, MessageRecord& m) {
  const WINDOWPOS wp = *reinterpret_cast<const WINDOWPOS*>(m.LParam);
  // When the record already holds the window's rectangle (the move came from
  // the record itself, or only the state changed) the four setters would move
  // the window onto itself: nothing to do.
  if (wp.x == f->Left && wp.y == f->Top && wp.cx == f->Width && wp.cy == f->Height) {
    f->DefaultHandler(m);
    return;
  }
  f->SetLeft(wp.x);
  f->SetTop(wp.y);
  f->SetWidth(wp.cx);
  f->SetHeight(wp.cy);
  f->DefaultHandler(m);
}

void OnSysCommand(TForm* f, MessageRecord& m) {
  switch (m.WParam & 0xFFF0) {
    case SC_RESTORE:
      f->WindowState = SW_RESTORE;
      break;
    case SC_MINIMIZE:
      f->WindowState = SW_MINIMIZE;
      break;
    case SC_MAXIMIZE:
      f->WindowState = SW_MAXIMIZE;
      break;
  }
  f->DefaultHandler(m);
}

void OnActivateMessage(TForm* f, MessageRecord& m) {
  // The system's handling first: it gives the focus to the form's own window,
  // which would take it straight back from the active control.
  f->DefaultHandler(m);
  WORD state = LOWORD(m.WParam);
  if (state == WA_ACTIVE || state == WA_CLICKACTIVE) {
    if (IsLivingControl(f->ActiveControl)) f->ActiveControl->SetFocus();
    Fire(f->OnActivate, f);
  } else if (state == WA_INACTIVE) {
    Fire(f->OnDeactivate, f);
  }
}

void OnPaintMessage(TForm* f) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(f->Handle, &ps);
  LOGBRUSH lb = {};
  GetObjectA(f->Brush, sizeof lb, &lb);
  HGDIOBJ oldFont = SelectObject(dc, f->Font.Handle);
  HGDIOBJ oldBrush = SelectObject(dc, f->Brush);
  SetTextColor(dc, ResolveColor(f->Font.Color));
  SetBkColor(dc, lb.lbColor);
  SetBkMode(dc, OPAQUE);
  Fire(f->OnPaint, f, dc);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBrush);
  EndPaint(f->Handle, &ps);
}

void OnEraseBackground(TForm* f, MessageRecord& m) {
  RECT r;
  GetClientRect(f->Handle, &r);
  FillRect(reinterpret_cast<HDC>(m.WParam), &r, f->Brush);
}

void OnSetCursorMessage(TForm* f, MessageRecord& m) {
  if (reinterpret_cast<HWND>(m.WParam) == m.Window && LOWORD(m.LParam) == HTCLIENT) {
    if (f->Cursor.Handle) m.Result = reinterpret_cast<LRESULT>(SetCursor(f->Cursor.Handle));
    return;
  }
  f->DefaultHandler(m);
}

// Notifications are reflected only to windows inside this form: the window
// named by a message's parameters is the sender's word, and any process can
// send a form a message naming any window.
LRESULT Reflect(const MessageRecord& m, HWND target, UINT message, WPARAM w, LPARAM l) {
  if (!target || !IsChild(m.Window, target)) return 0;
  return SendMessageA(target, message, w, l);
}

void OnCommandMessage(TForm* f, MessageRecord& m) {
  WORD id = LOWORD(m.WParam), code = HIWORD(m.WParam);
  HWND from = reinterpret_cast<HWND>(m.LParam);
  if (!from) {
    // The dialog manager's Enter and Esc (IDOK, IDCANCEL, or the id that
    // DM_GETDEFID gave when the button is not a direct child) click the
    // default or cancel button.
    if (code == BN_CLICKED) {
      TButton* button = id == IDCANCEL ? FindCancelButton(f) : FindDefaultButton(f);
      if (button && (id == IDOK || id == IDCANCEL || id == button->ControlId)) {
        button->Click();
        return;
      }
    }
    if (code == 0) {
      if (id < 0xFFFF) {
        TMenuItem* item = f->MainMenu.FindItem(id);
        // An entry only the context menu has is still the form's command.
        if (!item) item = f->PopupMenu.FindItem(id);
        if (item && item->OnClick) item->OnClick(item);
      } else {
        DefWindowProcA(m.Window, m.Msg, m.WParam, m.LParam);
      }
    } else if (code == 1) {
      f->DefaultHandler(m);
    }
    return;
  }
  bool ends_modal = false;
  if (code == BN_CLICKED && f->Modal) {
    TControl* control = IsChild(m.Window, from) ? ControlFromWindow(from) : nullptr;
    // A button without a result (a check box, an Apply button) leaves the
    // form open.
    ends_modal =
        control && EqualsIgnoringCase(control->BaseClassName, "BUTTON") && ModalResultOf(from);
  }
  // The button hears of its click first: closing destroys its window.
  m.Result = Reflect(m, from, FM_COMMAND, code, id);
  if (ends_modal && IsLivingForm(f) && f->Modal && IsWindow(from)) {
    f->ModalResult = ModalResultOf(from);
    SendMessageA(f->Handle, WM_CLOSE, 0, 0);
  }
}

void OnScrollMessage(TForm* f, MessageRecord& m, UINT reflected) {
  int request = LOWORD(m.WParam), position = HIWORD(m.WParam);
  if (m.LParam) Reflect(m, reinterpret_cast<HWND>(m.LParam), reflected, request, position);
  Fire(f->OnScroll, f, request, position);
  f->DefaultHandler(m);
}

void OnOwnerDraw(TForm* f, MessageRecord& m) {
  if (m.Msg == WM_DRAWITEM) {
    auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(m.LParam);
    if (dis->CtlType != ODT_MENU) Reflect(m, dis->hwndItem, FM_OWNERDRAW, m.WParam, m.LParam);
  } else {
    auto* mis = reinterpret_cast<const MEASUREITEMSTRUCT*>(m.LParam);
    if (mis->CtlType != ODT_MENU)
      Reflect(m, GetDlgItem(f->Handle, mis->CtlID), FM_OWNERDRAW, m.WParam, m.LParam);
  }
  f->DefaultHandler(m);
}

// A capture control that has since been destroyed no longer takes the mouse.
TControl* CaptureControl(TForm* f) {
  return IsLivingControl(f->MouseCaptureControl) ? f->MouseCaptureControl : nullptr;
}

void OnMouseMessage(TForm* f, MessageRecord& m) {
  int x = MouseX(m.LParam), y = MouseY(m.LParam), keys = Keys(m.WParam);
  switch (m.Msg) {
    case WM_MOUSEMOVE:
      if (TControl* c = CaptureControl(f))
        SendMessageA(c->Handle, WM_MOUSEMOVE, m.WParam, m.LParam);
      else
        Fire(f->OnMouseMove, f, x, y, keys);
      break;
    case WM_LBUTTONDOWN:
      Fire(f->OnMouseDown, f, int(ButtonLeft), x, y, keys);
      break;
    case WM_LBUTTONUP:
      if (TControl* c = CaptureControl(f))
        SendMessageA(c->Handle, WM_LBUTTONUP, m.WParam, m.LParam);
      else
        Fire(f->OnMouseUp, f, int(ButtonLeft), x, y, keys);
      break;
    case WM_RBUTTONDOWN:
      if (f->PopupMenu.Handle) {
        POINT pt = {x, y};
        ClientToScreen(f->Handle, &pt);
        f->PopupMenu.Popup(pt.x, pt.y);  // returns once the menu has closed
      }
      Fire(f->OnMouseDown, f, int(ButtonRight), x, y, keys);
      break;
    case WM_RBUTTONUP:
      Fire(f->OnMouseUp, f, int(ButtonRight), x, y, keys);
      break;
    case WM_MBUTTONDOWN:
      Fire(f->OnMouseDown, f, int(ButtonMiddle), x, y, keys);
      break;
    case WM_MBUTTONUP:
      Fire(f->OnMouseUp, f, int(ButtonMiddle), x, y, keys);
      break;
    case WM_MOUSEWHEEL: {
      short d = static_cast<short>(HIWORD(m.WParam));
      Fire(f->OnMouseWheel, f, d > 0 ? 1 : d < 0 ? -1 : 0, x, y, keys);
      break;
    }
  }
  f->DefaultHandler(m);
}

void OnKeyMessage(TForm* f, MessageRecord& m) {
  WORD key = LOWORD(m.WParam);
  if (m.Msg == WM_KEYDOWN) Fire(f->OnKeyDown, f, key, DWORD(key));
  if (m.Msg == WM_KEYUP) Fire(f->OnKeyUp, f, key, DWORD(key));
  if (m.Msg == WM_CHAR) Fire(f->OnKeyPress, f, static_cast<char>(m.WParam & 0xFF));
  f->DefaultHandler(m);
}

// Focus moves as in a dialog: to the given control (lParam true), or to the
// next or previous tab stop after the focused one.
void OnNextDialogControl(TForm* f, MessageRecord& m) {
  HWND target = reinterpret_cast<HWND>(m.WParam);
  if (!LOWORD(m.LParam)) target = GetNextDlgTabItem(f->Handle, GetFocus(), m.WParam != 0);
  if (target && IsChild(f->Handle, target)) SetFocus(target);
}

// The dialog manager looks the answer up by identifier: a default button that
// it would not find so goes unnamed, and its Enter comes as IDOK instead.
LRESULT DefaultButtonId(TForm* f) {
  TButton* button = FindDefaultButton(f);
  if (!button || GetDlgItem(f->Handle, button->ControlId) != button->Handle) return 0;
  return MAKELRESULT(button->ControlId, DC_HASDEFID);
}

void OnCancelModeMessage(MessageRecord& m, TForm* f) {
  if (GetCapture() != m.Window) return;
  ReleaseCapture();
  SendMessageA(m.Window, WM_LBUTTONUP, 0, -1);
  f->DefaultHandler(m);
}

}  // namespace

void TForm::Dispatch(MessageRecord& m) {
  switch (m.Msg) {
    case WM_CREATE:
      OnCreateMessage(this, m);
      break;
    case FM_CREATED:
      UpdateSystemMenu();
      Fire(OnCreate, this);
      break;
    case WM_CLOSE:
      OnCloseMessage(this, m);
      break;
    case WM_DESTROY:
      OnDestroyMessage(m);
      break;
    case WM_NCDESTROY:
      // The handle may be given to another window later: forget the link.
      Links().erase(m.Window);
      if (Font.OwnerWindow == m.Window) Font.OwnerWindow = nullptr;
      DefaultHandler(m);
      break;
    case WM_SIZE:
      Realign();
      Fire(OnResize, this);
      DefaultHandler(m);
      break;
    case WM_WINDOWPOSCHANGED:
      OnWindowPosChanged(this, m);
      break;
    case WM_SYSCOMMAND:
      OnSysCommand(this, m);
      break;
    case WM_SHOWWINDOW:
      OnShowWindowMessage(this, m);
      break;
    case WM_ACTIVATE:
      OnActivateMessage(this, m);
      break;
    case WM_PAINT:
      OnPaintMessage(this);
      break;
    case WM_ERASEBKGND:
      OnEraseBackground(this, m);
      break;
    case WM_SETCURSOR:
      OnSetCursorMessage(this, m);
      break;
    case WM_COMMAND:
      OnCommandMessage(this, m);
      break;
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<const NMHDR*>(m.LParam);
      if (hdr) m.Result = Reflect(m, hdr->hwndFrom, FM_NOTIFY, hdr->code, m.LParam);
      break;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      m.Result = Reflect(m, reinterpret_cast<HWND>(m.LParam), FM_CTLCOLOR, m.WParam, m.LParam);
      break;
    case WM_HSCROLL:
      OnScrollMessage(this, m, FM_HSCROLL);
      break;
    case WM_VSCROLL:
      OnScrollMessage(this, m, FM_VSCROLL);
      break;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
      OnOwnerDraw(this, m);
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL:
      OnMouseMessage(this, m);
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      OnKeyMessage(this, m);
      break;
    case WM_GETFONT:
      m.Result = reinterpret_cast<LRESULT>(Font.Handle);
      break;
    case WM_SETFONT:
      PassFontToChildren(this, m.WParam, m.LParam);
      break;
    case DM_GETDEFID:
      m.Result = DefaultButtonId(this);
      break;
    case WM_NEXTDLGCTL:
      OnNextDialogControl(this, m);
      break;
    case WM_TIMER:
      Fire(OnTimer, this, m.WParam, m.LParam);
      DefaultHandler(m);
      break;
    case WM_CANCELMODE:
      OnCancelModeMessage(m, this);
      break;
    case WM_ENTERMENULOOP:
      CancelModes(AsControl());
      break;
    case WM_NCLBUTTONDOWN:
      CancelModes(AsControl());
      DefaultHandler(m);
      break;
    default:
      DefaultHandler(m);
  }
}

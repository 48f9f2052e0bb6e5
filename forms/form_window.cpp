// The form window class: its window procedure and the dispatcher that turns
// messages into record updates, painting and slot calls.
#include "app/platform.h"
#include "forms/form.h"
#include "forms/form_keys.h"
#include "forms/form_registry.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "app/application.h"
#include "app/dpi.h"
#include "app/messages.h"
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

// Window -> its form. This table, not the window's link bytes (anyone can
// write those), decides which form a window belongs to.
struct Link {
  TForm* form;
  bool announced;  // FM_CREATED has run: the window is announced once
};
std::unordered_map<HWND, Link>& Links() {
  static std::unordered_map<HWND, Link> links;
  return links;
}

// Heap forms that go with their window (FreeOnDestroy): every window of
// theirs carries the "TForm" property.
std::unordered_set<const TForm*>& FreedWithWindow() {
  static std::unordered_set<const TForm*> forms;
  return forms;
}

const char kFormProperty[] = "TForm";

// Forms closed with the default action: showing them again makes a window.
std::unordered_set<const TForm*>& ClosedForms() {
  static std::unordered_set<const TForm*> forms;
  return forms;
}

// The answer of DefWindowProcA, for handlers whose form may have been freed
// by the slot they just called.
void Default(MessageRecord& m) { m.Result = DefWindowProcA(m.Window, m.Msg, m.WParam, m.LParam); }

// Nor while a container of the form (its owner) is being destroyed.
template <typename... Params, typename... Args>
void Fire(void (*slot)(TForm*, Params...), TForm* form, Args&&... args) {
  if (slot && SlotsMayRun(form)) slot(form, std::forward<Args>(args)...);
}

// Signed: while the mouse is captured, a point left of or above the window is
// negative.
int MouseX(LPARAM l) { return static_cast<short>(LOWORD(l)); }
int MouseY(LPARAM l) { return static_cast<short>(HIWORD(l)); }
int Keys(WPARAM w) { return static_cast<int>(LOWORD(w)); }

const bool kFormClassRegistered =
    (RegisterFormClass("TForm"), AddSelfWatchingProc(FormWindowProc), true);

// The form whose window is being created, for the messages that come before
// WM_CREATE links it: only while its own CreateHandle runs.
TForm* FormBeingCreated() {
  return IsLivingForm(CreatingControl) ? static_cast<TForm*>(CreatingControl) : nullptr;
}

// A "TForm" window the framework does not know. One made outside the
// framework is refused at its WM_NCCREATE, and the box is never stacked on
// itself; any other gets the system's handling.
LRESULT UnknownWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_NCCREATE) return DefWindowProcA(window, message, wParam, lParam);
  static bool showing = false;
  if (!showing) {
    showing = true;
    MessageBoxA(nullptr, "Unlinked object.", "TForm", MB_ICONERROR);
    showing = false;
  }
  return 0;
}

// Messages that begin or end a window's life are honoured only when the
// window really is in that state; any process can post or send them.
bool Honoured(HWND window, UINT message, bool linked) {
  switch (message) {
    case WM_NCCREATE:
    case WM_CREATE:
      return !linked;
    case WM_DESTROY:
    case WM_NCDESTROY:
      return IsRealDestruction(window, message);
    case FM_CREATED: {
      auto it = Links().find(window);
      if (it == Links().end() || it->second.announced) return false;
      it->second.announced = true;
      return true;
    }
  }
  return true;
}

}  // namespace

void RegisterLivingForm(TForm* form) { LivingForms().insert(form); }

void RegisterHeapForm(TForm* form) { HeapForms().insert(form); }

bool IsHeapForm(const TForm* form) { return HeapForms().count(form) != 0; }

void SetFreedWithWindow(TForm* form, bool value) {
  if (value) {
    FreedWithWindow().insert(form);
    if (form->Handle) SetPropA(form->Handle, kFormProperty, reinterpret_cast<HANDLE>(form));
  } else if (FreedWithWindow().erase(form) && form->Handle) {
    RemovePropA(form->Handle, kFormProperty);
  }
}

bool IsFreedWithWindow(const TForm* form) { return FreedWithWindow().count(form) != 0; }

void ForgetForm(TForm* form) {
  LivingForms().erase(form);
  HeapForms().erase(form);
  if (FreedWithWindow().erase(form) && form->Handle) RemovePropA(form->Handle, kFormProperty);
  ClosedForms().erase(form);
  for (auto it = Links().begin(); it != Links().end();)
    it = it->second.form == form ? Links().erase(it) : std::next(it);
  if (CreatingControl == form) CreatingControl = nullptr;
}

TForm* LinkedForm(HWND window) {
  if (!window) return nullptr;
  auto it = Links().find(window);
  return it == Links().end() ? nullptr : it->second.form;
}

bool WasClosed(const TForm* form) { return ClosedForms().count(form) != 0; }

bool IsLivingForm(const TControl* control) { return control && LivingForms().count(control) != 0; }

void RegisterFormClass(const char* className) {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = FormWindowProc;
  wc.cbWndExtra = sizeof(LONG_PTR);  // the window-to-object link: 4 bytes, 8 on 64-bit
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = className;
  RegisterClassExA(&wc);
}

LRESULT CALLBACK FormWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MessageRecord record = {window, message, wParam, lParam, 0};
  TForm* form = LinkedForm(window);
  bool linked = form != nullptr;
  if (!form) form = FormBeingCreated();
  if (!form) return UnknownWindow(window, message, wParam, lParam);
  if (!Honoured(window, message, linked)) return 0;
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
  SetWindowLongPtrA(m.Window, 0, reinterpret_cast<LONG_PTR>(f));
  Links()[m.Window] = Link{f, false};
  if (IsFreedWithWindow(f)) SetPropA(m.Window, kFormProperty, reinterpret_cast<HANDLE>(f));
  ClosedForms().erase(f);
  SendMessageA(m.Window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(f->Icon.Handle));
  CreatingControl = nullptr;
}

// Forms whose close is running: a Close from their slots changes nothing.
std::unordered_set<const TForm*>& Closing() {
  static std::unordered_set<const TForm*> forms;
  return forms;
}

// OnCloseQuery's answer; false also when the slot freed the form. A modal
// form that stays open forgets the result that was ending it.
bool MayClose(TForm* f) {
  BOOL canClose = TRUE;
  Fire(f->OnCloseQuery, f, canClose);
  if (!IsLivingForm(f)) return false;
  if (!canClose && f->Modal) f->ModalResult = 0;
  return canClose != FALSE;
}

void CloseForm(TForm* f, MessageRecord& m);

// Every slot may free its form, and with it the form's window: after a slot
// the form is used only when it still lives.
void OnCloseMessage(TForm* f, MessageRecord& m) {
  if (Closing().count(f)) return;
  Closing().insert(f);
  CloseForm(f, m);
  Closing().erase(f);  // by address: the form may be gone
}

void CloseForm(TForm* f, MessageRecord& m) {
  if (!MayClose(f)) return;
  const bool isMain = Application.MainForm == f;
  int action = CloseDefault;
  Fire(f->OnClose, f, action);
  // The main form's close ends Run, even when OnClose freed the form.
  if (isMain && action != CloseNone && action != CloseMinimize) PostQuitMessage(0);
  if (!IsLivingForm(f)) return;
  switch (action) {
    case CloseNone:
      break;
    case CloseMinimize:
      m.Result = ShowWindow(m.Window, SW_MINIMIZE);
      break;
    case CloseHide:
      m.Result = ShowWindow(m.Window, SW_HIDE);
      if (IsLivingForm(f)) f->SetVisible(FALSE);
      break;
    default:
      f->SetVisible(FALSE);
      if (!IsLivingForm(f)) return;
      ClosedForms().insert(f);
      Default(m);  // destroys the window
  }
}

void OnDestroyMessage(TForm* f, MessageRecord& m) {
  // The system destroys a window's bar and drop-downs with it, but the
  // records own them: the bar comes off first and goes on the next window.
  f->MainMenu.DetachFromWindow();
  f->PopupMenu.Window = nullptr;
  // The property is anyone's to write: only the framework's own table frees
  // a form, one that the framework itself allocated. A window being replaced
  // frees nothing (the new one carries the property).
  if (!IsFreedWithWindow(f)) return;
  RemovePropA(m.Window, kFormProperty);  // a property outlives its window in the system's tables
  if (RecreatingControl == f) return;
  f->Handle = nullptr;  // already going: the destructor leaves it be
  delete f;
}

void OnShowWindowMessage(TForm* f, MessageRecord& m) {
  if (m.WParam) {
    // Every child in place before the first paint, in one pass.
    f->FlushAlignTree();
    if (!IsLivingForm(f)) return;
    f->LastFocus = nullptr;  // showing starts from ActiveControl again
    f->WindowState = SW_SHOW;
    Fire(f->OnShow, f);
    if (!IsLivingForm(f)) return;
    if (f->AlphaBlend) {
      SetLayeredWindowAttributes(f->Handle, 0, static_cast<BYTE>(f->AlphaBlendValue), LWA_ALPHA);
      RedrawWindow(f->Handle, nullptr, nullptr, RDW_UPDATENOW);
    }
  } else {
    f->WindowState = SW_HIDE;
    Fire(f->OnHide, f);
    if (!IsLivingForm(f)) return;
  }
  if (m.LParam == SW_PARENTOPENING) ShowWindow(m.Window, f->WindowState);
  Default(m);
}

// The window's own rectangle, in its parent's client coordinates for a child.
bool RealRectangle(HWND window, WINDOWPOS* wp) {
  RECT r;
  if (!GetWindowRect(window, &r)) return false;
  if (GetWindowLongA(window, GWL_STYLE) & WS_CHILD)
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  wp->x = r.left;
  wp->y = r.top;
  wp->cx = r.right - r.left;
  wp->cy = r.bottom - r.top;
  return true;
}

void OnWindowPosChanged(TForm* f, MessageRecord& m) {
  if (!Pointed<WINDOWPOS>(m.LParam)) return;
  // Any process can send this message with a record of its own making (the
  // system copies it across): the window's real rectangle counts, not that.
  WINDOWPOS p = {};
  if (!RealRectangle(m.Window, &p)) return;
  // Read back in units. A size that is no whole unit (the frame dragged at
  // 144 dpi) becomes the nearest one, and the setters put the window there:
  // the window always shows the record's geometry.
  const int dpi = WindowDpi(m.Window);
  const int x = PixelsToUnits(p.x, dpi), y = PixelsToUnits(p.y, dpi);
  const int cx = PixelsToUnits(p.cx, dpi), cy = PixelsToUnits(p.cy, dpi);
  // When the record already holds the window's rectangle (the move came from
  // the record itself, or only the state changed) the four setters would move
  // the window onto itself: nothing to do.
  if (x == f->Left && y == f->Top && cx == f->Width && cy == f->Height) {
    f->DefaultHandler(m);
    return;
  }
  // The record follows the window in one step: the four setters moved it
  // back to its old size on the way and laid its children out each time.
  // A size that is no whole unit is put on the nearest one by one move.
  const bool whole = UnitsToPixels(x, dpi) == p.x && UnitsToPixels(y, dpi) == p.y &&
                     UnitsToPixels(cx, dpi) == p.cx && UnitsToPixels(cy, dpi) == p.cy;
  f->Left = x;
  f->Top = y;
  f->Width = cx;
  f->Height = cy;
  if (!whole) f->ApplyBounds();  // OnResize may free the form
  if (IsLivingForm(f)) Default(m);
}

// Constraints are the limits of resizing by the frame.
void OnGetMinMaxInfo(TForm* f, MessageRecord& m) {
  f->DefaultHandler(m);
  auto* info = const_cast<MINMAXINFO*>(Pointed<MINMAXINFO>(m.LParam));
  if (!info) return;
  const TSizeConstraints c = f->GetConstraints();
  const int dpi = WindowDpi(m.Window);
  auto px = [dpi](int units) { return UnitsToPixels(units, dpi); };
  if (c.MinWidth > 0) info->ptMinTrackSize.x = px(c.MinWidth);
  if (c.MinHeight > 0) info->ptMinTrackSize.y = px(c.MinHeight);
  if (c.MaxWidth > 0) info->ptMaxTrackSize.x = px(c.MaxWidth);
  if (c.MaxHeight > 0) info->ptMaxTrackSize.y = px(c.MaxHeight);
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
    case SC_CLOSE:
      // The close box (or Alt+F4) cancels a modal form.
      if (f->Modal) f->ModalResult = mrCancel;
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
    FocusOnActivation(f);
    if (IsLivingForm(f)) Fire(f->OnActivate, f);
  } else if (state == WA_INACTIVE) {
    RememberFocus(f);  // the focus has not left the child yet
    Fire(f->OnDeactivate, f);
  }
}

// The paint context draws in units, as the canvas does: the form's font then
// goes in with its height in units too (a twin of it for this paint).
HFONT UnitFont(TFont& font) {
  LOGFONTA lf = {};
  if (!GetObjectA(font.Handle, sizeof lf, &lf)) return nullptr;
  lf.lfHeight = MulDiv(lf.lfHeight, kUnitDpi, font.GetPixelsPerInch());
  return CreateFontIndirectA(&lf);
}

void OnPaintMessage(TForm* f, MessageRecord& m) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m.Window, &ps);
  LOGBRUSH lb = {};
  GetObjectA(f->Brush, sizeof lb, &lb);
  const bool mapped = BeginUnitMapping(dc, WindowDpi(m.Window));
  HFONT twin = mapped ? UnitFont(f->Font) : nullptr;
  HGDIOBJ oldFont = SelectObject(dc, twin ? twin : f->Font.Handle);
  HGDIOBJ oldBrush = SelectObject(dc, f->Brush);
  SetTextColor(dc, ResolveColor(f->Font.Color));
  SetBkColor(dc, lb.lbColor);
  SetBkMode(dc, OPAQUE);
  Fire(f->OnPaint, f, dc);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBrush);
  if (twin) DeleteObject(twin);
  if (mapped) EndUnitMapping(dc);
  EndPaint(m.Window, &ps);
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
    if (IsDialogKeyCommand(m)) {
      TButton* button = id == IDCANCEL ? FindCancelButton(f) : FindDefaultButton(f);
      if (button && (id == IDOK || id == IDCANCEL || id == button->ControlId)) {
        button->Click();
        return;
      }
    }
    if (OnDialogKeyCommand(f, m)) return;
    // A menu entry (0) or an accelerator (1) names its item by number.
    if (code <= 1 && id < 0xFFFF) {
      if (TMenuItem* item = FindCommandItem(f->MainMenu, f->PopupMenu, id)) item->Click();
    } else if (code == 0) {
      DefWindowProcA(m.Window, m.Msg, m.WParam, m.LParam);
    } else {
      f->DefaultHandler(m);
    }
    return;
  }
  bool ends_modal = false;
  if (code == BN_CLICKED && f->Modal) {
    TControl* control = IsChild(m.Window, from) ? ControlFromWindow(from) : nullptr;
    // A button without a result (a check box, an Apply button) leaves the
    // form open.
    // Anyone can post a click: only a button a user could press ends it.
    ends_modal = control && EqualsIgnoringCase(control->BaseClassName, "BUTTON") &&
                 ModalResultOf(from) && AcceptsInput(from);
  }
  // The button hears of its click first: closing destroys its window.
  m.Result = Reflect(m, from, FM_COMMAND, code, id);
  if (ends_modal && IsLivingForm(f) && f->Modal && IsWindow(from)) {
    f->ModalResult = ModalResultOf(from);
    SendMessageA(f->Handle, WM_CLOSE, 0, 0);
  }
}

// The framework's menus report a choice by its entry, not its number.
void OnMenuCommand(TForm*, MessageRecord& m) {
  HMENU menu = reinterpret_cast<HMENU>(m.LParam);
  // Any popup menu shown for this form reports here, not only its own.
  if (TMenuItem* item = FindChosenItemFor(m.Window, menu, int(m.WParam))) item->Click();
}

// From the keyboard (-1, -1: at the focused control, else the form's centre)
// or forwarded by a child that has no menu of its own. A right press on the
// form itself has shown the menu already.
void OnContextMenu(TForm* f, MessageRecord& m) {
  HWND from = reinterpret_cast<HWND>(m.WParam);
  RECT r;
  POINT pt = {static_cast<short>(LOWORD(m.LParam)), static_cast<short>(HIWORD(m.LParam))};
  // OnContextPopup has its say first; the form's own right press asked it.
  bool fromChild = from != m.Window && IsChild(m.Window, from);
  if (fromChild || m.LParam == -1) {
    TControl* sender = ControlFromWindow(fromChild ? from : GetFocus());
    if (ContextPopupHandled(sender ? sender : f, pt) || !IsLivingForm(f)) return;
  }
  if (f->PopupMenu.Count == 0) {
    f->DefaultHandler(m);
  } else if (m.LParam == -1) {
    HWND focus = GetFocus();
    if (focus && IsChild(m.Window, focus)) {
      GetWindowRect(focus, &r);
    } else {
      GetClientRect(m.Window, &r);
      MapWindowPoints(m.Window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    }
    f->PopupMenu.PopupAtPixels((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  } else if (SendMessageA(m.Window, WM_NCHITTEST, 0, m.LParam) != HTCLIENT) {
    f->DefaultHandler(m);  // the caption and frame keep the system menu
  } else if (from != m.Window) {
    f->PopupMenu.PopupAtPixels(pt.x, pt.y);
  }
}

void OnScrollMessage(TForm* f, MessageRecord& m, UINT reflected) {
  int request = LOWORD(m.WParam), position = HIWORD(m.WParam);
  if (m.LParam) Reflect(m, reinterpret_cast<HWND>(m.LParam), reflected, request, position);
  if (IsLivingForm(f)) Fire(f->OnScroll, f, request, position);
  Default(m);
}

void OnOwnerDraw(TForm* f, MessageRecord& m) {
  if (m.Msg == WM_DRAWITEM) {
    const auto* dis = Pointed<DRAWITEMSTRUCT>(m.LParam);
    if (!dis) return;
    if (dis->CtlType != ODT_MENU) Reflect(m, dis->hwndItem, FM_OWNERDRAW, m.WParam, m.LParam);
  } else {
    const auto* mis = Pointed<MEASUREITEMSTRUCT>(m.LParam);
    if (!mis) return;
    if (mis->CtlType != ODT_MENU)
      Reflect(m, GetDlgItem(f->Handle, mis->CtlID), FM_OWNERDRAW, m.WParam, m.LParam);
  }
  Default(m);
}

// A capture control that has since been destroyed no longer takes the mouse.
TControl* CaptureControl(TForm* f) {
  return IsLivingControl(f->MouseCaptureControl) ? f->MouseCaptureControl : nullptr;
}

void OnMouseMessage(TForm* f, MessageRecord& m) {
  // Slots get units; the wheel's point is on the screen.
  const int dpi = WindowDpi(m.Window);
  int x = PixelsToUnits(MouseX(m.LParam), dpi), y = PixelsToUnits(MouseY(m.LParam), dpi);
  int keys = Keys(m.WParam);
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
        POINT pt = {MouseX(m.LParam), MouseY(m.LParam)};
        ClientToScreen(f->Handle, &pt);
        if (!ContextPopupHandled(f, pt) && IsLivingForm(f))
          f->PopupMenu.PopupAtPixels(pt.x, pt.y);  // returns once the menu has closed
      }
      // The menu's loop ran every message: the form may be gone.
      if (IsLivingForm(f)) Fire(f->OnMouseDown, f, int(ButtonRight), x, y, keys);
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
  Default(m);
}

void OnKeyMessage(TForm* f, MessageRecord& m) {
  WORD key = LOWORD(m.WParam);
  if (m.Msg == WM_KEYDOWN) Fire(f->OnKeyDown, f, key, DWORD(key));
  if (m.Msg == WM_KEYUP) Fire(f->OnKeyUp, f, key, DWORD(key));
  if (m.Msg == WM_CHAR) Fire(f->OnKeyPress, f, static_cast<char>(m.WParam & 0xFF));
  Default(m);
}

// The dialog manager looks the answer up by identifier: a default button that
// it would not find so goes unnamed, and its Enter comes as IDOK instead.
LRESULT DefaultButtonId(TForm* f) {
  TButton* button = FindDefaultButton(f);
  if (!button || GetDlgItem(f->Handle, button->ControlId) != button->Handle) return 0;
  return MAKELRESULT(button->ControlId, DC_HASDEFID);
}

void OnCancelModeMessage(MessageRecord& m) {
  if (GetCapture() != m.Window) return;
  ReleaseCapture();
  SendMessageA(m.Window, WM_LBUTTONUP, 0, -1);
  Default(m);
}

void OnCreatedMessage(TForm* f, MessageRecord& m) {
  if (Application.MainForm == f) Application.MainWindow = m.Window;
  f->UpdateSystemMenu();
  // Every new window of the form gets its menus, so OnCreate already sees them.
  f->MainMenu.SetWindow(m.Window);
  f->PopupMenu.Window = m.Window;
  Fire(f->OnCreate, f);
}

// The system scales the window's size by the DPIs' ratio; what the units
// need is their own conversion, so the window keeps its units exactly.
void OnGetDpiScaledSize(TForm* f, MessageRecord& m) {
  const int dpi = static_cast<int>(m.WParam);
  auto* size = const_cast<SIZE*>(Pointed<SIZE>(m.LParam));
  // The answer is written where lParam points, and a request sent from
  // another thread or process may name any address of this one (the system
  // does not always copy the record across): only this thread's own request
  // gets it, any other the system's scaling.
  if (!size || dpi <= 0 || InSendMessage()) {
    f->DefaultHandler(m);
    return;
  }
  *size = {UnitsToPixels(f->Width, dpi), UnitsToPixels(f->Height, dpi)};
  m.Result = TRUE;
}

// Owned forms are top-level windows of their own: the system tells them of
// their display apart.
void PlaceAtUnits(TControl* c) {
  // A child's OnResize may free c: it is asked of before its list is read.
  for (size_t i = 0; IsLivingControl(c) && i < c->Children.size(); ++i) {
    TControl* child = c->Children[i];
    if (!child->Handle || !(child->Style & WS_CHILD)) continue;
    child->ApplyBounds();
    if (IsLivingControl(child)) PlaceAtUnits(child);
  }
}

// Windows tells every child once its top-level window has handled the change
// (after OnDpiChanged, which may have rebuilt image lists), and so does the
// form: what a control keeps in pixels of its own (a list's column widths,
// its images' size) is set again. A second notice changes nothing.
void TellChildrenOfDpi(TControl* c) {
  for (size_t i = 0; IsLivingControl(c) && i < c->Children.size(); ++i) {
    TControl* child = c->Children[i];
    if (!child->Handle || !(child->Style & WS_CHILD)) continue;
    SendMessageW(child->Handle, WM_DPICHANGED_AFTERPARENT, 0, 0);
    if (IsLivingControl(child)) TellChildrenOfDpi(child);
  }
}

// The window moves to its suggested place (to the nearest unit) with the size
// its units have at the new DPI (the one WM_GETDPISCALEDSIZE answered), fonts
// are built for the new DPI and every child goes to its units there. The
// units stay.
void OnDpiChangedMessage(TForm* f, MessageRecord& m) {
  const int dpi = HIWORD(m.WParam);
  const RECT* suggested = Pointed<RECT>(m.LParam);
  // Only top-level windows move between displays; children follow them.
  if (!suggested || dpi <= 0 || GetAncestor(m.Window, GA_ROOT) != m.Window) return;
  const RECT to = *suggested;
  const int before = WindowDpi(m.Window);
  NoteWindowDpi(m.Window, dpi);
  // An icon that follows the window loads for the new DPI from now on, and
  // is loaded again at its size (if it came from a file or resource); the
  // old image is held until the window shows the new one.
  if (f->Icon.PixelsPerInch == 0 || f->Icon.PixelsPerInch == before) {
    f->Icon.PixelsPerInch = dpi;
    TIcon previous(f->Icon);
    if (f->Icon.Reload()) {
      if (!IsLivingForm(f)) return;
      SendMessageA(m.Window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(f->Icon.Handle));
    }
  }
  // Built for the new DPI (unless the program fixed the font's DPI) and
  // handed to the controls without a redraw each: the whole window is drawn
  // again at the end.
  if (f->Font.PixelsPerInch == 0) {
    const HWND owner = f->Font.OwnerWindow;
    f->Font.OwnerWindow = nullptr;
    f->Font.PixelsPerInch = dpi;
    f->Font.Recreate();
    if (!IsLivingForm(f)) return;
    f->Font.PixelsPerInch = 0;
    f->Font.OwnerWindow = owner;
    PassFontToChildren(f, reinterpret_cast<WPARAM>(f->Font.Handle), FALSE);
    if (!IsLivingForm(f)) return;
  }
  // The suggested corner, as the nearest units: the window shows the record.
  const int left = UnitsToPixels(PixelsToUnits(to.left, dpi), dpi);
  const int top = UnitsToPixels(PixelsToUnits(to.top, dpi), dpi);
  SetWindowPos(m.Window, nullptr, left, top, UnitsToPixels(f->Width, dpi),
               UnitsToPixels(f->Height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
  if (!IsLivingForm(f) || f->Handle != m.Window) return;
  PlaceAtUnits(f);
  if (!IsLivingForm(f)) return;
  f->Realign();
  if (!IsLivingForm(f)) return;
  // The bar's height and the menus' items are measured again; a tip on show
  // is drawn again.
  if (f->MainMenu.Handle) DrawMenuBar(m.Window);
  if (f->HintWindow) SendMessageA(f->HintWindow, TTM_UPDATE, 0, 0);
  RedrawWindow(m.Window, nullptr, nullptr,
               RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
  Fire(f->OnDpiChanged, f, before, dpi);
  if (IsLivingForm(f)) TellChildrenOfDpi(f);
}

void OnNcDestroyMessage(TForm* f, MessageRecord& m) {
  // The handle may be given to another window later: nothing keeps it.
  Links().erase(m.Window);
  ForgetWindowDpi(m.Window);
  ForgetWindow(m.Window);
  if (f->Font.OwnerWindow == m.Window) f->Font.OwnerWindow = nullptr;
  if (f->MainMenu.Window == m.Window) f->MainMenu.DetachFromWindow();
  Default(m);
}

}  // namespace

void TForm::Dispatch(MessageRecord& m) {
  switch (m.Msg) {
    case WM_CREATE:
      OnCreateMessage(this, m);
      break;
    case FM_CREATED:
      OnCreatedMessage(this, m);
      break;
    case WM_CLOSE:
      OnCloseMessage(this, m);
      break;
    case WM_QUERYENDSESSION: {
      // The session may end only when the form may close.
      BOOL canClose = TRUE;
      Fire(OnCloseQuery, this, canClose);
      m.Result = canClose != FALSE;
      break;
    }
    case WM_DROPFILES:
      OnDropFilesMessage(this, m);
      break;
    case WM_DESTROY:
      OnDestroyMessage(this, m);
      break;
    case WM_NCDESTROY:
      OnNcDestroyMessage(this, m);
      break;
    case WM_SIZE:
      Realign();  // a child's OnResize may free this form
      if (IsLivingForm(this)) Fire(OnResize, this);
      Default(m);
      break;
    case WM_WINDOWPOSCHANGED:
      OnWindowPosChanged(this, m);
      break;
    case WM_GETMINMAXINFO:
      OnGetMinMaxInfo(this, m);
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
      OnPaintMessage(this, m);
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
    case WM_MENUCOMMAND:
      OnMenuCommand(this, m);
      break;
    case WM_CONTEXTMENU:
      OnContextMenu(this, m);
      break;
    case WM_NOTIFY:
      // Controls send notifications; a posted one, or one from another
      // process, may carry any value.
      if (const auto* hdr = Pointed<NMHDR>(m.LParam))
        m.Result = Reflect(m, hdr->hwndFrom, FM_NOTIFY, hdr->code, m.LParam);
      break;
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
    case WM_NEXTDLGCTL:
      OnNextDialogControl(this, m);
      break;
    case DM_GETDEFID:
      // The button with the default look, else the record marked Default.
      m.Result = 0;
      OnGetDefaultId(this, m);
      if (!m.Result) m.Result = DefaultButtonId(this);
      break;
    case WM_TIMER:
      Fire(OnTimer, this, m.WParam, m.LParam);
      Default(m);
      break;
    case WM_CANCELMODE:
      OnCancelModeMessage(m);
      break;
    case WM_DPICHANGED:
      OnDpiChangedMessage(this, m);
      break;
    case WM_GETDPISCALEDSIZE:
      OnGetDpiScaledSize(this, m);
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

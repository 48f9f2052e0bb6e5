#include "app/platform.h"
#include "controls/control_class.h"
#include "app/messages.h"
#include "app/text.h"
#include "controls/button.h"

#include <cstring>
#include <string>

namespace {

void LoadCommonControls() {
  static bool loaded = false;
  if (loaded) return;
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_DATE_CLASSES};
  InitCommonControlsEx(&icc);
  loaded = true;
}

}  // namespace

void TControlClass::Register() {
  if (Registered) return;
  LoadCommonControls();
  // A wide class makes Unicode windows: typed characters reach the system
  // control whole, as they do a plain system control, where an ANSI window
  // would get a character outside ASCII one code-page byte at a time.
  // Messages sent with the A functions are converted on their way in.
  auto widen = [](const char* text) {  // class names are ASCII
    return text ? std::wstring(text, text + strlen(text)) : std::wstring();
  };
  std::wstring base = widen(Base), name = widen(Name);
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  if (Base) {
    if (!GetClassInfoExW(nullptr, base.c_str(), &wc)) return;
    BaseProc = wc.lpfnWndProc;
  } else {
    BaseProc = DefWindowProcW;
    wc.style = CS_DBLCLKS;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  }
  LinkOffset = wc.cbWndExtra;
  wc.cbSize = sizeof wc;
  wc.cbWndExtra += sizeof(LONG_PTR);
  wc.lpfnWndProc = Proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = name.c_str();
  wc.lpszMenuName = nullptr;
  // A system class keeps its styles; CS_GLOBALCLASS belongs to the system's
  // registration only.
  wc.style &= ~static_cast<UINT>(CS_GLOBALCLASS);
  Registered = RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  // The class lets go of its windows itself: no watching subclass in front.
  if (Registered) AddSelfWatchingProc(Proc);
}

void TControlClass::Add(TControl* record) {
  Register();
  Records.insert(record);
}

void TControlClass::Release(TControl* record) {
  BeginDestruction(record);
  record->ReleaseHint();
  const TControl* outer = Releasing;
  Releasing = record;
  if (record->Handle && IsWindow(record->Handle)) DestroyWindow(record->Handle);
  Releasing = outer;
  record->Handle = nullptr;
  Records.erase(record);
}

void TControlClass::ReleaseLater(TControl* record) {
  record->ReleaseHint();
  HWND window = record->Handle;
  record->Handle = nullptr;
  Records.erase(record);
  if (!window || !IsWindow(window)) return;
  ShowWindow(window, SW_HIDE);
  PostMessageA(window, WM_CLOSE, 0, 0);  // the system class's DefWindowProc destroys it
}

TControl* TControlClass::Record(HWND window, UINT message) {
  if (message == WM_NCCREATE) {
    if (CreatingControl && Records.count(CreatingControl))
      SetWindowLongPtrA(window, LinkOffset, reinterpret_cast<LONG_PTR>(CreatingControl));
    return nullptr;
  }
  auto* linked = reinterpret_cast<TControl*>(GetWindowLongPtrA(window, LinkOffset));
  return linked && Records.count(linked) && linked->Handle == window ? linked : nullptr;
}

void TControlClass::KeepState(TControl* record, HWND window) {
  record->Text = WindowText(window);
  if (Keep) Keep(record, window);
}

LRESULT TControlClass::CallBase(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETFOCUS || message == WM_KILLFOCUS) NoteFocusMessage(window, message);
  // However the window goes (with its parent, or by DestroyWindow of its
  // own), its tool leaves the shared tooltip while the window still exists,
  // and the record stops naming a handle the system may give out again.
  // Forged ones (any process can send them) change nothing.
  if (message == WM_DESTROY || message == WM_NCDESTROY) {
    if (!IsRealDestruction(window, message)) return 0;
    TControl* record = Record(window, message);
    if (record && message == WM_DESTROY) {
      record->ReleaseHint();
      if (record != Releasing) KeepState(record, window);
    }
    LRESULT result = CallWindowProcW(BaseProc, window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
      if (record) record->Handle = nullptr;
      NoteFocusMessage(window, message);
      ForgetWindow(window);
    }
    return result;
  }
  return CallWindowProcW(BaseProc, window, message, wParam, lParam);
}

bool PressCharacter(HWND window, WPARAM& w, LPARAM l, void (*press)(void*, char&), void* context) {
  // One thread runs the windows: a pair's first half waits here for its
  // second, and goes on to the window once the slot has let the pair pass.
  static WCHAR pending = 0;
  static bool replaying = false;
  WCHAR unit = static_cast<WCHAR>(w);
  if (replaying) return true;
  if (unit < 0x80) {
    char key = static_cast<char>(unit);
    press(context, key);
    if (!key) return false;
    w = static_cast<unsigned char>(key);
    return true;
  }
  WCHAR high = IS_LOW_SURROGATE(unit) ? pending : 0;
  char bytes[8];
  int n = CharacterBytes(unit, &pending, CP_UTF8, bytes);
  if (!n) return false;  // a first half, held; or half a pair
  for (int i = 0; i < n; ++i) {
    char key = bytes[i];
    press(context, key);
    if (!key) return false;
  }
  if (high) {
    replaying = true;
    SendMessageW(window, WM_CHAR, high, l);
    replaying = false;
  }
  return true;
}

bool AcceptsInput(HWND window) {
  if (!window || !IsWindow(window)) return false;
  for (HWND w = window; w; w = GetAncestor(w, GA_PARENT)) {
    LONG style = GetWindowLongA(w, GWL_STYLE);
    if (style & WS_DISABLED) return false;
    if (!(style & WS_CHILD)) break;  // the top-level window: shown or not
    if (!(style & WS_VISIBLE)) return false;
  }
  return true;
}

LRESULT ParentBackground(TControl* c, HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  TControl* p = c->Parent;
  if (p && p->Brush) return reinterpret_cast<LRESULT>(p->Brush);
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

namespace {

// Only windows inside the container: the window a message names is the
// sender's word, and any process can send any window a message.
LRESULT ReflectTo(HWND container, HWND target, UINT message, WPARAM w, LPARAM l) {
  if (!target || !IsChild(container, target)) return 0;
  return SendMessageA(target, message, w, l);
}

}  // namespace

bool ReflectNotification(HWND container, UINT message, WPARAM w, LPARAM l, LRESULT* result) {
  switch (message) {
    case WM_COMMAND:
      if (!l) return false;
      // A click that ends a modal form goes up to the form, which reflects it
      // to the button after reading its result.
      if (HIWORD(w) == BN_CLICKED && ModalResultOf(reinterpret_cast<HWND>(l)) &&
          (GetWindowLongA(container, GWL_STYLE) & WS_CHILD) && IsChild(container, (HWND)l)) {
        *result = SendMessageA(GetParent(container), message, w, l);
        return true;
      }
      *result = ReflectTo(container, reinterpret_cast<HWND>(l), FM_COMMAND, HIWORD(w), LOWORD(w));
      return true;
    case WM_NOTIFY: {
      auto* hdr = Pointed<NMHDR>(l);
      *result = hdr ? ReflectTo(container, hdr->hwndFrom, FM_NOTIFY, hdr->code, l) : 0;
      return true;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      *result = ReflectTo(container, reinterpret_cast<HWND>(l), FM_CTLCOLOR, w, l);
      // A control that answers nothing gets the system's colours.
      if (!*result) *result = DefWindowProcA(container, message, w, l);
      return true;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (!l) return false;
      *result = ReflectTo(container, reinterpret_cast<HWND>(l),
                          message == WM_HSCROLL ? FM_HSCROLL : FM_VSCROLL, LOWORD(w), HIWORD(w));
      return true;
    case WM_DRAWITEM: {
      auto* dis = Pointed<DRAWITEMSTRUCT>(l);
      if (!dis || dis->CtlType == ODT_MENU) return false;
      *result = ReflectTo(container, dis->hwndItem, FM_OWNERDRAW, w, l);
      return true;
    }
    case WM_MEASUREITEM: {
      auto* mis = Pointed<MEASUREITEMSTRUCT>(l);
      if (!mis || mis->CtlType == ODT_MENU) return false;
      *result = ReflectTo(container, GetDlgItem(container, mis->CtlID), FM_OWNERDRAW, w, l);
      return true;
    }
  }
  return false;
}

void PassFontToChildren(TControl* c, WPARAM font, LPARAM redraw) {
  for (int i = 0; i < c->ChildCount; ++i) {
    TControl* child = c->Children[i];
    // A child with a font of its own keeps it.
    if (child->Handle && (child->Style & WS_CHILD) && child->ParentFont)
      SendMessageA(child->Handle, WM_SETFONT, font, redraw);
  }
}

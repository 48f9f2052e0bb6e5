// Creating a control's window, laying out aligned children and the hint.
#include "app/platform.h"
#include "app/text.h"
#include "controls/control.h"

#include <iterator>
#include <unordered_map>
#include <unordered_set>

namespace {

std::unordered_set<WNDPROC>& SelfWatching() {
  static std::unordered_set<WNDPROC> procs;
  return procs;
}

// Windows of this thread whose destruction is under way: those DestroyWindow
// was called for (the hook sees only these, not their children) and those
// whose real WM_DESTROY has been seen, until their WM_NCDESTROY.
std::unordered_set<HWND>& Dying() {
  static std::unordered_set<HWND> dying;
  return dying;
}

HHOOK g_destruction_hook = nullptr;

LRESULT CALLBACK DestructionHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_DESTROYWND) {
    // Handle values come back: windows that are gone leave the set first.
    for (auto it = Dying().begin(); it != Dying().end();)
      it = IsWindow(*it) ? std::next(it) : Dying().erase(it);
    Dying().insert(reinterpret_cast<HWND>(wParam));
  }
  return CallNextHookEx(g_destruction_hook, code, wParam, lParam);
}

// The original procedures of the watched windows. Kept here, not in the
// window: anyone can write a window's properties.
std::unordered_map<HWND, WNDPROC>& Watched() {
  static std::unordered_map<HWND, WNDPROC> watched;
  return watched;
}

// A system control made with CreateWindowExA is still a Unicode window (an
// edit keeps every typed character so): it is watched through the wide
// functions, which keep it one.
template <bool Wide>
LRESULT CALLBACK WatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = Watched().find(window);
  WNDPROC next = it != Watched().end() ? it->second : Wide ? DefWindowProcW : DefWindowProcA;
  if ((message == WM_DESTROY || message == WM_NCDESTROY) && !IsRealDestruction(window, message))
    return 0;
  LRESULT result = Wide ? CallWindowProcW(next, window, message, wParam, lParam)
                        : CallWindowProcA(next, window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    Watched().erase(window);
    ForgetWindow(window);
  }
  return result;
}

HWND ParentOrOwner(HWND window) {
  if (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) return GetAncestor(window, GA_PARENT);
  return GetWindow(window, GW_OWNER);
}

// 1001 plus the parent's child count, as long as no sibling window or record
// holds it: a destroyed child's number may still be a sibling's.
// Asked of the parent's records, not of its windows: GetDlgItem lists every
// child window through the server, which made creating 1,000 buttons a
// quarter slower. Windows made outside the framework keep the numbers their
// maker gave them.
bool IdentifierTaken(const TControl* control, int candidate) {
  if (const TControl* parent = control->Parent)
    for (const TControl* sibling : parent->Children)
      if (sibling != control && sibling->ControlId == candidate) return true;
  return false;
}

int FreeIdentifier(const TControl* control) {
  int id = 1001 + (control->Parent ? control->Parent->ChildCount : 0);
  while (IdentifierTaken(control, id)) ++id;
  return id;
}

constexpr int kMdiClientMenuId = 0xCAC;
constexpr UINT kMdiFirstChild = 0xFF00;

void Place(TControl* c, int x, int y, int width, int height) {
  MoveWindow(c->Handle, x, y, width, height, TRUE);
  if (!IsLivingControl(c)) return;  // freed in its own OnResize
  c->Left = x;
  c->Top = y;
  c->Width = width;
  c->Height = height;
}

// Indexes, not iterators: a moved child may change the list while it handles
// its WM_SIZE, or free the parent. False once the parent is gone.
template <typename F>
bool EachVisible(TControl* parent, int align, bool backwards, F place) {
  int n = static_cast<int>(parent->Children.size());
  for (int k = 0; k < n; ++k) {
    if (!IsLivingControl(parent)) return false;
    if (k >= static_cast<int>(parent->Children.size())) break;
    TControl* c = parent->Children[backwards ? parent->Children.size() - 1 - k : k];
    if (c->Align == align && c->GetVisible()) place(c);
  }
  return IsLivingControl(parent);
}

}  // namespace

// Only DestroyWindow on this thread passes the hook, so a forged message
// cannot pass for a real one. (InSendMessage cannot tell: a window closed by
// a WM_CLOSE that another process sent is destroyed inside that message.)
bool IsRealDestruction(HWND window, UINT message) {
  if (message == WM_NCDESTROY) return Dying().erase(window) != 0;
  for (HWND w = window; w; w = ParentOrOwner(w)) {
    if (Dying().count(w)) {
      Dying().insert(window);  // for its WM_NCDESTROY
      return true;
    }
  }
  return false;
}

void AddSelfWatchingProc(WNDPROC proc) { SelfWatching().insert(proc); }

void KeepIdentifierFree(TControl* control) {
  if (!control->Handle || !(GetWindowLongA(control->Handle, GWL_STYLE) & WS_CHILD)) return;
  if (control->ControlId && !IdentifierTaken(control, control->ControlId)) return;
  control->ControlId = FreeIdentifier(control);
  SetWindowLongA(control->Handle, GWL_ID, control->ControlId);
}

void WatchWindow(HWND window) {
  if (!g_destruction_hook)
    g_destruction_hook = SetWindowsHookExA(WH_CBT, DestructionHook, nullptr, GetCurrentThreadId());
  if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return;
  // Asked of the map, not of the window: what GetWindowLongPtrA returns for a
  // subclassed window may be a thunk rather than the procedure set.
  if (Watched().count(window)) return;
  auto classProc = reinterpret_cast<WNDPROC>(GetClassLongPtrA(window, GCLP_WNDPROC));
  if (SelfWatching().count(classProc)) return;
  const bool wide = IsWindowUnicode(window);
  auto proc = reinterpret_cast<WNDPROC>(wide ? GetWindowLongPtrW(window, GWLP_WNDPROC)
                                             : GetWindowLongPtrA(window, GWLP_WNDPROC));
  if (!proc || SelfWatching().count(proc)) return;
  LONG_PTR watch = wide ? reinterpret_cast<LONG_PTR>(WatchProc<true>)
                        : reinterpret_cast<LONG_PTR>(WatchProc<false>);
  if (wide ? SetWindowLongPtrW(window, GWLP_WNDPROC, watch)
           : SetWindowLongPtrA(window, GWLP_WNDPROC, watch))
    Watched()[window] = proc;
}

void TControl::CreateHandle() {
  if (ClassName.empty()) return;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  CreatingControl = this;
  if (EqualsIgnoringCase(BaseClassName, "MDICLIENT")) {
    CLIENTCREATESTRUCT ccs = {nullptr, kMdiFirstChild};
    Handle =
        CreateWindowExA(ExStyle, ClassName.c_str(), Text.c_str(), Style, Left, Top, Width, Height,
                        ParentHandle, reinterpret_cast<HMENU>(kMdiClientMenuId), instance, &ccs);
  } else {
    Handle = CreateWindowExA(ExStyle, ClassName.c_str(), Text.c_str(), Style, Left, Top, Width,
                             Height, ParentHandle, nullptr, instance, nullptr);
  }
  CreatingControl = nullptr;
  if (!Handle) return;
  WatchWindow(Handle);
  // A top-level window keeps its menu where a child keeps its identifier.
  if (GetWindowLongA(Handle, GWL_STYLE) & WS_CHILD) {
    if (ControlId == 0) ControlId = FreeIdentifier(this);
    SetWindowLongA(Handle, GWL_ID, ControlId);
  }
  // A child shows its container's font (a form's Font): the system would give
  // it the System font.
  if ((Style & WS_CHILD) && ParentHandle)
    if (LRESULT font = SendMessageA(ParentHandle, WM_GETFONT, 0, 0))
      SendMessageA(Handle, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
  if (TabOrder >= 0) SetTabOrder(TabOrder);
  SendMessageA(Handle, FM_CREATED, 0, 0);
  if (!IsLivingControl(this)) return;  // freed in OnCreate
  EnableWindow(Handle, Enabled);
  ShowWindow(Handle, Visible ? SW_SHOW : SW_HIDE);
  // Children whose windows went with the old window (RecreateHandle, a form
  // shown again after closing) get theirs again, inside the new one.
  for (size_t i = 0; i < Children.size() && IsLivingControl(this); ++i) {
    TControl* child = Children[i];
    if (child->Handle) continue;
    child->ParentHandle = Handle;
    child->CreateHandle();
  }
  if (!IsLivingControl(this)) return;
  if (Parent) Parent->Realign();
  Realign();
  CreateHint();
  UpdateWindow(Handle);
}

// Passes run top, bottom, left, right, client: rows take the full width, the
// columns fit between them and client children share what is left.
void TControl::Realign() {
  if (ChildCount <= 0) return;
  bool tab = EqualsIgnoringCase(BaseClassName, "systabcontrol32");
  RECT item = {};
  if (tab) SendMessageA(Handle, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
  int w = GetClientWidth();
  int h = GetClientHeight();
  int left = tab ? 4 : 0;
  int top = tab ? item.bottom + 2 : 0;
  bool alive = EachVisible(this, AlignTop, false, [&](TControl* c) {
    top += c->Height;
    Place(c, 0, top - c->Height, w, c->Height);
  });
  int bottom = tab ? h - 4 : h;
  alive = alive && EachVisible(this, AlignBottom, false, [&](TControl* c) {
            bottom -= c->Height;
            Place(c, 0, bottom, w, c->Height);
          });
  alive = alive && EachVisible(this, AlignLeft, false, [&](TControl* c) {
            left += c->Width;
            Place(c, left - c->Width, top, c->Width, bottom - top);
          });
  // Backwards, so right-aligned children read left to right in list order.
  int right = tab ? w - 6 : w;
  alive = alive && EachVisible(this, AlignRight, true, [&](TControl* c) {
            right -= c->Width;
            Place(c, right, top, c->Width, bottom - top);
          });
  if (alive)
    EachVisible(this, AlignClient, false,
                [&](TControl* c) { Place(c, left, top, right - left, bottom - top); });
}

namespace {

// The record whose top-level window holds the shared tooltip: the farthest
// ancestor reached through child windows.
TControl* HintHolder(TControl* c) {
  while (c->Parent && (c->Style & WS_CHILD)) c = c->Parent;
  return c;
}

bool IsTooltipOf(HWND tip, HWND owner) {
  char name[32];
  return tip && IsWindow(tip) && GetWindow(tip, GW_OWNER) == owner &&
         GetClassNameA(tip, name, sizeof name) && lstrcmpiA(name, TOOLTIPS_CLASSA) == 0;
}

}  // namespace

void TControl::CreateHint() {
  if (!Handle) return;
  TControl* holder = HintHolder(this);
  if (!holder->Handle) return;
  HWND owner = GetAncestor(holder->Handle, GA_ROOT);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  // A window handle outlives nothing: the holder's tooltip counts only while
  // it is a tooltip that its window still owns.
  if (!IsTooltipOf(holder->HintWindow, owner)) {
    holder->HintWindow = CreateWindowExA(0, TOOLTIPS_CLASSA, "", TTS_ALWAYSTIP, 0, 0, 0, 0, owner,
                                         nullptr, instance, nullptr);
    SendMessageA(holder->HintWindow, TTM_ACTIVATE, TRUE, 0);
  }
  if (HintWindow && HintWindow != holder->HintWindow) ReleaseHint();
  HintWindow = holder->HintWindow;
  ToolInfo.cbSize = TTTOOLINFOA_V2_SIZE;  // 44: the form without lpReserved
  ToolInfo.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  if (Parent) ToolInfo.hwnd = Parent->Handle;
  ToolInfo.uId = reinterpret_cast<UINT_PTR>(Handle);
  ToolInfo.hinst = instance;
  ToolInfo.lpszText = Hint.empty() ? nullptr : &Hint[0];
  // A control that shows no hint is no tool of the tooltip at all.
  if (ShowHint) SendMessageA(HintWindow, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ToolInfo));
}

void TControl::ReleaseHint() {
  if (!HintWindow) return;
  if (IsWindow(HintWindow)) {
    if (Handle && GetWindow(HintWindow, GW_OWNER) == Handle) {
      DestroyWindow(HintWindow);
    } else if (ShowHint && ToolInfo.uId) {  // only a control that shows hints is a tool
      TOOLINFOA ti = ToolInfo;
      ti.lpszText = nullptr;
      SendMessageA(HintWindow, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    }
  }
  HintWindow = nullptr;
}

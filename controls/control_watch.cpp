// Learning of a window's end: the destruction hook and the watching subclass.
#include "app/platform.h"
#include "app/messages.h"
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
  if (message == WM_SETFOCUS || message == WM_KILLFOCUS || message == WM_NCDESTROY)
    NoteFocusMessage(window, message);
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

void WatchWindow(HWND window) {
  if (!IsFrameworkThread()) return;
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

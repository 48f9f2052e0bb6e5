#include "app/platform.h"
#include "app/dpi.h"

#include <unordered_map>

namespace {

using DpiForWindowFn = UINT(WINAPI*)(HWND);
using DpiForSystemFn = UINT(WINAPI*)();

// Looked up once: older systems lack both functions, and linking them would
// keep the program from starting there.
template <typename Fn>
Fn User32Function(const char* name) {
  HMODULE user32 = GetModuleHandleA("user32.dll");
  return user32 ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                : nullptr;
}

DpiForWindowFn DpiForWindow() {
  static const DpiForWindowFn fn = User32Function<DpiForWindowFn>("GetDpiForWindow");
  return fn;
}

int ContextDpi(HWND window) {
  HDC dc = GetDC(window);
  int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
  if (dc) ReleaseDC(window, dc);
  return dpi > 0 ? dpi : kUnitDpi;
}

// Top-level windows whose DPI a WM_DPICHANGED named: the system may still
// answer the old one (a change sent by a program, or Wine, whose displays
// all share one DPI).
std::unordered_map<HWND, int>& Told() {
  static std::unordered_map<HWND, int> told;
  return told;
}

}  // namespace

int SystemDpi() {
  // The system DPI is fixed for the life of the process.
  static const int dpi = [] {
    if (auto fn = User32Function<DpiForSystemFn>("GetDpiForSystem"))
      if (UINT d = fn()) return static_cast<int>(d);
    return ContextDpi(nullptr);
  }();
  return dpi;
}

int WindowDpi(HWND window) {
  if (!window) return SystemDpi();
  if (!Told().empty()) {
    auto it = Told().find(GetAncestor(window, GA_ROOT));
    if (it != Told().end()) return it->second;
  }
  if (DpiForWindowFn fn = DpiForWindow()) {
    if (UINT d = fn(window)) return static_cast<int>(d);
    return SystemDpi();  // not a window (any more)
  }
  return ContextDpi(window);
}

void NoteWindowDpi(HWND topLevel, int dpi) {
  if (topLevel && dpi > 0) Told()[topLevel] = dpi;
}

void ForgetWindowDpi(HWND topLevel) {
  if (!Told().empty()) Told().erase(topLevel);
}

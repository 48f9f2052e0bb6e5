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

bool EnablePerMonitorDpiAwareness() {
  using SetContextFn = BOOL(WINAPI*)(HANDLE);
  using ThreadContextFn = HANDLE(WINAPI*)();
  using AwarenessFn = int(WINAPI*)(HANDLE);
  // The contexts as the system numbers them: -4 per-monitor version 2, -3
  // per-monitor (Wine 8 knows only the second).
  if (auto set = User32Function<SetContextFn>("SetProcessDpiAwarenessContext")) {
    if (set(reinterpret_cast<HANDLE>(-4)) || set(reinterpret_cast<HANDLE>(-3))) return true;
    auto thread = User32Function<ThreadContextFn>("GetThreadDpiAwarenessContext");
    auto awareness = User32Function<AwarenessFn>("GetAwarenessFromDpiAwarenessContext");
    // Refused because an awareness is set already (the manifest's): it
    // counts when it is per-monitor (2).
    return thread && awareness && awareness(thread()) == 2;
  }
  // Windows 8.1 to 10 1607: the shell's call, per-monitor (2).
  using SetAwarenessFn = HRESULT(WINAPI*)(int);
  using GetAwarenessFn = HRESULT(WINAPI*)(HANDLE, int*);
  if (HMODULE shcore = LoadLibraryA("shcore.dll")) {
    auto set = reinterpret_cast<SetAwarenessFn>(
        reinterpret_cast<void*>(GetProcAddress(shcore, "SetProcessDpiAwareness")));
    auto get = reinterpret_cast<GetAwarenessFn>(
        reinterpret_cast<void*>(GetProcAddress(shcore, "GetProcessDpiAwareness")));
    int now = 0;
    if (set && set(2) == S_OK) return true;
    if (get && get(nullptr, &now) == S_OK) return now == 2;
  }
  // Older systems know one DPI for all displays: system-wide awareness.
  if (auto set = User32Function<BOOL(WINAPI*)()>("SetProcessDPIAware")) set();
  return false;
}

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

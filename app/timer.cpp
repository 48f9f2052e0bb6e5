#include "app/platform.h"
#include "app/timer.h"

#include <unordered_map>

namespace {

// Each thread that runs timers gets one message-only window for them: its
// WM_TIMER messages come through any loop of the thread, and no window of
// the program has to exist. The table maps a timer's identifier to its
// record, so a tick that names a freed timer (or one another process posts
// with any number) finds nothing.
struct TimerThread {
  HWND Window = nullptr;
  UINT_PTR LastId = 0;
  std::unordered_map<UINT_PTR, TTimer*> Timers;
};
thread_local TimerThread g_thread;

const char kTimerClass[] = "TTimerWindow";

LRESULT CALLBACK TimerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_TIMER) return DefWindowProcA(window, message, wParam, lParam);
  auto found = g_thread.Timers.find(wParam);
  if (found == g_thread.Timers.end()) return 0;
  TTimer* timer = found->second;
  // The slot may free the record, or stop it: nothing is read afterwards.
  if (timer->OnTimer) timer->OnTimer(timer);
  return 0;
}

HWND TimerWindow() {
  if (g_thread.Window && IsWindow(g_thread.Window)) return g_thread.Window;
  static ATOM registered = 0;
  if (!registered) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = TimerWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kTimerClass;
    registered = RegisterClassA(&wc);
    if (!registered && GetLastError() == ERROR_CLASS_ALREADY_EXISTS) registered = 1;
  }
  g_thread.Window = CreateWindowExA(0, kTimerClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
  return g_thread.Window;
}

}  // namespace

TTimer::TTimer(UINT interval, TTimerNotify onTimer, void* data)
    : Interval(interval), OnTimer(onTimer), Data(data) {
  Update();
}

TTimer::~TTimer() {
  Enabled = FALSE;
  Update();
}

void TTimer::SetInterval(UINT value) {
  if (value == Interval) return;
  Interval = value;
  // SetTimer with the same identifier restarts the count with the new interval.
  if (TimerId) {
    if (Interval) {
      SetTimer(g_thread.Window, TimerId, Interval, nullptr);
      return;
    }
  }
  Update();
}

void TTimer::SetEnabled(BOOL value) {
  Enabled = value;
  Update();
}

void TTimer::SetOnTimer(TTimerNotify value) {
  OnTimer = value;
  Update();
}

void TTimer::Update() {
  const bool wanted = Enabled && Interval && OnTimer;
  if (!wanted) {
    if (!TimerId) return;
    KillTimer(g_thread.Window, TimerId);
    g_thread.Timers.erase(TimerId);
    TimerId = 0;
    return;
  }
  if (TimerId) return;
  HWND window = TimerWindow();
  if (!window) return;
  UINT_PTR id = ++g_thread.LastId;
  if (!SetTimer(window, id, Interval, nullptr)) return;
  g_thread.Timers[id] = this;
  TimerId = id;
}

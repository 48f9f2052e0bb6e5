#include "app/platform.h"
#include "app/application.h"
#include "collections/call_queue.h"

#include <new>

namespace {

// The calls live in the process: the message is only a wake-up, posted to a
// message-only window of the UI thread, and its parameters are never read.
// Another process that posts it makes the thread run what was queued anyway.
constexpr UINT kWake = WM_APP + 0x2A;
const char kQueueClass[] = "TQueueWindow";
// A queue that keeps filling is run in slices, so input and sent messages
// (a WM_NULL asking whether the program is hung) get their turn between.
constexpr size_t kSlice = 64;
constexpr LONGLONG kSliceMicroseconds = 8000;

// Never destroyed: a thread may still be inside Synchronize while exit runs
// the static destructors, and its lock and condition must outlive it. The
// process's end closes it instead (see Ending).
TCallQueue& Calls() {
  alignas(TCallQueue) static char room[sizeof(TCallQueue)];
  static TCallQueue* queue = new (room) TCallQueue;
  return *queue;
}

DWORD g_ui_thread;
HWND g_window;

void Wake(void*) { PostMessageA(g_window, kWake, 0, 0); }

LONGLONG Microseconds() {
  static LARGE_INTEGER frequency;
  if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart * 1000000 / frequency.QuadPart;
}

LRESULT CALLBACK QueueWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kWake) return DefWindowProcA(window, message, wParam, lParam);
  const LONGLONG start = Microseconds();
  while (Calls().Run(kSlice)) {
    if (Microseconds() - start > kSliceMicroseconds) {
      Wake(nullptr);
      break;
    }
  }
  return 0;
}

// Made during static initialisation, which runs on the thread that starts
// the process: the window (and so every call) belongs to that thread.
struct Starting {
  Starting() {
    g_ui_thread = GetCurrentThreadId();
    Calls();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = QueueWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kQueueClass;
    RegisterClassA(&wc);
    g_window = CreateWindowExA(0, kQueueClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  }
} g_starting;

// Calls never run are dropped at exit, and a thread waiting in Synchronize
// gets false instead of waiting for a loop that will not come.
struct Ending {
  ~Ending() { Calls().Close(); }
} g_ending;

}  // namespace

bool TApplication::Queue(void (*fn)(void*), void* data) {
  return g_window && Calls().Post(fn, data, Wake, nullptr);
}

bool TApplication::Synchronize(void (*fn)(void*), void* data) {
  if (!fn) return false;
  if (GetCurrentThreadId() == g_ui_thread) {
    fn(data);
    return true;
  }
  if (!g_window) return false;
  return Calls().Send(fn, data, Wake, nullptr);
}

// What a tool needs around its windows, against the raw calls it replaces:
// a call handed to the UI thread, settings read from an INI file.
#include "bench/harness.h"

#include <windows.h>

#include "app/application.h"

namespace {

int g_raw_calls = 0;

LRESULT CALLBACK RawProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_APP) {
    ++g_raw_calls;
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

}  // namespace

// One call queued and run through the framework's loop, against one message
// posted to a window of one's own and dispatched by a plain loop.
FW_BENCH_CASE("queue round trip vs a posted message", 1.20) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = RawProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "BenchRawQueue";
  RegisterClassA(&wc);
  HWND raw = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             wc.hInstance, nullptr);
  int calls = 0;
  fwbench::Compare(
      "",
      [&] {
        Application.Queue([](void* c) { ++*static_cast<int*>(c); }, &calls);
        Application.ProcessMessages();
        return calls;
      },
      [&] {
        PostMessageA(raw, WM_APP, 0, 0);
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
          TranslateMessage(&msg);
          DispatchMessageA(&msg);
        }
        return g_raw_calls;
      });
  DestroyWindow(raw);
}

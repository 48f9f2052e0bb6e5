// Child process: another program on the same desktop, doing to the test
// process what any program could.
//   desktop_peer post WINDOW MESSAGE WPARAM LPARAM   (hex) posts one message
//   desktop_peer hold-clipboard MS                   keeps the clipboard open
//   desktop_peer queue-at-exit                       ends with calls still queued
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "app/application.h"

namespace {

UINT_PTR Hex(const char* text) { return static_cast<UINT_PTR>(strtoull(text, nullptr, 16)); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const char* mode = argv[1];
  if (!strcmp(mode, "post") && argc == 6) {
    HWND window = reinterpret_cast<HWND>(Hex(argv[2]));
    return PostMessageA(window, UINT(Hex(argv[3])), WPARAM(Hex(argv[4])), LPARAM(Hex(argv[5]))) ? 0
                                                                                                : 1;
  }
  if (!strcmp(mode, "hold-clipboard") && argc == 3) {
    if (!OpenClipboard(nullptr)) return 1;
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, "fwtest-clipboard-held");
    if (ready) SetEvent(ready);
    Sleep(static_cast<DWORD>(atoi(argv[2])));
    CloseClipboard();
    return 0;
  }
  if (!strcmp(mode, "queue-at-exit")) {
    // Calls queued and one thread waiting in Synchronize when main returns:
    // the process must end at once, and cleanly.
    static int touched = 0;
    for (int i = 0; i < 1000; ++i) Application.Queue([](void*) { ++touched; }, nullptr);
    std::thread([] { Application.Synchronize([](void*) { ++touched; }, nullptr); }).detach();
    Sleep(50);
    return touched;  // 0: nothing ran, as no loop did
  }
  return 2;
}

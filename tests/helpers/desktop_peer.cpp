// Child process: another program on the same desktop, doing to the test
// process what any program could.
//   desktop_peer post WINDOW MESSAGE WPARAM LPARAM   (hex) posts one message
//   desktop_peer hold-clipboard MS                   keeps the clipboard open
//   desktop_peer drop WINDOW X Y PATH...             drops files as the shell does
//   desktop_peer queue-at-exit                       ends with calls still queued
#include <windows.h>
#include <shlobj.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"

namespace {

UINT_PTR Hex(const char* text) { return static_cast<UINT_PTR>(strtoull(text, nullptr, 16)); }

std::wstring Wide(const char* utf8) {
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  std::wstring wide(n > 0 ? n - 1 : 0, L'\0');
  if (n > 1) MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &wide[0], n);
  return wide;
}

// The block the shell hands to a window that accepts files: a DROPFILES
// header, then the wide paths, each NUL-terminated, then one more NUL.
HGLOBAL DropBlock(POINT at, char** paths, int count) {
  std::wstring list;
  for (int i = 0; i < count; ++i) list += Wide(paths[i]) + L'\0';
  list += L'\0';
  size_t bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  auto* header = static_cast<DROPFILES*>(GlobalLock(block));
  header->pFiles = sizeof(DROPFILES);
  header->pt = at;
  header->fNC = FALSE;
  header->fWide = TRUE;
  memcpy(header + 1, list.data(), list.size() * sizeof(wchar_t));
  GlobalUnlock(block);
  return block;
}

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
  if (!strcmp(mode, "drop") && argc >= 6) {
    HWND window = reinterpret_cast<HWND>(Hex(argv[2]));
    POINT at = {atoi(argv[3]), atoi(argv[4])};
    HGLOBAL block = DropBlock(at, argv + 5, argc - 5);
    return PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0) ? 0 : 1;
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

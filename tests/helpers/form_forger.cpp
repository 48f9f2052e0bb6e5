// Child process: another program on the desktop that forges messages,
// window bytes and properties for a window of the test process.
//   form_forger MODE WINDOW [ADDRESS]   (WINDOW and ADDRESS in hex)
//   form_forger post|send WINDOW MESSAGE WPARAM LPARAM   (all in hex)
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "controls/control.h"

namespace {

// Posted and sent (with a timeout, so a stuck receiver cannot hold us up).
void Forge(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PostMessageA(window, message, wParam, lParam);
  DWORD_PTR answer;
  SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 2000, &answer);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const char* mode = argv[1];
  HWND window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(strtoull(argv[2], nullptr, 16)));
  LPARAM address = argc > 3 ? static_cast<LPARAM>(strtoull(argv[3], nullptr, 16)) : 0;
  if (!IsWindow(window)) return 3;
  const LPARAM madeUp = 0x00001230;  // nothing is mapped there
  if (!strcmp(mode, "pointers")) {
    // Only posted: the system copies the records of sent ones between processes.
    for (UINT message :
         {WM_NOTIFY, WM_DRAWITEM, WM_MEASUREITEM, WM_WINDOWPOSCHANGED, WM_GETDLGCODE})
      PostMessageA(window, message, 1, madeUp);
    DWORD_PTR answer;
    SendMessageTimeoutA(window, WM_NOTIFY, 1, madeUp, SMTO_ABORTIFHUNG, 2000, &answer);
    return 0;
  }
  if (!strcmp(mode, "unlink")) {
    SetWindowLongPtrA(window, 0, 0);
    return GetWindowLongPtrA(window, 0) == 0 ? 0 : 4;
  }
  if (!strcmp(mode, "post") || !strcmp(mode, "send")) {
    if (argc < 6) return 2;
    auto hex = [](const char* text) { return static_cast<UINT_PTR>(strtoull(text, nullptr, 16)); };
    UINT message = static_cast<UINT>(hex(argv[3]));
    WPARAM wParam = hex(argv[4]);
    LPARAM lParam = static_cast<LPARAM>(hex(argv[5]));
    if (!strcmp(mode, "post")) return PostMessageA(window, message, wParam, lParam) ? 0 : 4;
    DWORD_PTR answer;
    return SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &answer)
               ? 0
               : 4;
  }
  if (!strcmp(mode, "modal-result"))
    return SetPropA(window, "ModalResult", reinterpret_cast<HANDLE>(address)) ? 0 : 4;
  if (!strcmp(mode, "property"))
    return SetPropA(window, "TForm", reinterpret_cast<HANDLE>(address)) ? 0 : 4;
  if (!strcmp(mode, "free")) {
    // The record's address is in the link bytes; the property names it and
    // a close follows, as the program's own marking would have it.
    auto record = reinterpret_cast<HANDLE>(GetWindowLongPtrA(window, 0));
    if (!record || !SetPropA(window, "TForm", record)) return 4;
    PostMessageA(window, WM_CLOSE, 0, 0);
    return 0;
  }
  if (!strcmp(mode, "dpisize")) {
    // The size answer goes where lParam points: an address in the receiver.
    DWORD_PTR answer;
    SendMessageTimeoutA(window, WM_GETDPISCALEDSIZE, 144, address, SMTO_ABORTIFHUNG, 2000, &answer);
    return 0;
  }
  if (!strcmp(mode, "windowpos")) {
    // Sent, so the system copies the made-up record into the receiver.
    WINDOWPOS pos = {window, nullptr, 7, 9, -100, -50, SWP_NOZORDER | SWP_NOACTIVATE};
    DWORD_PTR answer;
    SendMessageTimeoutA(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos),
                        SMTO_ABORTIFHUNG, 2000, &answer);
    return 0;
  }
  if (!strcmp(mode, "destroy"))
    Forge(window, WM_DESTROY, 0, 0);
  else if (!strcmp(mode, "ncdestroy"))
    Forge(window, WM_NCDESTROY, 0, 0);
  else if (!strcmp(mode, "created"))
    Forge(window, FM_CREATED, 0, 0);
  else if (!strcmp(mode, "close"))
    SendMessageTimeoutA(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
  else
    return 2;
  return 0;
}

// Child process for the application tests: each mode ends the process in a
// way only a separate process can show.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "app/application.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const char* mode = argv[1];
  if (!strcmp(mode, "exename") && argc > 2) {
    FILE* f = fopen(argv[2], "wb");
    if (!f) return 3;
    fputs(Application.ExeName().c_str(), f);
    fclose(f);
    return 0;
  }
  if (!strcmp(mode, "terminate") && argc > 2) {
    FILE* f = fopen(argv[2], "wb");
    if (!f) return 3;
    fputs("buffered", f);  // left unflushed: the exit path must write it
    Application.Terminate();
  }
  if (!strcmp(mode, "quit-appwindow")) {
    HWND w = CreateWindowExA(WS_EX_APPWINDOW, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
    PostMessageA(w, WM_QUIT, 0, 0);
    Application.ProcessMessages();
    return 7;  // not reached when the quit rule ends the process
  }
  if (!strcmp(mode, "quit-plain")) {
    HWND w = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    PostMessageA(w, WM_QUIT, 0, 0);
    Application.ProcessMessages();
    PostQuitMessage(0);
    Application.ProcessMessages();
    MSG msg;
    return PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) ? 8 : 0;  // both quits consumed
  }
  return 2;
}

// Real mouse and key input for the list and tree tests: SendInput on the
// shared display, pumped through the framework's own loop.
#pragma once

#include <windows.h>

#include "app/application.h"
#include "support/win32_test.h"

namespace listtest {

// Input arrives asynchronously: runs the loop until the condition holds or
// two seconds have passed.
template <typename Condition>
bool PumpUntil(Condition done) {
  DWORD end = GetTickCount() + 2000;
  while (!done() && GetTickCount() < end) {
    Application.ProcessMessages();
    if (!done()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return done();
}

inline void Pump(DWORD ms = 100) {
  DWORD end = GetTickCount() + ms;
  while (GetTickCount() < end) {
    Application.ProcessMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

inline void Mouse(DWORD flags, int x = 0, int y = 0) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  in.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  in.mi.dwFlags = flags;
  SendInput(1, &in, sizeof in);
}

// A left (or right) click at a point of the window's client area.
inline void Click(HWND window, POINT client, bool right = false, int times = 1) {
  ClientToScreen(window, &client);
  Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, client.x, client.y);
  for (int i = 0; i < times; ++i) {
    Mouse(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
    Mouse(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
  }
  Pump(50);
}

}  // namespace listtest

// Shared by the form tests: a form with a window, and a log of slot calls.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/application.h"
#include "forms/form.h"
#include "support/win32_test.h"

namespace formtest {

// Input arrives asynchronously: the framework's loop runs until the condition
// holds or the time is up.
template <typename Condition>
bool PumpUntil(Condition done, DWORD ms = 1000) {
  DWORD end = GetTickCount() + ms;
  while (!done() && GetTickCount() < end) {
    Application.ProcessMessages();
    if (!done()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return done();
}

inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

template <typename... Args>
void Note(const char* format, Args... args) {
  char line[128];
  snprintf(line, sizeof line, format, args...);
  Events().push_back(line);
}

struct FormTest : ::testing::Test {
  TForm form;
  void SetUp() override {
    Events().clear();
    fwtest::Log().clear();
    form.SetParent(nullptr);
    ASSERT_NE(form.Handle, nullptr);
  }
  LRESULT Send(UINT message, WPARAM w = 0, LPARAM l = 0) {
    return SendMessageA(form.Handle, message, w, l);
  }
};

// Runs fn from a thread timer inside whatever loop is running, once.
inline void (*g_later)() = nullptr;
inline void CALLBACK LaterProc(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (auto fn = g_later) {
    g_later = nullptr;
    fn();
  }
}
inline void Later(void (*fn)(), UINT ms = 30) {
  g_later = fn;
  SetTimer(nullptr, 0, ms, LaterProc);
}

// Presses the keys in order and releases them in reverse, as real input.
inline void Chord(std::initializer_list<WORD> keys) { fwtest::PressChord(keys); }

}  // namespace formtest

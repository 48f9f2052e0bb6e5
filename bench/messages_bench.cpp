// The framework's message loop against the plain ANSI loop it replaced
// (PeekMessageA, IsDialogMessageA, TranslateMessage, DispatchMessageA), on
// the same form: posted characters until the queue is empty.
#include "bench/harness.h"

#include <windows.h>

#include "app/application.h"
#include "forms/form.h"

namespace {

volatile int g_sink = 0;
void Pressed(TForm*, char key) { g_sink = g_sink + key; }

constexpr int kPosts = 100;

void PostAll(HWND w, WPARAM ch) {
  for (int i = 0; i < kPosts; ++i) PostMessageW(w, WM_CHAR, ch, 1);
}

// One message each, as ProcessMessages takes it.
void RawOne() {
  MSG msg;
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return;
  if (IsDialogMessageA(msg.hwnd, &msg)) return;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}

void RawLoop() {
  for (int i = 0; i < kPosts; ++i) RawOne();
}

void FrameworkLoop() {
  for (int i = 0; i < kPosts; ++i) Application.ProcessMessages();
}

}  // namespace

FW_BENCH_CASE("message loop, 100 posted characters to a form", 1.10) {
  TForm form;
  form.OnKeyPress = Pressed;
  form.SetParent(nullptr);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  // "a" takes the same path in both loops.
  fwbench::Compare(
      " ascii",
      [&] {
        PostAll(form.Handle, 'a');
        FrameworkLoop();
      },
      [&] {
        PostAll(form.Handle, 'a');
        RawLoop();
      });
  // "ü" reaches the framework's form as two bytes, the raw loop's as one
  // (in the keyboard's code page): twice the slot calls.
  fwbench::Compare(
      " non-ascii",
      [&] {
        PostAll(form.Handle, 0xFC);
        FrameworkLoop();
      },
      [&] {
        PostAll(form.Handle, 0xFC);
        RawLoop();
      });
}

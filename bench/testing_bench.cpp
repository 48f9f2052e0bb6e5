// The test kit's own speed: a test that clicks 100 buttons with real input
// and checks each slot, against the same clicks sent without waiting for
// anything but the window server (SendInput, then the loop run dry).
#include "bench/harness.h"

#include <windows.h>

#include <memory>
#include <vector>

#include "app/application.h"
#include "controls/button.h"
#include "forms/form.h"
#include "testing/driver.h"

namespace {

int g_clicked = 0;

}  // namespace

// Not judged: the figure the kit's users can count on, per click and check.
FW_BENCH_CASE("kit: click 100 buttons and check each slot", 0) {
  TForm form;
  form.SetParent(nullptr);
  form.SetWidth(900);
  form.SetHeight(500);
  std::vector<std::unique_ptr<TButton>> buttons;
  for (int i = 0; i < 100; ++i) {
    buttons.push_back(
        std::make_unique<TButton>(&form, "b", 5 + (i % 10) * 85, 5 + (i / 10) * 40, 80, 30));
    buttons.back()->OnClick = [](TButton*) { ++g_clicked; };
  }
  form.SetVisible(TRUE);
  fwtest::WaitForIdle();
  LARGE_INTEGER f, t0, t1;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t0);
  g_clicked = 0;
  int checked = 0;
  for (auto& b : buttons) {
    int before = g_clicked;
    if (fwtest::Click(*b) && g_clicked == before + 1) ++checked;
  }
  QueryPerformanceCounter(&t1);
  double kit = (t1.QuadPart - t0.QuadPart) * 1e9 / f.QuadPart;

  // The floor: the same clicks as input, the queue emptied after each.
  QueryPerformanceCounter(&t0);
  for (auto& b : buttons) {
    RECT r;
    GetWindowRect(b->Handle, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof(INPUT));
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) Application.ProcessMessages();
  }
  QueryPerformanceCounter(&t1);
  double raw = (t1.QuadPart - t0.QuadPart) * 1e9 / f.QuadPart;
  fwbench::Record(checked == 100 ? "kit: click 100 buttons and check each slot (ns for all 100)"
                                 : "kit: click 100 buttons: SOME CLICKS WERE LOST",
                  kit, raw, 0);
}

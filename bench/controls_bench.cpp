// Control setters and layout against the same raw Win32 calls.
#include "bench/harness.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/control.h"

namespace {

LRESULT CALLBACK BenchProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return DefWindowProcA(h, m, w, l);
}

const char* BenchClass() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = BenchProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "FwBenchWindow";
    RegisterClassA(&wc);
    registered = true;
  }
  return "FwBenchWindow";
}

std::unique_ptr<TControl> TopLevel(int width, int height) {
  auto c = std::make_unique<TControl>(BenchClass(), "", "", 0, 0, width, height,
                                      WS_POPUP | WS_VISIBLE, 0, nullptr);
  c->SetParent(nullptr);
  return c;
}

std::unique_ptr<TControl> Child(TControl* parent) {
  auto c = std::make_unique<TControl>(BenchClass(), "", "", 0, 0, 100, 100, WS_CHILD | WS_VISIBLE,
                                      0, nullptr);
  c->SetParent(parent);
  return c;
}

}  // namespace

// Each side has its own child window of the same top-level window (neither
// has a native X window behind it under Wine), so the ratio shows only what
// the record adds to the call. One shared window would let a side's first
// change of a sample find the value the other side left, which SetStyle
// rightly skips.
FW_BENCH_CASE("control Text setter", 1.10) {
  auto top = TopLevel(300, 300);
  auto c = Child(top.get());
  auto other = Child(top.get());
  HWND raw = other->Handle;
  const std::string texts[2] = {"first caption", "second caption"};
  int i = 0, j = 0;
  fwbench::Compare(
      "", [&] { c->SetText(texts[++i & 1]); },
      [&] { SetWindowTextA(raw, texts[++j & 1].c_str()); });
}

FW_BENCH_CASE("control Left setter", 1.10) {
  auto top = TopLevel(300, 300);
  auto c = Child(top.get());
  auto other = Child(top.get());
  HWND raw = other->Handle;
  int i = 0, j = 0;
  fwbench::Compare(
      "", [&] { c->SetLeft(++i & 1); }, [&] { MoveWindow(raw, ++j & 1, 0, 100, 100, TRUE); });
}

FW_BENCH_CASE("control Style setter", 1.10) {
  auto top = TopLevel(300, 300);
  auto c = Child(top.get());
  auto other = Child(top.get());
  HWND raw = other->Handle;
  const DWORD styles[2] = {WS_CHILD | WS_VISIBLE, WS_CHILD | WS_VISIBLE | WS_BORDER};
  int i = 0, j = 0;
  fwbench::Compare(
      "", [&] { c->SetStyle(styles[++i & 1]); },
      [&] {
        SetWindowLongA(raw, GWL_STYLE, static_cast<LONG>(styles[++j & 1]));
        SetWindowPos(raw, nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED |
                         SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
        RedrawWindow(raw, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
      });
}

// Realign against the MoveWindow calls alone, over the same children and
// the same rectangles (alternating heights so every call really moves).
FW_BENCH_CASE("Realign of aligned children", 0) {
  for (int n : {10, 100, 1000}) {
    auto parent = TopLevel(400, 300);
    std::vector<std::unique_ptr<TControl>> children;
    for (int k = 0; k < n; ++k) {
      auto c = std::make_unique<TControl>(BenchClass(), "", "", 0, 0, 50, 20, WS_CHILD | WS_VISIBLE,
                                          0, nullptr);
      c->SetParent(parent.get());
      c->Align = AlignTop;
      children.push_back(std::move(c));
    }
    int h = 20;
    fwbench::Compare(
        " N=" + std::to_string(n),
        [&] {
          h = h == 20 ? 21 : 20;
          for (auto& c : children) c->Height = h;
          parent->Realign();
        },
        [&] {
          h = h == 20 ? 21 : 20;
          int top = 0;
          for (auto& c : children) {
            c->Height = h;
            MoveWindow(c->Handle, 0, top, 400, h, TRUE);
            top += h;
          }
        });
  }
}

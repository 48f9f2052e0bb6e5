// Control setters and layout against the same raw Win32 calls.
#include "bench/harness.h"
#include "bench/memory.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/button.h"
#include "collections/string_list.h"
#include "controls/control.h"
#include "controls/list_box.h"
#include "forms/form.h"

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

namespace {

volatile int g_clicks = 0;

void Clicked(void*) { g_clicks = g_clicks + 1; }
void ButtonClicked(TButton* b) { Clicked(b); }

// The raw side: a parent whose procedure is subclassed to catch the button's
// click notification and call the handler, as a program without the
// framework would.
WNDPROC g_raw_parent_proc = nullptr;
LRESULT CALLBACK RawClickProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND && HIWORD(w) == BN_CLICKED && l) {
    Clicked(reinterpret_cast<void*>(l));
    return 0;
  }
  return CallWindowProcA(g_raw_parent_proc, h, m, w, l);
}

constexpr int kClicks = 1000;
constexpr int kButtons = 1000;

}  // namespace

// A real click (BM_CLICK: the button's press, release and notification)
// through the form's reflection to OnClick, against the same button class
// under a subclassed raw parent.
FW_BENCH_CASE("button click to OnClick, 1000 clicks", 1.10) {
  TForm form;
  form.SetParent(nullptr);
  TButton button(form.AsControl(), "OK", 10, 10);
  button.OnClick = ButtonClicked;
  HWND raw_parent = CreateWindowExA(WS_EX_CONTROLPARENT, BenchClass(), "", WS_POPUP, 0, 0, 300, 250,
                                    nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  g_raw_parent_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(raw_parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RawClickProc)));
  HWND raw = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 75,
                             25, raw_parent, reinterpret_cast<HMENU>(1001), nullptr, nullptr);
  SendMessageA(raw, WM_SETFONT, reinterpret_cast<WPARAM>(form.Font.Handle), FALSE);
  fwbench::Compare(
      "",
      [&] {
        for (int i = 0; i < kClicks; ++i) SendMessageA(button.Handle, BM_CLICK, 0, 0);
      },
      [&] {
        for (int i = 0; i < kClicks; ++i) SendMessageA(raw, BM_CLICK, 0, 0);
      });
  DestroyWindow(raw_parent);
}

// Making and destroying 1,000 buttons in a form, against CreateWindowExA of
// the system class with the same font in a plain parent, each painted at once
// as the framework's creation does.
FW_BENCH_CASE("create 1000 buttons", 1.2) {
  TForm form;
  form.SetParent(nullptr);
  HWND raw_parent = CreateWindowExA(WS_EX_CONTROLPARENT, BenchClass(), "", WS_POPUP, 0, 0, 300, 250,
                                    nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  std::vector<std::unique_ptr<TButton>> buttons;
  std::vector<HWND> windows;
  buttons.reserve(kButtons);
  windows.reserve(kButtons);
  fwbench::Compare(
      "",
      [&] {
        for (int i = 0; i < kButtons; ++i)
          buttons.push_back(std::make_unique<TButton>(form.AsControl(), "OK", i % 200, i % 150));
        buttons.clear();
      },
      [&] {
        for (int i = 0; i < kButtons; ++i) {
          HWND w = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP, i % 200,
                                   i % 150, 75, 25, raw_parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(1001 + i)),
                                   instance, nullptr);
          SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(form.Font.Handle), FALSE);
          UpdateWindow(w);  // a control is painted as it is made
          windows.push_back(w);
        }
        for (HWND w : windows) DestroyWindow(w);
        windows.clear();
      });
  DestroyWindow(raw_parent);
}

// The same 1,000 buttons in a form shown at 144 dpi, where the framework
// turns each button's units into pixels, against CreateWindowExA with the
// pixel sizes worked out by hand.
FW_BENCH_CASE("create 1000 buttons at 144 dpi", 1.2) {
  constexpr int kDpi = 144;
  TForm form;
  form.SetParent(nullptr);
  NoteWindowDpi(form.Handle, kDpi);  // as a WM_DPICHANGED to 144 leaves it
  HWND raw_parent = CreateWindowExA(WS_EX_CONTROLPARENT, BenchClass(), "", WS_POPUP, 0, 0, 450, 375,
                                    nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  std::vector<std::unique_ptr<TButton>> buttons;
  std::vector<HWND> windows;
  buttons.reserve(kButtons);
  windows.reserve(kButtons);
  fwbench::Compare(
      "",
      [&] {
        for (int i = 0; i < kButtons; ++i)
          buttons.push_back(std::make_unique<TButton>(form.AsControl(), "OK", i % 200, i % 150));
        buttons.clear();
      },
      [&] {
        for (int i = 0; i < kButtons; ++i) {
          HWND w = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                   (i % 200) * 3 / 2, (i % 150) * 3 / 2, 113, 38, raw_parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(1001 + i)),
                                   instance, nullptr);
          SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(form.Font.Handle), FALSE);
          UpdateWindow(w);
          windows.push_back(w);
        }
        for (HWND w : windows) DestroyWindow(w);
        windows.clear();
      });
  ForgetWindowDpi(form.Handle);
  DestroyWindow(raw_parent);
}

namespace {

// N buttons in a hidden form (records in a vector, as a program keeps them),
// and the same in a hidden plain window; made untimed, then destroyed the way
// each is meant to go: the form's record (its window takes the children's
// with it) and then the children's records, against DestroyWindow of the
// parent.
struct FrameworkForms {
  int n;
  void operator()(fwbench::Meter& meter) {
    std::vector<std::unique_ptr<TForm>> forms;
    std::vector<std::vector<std::unique_ptr<TButton>>> children(meter.runs());
    for (int r = 0; r < meter.runs(); ++r) {
      forms.push_back(std::make_unique<TForm>());
      forms.back()->SetParent(nullptr);
      children[r].reserve(n);
      for (int i = 0; i < n; ++i)
        children[r].push_back(
            std::make_unique<TButton>(forms.back()->AsControl(), "OK", i % 200, i % 150));
    }
    meter.measure([&](int r) {
      forms[r].reset();
      children[r].clear();
    });
  }
};

struct RawForms {
  int n;
  HFONT font;
  void operator()(fwbench::Meter& meter) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    std::vector<HWND> parents;
    for (int r = 0; r < meter.runs(); ++r) {
      HWND parent = CreateWindowExA(WS_EX_CONTROLPARENT, BenchClass(), "", 0x06CF0000 & ~WS_VISIBLE,
                                    0, 0, 300, 250, nullptr, nullptr, instance, nullptr);
      for (int i = 0; i < n; ++i) {
        HWND w = CreateWindowExA(
            0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP, i % 200, i % 150, 75, 25, parent,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(1001 + i)), instance, nullptr);
        SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
      }
      parents.push_back(parent);
    }
    meter.measure([&](int r) { DestroyWindow(parents[r]); });
  }
};

}  // namespace

FW_BENCH_CASE("destroy a form with N buttons", 1.15) {
  TForm probe;
  HFONT font = probe.Font.Handle;
  fwbench::Scale(
      "", {100, 400, 1600, 5000}, 1.15, 1.05, [](int n) { return FrameworkForms{n}; },
      [font](int n) {
        return RawForms{n, font};
      });
}

namespace {

constexpr int kLines = 1000;

const char* const* LineTexts() {
  static std::vector<std::string> texts;
  static std::vector<const char*> pointers;
  if (texts.empty()) {
    for (int i = 0; i < kLines; ++i) texts.push_back("line " + std::to_string(i * 7919 % 100000));
    for (const std::string& t : texts) pointers.push_back(t.c_str());
  }
  return pointers.data();
}

// The raw side: the same list box class, filled with LB_ADDSTRING.
HWND RawListBox(HWND parent) {
  return CreateWindowExA(
      WS_EX_CLIENTEDGE, "LISTBOX", "",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 0,
      120, 100, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
}

void RawFill(HWND list, const char* const* lines, bool storage) {
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  if (storage) SendMessageA(list, LB_INITSTORAGE, kLines, kLines * 12);
  for (int i = 0; i < kLines; ++i)
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lines[i]));
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
}

}  // namespace

// A shown list filled with its redrawing held (a shown list box redraws on
// every added item otherwise, raw or not), 1,000 lines at a time.
FW_BENCH_CASE("list box fill, 1000 lines, redrawing held", 1.10) {
  TForm form;
  form.SetParent(nullptr);
  form.SetVisible(TRUE);
  TListBox list(form.AsControl(), 0, 0, 120, 100);
  // The raw list in a shown window of its own thread's, away from the
  // framework's hook.
  auto raw_list = [] {
    thread_local HWND parent =
        CreateWindowExA(WS_EX_CONTROLPARENT, BenchClass(), "", WS_POPUP | WS_VISIBLE, 0, 0, 300,
                        250, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    thread_local HWND list = RawListBox(parent);
    return list;
  };
  const char* const* lines = LineTexts();
  TStringList items;
  for (int i = 0; i < kLines; ++i) items.Add(lines[i]);
  BenchClass();
  fwbench::CompareRawApart(
      ": Add",
      [&] {
        SendMessageA(list.Handle, WM_SETREDRAW, FALSE, 0);
        list.Clear();
        for (int i = 0; i < kLines; ++i) list.Add(lines[i]);
        SendMessageA(list.Handle, WM_SETREDRAW, TRUE, 0);
      },
      [&] { RawFill(raw_list(), lines, false); });
  fwbench::CompareRawApart(
      ": SetItems",
      [&] {
        SendMessageA(list.Handle, WM_SETREDRAW, FALSE, 0);
        list.SetItems(items);
        SendMessageA(list.Handle, WM_SETREDRAW, TRUE, 0);
      },
      [&] { RawFill(raw_list(), lines, true); });
}

namespace {

constexpr int kHeapControls = 1000;

}  // namespace

// Not a timing: heap bytes per button while its window lives, the record
// (made with new) and its window against the window alone, made raw.
FW_BENCH_CASE("heap per control: bytes per TButton (raw: a BUTTON window)", 2.0) {
  TForm form;
  form.SetParent(nullptr);
  HWND raw_parent = CreateWindowExA(WS_EX_CONTROLPARENT, BenchClass(), "", WS_POPUP, 0, 0, 300, 250,
                                    nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  std::vector<TButton*> buttons;
  std::vector<HWND> windows;
  buttons.reserve(kHeapControls);
  windows.reserve(kHeapControls);
  // One of each first: classes, fonts and the system's first-use tables.
  delete new TButton(form.AsControl(), "OK", 0, 0);
  DestroyWindow(CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE, 0, 0, 75, 25, raw_parent,
                                nullptr, nullptr, nullptr));
  double before = fwbench::BytesInUse();
  for (int i = 0; i < kHeapControls; ++i)
    buttons.push_back(new TButton(form.AsControl(), "OK", i % 200, i % 150));
  double framework = (fwbench::BytesInUse() - before) / kHeapControls;
  for (TButton* b : buttons) delete b;
  before = fwbench::BytesInUse();
  for (int i = 0; i < kHeapControls; ++i) {
    HWND w = CreateWindowExA(
        0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP, i % 200, i % 150, 75, 25, raw_parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(1001 + i)), nullptr, nullptr);
    SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(form.Font.Handle), FALSE);
    windows.push_back(w);
  }
  double raw = (fwbench::BytesInUse() - before) / kHeapControls;
  for (HWND w : windows) DestroyWindow(w);
  DestroyWindow(raw_parent);
  fwbench::Record("heap per control: bytes per TButton (raw: a BUTTON window)", framework, raw,
                  2.0);
}

// Layout against raw Win32 placing the same windows at the same rectangles:
// resizing a form of anchored children, a batch of property changes, a form
// of aligned children shown, and N children made, with the growth over N.
#include "bench/harness.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "controls/control.h"
#include "forms/form.h"

namespace {

int g_moves = 0;  // SetWindowPos calls on child windows (each sends WM_WINDOWPOSCHANGING)

LRESULT CALLBACK ChildProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_WINDOWPOSCHANGING) ++g_moves;
  return DefWindowProcA(h, m, w, l);
}

// What the raw form's WM_SIZE places, as a raw program's would: its
// children at the rectangles given for its new size.
struct RawLayout {
  const std::vector<HWND>* children = nullptr;
  const std::vector<RECT>* rects = nullptr;
} g_raw_layout;

LRESULT CALLBACK RawFormProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_SIZE && g_raw_layout.children) {
    const auto& children = *g_raw_layout.children;
    HDWP batch = BeginDeferWindowPos(static_cast<int>(children.size()));
    for (size_t i = 0; i < children.size(); ++i) {
      const RECT& q = (*g_raw_layout.rects)[i];
      batch = DeferWindowPos(batch, children[i], nullptr, q.left, q.top, q.right, q.bottom,
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
    EndDeferWindowPos(batch);
  }
  return DefWindowProcA(h, m, w, l);
}

const char* Register(const char* name, WNDPROC proc) {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = name;
  RegisterClassExA(&wc);
  return name;
}

const char* ChildClass() {
  static const char* name = Register("FwBenchLayoutChild", ChildProc);
  return name;
}

const char* RawFormClass() {
  static const char* name = Register("FwBenchLayoutForm", RawFormProc);
  return name;
}

// A top-level window styled as a form's (its children clipped: that makes
// painting over many children dearer), hidden.
HWND RawForm(int width, int height) {
  return CreateWindowExA(WS_EX_CONTROLPARENT, RawFormClass(), "",
                         WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, width,
                         height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

HWND RawChild(HWND parent, int x, int y, int w, int h) {
  return CreateWindowExA(0, ChildClass(), "", WS_CHILD | WS_VISIBLE, x, y, w, h, parent, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

std::unique_ptr<TControl> Child(TControl* parent, int x, int y, int w, int h) {
  auto c = std::make_unique<TControl>(ChildClass(), "", "", x, y, w, h, WS_CHILD | WS_VISIBLE, 0,
                                      nullptr);
  if (parent) c->SetParent(parent);
  return c;
}

int ClientWidth(HWND w) {
  RECT r;
  GetClientRect(w, &r);
  return r.right;
}

// Children in a grid, each anchored so a resize moves or stretches it.
constexpr int kAnchored = 1000;
const int kAnchorSets[] = {AnchorRight | AnchorTop, AnchorLeft | AnchorRight | AnchorTop,
                           AnchorBottom | AnchorLeft, AnchorRight | AnchorBottom};

}  // namespace

FW_BENCH_CASE("resize a form with 1000 anchored children vs DeferWindowPos", 1.2) {
  TForm form;
  form.SetParent(nullptr);
  form.SetBounds(0, 0, 640, 480);
  std::vector<std::unique_ptr<TControl>> children;
  for (int i = 0; i < kAnchored; ++i) {
    children.push_back(Child(&form, (i % 40) * 15, (i / 40) * 15, 12, 12));
    children.back()->SetAnchors(kAnchorSets[i % 4]);
  }
  form.SetVisible(TRUE);
  // The raw side: the same windows, and for each of the two sizes the
  // rectangles the framework gave its children.
  HWND raw = RawForm(640, 480);
  ShowWindow(raw, SW_SHOW);
  std::vector<HWND> rawChildren;
  for (auto& c : children)
    rawChildren.push_back(RawChild(raw, c->Left, c->Top, c->Width, c->Height));
  const int sizes[2][2] = {{700, 520}, {640, 480}};
  std::vector<RECT> rects[2];
  for (int s = 0; s < 2; ++s) {
    form.SetBounds(0, 0, sizes[s][0], sizes[s][1]);
    for (auto& c : children) rects[s].push_back({c->Left, c->Top, c->Width, c->Height});
  }
  int f = 0, r = 0;
  fwbench::Compare(
      "",
      [&] {
        f ^= 1;
        form.SetBounds(0, 0, sizes[f][0], sizes[f][1]);
      },
      [&] {
        r ^= 1;
        g_raw_layout = {&rawChildren, &rects[r]};
        MoveWindow(raw, 0, 0, sizes[r][0], sizes[r][1], TRUE);
      });
  g_raw_layout = {};
  DestroyWindow(raw);
}

// 1,000 changes of alignment and margins inside DisableAlign/EnableAlign:
// the windows moved, against the one move per child that the result needs.
FW_BENCH_CASE("1000 property changes inside DisableAlign/EnableAlign: window moves", 1.0) {
  TForm form;
  form.SetParent(nullptr);
  form.SetBounds(0, 0, 400, 300);
  form.SetVisible(TRUE);
  std::vector<std::unique_ptr<TControl>> children;
  for (int i = 0; i < 500; ++i) children.push_back(Child(&form, 0, 0, 10, 2));
  g_moves = 0;
  form.DisableAlign();
  for (auto& c : children) {
    c->SetAlign(AlignTop);
    c->SetMargins({1, 0, 1, 0});
  }
  form.EnableAlign();
  fwbench::Record("1000 property changes inside DisableAlign/EnableAlign: window moves", g_moves,
                  static_cast<double>(children.size()), 1.0);
}

namespace {

// Showing a form (made beforehand, hidden) with n top-aligned children:
// made, aligned and shown, against the same windows made at their final
// rectangles and shown. Each child is given its parent, then its alignment
// (its window is then resized once), or the other way round (its window is
// made in its row).
struct AlignedShow {
  int n;
  bool alignFirst = false;
  explicit AlignedShow(int count, bool alignedFirst = false) : n(count), alignFirst(alignedFirst) {}
  std::vector<std::unique_ptr<TForm>> forms;
  std::vector<std::vector<std::unique_ptr<TControl>>> kids;
  std::vector<HWND> raws;

  void Framework(fwbench::Meter& meter) {
    for (int r = 0; r < meter.runs(); ++r) {
      forms.push_back(std::make_unique<TForm>());
      forms.back()->SetParent(nullptr);
      forms.back()->SetBounds(0, 0, 300, 600);
      kids.emplace_back();
      kids.back().reserve(n);
    }
    meter.measure([&](int r) {
      TForm& form = *forms[forms.size() - meter.runs() + r];
      auto& list = kids[kids.size() - meter.runs() + r];
      for (int k = 0; k < n; ++k) {
        if (alignFirst) {
          list.push_back(Child(nullptr, 0, 0, 50, 1));
          list.back()->SetAlign(AlignTop);
          list.back()->SetParent(&form);
        } else {
          list.push_back(Child(&form, 0, 0, 50, 1));
          list.back()->SetAlign(AlignTop);
        }
      }
      form.SetVisible(TRUE);
      UpdateWindow(form.Handle);
    });
    // The forms' windows first: children destroyed one by one in a shown
    // window cost the system milliseconds each.
    for (auto& form : forms) form->DestroyHandle();
    kids.clear();
    forms.clear();
  }

  void Raw(fwbench::Meter& meter) {
    for (int r = 0; r < meter.runs(); ++r) raws.push_back(RawForm(300, 600));
    meter.measure([&](int r) {
      HWND form = raws[raws.size() - meter.runs() + r];
      int w = ClientWidth(form);
      for (int k = 0; k < n; ++k) RawChild(form, 0, k, w, 1);
      ShowWindow(form, SW_SHOW);
      UpdateWindow(form);
    });
    for (HWND w : raws) DestroyWindow(w);
    raws.clear();
  }
};

struct AlignedShowAlignFirst : AlignedShow {
  explicit AlignedShowAlignFirst(int count) : AlignedShow(count, true) {}
};

// Making n children of a shown form, against CreateWindowEx of the same.
struct MakeChildren {
  int n;
  std::unique_ptr<TForm> form;
  HWND raw = nullptr;
  std::vector<std::unique_ptr<TControl>> kids;

  explicit MakeChildren(int count) : n(count), form(std::make_unique<TForm>()) {
    form->SetParent(nullptr);
    form->SetVisible(TRUE);
    raw = RawForm(300, 250);
    ShowWindow(raw, SW_SHOW);
    kids.reserve(n);
  }
  ~MakeChildren() { DestroyWindow(raw); }

  void Framework(fwbench::Meter& meter) {
    meter.measure([&] {
      for (int k = 0; k < n; ++k) kids.push_back(Child(form.get(), k % 200, k % 150, 20, 20));
    });
    // Destroyed untimed, the form's window first (children one by one in a
    // shown window cost the system milliseconds each).
    form.reset();
    kids.clear();
    form = std::make_unique<TForm>();
    form->SetParent(nullptr);
    form->SetVisible(TRUE);
  }

  void Raw(fwbench::Meter& meter) {
    meter.measure([&] {
      for (int k = 0; k < n; ++k) RawChild(raw, k % 200, k % 150, 20, 20);
    });
    DestroyWindow(raw);
    raw = RawForm(300, 250);
    ShowWindow(raw, SW_SHOW);
  }
};

double Seconds(const std::function<void(fwbench::Meter&)>& side) {
  fwbench::Meter meter(1);
  side(meter);
  return meter.elapsed_ns();
}

// The exponent of time over N for each side, from the fastest of three
// timings at the smallest and the largest N: 1.0 is linear.
template <typename Case>
void Growth(const std::string& row, int small, int large) {
  double fw[2] = {1e300, 1e300}, raw[2] = {1e300, 1e300};
  const int ns[2] = {small, large};
  for (int s = 0; s < 2; ++s) {
    for (int rep = 0; rep < 3; ++rep) {
      Case c(ns[s]);
      fw[s] = std::min(fw[s], Seconds([&](fwbench::Meter& m) { c.Framework(m); }));
      raw[s] = std::min(raw[s], Seconds([&](fwbench::Meter& m) { c.Raw(m); }));
    }
  }
  double span = std::log(double(large) / small);
  fwbench::Record(row, std::log(fw[1] / fw[0]) / span, std::log(raw[1] / raw[0]) / span, 0);
}

// Paired rows at 100 and 1,000 (a sample at 5,000 lasts seconds); the
// growth to 5,000 from the fastest of three timings.
template <typename Case>
void RowsAndGrowth(const std::string& row, double target) {
  for (int n : {100, 1000}) {
    Case c(n);
    fwbench::CompareRow(
        row + " N=" + std::to_string(n), target, [&](fwbench::Meter& m) { c.Framework(m); },
        [&](fwbench::Meter& m) { c.Raw(m); });
  }
  Growth<Case>(row + ": time exponent over N=100..5000 (framework, raw)", 100, 5000);
}

}  // namespace

FW_BENCH_CASE("show a form with N aligned children", 1.2) {
  RowsAndGrowth<AlignedShow>("show a form with N aligned children", 1.2);
}

FW_BENCH_CASE("show a form with N aligned children set before their parent", 1.2) {
  RowsAndGrowth<AlignedShowAlignFirst>(
      "show a form with N aligned children set before their parent", 1.2);
}

FW_BENCH_CASE("make N children of a form", 1.15) {
  RowsAndGrowth<MakeChildren>("make N children of a form", 1.15);
}

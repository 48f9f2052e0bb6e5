// Form message dispatch, form lifetime and the idle modal loop against the
// same work done with raw Win32.
#include "bench/harness.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "app/application.h"
#include "app/dpi.h"
#include "controls/button.h"
#include "controls/control.h"
#include "controls/list_box.h"
#include "forms/form.h"

#include <string>
#include <utility>
#include <vector>

namespace {

volatile int g_sink = 0;

// The function both sides end up calling for a mouse move.
void Moved(void*, int x, int y, int keys) { g_sink = g_sink + x + y + keys; }
void FormMoved(TForm* f, int x, int y, int keys) { Moved(f, x, y, keys); }

LRESULT CALLBACK RawProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_MOUSEMOVE) {
    if (void* object = reinterpret_cast<void*>(GetWindowLongPtrA(h, 0)))
      Moved(object, LOWORD(l), HIWORD(l), LOWORD(w));
  }
  return DefWindowProcA(h, m, w, l);
}

const char* RawClass() {
  static bool done = false;
  if (!done) {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = RawProc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "FwBenchRawForm";
    RegisterClassExA(&wc);
    done = true;
  }
  return "FwBenchRawForm";
}

constexpr int kSends = 10000;

// A plain window made as a form's is, whose extra bytes hold an object, as a
// form's hold its record.
HWND MakeRawForm() {
  static int object = 0;
  HWND raw = CreateWindowExA(WS_EX_CONTROLPARENT, RawClass(), "", 0x06CF0000, 0, 0, 300, 250,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  SetWindowLongPtrA(raw, 0, reinterpret_cast<LONG_PTR>(&object));
  return raw;
}

// A framework window's top-level window has a tooltip window; its tools are
// the controls that show hints (ShowHint), none in these cases, so nothing
// watches the windows' messages.
HWND AddTooltip(HWND w) {
  return CreateWindowExA(0, TOOLTIPS_CLASSA, "", TTS_ALWAYSTIP, 0, 0, 0, 0, w, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

FW_BENCH_CASE("form WM_MOUSEMOVE to OnMouseMove, 10000 sends", 1.10) {
  TForm form;
  form.OnMouseMove = FormMoved;
  form.SetParent(nullptr);
  HWND raw = MakeRawForm();
  // The same window in every respect but its procedure, its tooltip window
  // too.
  HWND tip = AddTooltip(raw);
  fwbench::Compare(
      "",
      [&] {
        for (int i = 0; i < kSends; ++i)
          SendMessageA(form.Handle, WM_MOUSEMOVE, 0, MAKELPARAM(i, 1));
      },
      [&] {
        for (int i = 0; i < kSends; ++i) SendMessageA(raw, WM_MOUSEMOVE, 0, MAKELPARAM(i, 1));
      });
  DestroyWindow(tip);
  DestroyWindow(raw);
}

namespace {

constexpr int kPostedMoves = 100000;
constexpr int kChunk = 5000;

double NowNs() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return c.QuadPart * 1e9 / f.QuadPart;
}

// On a shared machine a slow spell lasts seconds, as long as a whole run of
// one side: the sides take turns in short chunks instead, each going first
// every other time, so that such a spell lands on both.
template <typename Framework, typename Raw>
void TakeTurns(int chunks, Framework framework, Raw raw, double& frameworkNs, double& rawNs) {
  auto timed = [](auto& work) {
    double start = NowNs();
    work();
    return NowNs() - start;
  };
  for (int i = 0; i < chunks; ++i) {
    if (i % 2 == 0) frameworkNs += timed(framework);
    rawNs += timed(raw);
    if (i % 2 == 1) frameworkNs += timed(framework);
  }
}

void PostMoves(HWND window) {
  for (int i = 0; i < kChunk; ++i) PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(i, 1));
  PostQuitMessage(0);
}

}  // namespace

FW_BENCH_CASE("Application.Run: 100000 posted WM_MOUSEMOVE to OnMouseMove", 1.10) {
  TForm form;
  form.OnMouseMove = FormMoved;
  form.SetParent(nullptr);
  HWND raw = MakeRawForm();
  HWND tip = AddTooltip(raw);
  double framework = 0, plain = 0;
  TakeTurns(
      kPostedMoves / kChunk,
      [&] {
        PostMoves(form.Handle);
        Application.Run();
      },
      [&] {
        PostMoves(raw);
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
          TranslateMessage(&msg);
          DispatchMessageA(&msg);
        }
      },
      framework, plain);
  fwbench::Record("Application.Run: 100000 posted WM_MOUSEMOVE to OnMouseMove", framework, plain,
                  1.10);
  DestroyWindow(tip);
  DestroyWindow(raw);
}

constexpr int kKeyChunk = 500, kKeyChunks = 20;

// A key for a focused edit in a form: the framework's loop hands it to the
// dialog manager for the form, as the raw loop does for its root window.
FW_BENCH_CASE("ProcessMessages: posted WM_KEYDOWN to a focused edit, 1000 keys", 1.10) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  TForm form;
  form.SetParent(nullptr);
  TControl edit("EDIT", "EDIT", "text", 10, 10, 100, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0,
                nullptr);
  edit.SetParent(form.AsControl());
  form.SetVisible(TRUE);
  HWND root = CreateWindowExA(WS_EX_CONTROLPARENT, RawClass(), "", 0x06CF0000, 0, 0, 300, 250,
                              nullptr, nullptr, instance, nullptr);
  HWND rawEdit = CreateWindowExA(0, "EDIT", "text", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 100,
                                 20, root, nullptr, instance, nullptr);
  // The form's one tooltip window, shared by its controls.
  HWND tips[] = {AddTooltip(root)};
  ShowWindow(root, SW_SHOW);
  double framework = 0, plain = 0;
  TakeTurns(
      kKeyChunks,
      [&] {
        SetFocus(edit.Handle);
        for (int i = 0; i < kKeyChunk; ++i) {
          PostMessageA(edit.Handle, WM_KEYDOWN, VK_RIGHT, 1);
          Application.ProcessMessages();
        }
      },
      [&] {
        SetFocus(rawEdit);
        MSG msg;
        for (int i = 0; i < kKeyChunk; ++i) {
          PostMessageA(rawEdit, WM_KEYDOWN, VK_RIGHT, 1);
          if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && !IsDialogMessageA(root, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
          }
        }
      },
      framework, plain);
  double per1000 = 1000.0 / (kKeyChunk * kKeyChunks);
  fwbench::Record("ProcessMessages: posted WM_KEYDOWN to a focused edit, 1000 keys",
                  framework * per1000, plain * per1000, 1.10);
  for (HWND tip : tips) DestroyWindow(tip);
  DestroyWindow(root);
}

FW_BENCH_CASE("form construct, create, show and destroy", 1.5) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  HICON icon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_WINLOGO));
  fwbench::Compare(
      "",
      [&] {
        TForm form;
        form.SetParent(nullptr);
        form.SetVisible(TRUE);
        return form.Handle;
      },
      // The same window by hand: a menu bar, a popup menu, a background brush,
      // the big icon and a tooltip window.
      [&] {
        HMENU bar = CreateMenu();
        HMENU popup = CreatePopupMenu();
        HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        HWND w = CreateWindowExA(WS_EX_CONTROLPARENT, RawClass(), "", 0x06CF0000, 0, 0, 300, 250,
                                 nullptr, nullptr, instance, nullptr);
        SetMenu(w, bar);
        SendMessageA(w, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        AddTooltip(w);
        ShowWindow(w, SW_SHOW);
        UpdateWindow(w);
        DestroyWindow(w);
        DestroyMenu(popup);
        DeleteObject(brush);
        return w;
      });
}

namespace {

// The thread's processor time. Idle loops cost less than GetProcessTimes'
// 10 ms resolution here: under Wine the kernel's own count, in nanoseconds,
// is read from /proc through the Z: drive; elsewhere the process times.
double CpuNs() {
  if (FILE* f = fopen("Z:\\proc\\thread-self\\schedstat", "r")) {
    unsigned long long ns = 0;
    int got = fscanf(f, "%llu", &ns);
    fclose(f);
    if (got == 1) return static_cast<double>(ns);
  }
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto ns = [](FILETIME t) {
    return ((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) * 100.0;
  };
  return ns(kernel) + ns(user);
}

double WallNs() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return c.QuadPart * 1e9 / f.QuadPart;
}

// Both loops are measured between two timers inside them, once showing is
// done and before closing starts: 300 ms to settle, then one second.
struct IdleMeter {
  double cpu0 = 0, wall0 = 0, result = 0;
  // True once the second timer has fired and the result is in.
  bool Tick() {
    if (wall0 == 0) {
      cpu0 = CpuNs();
      wall0 = WallNs();
      return false;
    }
    result = (CpuNs() - cpu0) / ((WallNs() - wall0) / 1e9);
    return true;
  }
};

IdleMeter g_meter;
TForm* g_idle_form = nullptr;

void CALLBACK IdleTimer(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (!g_idle_form) return;
  if (g_meter.Tick())
    SendMessageA(g_idle_form->Handle, WM_CLOSE, 0, 0);
  else
    SetTimer(nullptr, 0, 1000, IdleTimer);
}

INT_PTR CALLBACK IdleDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    SetTimer(dialog, 1, 300, nullptr);
    return TRUE;
  }
  if (message == WM_TIMER && wParam == 1) {
    KillTimer(dialog, 1);
    if (g_meter.Tick())
      EndDialog(dialog, IDOK);
    else
      SetTimer(dialog, 1, 1000, nullptr);
    return TRUE;
  }
  return FALSE;
}

// An empty dialog of the form's default size, in dialog units' stead: the
// loop's cost does not depend on the size.
struct alignas(4) IdleTemplate {
  DLGTEMPLATE head;
  WORD menu, window_class, title;
};

}  // namespace

// Not a timing: the processor time an idle modal form costs per second of
// wall time, against the system's own modal dialog loop on an empty dialog.
FW_BENCH_CASE("ShowModal idle: CPU ns per wall second (raw: system dialog loop)", 1.5) {
  TForm form;
  form.SetParent(nullptr);
  g_idle_form = &form;
  g_meter = IdleMeter{};
  SetTimer(nullptr, 0, 300, IdleTimer);
  form.ShowModal();
  g_idle_form = nullptr;
  double framework = g_meter.result;

  IdleTemplate dialog = {};
  dialog.head.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME;
  dialog.head.cx = 200;
  dialog.head.cy = 120;
  g_meter = IdleMeter{};
  DialogBoxIndirectParamA(GetModuleHandleA(nullptr), &dialog.head, nullptr, IdleDialogProc, 0);
  fwbench::Record("ShowModal idle: CPU ns per wall second (raw: system dialog loop)", framework,
                  g_meter.result, 1.5);
}

namespace {

constexpr int kListItems = 10000;

std::string ItemName(int i) { return "item number " + std::to_string(i); }

}  // namespace

// A closed form shown again: its list box's items go out of the window when
// it is destroyed and into the new one. The raw side saves them by hand with
// LB_GETTEXT and puts them back with LB_ADDSTRING, filling the list before the
// window is shown, as the framework does.
FW_BENCH_CASE("form with a 10000-item list box closed and shown again", 1.10) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  TForm form;
  form.SetParent(nullptr);
  TListBox list(&form, 0, 0, 200, 200);
  for (int i = 0; i < kListItems; ++i) list.Add(ItemName(i));
  form.SetVisible(TRUE);

  auto makeRaw = [&](HWND* list_window) {
    HWND w = CreateWindowExA(WS_EX_CONTROLPARENT, RawClass(), "", 0x06CF0000, 0, 0, 300, 250,
                             nullptr, nullptr, instance, nullptr);
    *list_window = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "",
                                   WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 0, 0, 200, 200,
                                   w, nullptr, instance, nullptr);
    return w;
  };
  HWND raw_list = nullptr;
  HWND raw = makeRaw(&raw_list);
  for (int i = 0; i < kListItems; ++i)
    SendMessageA(raw_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ItemName(i).c_str()));
  ShowWindow(raw, SW_SHOW);

  fwbench::Compare(
      "",
      [&] {
        SendMessageA(form.Handle, WM_CLOSE, 0, 0);
        form.SetVisible(TRUE);
        return list.Handle;
      },
      [&] {
        int n = static_cast<int>(SendMessageA(raw_list, LB_GETCOUNT, 0, 0));
        std::vector<std::string> items;
        items.reserve(n);
        for (int i = 0; i < n; ++i) {
          std::string text(static_cast<size_t>(SendMessageA(raw_list, LB_GETTEXTLEN, i, 0)), '\0');
          SendMessageA(raw_list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&text[0]));
          items.push_back(std::move(text));
        }
        DestroyWindow(raw);
        raw = makeRaw(&raw_list);
        for (const std::string& item : items)
          SendMessageA(raw_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        ShowWindow(raw, SW_SHOW);
        return raw_list;
      });
  if (list.GetCount() != kListItems || SendMessageA(raw_list, LB_GETCOUNT, 0, 0) != kListItems)
    FAIL("items lost");
  DestroyWindow(raw);
}

// A form of 1,000 buttons moved between displays of 96 and 144 dpi: the form
// takes the suggested rectangle, builds its font for the DPI and hands it
// to its controls, and places every one at its units; the raw side moves
// the same windows to the same pixels with SetWindowPos.
FW_BENCH_CASE("WM_DPICHANGED on a form of 1000 buttons", 1.3) {
  constexpr int kChildren = 1000;
  TForm form;
  form.SetParent(nullptr);
  std::vector<std::unique_ptr<TButton>> buttons;
  for (int i = 0; i < kChildren; ++i)
    buttons.push_back(std::make_unique<TButton>(form.AsControl(), "OK", i % 200, i % 150));
  HWND raw = MakeRawForm();
  std::vector<HWND> windows;
  for (int i = 0; i < kChildren; ++i)
    windows.push_back(CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE, i % 200, i % 150,
                                      75, 25, raw, nullptr, GetModuleHandleA(nullptr), nullptr));
  int formDpi = 96, rawDpi = 96;
  fwbench::Compare(
      "",
      [&] {
        formDpi = formDpi == 96 ? 144 : 96;
        RECT r = {0, 0, UnitsToPixels(300, formDpi), UnitsToPixels(250, formDpi)};
        SendMessageA(form.Handle, WM_DPICHANGED, MAKEWPARAM(formDpi, formDpi),
                     reinterpret_cast<LPARAM>(&r));
      },
      [&] {
        rawDpi = rawDpi == 96 ? 144 : 96;
        auto px = [&](int units) { return MulDiv(units, rawDpi, 96); };
        SetWindowPos(raw, nullptr, 0, 0, px(300), px(250), SWP_NOZORDER | SWP_NOACTIVATE);
        for (int i = 0; i < kChildren; ++i)
          SetWindowPos(windows[i], nullptr, px(i % 200), px(i % 150), px(75), px(25),
                       SWP_NOZORDER | SWP_NOACTIVATE);
      });
  buttons.clear();
  DestroyWindow(raw);
}

// Menus against the same work done raw: searching a large item tree, and
// filling menus entry by entry.
#include "harness.h"

#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "forms/form.h"
#include "menus/menu.h"

namespace {

// The plain depth-first search a program would write over the same records.
TMenuItem* RawFind(TMenuItem* const* items, int count, int id) {
  for (int i = 0; i < count; ++i) {
    TMenuItem* item = items[i];
    if (item->CommandId == id) return item;
    if (TMenuItem* found = RawFind(item->Items, item->Count, id)) return found;
  }
  return nullptr;
}

MENUITEMINFOA RawInfo(const std::string& caption, UINT id, HMENU sub) {
  MENUITEMINFOA info = {};
  info.cbSize = offsetof(MENUITEMINFOA, hbmpItem);  // 44 on 32-bit Windows
  info.fMask = MIIM_STATE | MIIM_TYPE | MIIM_DATA | (sub ? MIIM_SUBMENU : MIIM_ID);
  info.fType = MFT_STRING;
  info.wID = sub ? UINT(-1) : id;
  info.hSubMenu = sub;
  info.dwTypeData = const_cast<char*>(caption.c_str());
  info.cch = UINT(caption.size());
  return info;
}

std::vector<std::string> Captions(int n) {
  std::vector<std::string> captions;
  for (int i = 0; i < n; ++i) captions.push_back("Entry " + std::to_string(i));
  return captions;
}

}  // namespace

FW_BENCH_CASE("menu FindItem over 10000 items", 1.10) {
  // 10 bar entries, each with 9 drop-down entries of 110 leaves: 10,000 items.
  TMainMenu bar;
  std::unique_ptr<TMenuItem[]> items(new TMenuItem[10000]);
  int next = 0, id = 1;
  for (int t = 0; t < 10; ++t) {
    TMenuItem& top = items[next++];
    top.CommandId = id++;
    bar.Add(&top);
    for (int m = 0; m < 9; ++m) {
      TMenuItem& mid = items[next++];
      mid.CommandId = id++;
      top.Add(&mid);
      for (int l = 0; l < 110; ++l) {
        TMenuItem& leaf = items[next++];
        leaf.CommandId = id++;
        mid.Add(&leaf);
      }
    }
  }
  const int last = id - 1;  // the last item in depth-first order
  fwbench::Compare(
      "", [&] { return bar.FindItem(last); }, [&] { return RawFind(bar.Items, bar.Count, last); });
  items.reset();
}

// Both sides of a pair start from the same heap: the items a program keeps
// exist in either case, and only filling the menus is timed.
template <typename Menu>
struct Runs {
  std::vector<std::unique_ptr<Menu>> menus;
  std::vector<std::unique_ptr<TMenuItem[]>> items;
  std::vector<HMENU> raw;
  Runs(int runs, int n, const std::vector<std::string>& captions, BOOL bar) {
    for (int r = 0; r < runs; ++r) {
      menus.push_back(std::make_unique<Menu>());
      raw.push_back(bar ? CreateMenu() : CreatePopupMenu());
      items.emplace_back(new TMenuItem[n]);
      for (int i = 0; i < n; ++i) items[r][i].Caption = captions[i], items[r][i].CommandId = i + 1;
    }
  }
  ~Runs() {
    menus.clear();
    for (HMENU m : raw) DestroyMenu(m);
  }
};

// Fills menus entry by entry; in a bar (bar TRUE) each entry has its own
// drop-down.
template <typename Menu>
void CompareFilling(const char* label, const std::vector<std::string>& captions, BOOL bar) {
  const int n = static_cast<int>(captions.size());
  fwbench::Compare(
      label,
      [&](fwbench::Meter& meter) {
        Runs<Menu> runs(meter.runs(), n, captions, bar);
        meter.measure([&](int r) {
          for (int i = 0; i < n; ++i) runs.menus[r]->Add(&runs.items[r][i]);
        });
      },
      [&](fwbench::Meter& meter) {
        Runs<Menu> runs(meter.runs(), n, captions, bar);
        meter.measure([&](int r) {
          for (int i = 0; i < n; ++i) {
            MENUITEMINFOA info = bar ? RawInfo(captions[i], 0, CreatePopupMenu())
                                     : RawInfo(captions[i], UINT(i + 1), 0);
            InsertMenuItemA(runs.raw[r], UINT(-1), TRUE, &info);
          }
        });
      });
}

FW_BENCH_CASE("menu add 1000 entries", 1.20) {
  const std::vector<std::string> captions = Captions(1000);
  CompareFilling<TPopupMenu>(" popup", captions, FALSE);
  CompareFilling<TMainMenu>(" bar", captions, TRUE);
}

namespace {

int g_commands = 0;
void Counted(TMenuItem*) { ++g_commands; }

LRESULT CALLBACK RawAcceleratorProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_COMMAND && HIWORD(wp) == 1) {
    ++g_commands;
    return 0;
  }
  return DefWindowProcA(w, m, wp, lp);
}

// One key press through a loop of each kind: posted, taken from the queue,
// translated into the item's click or the accelerator's command.
template <typename Translate>
void PressKeys(HWND target, int presses, Translate translate) {
  for (int i = 0; i < presses; ++i) {
    PostMessageA(target, WM_KEYDOWN, 'T', 0);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
      if (!translate(msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
  }
}

}  // namespace

FW_BENCH_CASE("menu shortcut key through the loop, 1000 presses", 1.10) {
  // Both sides: a bar of 5 drop-downs of 8 entries; the first 20 entries have
  // the shortcuts Ctrl+A to Ctrl+T, and Ctrl+T is pressed.
  const int kDropDowns = 5, kEntries = 8, kShortCuts = 20, kPresses = 1000;
  TForm form;
  std::vector<std::unique_ptr<TMenuItem>> items;
  std::vector<ACCEL> table;
  HMENU rawBar = CreateMenu();
  for (int d = 0; d < kDropDowns; ++d) {
    items.push_back(std::make_unique<TMenuItem>());
    TMenuItem* top = items.back().get();
    top->SetCaption("Menu " + std::to_string(d));
    form.MainMenu.Add(top);
    HMENU rawDrop = CreatePopupMenu();
    for (int e = 0; e < kEntries; ++e) {
      int n = d * kEntries + e, id = 100 + n;
      std::string caption = "Entry " + std::to_string(n);
      items.push_back(std::make_unique<TMenuItem>());
      TMenuItem* item = items.back().get();
      item->SetCaption(caption);
      item->CommandId = id;
      item->OnClick = Counted;
      if (n < kShortCuts) {
        item->SetShortCut(TShortCut(scCtrl | ('A' + n)));
        table.push_back(ACCEL{FCONTROL | FVIRTKEY, WORD('A' + n), WORD(id)});
        caption += "\tCtrl+" + std::string(1, char('A' + n));
      }
      top->Add(item);
      AppendMenuA(rawDrop, MF_STRING, UINT_PTR(id), caption.c_str());
    }
    AppendMenuA(rawBar, MF_POPUP, reinterpret_cast<UINT_PTR>(rawDrop),
                ("Menu " + std::to_string(d)).c_str());
  }
  HACCEL accel = CreateAcceleratorTableA(table.data(), int(table.size()));
  WNDCLASSA wc = {};
  wc.lpfnWndProc = RawAcceleratorProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "FwBenchAccelerators";
  RegisterClassA(&wc);
  HWND raw = CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 250, nullptr,
                             rawBar, GetModuleHandleA(nullptr), nullptr);
  form.SetParent(nullptr);
  form.SetVisible(TRUE);
  SetActiveWindow(form.Handle);  // shortcuts answer in the active window
  BYTE keys[256] = {};
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  fwbench::Compare(
      "",
      [&] {
        PressKeys(form.Handle, kPresses, [](MSG& m) { return TranslateShortCut(m); });
        return g_commands;
      },
      [&] {
        PressKeys(raw, kPresses,
                  [&](MSG& m) { return TranslateAcceleratorA(raw, accel, &m) != 0; });
        return g_commands;
      });
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  DestroyWindow(raw);
  DestroyAcceleratorTable(accel);
}

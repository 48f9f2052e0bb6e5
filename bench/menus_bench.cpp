// Menus against the same work done raw: searching a large item tree, and
// filling menus entry by entry.
#include "harness.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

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
  info.cbSize = 44;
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

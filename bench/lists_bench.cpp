// List and tree views against raw LVM_/TVM_ code doing the same work: filling,
// owner-data scrolling and memory, sorting.
#include "bench/harness.h"
#include "bench/memory.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/text.h"
#include "controls/list_view.h"
#include "controls/tree_view.h"
#include "forms/form.h"

namespace {

// Builds the same list and tree views twice, through the framework's controls and through direct
// window messages, and compares their time and heap use. All cases draw on one shared set of texts
// and two long-lived parents: Form() for the framework's controls, RawParent() for the raw ones.
// Cases that fill controls create them before the clock starts and release them after it stops, so
// only the filling is timed. The owner-data case stores no rows: each side's text comes from a
// callback, RowData or RawParentProc. This row count serves the fill, sort and tree cases.
constexpr int kRows = 100000;

// The raw side's parent: answers an owner-data list's questions as a program
// without the framework would.
LRESULT CALLBACK RawParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == LVN_GETDISPINFOW) {
    LVITEMW& it = reinterpret_cast<NMLVDISPINFOW*>(l)->item;
    // The request can ask for other fields than text, or bring no buffer; those are left as they
    // came.
    if ((it.mask & LVIF_TEXT) && it.pszText && it.cchTextMax > 0) {
      char text[64];
      // For row 5 this gives "row 5" in column 0 and "text of row 5" in the other, the same
      // strings RowData gives, so both sides draw equal text.
      snprintf(text, sizeof text, it.iSubItem ? "text of row %d" : "row %d", it.iItem);
      CopyWideText(text, it.pszText, it.cchTextMax);
    }
    return 0;
  }
  return DefWindowProcW(h, m, w, l);
}

HWND RawParent() {
  // The initialiser runs once, so the class is registered once and every raw control shares this
  // window. It is visible because the page-down case needs its list to paint.
  static HWND parent = [] {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = RawParentProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"FwBenchListParent";
    RegisterClassW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, nullptr,
                           nullptr, wc.hInstance, nullptr);
  }();
  return parent;
}

TForm* Form() {
  // Made at the first call and kept for the whole process. Its left edge at 500 starts where the
  // 500-pixel-wide raw parent ends, so neither covers the other's controls.
  static TForm* form = [] {
    auto* f = new TForm;
    f->SetLeft(500);
    f->SetWidth(500);
    f->SetHeight(400);
    f->SetParent(nullptr);
    f->SetVisible(TRUE);
    return f;
  }();
  return form;
}

// Makes the counterpart of List(): same size, same four columns, same widths. The caller destroys
// the window.
HWND RawList(DWORD style = 0) {
  HWND h = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | style, 0, 0,
                           480, 380, RawParent(), nullptr, GetModuleHandleW(nullptr), nullptr);
  wchar_t names[4][8] = {L"Name", L"A", L"B", L"C"};
  for (int c = 0; c < 4; ++c) {
    LVCOLUMNW col = {};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    col.pszText = names[c];
    col.cx = 100;
    col.iSubItem = c;
    SendMessageW(h, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&col));
  }
  return h;
}

std::unique_ptr<TListView> List() {
  auto v = std::make_unique<TListView>(Form()->AsControl(), 0, 0, 480, 380);
  for (const char* name : {"Name", "A", "B", "C"}) v->AddColumn(name, 100);
  return v;
}

// Texts as each side keeps them: UTF-8 for the record, UTF-16 for raw code.
struct Texts {
  std::vector<std::string> utf8[4];
  std::vector<std::wstring> wide[4];
  Texts() {
    // The fixed seed gives the same texts in every run, so results stay comparable. 100,000 draws
    // from a million values will contain duplicates, which the sort has to handle.
    std::mt19937 random(7);
    for (int c = 0; c < 4; ++c)
      for (int i = 0; i < kRows; ++i) {
        std::string s = (c ? "value " : "item ") + std::to_string(random() % 1000000);
        utf8[c].push_back(s);
        wide[c].push_back(WideText(s));
      }
  }
};

const Texts& TheTexts() {
  // Built at the first call, which is why the cases fetch the texts before they time anything or
  // read the heap.
  static Texts texts;
  return texts;
}

void FillRaw(HWND h, const Texts& t) {
  for (int i = 0; i < kRows; ++i) {
    LVITEMW it = {};
    it.mask = LVIF_TEXT | LVIF_PARAM;
    it.iItem = i;
    // The row's original number travels with the item. The sort case relies on it: RawCompareRanks
    // receives these values and uses them as indexes.
    it.lParam = i;
    it.pszText = const_cast<wchar_t*>(t.wide[0][i].c_str());
    SendMessageW(h, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it));
    // Sub-items can't be given with the insert, so a row takes four messages: one insert and three
    // texts.
    for (int c = 1; c < 4; ++c) {
      it.iSubItem = c;
      it.pszText = const_cast<wchar_t*>(t.wide[c][i].c_str());
      SendMessageW(h, LVM_SETITEMTEXTW, i, reinterpret_cast<LPARAM>(&it));
    }
    it.iSubItem = 0;
  }
}

void FillList(TListView& v, const Texts& t) {
  for (int i = 0; i < kRows; ++i) v.Add(t.utf8[0][i], {t.utf8[1][i], t.utf8[2][i], t.utf8[3][i]});
}

}  // namespace

FW_BENCH_CASE("list view 100,000 rows with 3 sub-items", 1.15) {
  const Texts& t = TheTexts();
  fwbench::Compare(
      "",
      [&](fwbench::Meter& meter) {
        std::vector<std::unique_ptr<TListView>> lists;
        for (int r = 0; r < meter.runs(); ++r) {
          lists.push_back(List());
          lists.back()->BeginUpdate();  // a shown list otherwise redraws on every row
        }
        // Each run fills a list of its own, so no run starts with the rows of an earlier one.
        meter.measure([&](int r) { FillList(*lists[r], t); });
      },
      [&](fwbench::Meter& meter) {
        std::vector<HWND> lists;
        for (int r = 0; r < meter.runs(); ++r) {
          lists.push_back(RawList());
          // The raw equivalent of BeginUpdate above.
          SendMessageW(lists.back(), WM_SETREDRAW, FALSE, 0);
        }
        meter.measure([&](int r) { FillRaw(lists[r], t); });
        for (HWND h : lists) DestroyWindow(h);
      });
  // The record holds the texts, the control none: the memory of both kinds,
  // each the heap bytes its own rows took. A copy of the texts in either
  // (the control's, or UTF-16 ones beside the record's) holds more than the
  // control alone, which holds every text in UTF-16.
  double before = fwbench::BytesInUse();
  auto list = List();
  list->BeginUpdate();
  FillList(*list, t);
  double framework = fwbench::BytesInUse() - before;
  // Read again while the framework's list is still alive: its bytes are in both readings and
  // cancel out.
  before = fwbench::BytesInUse();
  HWND raw = RawList();
  SendMessageW(raw, WM_SETREDRAW, FALSE, 0);
  FillRaw(raw, t);
  double plain = fwbench::BytesInUse() - before;
  fwbench::Record("list view 100,000 rows with 3 sub-items: bytes held", framework, plain, 1.0);
  DestroyWindow(raw);
}

namespace {

void RowData(TListView*, int index, TListViewItem& item) {
  char text[64];
  snprintf(text, sizeof text, "row %d", index);
  item.Caption = text;
  snprintf(text, sizeof text, "text of row %d", index);
  item.SubItems.push_back(text);
}

}  // namespace

FW_BENCH_CASE("list view owner data 1,000,000 rows: a page down", 1.10) {
  auto list = std::make_unique<TListView>(Form()->AsControl(), 0, 0, 480, 380);
  list->AddColumn("Name", 150);
  list->AddColumn("Text", 250);
  list->SetOwnerData(TRUE);
  list->OnData = RowData;
  list->SetCount(1000000);
  HWND raw =
      CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, 0,
                      0, 480, 380, RawParent(), nullptr, GetModuleHandleW(nullptr), nullptr);
  // RawParentProc answers only the wide request, LVN_GETDISPINFOW; an ANSI one would get no text.
  SendMessageW(raw, CCM_SETUNICODEFORMAT, TRUE, 0);
  wchar_t names[2][8] = {L"Name", L"Text"};
  for (int c = 0; c < 2; ++c) {
    LVCOLUMNW col = {};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    col.pszText = names[c];
    col.cx = c ? 250 : 150;
    col.iSubItem = c;
    SendMessageW(raw, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&col));
  }
  SendMessageW(raw, LVM_SETITEMCOUNT, 1000000, 0);
  auto page = [](HWND h, int& pages) {
    // Calls 1 to 1999 page down and call 2000 returns to the top. Reaching the last row within
    // 1999 pages would take over 500 rows a page, far more than fit in 380 pixels, so every page
    // down really scrolls.
    SendMessageW(h, WM_VSCROLL, ++pages % 2000 ? SB_PAGEDOWN : SB_TOP, 0);
    UpdateWindow(h);  // the rows of the new page are asked for and drawn
  };
  int a = 0, b = 0;
  fwbench::Compare(
      "", [&] { page(list->Handle, a); }, [&] { page(raw, b); });
  DestroyWindow(raw);

  // What the rows cost: the heap bytes the list and its window took, 1,000
  // rows against 1,000,000 (the same record, the same page shown).
  double used[2];
  int counts[2] = {1000, 1000000};
  for (int k = 0; k < 2; ++k) {
    // The old list has to go before the baseline is read, or freeing it later would lower the new
    // list's figure.
    list.reset();
    double before = fwbench::BytesInUse();
    list = std::make_unique<TListView>(Form()->AsControl(), 0, 0, 480, 380);
    list->AddColumn("Name", 150);
    list->AddColumn("Text", 250);
    list->SetOwnerData(TRUE);
    list->OnData = RowData;
    list->SetCount(counts[k]);
    // Going to the last row, 999 or 999,999, makes both sizes show a full final page, and
    // UpdateWindow makes the list fetch its texts before the heap is read.
    list->SetItemIndex(counts[k] - 1);
    list->ScrollIntoView(counts[k] - 1);
    UpdateWindow(list->Handle);
    used[k] = fwbench::BytesInUse() - before;
  }
  // Both figures are the framework's own: the 1,000-row one stands in the raw column, so the
  // target allows a thousand times the rows 10% more memory.
  fwbench::Record("list view owner data: memory at 1,000,000 rows vs at 1,000", used[1], used[0],
                  1.10);
}

namespace {

int CALLBACK RawCompareRanks(LPARAM a, LPARAM b, LPARAM ranks) {
  const int* rank = reinterpret_cast<const int*>(ranks);
  // Ranks run from 0 to 99,999, so the subtraction can't overflow, and no two rows share one, so
  // no comparison ties.
  return rank[a] - rank[b];
}

}  // namespace

// Each sort takes the other column than the last, so every sort meets an
// order its key has not seen; both sides alternate alike.
FW_BENCH_CASE("list view sort 100,000 rows by a column", 1.20) {
  const Texts& t = TheTexts();
  auto list = List();
  // Redrawing stays off on both sides for the whole case, which keeps painting out of the sort
  // times.
  list->BeginUpdate();
  FillList(*list, t);
  HWND raw = RawList();
  SendMessageW(raw, WM_SETREDRAW, FALSE, 0);
  FillRaw(raw, t);
  // Raw code keeps its rows beside the control, sorts them and puts the
  // control's rows in the same order by the items' numbers.
  std::vector<int> order(kRows), rank(kRows);
  for (int i = 0; i < kRows; ++i) order[i] = i;
  int a = 0, b = 0;
  fwbench::Compare(
      "", [&] { list->SortByColumn(1 + (++a & 1), TRUE, SortBytes); },
      [&] {
        // The counter picks column 2, then 1, then 2 again. The framework's side steps its own
        // counter the same way.
        const std::vector<std::string>& key = t.utf8[1 + (++b & 1)];
        // order keeps the result of the previous sort, and a stable sort leaves rows with equal
        // keys in that earlier order.
        std::stable_sort(order.begin(), order.end(),
                         [&](int x, int y) { return key[x].compare(key[y]) < 0; });
        // Turns the order into its inverse: if row 42 sorts first, order[0] is 42 and rank[42]
        // becomes 0.
        for (int i = 0; i < kRows; ++i) rank[order[i]] = i;
        // The first argument is handed to each comparison as its third parameter. The message
        // returns only when the sort is done, so the pointer into rank stays valid throughout.
        SendMessageW(raw, LVM_SORTITEMS, reinterpret_cast<WPARAM>(rank.data()),
                     reinterpret_cast<LPARAM>(RawCompareRanks));
      });
  DestroyWindow(raw);
}

FW_BENCH_CASE("tree view 100,000 nodes", 1.15) {
  const Texts& t = TheTexts();
  fwbench::Compare(
      "",
      [&](fwbench::Meter& meter) {
        std::vector<std::unique_ptr<TTreeView>> trees;
        for (int r = 0; r < meter.runs(); ++r)
          trees.push_back(std::make_unique<TTreeView>(Form()->AsControl(), 0, 0, 480, 380));
        for (auto& tree : trees) tree->BeginUpdate();
        meter.measure([&](int r) {
          TTreeView& tree = *trees[r];
          TTreeNode* parent = nullptr;
          for (int i = 0; i < kRows; ++i) {
            // Every hundredth text starts a new top-level node and the next 99 go under it: 1,000
            // parents with 99 children each. Row 0 is a parent, so parent is set before its first
            // use.
            if (i % 100 == 0)
              parent = tree.Add(nullptr, t.utf8[0][i]);
            else
              tree.Add(parent, t.utf8[0][i]);
          }
        });
      },
      [&](fwbench::Meter& meter) {
        std::vector<HWND> trees;
        for (int r = 0; r < meter.runs(); ++r)
          trees.push_back(CreateWindowExW(
              0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS, 0, 0,
              480, 380, RawParent(), nullptr, GetModuleHandleW(nullptr), nullptr));
        meter.measure([&](int r) {
          HTREEITEM parent = TVI_ROOT;
          for (int i = 0; i < kRows; ++i) {
            TVINSERTSTRUCTW is = {};
            is.hParent = i % 100 == 0 ? TVI_ROOT : parent;
            // Appends after the last sibling, so the nodes keep the order of the texts.
            is.hInsertAfter = TVI_LAST;
            is.item.mask = TVIF_TEXT | TVIF_PARAM;
            is.item.pszText = const_cast<wchar_t*>(t.wide[0][i].c_str());
            is.item.lParam = i;
            auto item = reinterpret_cast<HTREEITEM>(
                SendMessageW(trees[r], TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&is)));
            // Only a top-level node becomes the parent; taking every item would nest each node one
            // level deeper than the last.
            if (i % 100 == 0) parent = item;
          }
        });
        for (HWND h : trees) DestroyWindow(h);
      });
}

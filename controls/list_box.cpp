#include "app/platform.h"
#include "controls/list_box.h"

#include "app/dpi.h"
#include "app/clipboard.h"
#include "app/messages.h"
#include "app/text.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

LRESULT CALLBACK ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxProc(HWND, UINT, WPARAM, LPARAM);

void KeepListBox(TControl* c, HWND h);
void KeepComboBox(TControl* c, HWND h);

TControlClass ListBoxClass("TListBox", "LISTBOX", ListBoxProc, KeepListBox);
TControlClass ComboBoxClass("TComboBox", "COMBOBOX", ComboBoxProc, KeepComboBox);

// The list box and the combo box speak the same item protocol under other
// message numbers.
struct ItemMessages {
  const wchar_t* systemClass;
  UINT add, insert, remove, reset, count, textLength, text, findExact, getCurrent, setCurrent;
  LRESULT error;
  UINT initStorage;
};

const ItemMessages kListBox = {L"LISTBOX",         LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING,
                               LB_RESETCONTENT,    LB_GETCOUNT,  LB_GETTEXTLEN,   LB_GETTEXT,
                               LB_FINDSTRINGEXACT, LB_GETCURSEL, LB_SETCURSEL,    LB_ERR,
                               LB_INITSTORAGE};
const ItemMessages kComboBox = {L"COMBOBOX",        CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING,
                                CB_RESETCONTENT,    CB_GETCOUNT,  CB_GETLBTEXTLEN, CB_GETLBTEXT,
                                CB_FINDSTRINGEXACT, CB_GETCURSEL, CB_SETCURSEL,    CB_ERR,
                                CB_INITSTORAGE};

// LBS_NOTIFY is needed for the selection and double-click notifications. LBS_NOINTEGRALHEIGHT
// keeps the height as given instead of cutting it down to whole items.
constexpr DWORD kListStyle =
    WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
constexpr DWORD kComboStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_AUTOHSCROLL;
// These are values of one two-bit field: 1, 2 and 3. CBS_DROPDOWNLIST contains the bits of both
// others, so a type is recognised only by comparing the whole masked field.
constexpr DWORD kComboTypes = CBS_SIMPLE | CBS_DROPDOWN | CBS_DROPDOWNLIST;
// Indexed by TComboStyle; the order must follow the enum.
const DWORD kComboType[] = {
    CBS_DROPDOWN,      // ComboDropDown
    CBS_DROPDOWNLIST,  // ComboDropDownList
    CBS_SIMPLE,        // ComboSimple
};

// Without a window the reply is 0, which is also a valid index. Helpers that return a position
// therefore test h as well and answer -1.
LRESULT Send(HWND h, UINT m, WPARAM w = 0, LPARAM l = 0) {
  return h ? SendMessageA(h, m, w, l) : 0;
}

int Count(HWND h, const ItemMessages& k) {
  LRESULT n = Send(h, k.count);
  return h && n != k.error ? static_cast<int>(n) : 0;
}

// Where lines may go straight to the system's procedure: while the window's
// procedure is still the record class's own, which only passes them on, and
// the items are texts (an owner-drawn list without strings takes data). A
// message sent runs the system's dispatch and the record's procedure per line.
WNDPROC DirectItemProc(HWND h, const ItemMessages& k) {
  const TControlClass& c = &k == &kListBox ? ListBoxClass : ComboBoxClass;
  if (!h || !c.BaseProc || reinterpret_cast<WNDPROC>(GetWindowLongPtrW(h, GWLP_WNDPROC)) != c.Proc)
    return nullptr;
  const DWORD ownerDrawn = &k == &kListBox ? LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE
                                           : CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE;
  return GetWindowLongW(h, GWL_STYLE) & ownerDrawn ? nullptr : c.BaseProc;
}

// One line added, read in the process code page as the ...A message would
// read it; a long line takes the spare buffer, reused from line to line.
LRESULT AddLine(HWND h, const ItemMessages& k, WNDPROC direct, const char* text,
                std::wstring& spare) {
  if (!direct) return Send(h, k.add, 0, reinterpret_cast<LPARAM>(text));
  const int length = static_cast<int>(strlen(text));
  const int n = length ? MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0) : 0;
  wchar_t local[128];
  wchar_t* wide = local;
  if (n >= 128) {
    if (spare.size() < static_cast<size_t>(n) + 1) spare.resize(n + 1);
    wide = &spare[0];
  }
  if (n) MultiByteToWideChar(CP_ACP, 0, text, length, wide, n);
  wide[n] = L'\0';
  return CallWindowProcW(direct, h, k.add, 0, reinterpret_cast<LPARAM>(wide));
}

int AddItem(HWND h, const ItemMessages& k, const char* text) {
  if (!h) return -1;
  std::wstring spare;
  LRESULT at = AddLine(h, k, DirectItemProc(h, k), text, spare);
  return at < 0 ? -1 : static_cast<int>(at);
}

void InsertItem(HWND h, const ItemMessages& k, int index, const std::string& text) {
  // -1 would append: only places inside the list or at its end count.
  if (index < 0 || index > Count(h, k)) return;
  Send(h, k.insert, index, reinterpret_cast<LPARAM>(text.c_str()));
}

// Straight to the record class's base procedure: restoring sends a message
// an item, which needs nothing of the record's.
// The record classes are Unicode: their base procedure takes wide text.
LRESULT CallWithText(WNDPROC base, HWND h, UINT m, WPARAM w, const std::string& text) {
  if (!base) return Send(h, m, w, reinterpret_cast<LPARAM>(text.c_str()));
  std::wstring wide = WideText(text);
  return CallWindowProcW(base, h, m, w, reinterpret_cast<LPARAM>(wide.c_str()));
}

// The system class's own W procedure, called directly. Item texts are read
// through it: a message sent to the record's window passes the record's A
// procedure, and the system's mapping of LB_GETTEXT and CB_GETLBTEXT between
// A and W copies through a fixed stack buffer of 512 characters, which a
// longer item overruns (A or W, raw windows too).
WNDPROC SystemProc(const ItemMessages& k) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  return GetClassInfoExW(nullptr, k.systemClass, &wc) ? wc.lpfnWndProc : nullptr;
}

// An item inside the list, through the system's procedure looked up once by
// the caller: for loops over all of them, which know the count.
std::string TextAt(HWND h, const ItemMessages& k, int index, WNDPROC proc) {
  if (!h || !proc) return std::string();
  return ReadWideText(CallWindowProcW(proc, h, k.textLength, index, 0), [&](wchar_t* to) {
    return CallWindowProcW(proc, h, k.text, index, reinterpret_cast<LPARAM>(to));
  });
}

std::string ItemText(HWND h, const ItemMessages& k, int index) {
  if (index < 0 || index >= Count(h, k)) return std::string();
  return TextAt(h, k, index, SystemProc(k));
}

int FindItem(HWND h, const ItemMessages& k, const std::string& text) {
  // Starting at -1 searches the list from the top, so of several equal items the first is found.
  LRESULT at =
      Send(h, k.findExact, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
  return h && at != k.error ? static_cast<int>(at) : -1;
}

int Current(HWND h, const ItemMessages& k) {
  LRESULT at = Send(h, k.getCurrent);
  return h && at != k.error ? static_cast<int>(at) : -1;
}

TStringList Items(HWND h, const ItemMessages& k) {
  TStringList list;
  int n = Count(h, k);
  WNDPROC proc = SystemProc(k);
  for (int i = 0; i < n; ++i) list.Add(TextAt(h, k, i, proc));
  return list;
}

void FillItems(HWND h, const ItemMessages& k, const TStringList& items) {
  if (!h) return;
  Send(h, k.reset);
  // The count is known: the control sizes its storage once, not step by step.
  size_t bytes = 0;
  for (int32_t i = 0; i < items.Count; ++i) bytes += strlen(items.Items[i]) + 1;
  Send(h, k.initStorage, static_cast<WPARAM>(items.Count), static_cast<LPARAM>(bytes));
  const WNDPROC direct = DirectItemProc(h, k);
  std::wstring spare;
  for (int32_t i = 0; i < items.Count; ++i) AddLine(h, k, direct, items.Items[i], spare);
}

// --- the items a record keeps while it has no window -------------------------

// As the controls sort and search: by the user's locale, without regard to case.
int CompareItems(const std::string& a, const std::string& b) {
  std::wstring x = WideText(a), y = WideText(b);
  return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, x.data(), int(x.size()), y.data(),
                        int(y.size())) -
         CSTR_EQUAL;
}

bool InList(const TKeptItems& k, int index) {
  return index >= 0 && index < static_cast<int>(k.Items.size());
}

// Stable, so equal items keep their order; the selection goes with its items.
void SortKept(TKeptItems& k) {
  std::vector<int> order(k.Items.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return CompareItems(k.Items[a].Text, k.Items[b].Text) < 0;
  });
  std::vector<TListItem> sorted;
  sorted.reserve(order.size());
  int itemIndex = -1, caret = -1;
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i] == k.ItemIndex) itemIndex = static_cast<int>(i);
    if (order[i] == k.Caret) caret = static_cast<int>(i);
    sorted.push_back(std::move(k.Items[order[i]]));
  }
  k.Items.swap(sorted);
  k.ItemIndex = itemIndex;
  k.Caret = caret;
  k.TopIndex = 0;
  k.Sorted = true;
}

// The selection in the other kind of list: the single selection is the
// focused item when it is selected, as GetItemIndex reads a multi-select list.
void SetMulti(TKeptItems& k, bool multi) {
  if (k.Multi == multi) return;
  if (multi) {
    if (InList(k, k.ItemIndex)) k.Items[k.ItemIndex].Selected = true;
    k.Caret = k.ItemIndex;
  } else {
    k.ItemIndex = InList(k, k.Caret) && k.Items[k.Caret].Selected ? k.Caret : -1;
    for (TListItem& item : k.Items) item.Selected = false;
  }
  k.Multi = multi;
}

int KeptInsert(TKeptItems& k, int index, const std::string& text) {
  k.Items.insert(k.Items.begin() + index, TListItem{text, nullptr, false});
  if (k.ItemIndex >= index) ++k.ItemIndex;
  // The focus stays where it is, on whatever item is there now; the first
  // item of an empty list takes it.
  if (k.Items.size() == 1) k.Caret = 0;
  return index;
}

// Where a sorted list puts a new item: the controls' own binary search, which
// goes before an equal item it meets (and, as theirs, follows the order the
// items are in, sorted or not after an Insert).
int SortedPlace(const TKeptItems& k, const std::string& text) {
  int low = 0, high = static_cast<int>(k.Items.size()) - 1;
  while (low <= high) {
    int middle = (low + high) / 2;
    int order = CompareItems(k.Items[middle].Text, text);
    if (order == 0) return middle;
    if (order > 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  return low;
}

int KeptAdd(TKeptItems& k, bool sorted, const std::string& text) {
  int at = sorted ? SortedPlace(k, text) : static_cast<int>(k.Items.size());
  return KeptInsert(k, at, text);
}

void KeptDelete(TKeptItems& k, int index) {
  if (!InList(k, index)) return;
  k.Items.erase(k.Items.begin() + index);
  if (k.ItemIndex == index) k.ItemIndex = -1;
  if (k.ItemIndex > index) --k.ItemIndex;
  // The focus stays on its place, inside the list.
  if (k.Caret >= static_cast<int>(k.Items.size())) k.Caret = std::max(0, int(k.Items.size()) - 1);
  if (k.TopIndex > 0 && k.TopIndex >= static_cast<int>(k.Items.size())) --k.TopIndex;
}

void KeptClear(TKeptItems& k) {
  std::vector<TListItem>().swap(k.Items);
  k.ItemIndex = k.Caret = -1;
  k.TopIndex = 0;
}

int KeptFind(const TKeptItems& k, const std::string& text) {
  for (size_t i = 0; i < k.Items.size(); ++i)
    if (CompareItems(k.Items[i].Text, text) == 0) return static_cast<int>(i);
  return -1;
}

int KeptItemIndex(const TKeptItems& k) {
  if (!k.Multi) return k.ItemIndex;
  return InList(k, k.Caret) && k.Items[k.Caret].Selected ? k.Caret : -1;
}

// As the controls: -1 clears the selection, a place outside the list leaves
// a single selection as it is (a multi-select list is cleared all the same).
// True when the selection changed.
bool KeptSetItemIndex(TKeptItems& k, int value) {
  if (!k.Multi) {
    if (value != -1 && !InList(k, value)) return false;
    k.ItemIndex = value;
    return true;
  }
  for (TListItem& item : k.Items) item.Selected = false;
  if (InList(k, value)) {
    k.Items[value].Selected = true;
    k.Caret = value;
  }
  return true;
}

TStringList KeptTexts(const TKeptItems& k) {
  TStringList list;
  for (const TListItem& item : k.Items) list.Add(item.Text);
  return list;
}

// Out of the window, while it can still be read (at WM_DESTROY): the texts,
// the Data when the program gave any, the selection.
void KeepItems(HWND h, const ItemMessages& k, bool withData, UINT getData, TKeptItems* kept) {
  int n = Count(h, k);
  WNDPROC proc = SystemProc(k);
  kept->Items.clear();
  kept->Items.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    kept->Items.push_back(TListItem{TextAt(h, k, i, proc), nullptr, false});
    if (withData) kept->Items.back().Data = reinterpret_cast<void*>(Send(h, getData, i));
  }
  kept->ItemIndex = Current(h, k);
  kept->Caret = -1;
  kept->Multi = false;
}

// Into a new window in the kept order: appended where they stand, with no
// sorting again.
void RestoreItems(const TControlClass& cls, HWND h, const ItemMessages& k, UINT setData,
                  TKeptItems* kept) {
  // No LB_INITSTORAGE first: measured here, it made a 10,000-item restore
  // about a tenth slower.
  const int n = static_cast<int>(kept->Items.size());
  for (int i = 0; i < n; ++i) {
    const TListItem& item = kept->Items[i];
    CallWithText(cls.BaseProc, h, k.insert, static_cast<WPARAM>(-1), item.Text);
    if (item.Data) Send(h, setData, i, reinterpret_cast<LPARAM>(item.Data));
  }
}

// The window holds them now: the copy goes.
void DropKept(TKeptItems* kept) {
  std::vector<TListItem>().swap(kept->Items);
  *kept = TKeptItems();
}

void KeepListBox(TControl* c, HWND h) {
  auto* b = static_cast<TListBox*>(c);
  TKeptItems& kept = b->Kept;
  KeepItems(h, kListBox, b->ItemDataSet != FALSE, LB_GETITEMDATA, &kept);
  DWORD style = static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE));
  kept.Sorted = (style & LBS_SORT) == LBS_SORT;
  if (style & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) {
    kept.Multi = true;
    kept.ItemIndex = -1;
    kept.Caret = static_cast<int>(Send(h, LB_GETCARETINDEX));
    int selected = static_cast<int>(Send(h, LB_GETSELCOUNT));
    if (selected > 0) {
      std::vector<int> at(static_cast<size_t>(selected));
      int got =
          static_cast<int>(Send(h, LB_GETSELITEMS, selected, reinterpret_cast<LPARAM>(at.data())));
      for (int i = 0; i < got; ++i)
        if (InList(kept, at[i])) kept.Items[at[i]].Selected = true;
    }
  }
  kept.TopIndex = static_cast<int>(Send(h, LB_GETTOPINDEX));
}

void RestoreListBox(TListBox* b, HWND h) {
  TKeptItems& kept = b->Kept;
  // A style change made the window again: the kept items follow the new one.
  if (b->GetSorted() && !kept.Sorted) SortKept(kept);
  SetMulti(kept, b->GetMultiSelect() != FALSE);
  // A shown list that redraws on every item takes milliseconds for each.
  const bool shown = IsWindowVisible(h) != FALSE;
  if (shown) Send(h, WM_SETREDRAW, FALSE);
  RestoreItems(ListBoxClass, h, kListBox, LB_SETITEMDATA, &kept);
  if (kept.Multi) {
    for (size_t i = 0; i < kept.Items.size(); ++i)
      if (kept.Items[i].Selected) Send(h, LB_SETSEL, TRUE, static_cast<LPARAM>(i));
    if (kept.Caret >= 0) Send(h, LB_SETCARETINDEX, kept.Caret, FALSE);
  } else if (kept.ItemIndex >= 0) {
    Send(h, LB_SETCURSEL, kept.ItemIndex);
  }
  if (kept.TopIndex > 0) Send(h, LB_SETTOPINDEX, kept.TopIndex);
  if (shown) {
    Send(h, WM_SETREDRAW, TRUE);
    InvalidateRect(h, nullptr, TRUE);
  }
  DropKept(&kept);
}

void KeepComboBox(TControl* c, HWND h) {
  auto* b = static_cast<TComboBox*>(c);
  KeepItems(h, kComboBox, b->ItemDataSet != FALSE, CB_GETITEMDATA, &b->Kept);
  b->Kept.Sorted = (GetWindowLongA(h, GWL_STYLE) & CBS_SORT) != 0;
}

void RestoreComboBox(TComboBox* b, HWND h) {
  TKeptItems& kept = b->Kept;
  if (b->GetSorted() && !kept.Sorted) SortKept(kept);
  RestoreItems(ComboBoxClass, h, kComboBox, CB_SETITEMDATA, &kept);
  if (kept.ItemIndex >= 0) Send(h, CB_SETCURSEL, kept.ItemIndex);
  // The edit field's own text, typed or set, goes after the selection that
  // would overwrite it; a drop-down list shows its selection only.
  if (b->GetComboStyle() != ComboDropDownList && !b->Text.empty())
    SetWindowTextA(h, b->Text.c_str());
  DropKept(&kept);
}

// A style the system reads only at creation: the window is made again, and
// its items, their Data and the selection go along (kept and restored).
void RemakeWithStyle(TControl* c, DWORD style) {
  c->Style = style;
  if (c->Handle) c->RecreateHandle();
}

// OnMouseDown and OnMouseUp of a list record, the point in units; the slot
// may free the record, which is not touched after it.
template <typename T>
void FireMouse(T* c, UINT m, WPARAM w, LPARAM l) {
  static const struct {
    UINT message;
    int button;
    bool down;
  } kButtons[] = {
      {WM_LBUTTONDOWN, 0, true},   {WM_LBUTTONUP, 0, false},  {WM_RBUTTONDOWN, 1, true},
      {WM_RBUTTONUP, 1, false},    {WM_MBUTTONDOWN, 2, true}, {WM_MBUTTONUP, 2, false},
      {WM_LBUTTONDBLCLK, 0, true},
  };
  for (const auto& k : kButtons) {
    if (k.message != m) continue;
    auto slot = k.down ? c->OnMouseDown : c->OnMouseUp;
    if (!slot) return;
    int dpi = WindowDpi(c->Handle);
    slot(c, k.button, PixelsToUnits(static_cast<short>(LOWORD(l)), dpi),
         PixelsToUnits(static_cast<short>(HIWORD(l)), dpi), static_cast<int>(LOWORD(w)));
    return;
  }
}

LRESULT CALLBACK ListBoxProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (auto* b = static_cast<TListBox*>(ListBoxClass.Record(h, m))) {
    FireMouse(b, m, w, l);  // the slot may free the record: asked for again below
  }
  if (auto* b = static_cast<TListBox*>(ListBoxClass.Record(h, m))) {
    if (m == FM_CREATED) RestoreListBox(b, h);
    if (m == FM_COMMAND) {
      // Only a user's pick, never a posted one for a list a user can't reach.
      if (!AcceptsInput(h)) return 0;
      if (w == LBN_SELCHANGE) FireSlot(b->OnSelect, b);
      if (w == LBN_DBLCLK) FireSlot(b->OnDblClick, b);
      return 0;
    }
    if (FireFocusAndKeys(b, m, w, l)) return 0;
  }
  return ListBoxClass.CallBase(h, m, w, l);
}

// The edit field of a drop-down or simple combo box has the focus and gets
// the keys: they fire the combo box's key slots. The record is asked for at
// each key, through the field's parent, so a field outliving its record
// fires nothing.
LRESULT CALLBACK ComboEditProc(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
  if (m == WM_KEYDOWN || m == WM_KEYUP || m == WM_CHAR) {
    auto* b = static_cast<TComboBox*>(ComboBoxClass.Record(GetParent(h), m));
    if (b && FireKeys(b, h, m, w, l)) return 0;
  } else if (m == WM_SETFOCUS || m == WM_KILLFOCUS || m == WM_NCDESTROY) {
    NoteFocusMessage(h, m);
    if (m == WM_NCDESTROY) RemoveWindowSubclass(h, ComboEditProc, 0);
  }
  return DefSubclassProc(h, m, w, l);
}

void WatchComboEdit(HWND combo) {
  COMBOBOXINFO info = {};
  info.cbSize = sizeof info;
  if (GetComboBoxInfo(combo, &info) && info.hwndItem && info.hwndItem != combo)
    SetWindowSubclass(info.hwndItem, ComboEditProc, 0, 0);
}

LRESULT CALLBACK ComboBoxProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (auto* b = static_cast<TComboBox*>(ComboBoxClass.Record(h, m))) FireMouse(b, m, w, l);
  if (auto* b = static_cast<TComboBox*>(ComboBoxClass.Record(h, m))) {
    if (m == FM_CREATED) {
      WatchComboEdit(h);
      RestoreComboBox(b, h);
    }
    if (m == FM_COMMAND) {
      if (w == CBN_SELCHANGE && AcceptsInput(h)) FireSlot(b->OnSelect, b);
      if (w == CBN_EDITCHANGE) FireSlot(b->OnChange, b);
      if (w == CBN_SETFOCUS) FireSlot(b->OnEnter, b);
      if (w == CBN_KILLFOCUS) FireSlot(b->OnExit, b);
      return 0;
    }
    // The focus of a drop-down combo box is in its edit field: OnEnter and
    // OnExit come from the notifications above.
    if (m != WM_SETFOCUS && m != WM_KILLFOCUS && FireFocusAndKeys(b, m, w, l)) return 0;
  }
  return ComboBoxClass.CallBase(h, m, w, l);
}

}  // namespace

TListBox::TListBox(TControl* parent, int left, int top, int width, int height)
    : TControl("TListBox", "LISTBOX", "", left, top, width, height, kListStyle, WS_EX_CLIENTEDGE,
               nullptr) {
  ListBoxClass.Add(this);
  if (parent) SetParent(parent);
}

TListBox::~TListBox() { ListBoxClass.Release(this); }

int TListBox::Add(const std::string& text) {
  if (!Handle) return KeptAdd(Kept, GetSorted() != FALSE, text);
  return AddItem(Handle, kListBox, text.c_str());
}

int TListBox::Add(const char* text) {
  if (!text) text = "";
  if (!Handle) return KeptAdd(Kept, GetSorted() != FALSE, text);
  return AddItem(Handle, kListBox, text);
}

void TListBox::Insert(int index, const std::string& text) {
  if (Handle) return InsertItem(Handle, kListBox, index, text);
  if (index < 0 || index > static_cast<int>(Kept.Items.size())) return;
  KeptInsert(Kept, index, text);
}

void TListBox::Delete(int index) {
  if (!Handle) return KeptDelete(Kept, index);
  if (index >= 0) Send(Handle, LB_DELETESTRING, index);
}

void TListBox::Clear() {
  if (!Handle) return KeptClear(Kept);
  Send(Handle, LB_RESETCONTENT);
}

int TListBox::GetCount() {
  return Handle ? Count(Handle, kListBox) : static_cast<int>(Kept.Items.size());
}

std::string TListBox::GetItem(int index) {
  if (!Handle) return InList(Kept, index) ? Kept.Items[index].Text : std::string();
  return ItemText(Handle, kListBox, index);
}

int TListBox::IndexOf(const std::string& text) {
  return Handle ? FindItem(Handle, kListBox, text) : KeptFind(Kept, text);
}

void* TListBox::GetItemData(int index) {
  if (!Handle) return InList(Kept, index) ? Kept.Items[index].Data : nullptr;
  if (index < 0 || index >= GetCount()) return nullptr;
  return reinterpret_cast<void*>(Send(Handle, LB_GETITEMDATA, index));
}

void TListBox::SetItemData(int index, void* value) {
  if (index < 0 || index >= GetCount()) return;
  ItemDataSet = TRUE;
  if (Handle)
    Send(Handle, LB_SETITEMDATA, index, reinterpret_cast<LPARAM>(value));
  else
    Kept.Items[index].Data = value;
}

int TListBox::GetItemIndex() {
  if (!Handle) return KeptItemIndex(Kept);
  if (!GetMultiSelect()) return Current(Handle, kListBox);
  // A multi-select list has no single selection: the focused item counts
  // when it is selected.
  int caret = static_cast<int>(Send(Handle, LB_GETCARETINDEX));
  return caret >= 0 && GetSelected(caret) ? caret : -1;
}

void TListBox::SetItemIndex(int value) {
  if (!Handle) {
    KeptSetItemIndex(Kept, value);
    return;
  }
  if (!GetMultiSelect()) {
    Send(Handle, LB_SETCURSEL, value);
    return;
  }
  Send(Handle, LB_SETSEL, FALSE, -1);
  if (value >= 0) {
    Send(Handle, LB_SETSEL, TRUE, value);
    Send(Handle, LB_SETCARETINDEX, value, FALSE);
  }
}

BOOL TListBox::GetSelected(int index) {
  if (!Handle)
    return InList(Kept, index) &&
           (Kept.Multi ? Kept.Items[index].Selected : Kept.ItemIndex == index);
  return index >= 0 && Send(Handle, LB_GETSEL, index) > 0;
}

void TListBox::SetSelected(int index, BOOL value) {
  if (index < 0) return;  // -1 would mean every item
  if (!Handle) {
    if (!InList(Kept, index)) return;
    if (Kept.Multi) {
      Kept.Items[index].Selected = value != FALSE;
      if (value) Kept.Caret = index;  // LB_SETSEL moves the focus to a selected item
    } else if (value)
      Kept.ItemIndex = index;
    else if (Kept.ItemIndex == index)
      Kept.ItemIndex = -1;
    return;
  }
  if (GetMultiSelect())
    Send(Handle, LB_SETSEL, value, index);
  else if (value)
    Send(Handle, LB_SETCURSEL, index);
  else if (Current(Handle, kListBox) == index)
    Send(Handle, LB_SETCURSEL, static_cast<WPARAM>(-1));
}

int TListBox::GetSelCount() {
  if (!Handle && Kept.Multi)
    return static_cast<int>(std::count_if(Kept.Items.begin(), Kept.Items.end(),
                                          [](const TListItem& item) { return item.Selected; }));
  if (!GetMultiSelect()) return GetItemIndex() >= 0 ? 1 : 0;
  LRESULT n = Send(Handle, LB_GETSELCOUNT);
  return n > 0 ? static_cast<int>(n) : 0;
}

void TListBox::SetSorted(BOOL value) {
  if (!GetSorted() == !value) return;
  RemakeWithStyle(this, value ? Style | LBS_SORT : Style & ~static_cast<DWORD>(LBS_SORT));
  if (!IsLivingControl(this) || Handle) return;
  if (value)
    SortKept(Kept);
  else
    Kept.Sorted = false;
}

void TListBox::SetMultiSelect(BOOL value) {
  if (!GetMultiSelect() == !value) return;
  RemakeWithStyle(this, value ? Style | LBS_EXTENDEDSEL
                              : Style & ~static_cast<DWORD>(LBS_EXTENDEDSEL | LBS_MULTIPLESEL));
  if (IsLivingControl(this) && !Handle) SetMulti(Kept, value != FALSE);
}

TStringList TListBox::GetItems() { return Handle ? Items(Handle, kListBox) : KeptTexts(Kept); }

void TListBox::SetItems(const TStringList& value) {
  if (Handle) return FillItems(Handle, kListBox, value);
  KeptClear(Kept);
  for (int32_t i = 0; i < value.Count; ++i) Add(value.GetItem(i));
}

// kComboStyle carries no type bits; CBS_DROPDOWN is added here, which makes ComboDropDown the
// initial style.
TComboBox::TComboBox(TControl* parent, int left, int top, int width, int height)
    : TControl("TComboBox", "COMBOBOX", "", left, top, width, height, kComboStyle | CBS_DROPDOWN, 0,
               nullptr) {
  ComboBoxClass.Add(this);
  if (parent) SetParent(parent);
}

TComboBox::~TComboBox() { ComboBoxClass.Release(this); }

int TComboBox::Add(const std::string& text) {
  if (!Handle) return KeptAdd(Kept, GetSorted() != FALSE, text);
  return AddItem(Handle, kComboBox, text.c_str());
}

int TComboBox::Add(const char* text) {
  if (!text) text = "";
  if (!Handle) return KeptAdd(Kept, GetSorted() != FALSE, text);
  return AddItem(Handle, kComboBox, text);
}

void TComboBox::Insert(int index, const std::string& text) {
  if (Handle) return InsertItem(Handle, kComboBox, index, text);
  if (index < 0 || index > static_cast<int>(Kept.Items.size())) return;
  KeptInsert(Kept, index, text);
}

void TComboBox::Delete(int index) {
  if (!Handle) return KeptDelete(Kept, index);
  if (index >= 0) Send(Handle, CB_DELETESTRING, index);
}

void TComboBox::Clear() {
  if (Handle) {
    Send(Handle, CB_RESETCONTENT);
    return;
  }
  KeptClear(Kept);
  Text.clear();  // the control empties its edit field too
}

int TComboBox::GetCount() {
  return Handle ? Count(Handle, kComboBox) : static_cast<int>(Kept.Items.size());
}

std::string TComboBox::GetItem(int index) {
  if (!Handle) return InList(Kept, index) ? Kept.Items[index].Text : std::string();
  return ItemText(Handle, kComboBox, index);
}

int TComboBox::IndexOf(const std::string& text) {
  return Handle ? FindItem(Handle, kComboBox, text) : KeptFind(Kept, text);
}

void* TComboBox::GetItemData(int index) {
  if (!Handle) return InList(Kept, index) ? Kept.Items[index].Data : nullptr;
  if (index < 0 || index >= GetCount()) return nullptr;
  return reinterpret_cast<void*>(Send(Handle, CB_GETITEMDATA, index));
}

void TComboBox::SetItemData(int index, void* value) {
  if (index < 0 || index >= GetCount()) return;
  ItemDataSet = TRUE;
  if (Handle)
    Send(Handle, CB_SETITEMDATA, index, reinterpret_cast<LPARAM>(value));
  else
    Kept.Items[index].Data = value;
}

int TComboBox::GetItemIndex() { return Handle ? Current(Handle, kComboBox) : Kept.ItemIndex; }

void TComboBox::SetItemIndex(int value) {
  if (Handle) {
    Send(Handle, CB_SETCURSEL, value);
    return;
  }
  // As the control: the edit field shows the chosen item (or nothing).
  if (KeptSetItemIndex(Kept, value))
    Text = Kept.ItemIndex >= 0 ? Kept.Items[Kept.ItemIndex].Text : std::string();
}

void TComboBox::SetSorted(BOOL value) {
  if (!GetSorted() == !value) return;
  RemakeWithStyle(this, value ? Style | CBS_SORT : Style & ~static_cast<DWORD>(CBS_SORT));
  if (!IsLivingControl(this) || Handle) return;
  if (value)
    SortKept(Kept);
  else
    Kept.Sorted = false;
}

int TComboBox::GetComboStyle() {
  for (int i = 0; i < 3; ++i)
    if ((Style & kComboTypes) == kComboType[i]) return i;
  // Reached when the type bits are all zero, the one value the table lacks.
  return ComboDropDown;
}

void TComboBox::SetComboStyle(int value) {
  if (value < ComboDropDown || value > ComboSimple || value == GetComboStyle()) return;
  RemakeWithStyle(this, (Style & ~kComboTypes) | kComboType[value]);
}

BOOL TComboBox::GetDroppedDown() { return Send(Handle, CB_GETDROPPEDSTATE) != 0; }
void TComboBox::SetDroppedDown(BOOL value) { Send(Handle, CB_SHOWDROPDOWN, value); }
TStringList TComboBox::GetItems() { return Handle ? Items(Handle, kComboBox) : KeptTexts(Kept); }

void TComboBox::SetItems(const TStringList& value) {
  if (Handle) return FillItems(Handle, kComboBox, value);
  KeptClear(Kept);
  for (int32_t i = 0; i < value.Count; ++i) Add(value.GetItem(i));
}

bool TListBox::CopyToClipboard() {
  std::string text;
  int count = GetCount(), copied = 0;
  for (int i = 0; i < count; ++i) {
    if (!GetSelected(i)) continue;
    if (copied++) text += "\r\n";
    text += GetItem(i);
  }
  return copied && Clipboard.SetAsText(text);
}

namespace {

// LB_ITEMFROMPOINT answers in 16 bits: the visible items' rectangles are
// asked instead, which hold any index.
int ListItemAtPos(HWND list, int x, int y) {
  if (!list) return -1;
  int dpi = WindowDpi(list);
  POINT pt = {UnitsToPixels(x, dpi), UnitsToPixels(y, dpi)};
  RECT client;
  GetClientRect(list, &client);
  if (!PtInRect(&client, pt)) return -1;
  LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = SendMessageA(list, LB_GETTOPINDEX, 0, 0); i >= 0 && i < count; ++i) {
    RECT r;
    if (SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)) ==
        LB_ERR)
      break;
    if (PtInRect(&r, pt)) return static_cast<int>(i);
    if (r.top > client.bottom) break;
  }
  return -1;
}

RECT ListItemRect(HWND list, int index) {
  RECT r = {};
  if (!list || index < 0 || index >= SendMessageA(list, LB_GETCOUNT, 0, 0)) return r;
  if (SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&r)) == LB_ERR)
    return RECT{};
  int dpi = WindowDpi(list);
  return {PixelsToUnits(r.left, dpi), PixelsToUnits(r.top, dpi), PixelsToUnits(r.right, dpi),
          PixelsToUnits(r.bottom, dpi)};
}

HWND ComboList(HWND combo) {
  COMBOBOXINFO info = {};
  info.cbSize = sizeof info;
  return combo && GetComboBoxInfo(combo, &info) ? info.hwndList : nullptr;
}

void HoldRedraw(TControl* c, int& count) {
  if (count++ == 0 && c->Handle) SendMessageA(c->Handle, WM_SETREDRAW, FALSE, 0);
}

void ReleaseRedraw(TControl* c, int& count) {
  if (count <= 0 || --count || !c->Handle) return;
  SendMessageA(c->Handle, WM_SETREDRAW, TRUE, 0);
  RedrawWindow(c->Handle, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

}  // namespace

int TListBox::ItemAtPos(int x, int y) { return ListItemAtPos(Handle, x, y); }
RECT TListBox::ItemRect(int index) { return ListItemRect(Handle, index); }
void TListBox::BeginUpdate() { HoldRedraw(this, UpdateCount); }
void TListBox::EndUpdate() { ReleaseRedraw(this, UpdateCount); }
int TComboBox::ItemAtPos(int x, int y) { return ListItemAtPos(ComboList(Handle), x, y); }
RECT TComboBox::ItemRect(int index) { return ListItemRect(ComboList(Handle), index); }
void TComboBox::BeginUpdate() { HoldRedraw(this, UpdateCount); }
void TComboBox::EndUpdate() { ReleaseRedraw(this, UpdateCount); }

#include "app/platform.h"
#include "controls/list_box.h"
#include "app/clipboard.h"
#include "app/messages.h"
#include "app/text.h"

namespace {

LRESULT CALLBACK ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxProc(HWND, UINT, WPARAM, LPARAM);

TControlClass ListBoxClass("TListBox", "LISTBOX", ListBoxProc);
TControlClass ComboBoxClass("TComboBox", "COMBOBOX", ComboBoxProc);

// The list box and the combo box speak the same item protocol under other
// message numbers.
struct ItemMessages {
  const wchar_t* systemClass;
  UINT add, insert, remove, reset, count, textLength, text, findExact, getCurrent, setCurrent;
  LRESULT error;
};

const ItemMessages kListBox = {L"LISTBOX",         LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING,
                               LB_RESETCONTENT,    LB_GETCOUNT,  LB_GETTEXTLEN,   LB_GETTEXT,
                               LB_FINDSTRINGEXACT, LB_GETCURSEL, LB_SETCURSEL,    LB_ERR};
const ItemMessages kComboBox = {L"COMBOBOX",        CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING,
                                CB_RESETCONTENT,    CB_GETCOUNT,  CB_GETLBTEXTLEN, CB_GETLBTEXT,
                                CB_FINDSTRINGEXACT, CB_GETCURSEL, CB_SETCURSEL,    CB_ERR};

constexpr DWORD kListStyle =
    WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
constexpr DWORD kComboStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_AUTOHSCROLL;
constexpr DWORD kComboTypes = CBS_SIMPLE | CBS_DROPDOWN | CBS_DROPDOWNLIST;
const DWORD kComboType[] = {
    CBS_DROPDOWN,      // ComboDropDown
    CBS_DROPDOWNLIST,  // ComboDropDownList
    CBS_SIMPLE,        // ComboSimple
};

LRESULT Send(HWND h, UINT m, WPARAM w = 0, LPARAM l = 0) {
  return h ? SendMessageA(h, m, w, l) : 0;
}

int Count(HWND h, const ItemMessages& k) {
  LRESULT n = Send(h, k.count);
  return h && n != k.error ? static_cast<int>(n) : 0;
}

int AddItem(HWND h, const ItemMessages& k, const std::string& text) {
  if (!h) return -1;
  LRESULT at = Send(h, k.add, 0, reinterpret_cast<LPARAM>(text.c_str()));
  return at < 0 ? -1 : static_cast<int>(at);
}

void InsertItem(HWND h, const ItemMessages& k, int index, const std::string& text) {
  // -1 would append: only places inside the list or at its end count.
  if (index < 0 || index > Count(h, k)) return;
  Send(h, k.insert, index, reinterpret_cast<LPARAM>(text.c_str()));
}

// The system class's own W procedure, called directly. Item texts are read
// through it: a message sent to the record's window passes the record's A
// procedure, and the system's mapping of LB_GETTEXT and CB_GETLBTEXT between
// A and W copies through a fixed stack buffer of 512 characters, which a
// longer item overruns (A or W, raw windows too).
LRESULT SendToSystemClass(HWND h, const ItemMessages& k, UINT m, WPARAM w, LPARAM l) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  if (!h || !GetClassInfoExW(nullptr, k.systemClass, &wc)) return k.error;
  return CallWindowProcW(wc.lpfnWndProc, h, m, w, l);
}

std::string ItemText(HWND h, const ItemMessages& k, int index) {
  if (index < 0 || index >= Count(h, k)) return std::string();
  return ReadWideText(SendToSystemClass(h, k, k.textLength, index, 0), [&](wchar_t* to) {
    return SendToSystemClass(h, k, k.text, index, reinterpret_cast<LPARAM>(to));
  });
}

int FindItem(HWND h, const ItemMessages& k, const std::string& text) {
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
  for (int i = 0; i < n; ++i) list.Add(ItemText(h, k, i));
  return list;
}

void FillItems(HWND h, const ItemMessages& k, const TStringList& items) {
  if (!h) return;
  Send(h, k.reset);
  for (int32_t i = 0; i < items.Count; ++i)
    Send(h, k.add, 0, reinterpret_cast<LPARAM>(items.Items[i]));
}

// A style the system reads only at creation: the window is made again with
// the items. The picked item's new place comes back in picked, for the
// caller to pick again. False when a slot freed the record meanwhile (losing
// the focus with the old window runs OnExit).
bool RemakeWithStyle(TControl* c, const ItemMessages& k, DWORD style, int* picked) {
  if (!c->Handle) {
    c->Style = style;
    *picked = -1;
    return true;
  }
  TStringList items = Items(c->Handle, k);
  std::string text = *picked >= 0 ? ItemText(c->Handle, k, *picked) : std::string();
  c->Style = style;
  c->RecreateHandle();
  if (!IsLivingControl(c)) return false;
  FillItems(c->Handle, k, items);
  *picked = *picked >= 0 ? FindItem(c->Handle, k, text) : -1;
  return true;
}

LRESULT CALLBACK ListBoxProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (auto* b = static_cast<TListBox*>(ListBoxClass.Record(h, m))) {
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
  if (auto* b = static_cast<TComboBox*>(ComboBoxClass.Record(h, m))) {
    if (m == FM_CREATED) WatchComboEdit(h);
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

int TListBox::Add(const std::string& text) { return AddItem(Handle, kListBox, text); }
void TListBox::Insert(int index, const std::string& text) {
  InsertItem(Handle, kListBox, index, text);
}
void TListBox::Delete(int index) {
  if (index >= 0) Send(Handle, LB_DELETESTRING, index);
}
void TListBox::Clear() { Send(Handle, LB_RESETCONTENT); }
int TListBox::GetCount() { return Count(Handle, kListBox); }
std::string TListBox::GetItem(int index) { return ItemText(Handle, kListBox, index); }
int TListBox::IndexOf(const std::string& text) { return FindItem(Handle, kListBox, text); }

int TListBox::GetItemIndex() {
  if (!GetMultiSelect()) return Current(Handle, kListBox);
  // A multi-select list has no single selection: the focused item counts
  // when it is selected.
  int caret = static_cast<int>(Send(Handle, LB_GETCARETINDEX));
  return caret >= 0 && GetSelected(caret) ? caret : -1;
}

void TListBox::SetItemIndex(int value) {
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
  return Handle && index >= 0 && Send(Handle, LB_GETSEL, index) > 0;
}

void TListBox::SetSelected(int index, BOOL value) {
  if (index < 0) return;  // -1 would mean every item
  if (GetMultiSelect())
    Send(Handle, LB_SETSEL, value, index);
  else if (value)
    Send(Handle, LB_SETCURSEL, index);
  else if (Current(Handle, kListBox) == index)
    Send(Handle, LB_SETCURSEL, static_cast<WPARAM>(-1));
}

int TListBox::GetSelCount() {
  if (!GetMultiSelect()) return GetItemIndex() >= 0 ? 1 : 0;
  LRESULT n = Send(Handle, LB_GETSELCOUNT);
  return n > 0 ? static_cast<int>(n) : 0;
}

void TListBox::SetSorted(BOOL value) {
  if (!GetSorted() == !value) return;
  DWORD style = value ? Style | LBS_SORT : Style & ~static_cast<DWORD>(LBS_SORT);
  int picked = GetItemIndex();
  if (RemakeWithStyle(this, kListBox, style, &picked)) SetItemIndex(picked);
}

void TListBox::SetMultiSelect(BOOL value) {
  if (!GetMultiSelect() == !value) return;
  int picked = GetItemIndex();  // read while the old style holds
  DWORD style = value ? Style | LBS_EXTENDEDSEL : Style & ~static_cast<DWORD>(LBS_EXTENDEDSEL);
  if (RemakeWithStyle(this, kListBox, style, &picked)) SetItemIndex(picked);
}

TStringList TListBox::GetItems() { return Items(Handle, kListBox); }
void TListBox::SetItems(const TStringList& value) { FillItems(Handle, kListBox, value); }

TComboBox::TComboBox(TControl* parent, int left, int top, int width, int height)
    : TControl("TComboBox", "COMBOBOX", "", left, top, width, height, kComboStyle | CBS_DROPDOWN, 0,
               nullptr) {
  ComboBoxClass.Add(this);
  if (parent) SetParent(parent);
}

TComboBox::~TComboBox() { ComboBoxClass.Release(this); }

int TComboBox::Add(const std::string& text) { return AddItem(Handle, kComboBox, text); }
void TComboBox::Insert(int index, const std::string& text) {
  InsertItem(Handle, kComboBox, index, text);
}
void TComboBox::Delete(int index) {
  if (index >= 0) Send(Handle, CB_DELETESTRING, index);
}
void TComboBox::Clear() { Send(Handle, CB_RESETCONTENT); }
int TComboBox::GetCount() { return Count(Handle, kComboBox); }
std::string TComboBox::GetItem(int index) { return ItemText(Handle, kComboBox, index); }
int TComboBox::IndexOf(const std::string& text) { return FindItem(Handle, kComboBox, text); }
int TComboBox::GetItemIndex() { return Current(Handle, kComboBox); }
void TComboBox::SetItemIndex(int value) { Send(Handle, CB_SETCURSEL, value); }

void TComboBox::SetSorted(BOOL value) {
  if (!GetSorted() == !value) return;
  DWORD style = value ? Style | CBS_SORT : Style & ~static_cast<DWORD>(CBS_SORT);
  int picked = GetItemIndex();
  if (RemakeWithStyle(this, kComboBox, style, &picked)) SetItemIndex(picked);
}

int TComboBox::GetComboStyle() {
  for (int i = 0; i < 3; ++i)
    if ((Style & kComboTypes) == kComboType[i]) return i;
  return ComboDropDown;
}

void TComboBox::SetComboStyle(int value) {
  if (value < ComboDropDown || value > ComboSimple || value == GetComboStyle()) return;
  DWORD style = (Style & ~kComboTypes) | kComboType[value];
  int picked = GetItemIndex();
  if (RemakeWithStyle(this, kComboBox, style, &picked)) SetItemIndex(picked);
}

BOOL TComboBox::GetDroppedDown() { return Send(Handle, CB_GETDROPPEDSTATE) != 0; }
void TComboBox::SetDroppedDown(BOOL value) { Send(Handle, CB_SHOWDROPDOWN, value); }
TStringList TComboBox::GetItems() { return Items(Handle, kComboBox); }
void TComboBox::SetItems(const TStringList& value) { FillItems(Handle, kComboBox, value); }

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

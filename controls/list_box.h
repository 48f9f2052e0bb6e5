// Lists of text items: TListBox and TComboBox, each a window class of its
// own that behaves as the system's LISTBOX or COMBOBOX. While the record has a
// window the items live in the native control alone (Add, Insert, Delete,
// Clear, Count, Item); when the window goes, the record keeps them, with their
// Data, the selection and the first visible item, answers and changes them as
// the control would, and hands them to the next window in the same order.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "collections/string_list.h"
#include "controls/control.h"
#include "controls/control_class.h"

// One item of a list kept by its record while the list has no window.
struct TListItem {
  std::string Text;
  void* Data = nullptr;
  bool Selected = false;  // the selection of a multi-select list
};

// A list's items and selection while it has no window; empty while it has one.
struct TKeptItems {
  std::vector<TListItem> Items;
  int ItemIndex = -1;  // the selected item of a single-select list
  int Caret = -1;      // the focused item of a multi-select list
  int TopIndex = 0;    // the first visible item
  bool Sorted = false;  // in the order a sorted list gave them: no sort owed
  bool Multi = false;  // the selection is in the items' Selected flags
};

struct TListBox : TControl {
  TKeptItems Kept;                                // only while the list has no window
  BOOL ItemDataSet = FALSE;                       // some item was given Data: keeping reads it back
  TSlots<TListBox>::Notify OnSelect = nullptr;    // the selection changed (by the user)
  TSlots<TListBox>::Notify OnDblClick = nullptr;  // an item was double-clicked
  TSlots<TListBox>::Notify OnEnter = nullptr;
  TSlots<TListBox>::Notify OnExit = nullptr;
  TSlots<TListBox>::Key OnKeyDown = nullptr;
  TSlots<TListBox>::Key OnKeyUp = nullptr;
  TSlots<TListBox>::KeyPress OnKeyPress = nullptr;

  explicit TListBox(TControl* parent = nullptr, int left = 0, int top = 0, int width = 120,
                    int height = 100);
  ~TListBox();
  TListBox(const TListBox&) = delete;
  TListBox& operator=(const TListBox&) = delete;

  // Where the item went: its place in a sorted list, or -1 when it failed.
  int Add(const std::string& text);
  // Out-of-range positions (beyond Count) do nothing.
  void Insert(int index, const std::string& text);
  void Delete(int index);
  void Clear();
  int GetCount();
  std::string GetItem(int index);        // empty text outside the list
  int IndexOf(const std::string& text);  // exact, without regard to case; -1
  // The program's own value for an item (null outside the list); the
  // framework never reads it.
  void* GetItemData(int index);
  void SetItemData(int index, void* value);
  // The selected item (the focused one of a multi-select list), or -1.
  int GetItemIndex();
  void SetItemIndex(int value);
  BOOL GetSelected(int index);
  void SetSelected(int index, BOOL value);
  int GetSelCount();
  // Both change the native style, so the window is made again with its items.
  BOOL GetSorted() { return (Style & LBS_SORT) == LBS_SORT; }
  void SetSorted(BOOL value);
  BOOL GetMultiSelect() { return (Style & LBS_EXTENDEDSEL) != 0; }
  void SetMultiSelect(BOOL value);
  TStringList GetItems();
  void SetItems(const TStringList& value);
  // The selected items, one a line (CR LF between), as clipboard text; false
  // when none is selected or the clipboard stays held by another program.
  bool CopyToClipboard();
};

enum TComboStyle : int {
  ComboDropDown = 0,      // an edit field with a list
  ComboDropDownList = 1,  // a list to pick from only
  ComboSimple = 2,        // the list always shown
};

struct TComboBox : TControl {
  TKeptItems Kept;  // as TListBox's
  BOOL ItemDataSet = FALSE;
  TSlots<TComboBox>::Notify OnSelect = nullptr;  // an item was picked
  TSlots<TComboBox>::Notify OnChange = nullptr;  // the edit field's text changed
  TSlots<TComboBox>::Notify OnEnter = nullptr;
  TSlots<TComboBox>::Notify OnExit = nullptr;
  TSlots<TComboBox>::Key OnKeyDown = nullptr;
  TSlots<TComboBox>::Key OnKeyUp = nullptr;
  TSlots<TComboBox>::KeyPress OnKeyPress = nullptr;

  // height is that of the dropped-down list too, as the system counts it.
  explicit TComboBox(TControl* parent = nullptr, int left = 0, int top = 0, int width = 120,
                     int height = 200);
  ~TComboBox();
  TComboBox(const TComboBox&) = delete;
  TComboBox& operator=(const TComboBox&) = delete;

  int Add(const std::string& text);
  void Insert(int index, const std::string& text);
  void Delete(int index);
  void Clear();
  int GetCount();
  std::string GetItem(int index);
  int IndexOf(const std::string& text);
  void* GetItemData(int index);
  void SetItemData(int index, void* value);
  int GetItemIndex();
  void SetItemIndex(int value);
  BOOL GetSorted() { return (Style & CBS_SORT) != 0; }
  void SetSorted(BOOL value);
  int GetComboStyle();
  void SetComboStyle(int value);
  BOOL GetDroppedDown();
  void SetDroppedDown(BOOL value);
  TStringList GetItems();
  void SetItems(const TStringList& value);
};

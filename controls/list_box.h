// Lists of text items: TListBox and TComboBox, each a window class of its
// own that behaves as the system's LISTBOX or COMBOBOX. The items live in the
// native control (Add, Insert, Delete, Clear, Count, Item); without a window
// the item operations do nothing and read nothing.
#pragma once

#include <windows.h>

#include <string>

#include "collections/string_list.h"
#include "controls/control.h"
#include "controls/control_class.h"

struct TListBox : TControl {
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

// One menu entry: a caption or separator with check, radio, enabled and
// visible state, a command identifier, a click slot and the sub-items of its
// drop-down. The record mirrors its state into one native entry, held either
// in its parent item's drop-down or, for a top-level entry, in a main or
// popup menu (OwnerMenu).
#pragma once

#include <windows.h>

#include <string>

struct TMenuItem {
  TMenuItem* Parent = nullptr;
  std::string Caption;
  BOOL Checked = 0;
  BOOL RadioChecked = 0;
  BOOL Enabled = 1;
  // Whether the entry is shown in its container: adding shows it, Remove and
  // hiding take it out, so the field always matches the native menu.
  BOOL Visible = 0;
  int Position = 0;
  int Count = 0;
  TMenuItem** Items = nullptr;
  HMENU OwnerMenu = 0;
  HMENU SubMenu = 0;
  int CommandId = 0;
  void (*OnClick)(TMenuItem* Sender) = nullptr;
  void* Data = nullptr;  // the program's context for OnClick; the framework never touches it

  TMenuItem() = default;
  ~TMenuItem();
  // An item is one native entry; a copy would have to be a second entry.
  TMenuItem(const TMenuItem&) = delete;
  TMenuItem& operator=(const TMenuItem&) = delete;

  void Add(TMenuItem* Item);
  void Insert(int Index, TMenuItem* Item);
  void Remove(TMenuItem* Item);
  int IndexOf(const TMenuItem* Item) const;
  TMenuItem* FindItem(int Id) const;

  std::string GetCaption() const { return Caption; }
  void SetCaption(const std::string& Value);
  BOOL GetVisible() const { return Visible; }
  void SetVisible(BOOL Value);
  BOOL GetEnabled() const { return Enabled; }
  void SetEnabled(BOOL Value);
  BOOL GetChecked() const { return Checked; }
  void SetChecked(BOOL Value);
  BOOL GetRadioChecked() const { return RadioChecked; }
  void SetRadioChecked(BOOL Value);
  TMenuItem* GetParent() const { return Parent; }
  void SetParent(TMenuItem* Value) { Parent = Value; }
  int GetPosition() const { return Position; }
  void SetPosition(int Value) { Position = Value; }
  int GetCount() const { return Count; }
  void SetCount(int) {}
  TMenuItem* GetItem(int Index) const;
  void SetItem(int Index, TMenuItem* Value);
  TMenuItem* Self() { return this; }

  // The native description of this entry, as every insertion and update
  // writes it. Caption must outlive the result (dwTypeData points into it).
  MENUITEMINFOA BuildItemInfo() const;
};

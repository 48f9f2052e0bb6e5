// One menu entry: a caption or separator with check, radio, enabled and
// visible state, a command identifier, a click slot and the sub-items of its
// drop-down. The record mirrors its state into one native entry, held either
// in its parent item's drop-down or, for a top-level entry, in a main or
// popup menu (OwnerMenu).
#pragma once

#include <windows.h>

#include <string>

struct TMenuItem;

// A key with its modifiers, as the menus show and translate it: the virtual
// key in the low byte, scShift, scCtrl and scAlt above it; 0 is none.
typedef WORD TShortCut;
enum : TShortCut { scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000 };

// "Ctrl+S", "Ctrl+Shift+F5", "Del", "Alt+F4", case aside; 0 for a text that
// names no key (or names a modifier twice).
TShortCut TextToShortCut(const std::string& Text);
// The text an entry shows after its caption: "Ctrl+Shift+F5"; empty for 0.
std::string ShortCutToText(TShortCut Value);

// What a top-level entry knows of the main or popup menu that lists it. The
// menu fills it in from its own fields and clears its entries' links when it
// goes, so an entry never depends on the native menu to find its record.
struct TMenuLink {
  int* Count;
  TMenuItem*** Items;
  HMENU Handle;
  HWND* Window;  // the bar's window, or the popup's owner
  BOOL IsBar;
};

// An item has at most one container. Adding it to another item or menu moves
// it there (it leaves the old one first), as a control's Parent does; adding
// it below itself is refused. The Item setter puts an item in place of
// another one in the same way, so records and native entries never disagree.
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
  TShortCut ShortCut = 0;
  // The check mark is drawn as a dot (RadioChecked entries always have one).
  BOOL RadioItem = 0;
  // The menu that lists this item as a top-level entry; null otherwise.
  TMenuLink* OwnerLink = nullptr;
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
  BOOL GetRadioItem() const { return RadioItem; }
  void SetRadioItem(BOOL Value);
  BOOL GetRadioChecked() const { return RadioChecked; }
  void SetRadioChecked(BOOL Value);
  TShortCut GetShortCut() const { return ShortCut; }
  void SetShortCut(TShortCut Value);
  TMenuItem* GetParent() const { return Parent; }
  // Moves the item under Value (as Value->Add does), or out of its container for null.
  void SetParent(TMenuItem* Value);
  int GetPosition() const { return Position; }
  void SetPosition(int Value) { Position = Value; }
  int GetCount() const { return Count; }
  void SetCount(int) {}
  TMenuItem* GetItem(int Index) const;
  void SetItem(int Index, TMenuItem* Value);
  TMenuItem* Self() { return this; }
  // Does what choosing the entry does: fires OnClick when it is set.
  void Click() {
    if (OnClick) OnClick(this);
  }

  // The native description of this entry, as every insertion and update
  // writes it. dwTypeData points into Caption, or into Text when a shortcut
  // follows the caption after a tab: both must outlive the result.
  MENUITEMINFOA BuildItemInfo(std::string& Text) const;
};

// Internal to the menus: the ordered blocks of entry addresses that items and
// menus share, and how an entry finds its native place. Not a public header.
#pragma once

#include <cstddef>

#include "menus/menu_item.h"

namespace fwmenus {

// The MENUITEMINFOA layout that ends with cch, without hbmpItem: 44 bytes on
// 32-bit Windows, 72 on 64-bit.
constexpr UINT kMenuItemInfoSize = offsetof(MENUITEMINFOA, hbmpItem);

// A block of exactly Count entry addresses: the sub-items of an item or the
// top-level entries of a menu.
struct TEntries {
  int* Count;
  TMenuItem*** Items;
};

// Where an item's entry lives: the block that lists it, the native menu that
// holds its entry, and the menu when it is a top-level entry (null for a
// sub-item, whose container is its parent's drop-down).
struct TPlace {
  TEntries List;
  HMENU Container;
  TMenuLink* Menu;
};

int IndexIn(int Count, TMenuItem* const* Items, const TMenuItem* Item);
// Puts Item at Index (0..Count) and renumbers; false when the block can't grow.
bool InsertAt(TEntries List, int Index, TMenuItem* Item);
void RemoveAt(TEntries List, int Index);
void FreeBlock(TMenuItem** Block);
// Depth-first: an entry before its sub-items, all of them before the next entry.
TMenuItem* FindIn(int Count, TMenuItem* const* Items, int Id);

// A popup menu whose choices arrive as WM_MENUCOMMAND (position and menu), so
// that a choice names its entry rather than a number others may share.
HMENU NewDropDown();
HMENU NewBar();

// The item's place, when it is listed in one.
bool PlaceOf(const TMenuItem* Item, TPlace* Place);
// Inserts Item, already in Place's block, into the native menu at its place
// among the shown siblings, and marks it shown.
void ShowIn(const TPlace& Place, TMenuItem* Item);
// Takes Item's native entry out of its container (its drop-down survives).
void HideIn(const TPlace& Place, TMenuItem* Item);
// The native position of Item's shown entry in Place's container; -1 if none.
int NativeAt(const TPlace& Place, const TMenuItem* Item);
// After a change that shows on a bar: redraws it when Place is a shown bar.
void RedrawBar(const TPlace& Place);
// Puts the bar on its window once it has entries (and takes it off when it
// has none left), else redraws it.
void ShowBar(const TMenuLink& Bar);

// Rewrites Item's shown entry from the record, and redraws a bar it is on.
void Refresh(const TMenuItem* Item);
// Siblings form one radio group: the others of Place's block lose their mark.
void TakeRadioMark(const TPlace& Place, const TMenuItem* Item);

// Puts Item at Index of the block (0..Count) of Place, taking it out of the
// container it had; Item must not be in Place's block already.
void PutAt(TPlace Place, TMenuItem* Parent, int Index, TMenuItem* Item);
// Takes Item out of its container, record and native entry; it is free after.
void Detach(TMenuItem* Item);
// The Item setter of items and menus: Item takes the place of the entry at
// Index, which leaves (see the header).
void ReplaceAt(TPlace Place, TMenuItem* Parent, int Index, TMenuItem* Item);

// Before a native menu is destroyed: takes every entry out, so the drop-downs
// stay alive with the items that own them, and marks the items not shown.
void ReleaseEntries(HMENU Menu, TEntries List);

// The menus that exist, for the shortcut and command look-ups.
void RegisterMenu(TMenuLink* Link);
void ForgetMenu(TMenuLink* Link);

}  // namespace fwmenus

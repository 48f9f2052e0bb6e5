// Internal to the menus: the ordered blocks of entry addresses that items and
// menus share, and how an entry finds its native place. Not a public header.
#pragma once

#include "menus/menu_item.h"

namespace fwmenus {

// A block of exactly Count entry addresses: the sub-items of an item or the
// top-level entries of a menu.
struct TEntries {
  int* Count;
  TMenuItem*** Items;
};

int IndexIn(int Count, TMenuItem* const* Items, const TMenuItem* Item);
// Puts Item at Index (0..Count) and renumbers; false when the block can't grow.
bool InsertAt(TEntries List, int Index, TMenuItem* Item);
void RemoveAt(TEntries List, int Index);
void FreeBlock(TMenuItem** Block);
// Depth-first: an entry before its sub-items, all of them before the next entry.
TMenuItem* FindIn(int Count, TMenuItem* const* Items, int Id);

// Native entries exist only for shown siblings, so an entry's native position
// is the number of shown siblings before it.
int NativeIndex(TEntries List, const TMenuItem* Item);
// Inserts Item's native entry into Container at its place among the shown
// siblings and marks it shown.
void ShowIn(HMENU Container, TEntries List, TMenuItem* Item);
// Takes Item's native entry out of Container (its drop-down survives).
void HideIn(HMENU Container, TEntries List, TMenuItem* Item);

// A menu keeps the address of its entry block in its native menu's data, so a
// top-level entry can find its siblings through OwnerMenu alone.
void AttachEntries(HMENU Menu, int* Count);
bool EntriesOf(HMENU Menu, TEntries* List);
// Before a native menu is destroyed: takes every entry out, so the drop-downs
// stay alive with the items that own them, and marks the items not shown.
void ReleaseEntries(HMENU Menu, TEntries List);

}  // namespace fwmenus

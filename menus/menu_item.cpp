#include "app/platform.h"

#include "menus/menu_item.h"
#include "menus/entries.h"

#include <cstdint>
#include <cstdlib>
#if defined(__i386__) && defined(__GNUC__)
#include <emmintrin.h>
#endif

namespace fwmenus {

// The entry blocks live in a heap of their own: growing them one address at a
// time in the process heap keeps the system's own menu arrays from growing in
// place, which costs more than the blocks themselves.
static HANDLE BlockHeap() {
  static HANDLE heap = HeapCreate(0, 0, 0);
  return heap;
}

static TMenuItem** Resize(TMenuItem** Block, int Count) {
  SIZE_T bytes = SIZE_T(Count) * sizeof(TMenuItem*);
  void* p = Block ? HeapReAlloc(BlockHeap(), 0, Block, bytes) : HeapAlloc(BlockHeap(), 0, bytes);
  return static_cast<TMenuItem**>(p);
}

void FreeBlock(TMenuItem** Block) {
  if (Block) HeapFree(BlockHeap(), 0, Block);
}

// Every Add asks this of a block that is mostly without the item, and on a
// long menu the scan cost more than inserting the native entry: sixteen
// addresses are compared per branch. Every processor that runs 32-bit
// Windows 8 or later has SSE2.
#if defined(__i386__) && defined(__GNUC__)
__attribute__((target("sse2")))
#endif
int IndexIn(int Count, TMenuItem* const* Items, const TMenuItem* Item) {
  int i = 0;
#if defined(__i386__) && defined(__GNUC__)
  const __m128i key = _mm_set1_epi32(static_cast<int>(reinterpret_cast<uintptr_t>(Item)));
  for (; i + 16 <= Count; i += 16) {
    const __m128i* at = reinterpret_cast<const __m128i*>(Items + i);
    __m128i any = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(_mm_loadu_si128(at), key),
                                            _mm_cmpeq_epi32(_mm_loadu_si128(at + 1), key)),
                               _mm_or_si128(_mm_cmpeq_epi32(_mm_loadu_si128(at + 2), key),
                                            _mm_cmpeq_epi32(_mm_loadu_si128(at + 3), key)));
    if (_mm_movemask_epi8(any)) break;
  }
#endif
  for (; i < Count; ++i)
    if (Items[i] == Item) return i;
  return -1;
}

static void Renumber(TEntries List) {
  for (int i = 0; i < *List.Count; ++i) (*List.Items)[i]->Position = i;
}

bool InsertAt(TEntries List, int Index, TMenuItem* Item) {
  int n = *List.Count;
  auto grown = Resize(*List.Items, n + 1);
  if (!grown) return false;
  for (int i = n; i > Index; --i) grown[i] = grown[i - 1];
  grown[Index] = Item;
  *List.Items = grown;
  *List.Count = n + 1;
  if (Index == n)
    Item->Position = n;  // appending moves nobody
  else
    Renumber(List);
  return true;
}

void RemoveAt(TEntries List, int Index) {
  int n = *List.Count - 1;
  TMenuItem** items = *List.Items;
  for (int i = Index; i < n; ++i) items[i] = items[i + 1];
  *List.Count = n;
  if (n == 0) {
    FreeBlock(items);
    *List.Items = nullptr;
  } else if (auto shrunk = Resize(items, n)) {
    *List.Items = shrunk;
  }
  Renumber(List);
}

TMenuItem* FindIn(int Count, TMenuItem* const* Items, int Id) {
  for (int i = 0; i < Count; ++i) {
    TMenuItem* item = Items[i];
    if (item->CommandId == Id) return item;
    if (TMenuItem* found = FindIn(item->Count, item->Items, Id)) return found;
  }
  return nullptr;
}

int NativeIndex(TEntries List, const TMenuItem* Item) {
  int shown = 0;
  for (int i = 0; i < Item->Position && i < *List.Count; ++i)
    if ((*List.Items)[i]->Visible) ++shown;
  return shown;
}

void ShowIn(HMENU Container, TEntries List, TMenuItem* Item) {
  MENUITEMINFOA info = Item->BuildItemInfo();
  // The last entry needs no count of its shown siblings: it goes at the end.
  bool last = Item->Position == *List.Count - 1;
  InsertMenuItemA(Container, last ? UINT(-1) : UINT(NativeIndex(List, Item)), TRUE, &info);
  Item->Visible = 1;
}

void HideIn(HMENU Container, TEntries List, TMenuItem* Item) {
  if (!Item->Visible) return;
  RemoveMenu(Container, NativeIndex(List, Item), MF_BYPOSITION);
  Item->Visible = 0;
}

void AttachEntries(HMENU Menu, int* Count) {
  MENUINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = MIM_MENUDATA;
  info.dwMenuData = reinterpret_cast<ULONG_PTR>(Count);
  SetMenuInfo(Menu, &info);
}

bool EntriesOf(HMENU Menu, TEntries* List) {
  MENUINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = MIM_MENUDATA;
  if (!Menu || !GetMenuInfo(Menu, &info) || !info.dwMenuData) return false;
  // Both menu records keep Items right after Count (checked where they are defined).
  int* count = reinterpret_cast<int*>(info.dwMenuData);
  *List = TEntries{count, reinterpret_cast<TMenuItem***>(count + 1)};
  return true;
}

void ReleaseEntries(HMENU Menu, TEntries List) {
  // From the end: nothing above an entry has to move down.
  for (int i = GetMenuItemCount(Menu) - 1; i >= 0; --i) RemoveMenu(Menu, i, MF_BYPOSITION);
  for (int i = 0; i < *List.Count; ++i) (*List.Items)[i]->Visible = 0;
}

}  // namespace fwmenus

using fwmenus::TEntries;

namespace {

TEntries SubItems(TMenuItem* P) { return TEntries{&P->Count, &P->Items}; }

// The item's container and its sibling block, when the item is listed in one:
// a Parent or OwnerMenu left behind by Remove doesn't count.
bool PlaceOf(TMenuItem* Item, HMENU* Container, TEntries* Siblings) {
  if (Item->Parent) {
    *Siblings = SubItems(Item->Parent);
    *Container = Item->Parent->SubMenu;
  } else if (!fwmenus::EntriesOf(Item->OwnerMenu, Siblings)) {
    return false;
  } else {
    *Container = Item->OwnerMenu;
  }
  return fwmenus::IndexIn(*Siblings->Count, *Siblings->Items, Item) >= 0;
}

// The native position of a shown entry, or -1 when it has none.
int ShownAt(TMenuItem* Item, HMENU* Container, TEntries* Siblings) {
  if (!Item->Visible || !PlaceOf(Item, Container, Siblings)) return -1;
  return fwmenus::NativeIndex(*Siblings, Item);
}

// Rewrites an existing entry. A radio mark is not part of the item's
// information, so it is carried over rather than lost on a caption change.
void Rewrite(HMENU Container, int At, const TMenuItem* Item) {
  MENUITEMINFOA now = {};
  now.cbSize = 44;
  now.fMask = MIIM_TYPE | MIIM_STATE;
  MENUITEMINFOA info = Item->BuildItemInfo();
  if (GetMenuItemInfoA(Container, At, TRUE, &now) && (now.fType & MFT_RADIOCHECK) &&
      !(info.fType & MFT_SEPARATOR)) {
    info.fType |= MFT_RADIOCHECK;
    info.fState = (info.fState & ~MFS_CHECKED) | (now.fState & MFS_CHECKED);
  }
  SetMenuItemInfoA(Container, At, TRUE, &info);
}

}  // namespace

TMenuItem::~TMenuItem() {
  // Leave no address of this record behind in a parent, a menu or a child.
  HMENU container;
  TEntries siblings{};
  if (PlaceOf(this, &container, &siblings)) {
    fwmenus::HideIn(container, siblings, this);
    fwmenus::RemoveAt(siblings, fwmenus::IndexIn(*siblings.Count, *siblings.Items, this));
  }
  for (int i = 0; i < Count; ++i)
    if (Items[i]->Parent == this) Items[i]->Parent = nullptr;
  if (SubMenu) {
    fwmenus::ReleaseEntries(SubMenu, SubItems(this));
    DestroyMenu(SubMenu);
  }
  fwmenus::FreeBlock(Items);
}

MENUITEMINFOA TMenuItem::BuildItemInfo() const {
  MENUITEMINFOA info = {};
  // The layout that ends with cch: it has no hbmpItem, which these entries don't use.
  info.cbSize = 44;
  info.fMask = MIIM_STATE | MIIM_TYPE | MIIM_DATA | (SubMenu ? MIIM_SUBMENU : MIIM_ID);
  info.fType = Caption == "-" ? MFT_SEPARATOR : MFT_STRING;
  info.fState = (Enabled ? 0 : MFS_GRAYED) | (Checked ? MFS_CHECKED : 0);
  info.wID = SubMenu ? static_cast<UINT>(-1) : static_cast<UINT>(CommandId);
  info.hSubMenu = SubMenu;
  info.dwItemData = reinterpret_cast<ULONG_PTR>(this);
  info.dwTypeData = Caption.empty() ? nullptr : const_cast<char*>(Caption.c_str());
  info.cch = static_cast<UINT>(Caption.size());
  return info;
}

void TMenuItem::Add(TMenuItem* Item) {
  if (!Item || IndexOf(Item) != -1) return;
  if (!fwmenus::InsertAt(SubItems(this), Count, Item)) return;
  Item->Parent = this;
  if (!SubMenu) {
    SubMenu = CreatePopupMenu();
    HMENU container;
    TEntries siblings{};
    int at = ShownAt(this, &container, &siblings);
    // Only an entry inside another item's drop-down becomes a drop-down at
    // once; a top-level entry keeps the native form it was added with.
    if (at >= 0 && Parent) Rewrite(container, at, this);
  }
  fwmenus::ShowIn(SubMenu, SubItems(this), Item);
}

void TMenuItem::Insert(int Index, TMenuItem* Item) {
  if (!Item || IndexOf(Item) != -1 || Index < 0 || Index >= Count) return;
  if (!fwmenus::InsertAt(SubItems(this), Index, Item)) return;
  Item->Parent = this;
  fwmenus::ShowIn(SubMenu, SubItems(this), Item);
}

void TMenuItem::Remove(TMenuItem* Item) {
  int at = IndexOf(Item);
  if (at < 0) return;
  // The native entry goes too, so the renumbered positions still match it.
  fwmenus::HideIn(SubMenu, SubItems(this), Item);
  fwmenus::RemoveAt(SubItems(this), at);
}

int TMenuItem::IndexOf(const TMenuItem* Item) const { return fwmenus::IndexIn(Count, Items, Item); }

TMenuItem* TMenuItem::FindItem(int Id) const { return fwmenus::FindIn(Count, Items, Id); }

TMenuItem* TMenuItem::GetItem(int Index) const {
  return Index >= 0 && Index < Count ? Items[Index] : nullptr;
}

void TMenuItem::SetItem(int Index, TMenuItem* Value) {
  if (Index >= 0 && Index < Count) Items[Index] = Value;
}

void TMenuItem::SetCaption(const std::string& Value) {
  Caption = Value;
  HMENU container;
  TEntries siblings{};
  int at = ShownAt(this, &container, &siblings);
  if (at >= 0) Rewrite(container, at, this);
}

// Showing and hiding act only on a real change of the shown state, and only
// for an item that is listed in a container; a free item stays hidden.
void TMenuItem::SetVisible(BOOL Value) {
  HMENU container;
  TEntries siblings{};
  if (!PlaceOf(this, &container, &siblings) || !Value == !Visible) return;
  if (Value)
    fwmenus::ShowIn(container, siblings, this);
  else
    fwmenus::HideIn(container, siblings, this);
}

void TMenuItem::SetEnabled(BOOL Value) {
  Enabled = Value;
  HMENU container;
  TEntries siblings{};
  // By position: by command would reach the first entry with the same
  // identifier, and every unset identifier is 0.
  int at = ShownAt(this, &container, &siblings);
  if (at >= 0) EnableMenuItem(container, at, MF_BYPOSITION | (Value ? MF_ENABLED : MF_GRAYED));
}

void TMenuItem::SetChecked(BOOL Value) {
  Checked = Value;
  HMENU container;
  TEntries siblings{};
  if (!Parent) return;  // a top-level entry keeps its native mark
  int at = ShownAt(this, &container, &siblings);
  if (at >= 0) CheckMenuItem(container, at, MF_BYPOSITION | (Value ? MF_CHECKED : MF_UNCHECKED));
}

void TMenuItem::SetRadioChecked(BOOL Value) {
  RadioChecked = Value;
  HMENU container;
  TEntries siblings{};
  if (!Parent) return;
  int at = ShownAt(this, &container, &siblings);
  if (at < 0) return;
  if (Value) {
    // All shown sub-items of the parent form one group.
    CheckMenuRadioItem(container, 0, GetMenuItemCount(container) - 1, at, MF_BYPOSITION);
  } else {
    // Clearing takes this entry's radio mark away; its own check mark stays.
    MENUITEMINFOA info = BuildItemInfo();
    SetMenuItemInfoA(container, at, TRUE, &info);
  }
}

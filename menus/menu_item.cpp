#include "app/platform.h"

#include "menus/menu_item.h"
#include "menus/entries.h"

#include <cstdint>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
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
// addresses are compared per branch (eight on 64-bit Windows). Every
// processor that runs 32-bit Windows 8 or later has SSE2, and every 64-bit one.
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
#elif defined(__x86_64__) && defined(__GNUC__)
  // Two addresses a register; one matches when both of its halves do.
  const __m128i key = _mm_set1_epi64x(static_cast<long long>(reinterpret_cast<uintptr_t>(Item)));
  for (; i + 8 <= Count; i += 8) {
    const __m128i* at = reinterpret_cast<const __m128i*>(Items + i);
    __m128i any = _mm_setzero_si128();
    for (int k = 0; k < 4; ++k) {
      const __m128i halves = _mm_cmpeq_epi32(_mm_loadu_si128(at + k), key);
      any = _mm_or_si128(any, _mm_and_si128(halves, _mm_shuffle_epi32(halves, 0xB1)));
    }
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

static HMENU NotifyingByPosition(HMENU Menu) {
  MENUINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = MIM_STYLE;
  info.dwStyle = MNS_NOTIFYBYPOS;
  SetMenuInfo(Menu, &info);
  return Menu;
}

HMENU NewDropDown() { return NotifyingByPosition(CreatePopupMenu()); }

HMENU NewBar() { return NotifyingByPosition(CreateMenu()); }

bool PlaceOf(const TMenuItem* Item, TPlace* Place) {
  if (TMenuItem* parent = Item->Parent)
    *Place = TPlace{TEntries{&parent->Count, &parent->Items}, parent->SubMenu, nullptr};
  else if (TMenuLink* menu = Item->OwnerLink)
    *Place = TPlace{TEntries{menu->Count, menu->Items}, menu->Handle, menu};
  else
    return false;
  return IndexIn(*Place->List.Count, *Place->List.Items, Item) >= 0;
}

// Native entries exist only for shown siblings, so an entry's native position
// is the number of shown siblings before it.
static int ShownBefore(const TPlace& Place, const TMenuItem* Item) {
  int at = IndexIn(*Place.List.Count, *Place.List.Items, Item), shown = 0;
  for (int i = 0; i < at; ++i)
    if ((*Place.List.Items)[i]->Visible) ++shown;
  return shown;
}

static ULONG_PTR EntryData(HMENU Menu, int At) {
  MENUITEMINFOA info = {};
  info.cbSize = fwmenus::kMenuItemInfoSize;
  info.fMask = MIIM_DATA;
  return GetMenuItemInfoA(Menu, At, TRUE, &info) ? info.dwItemData : 0;
}

int NativeAt(const TPlace& Place, const TMenuItem* Item) {
  if (!Item->Visible) return -1;
  const ULONG_PTR mine = reinterpret_cast<ULONG_PTR>(Item);
  int guess = ShownBefore(Place, Item);
  if (EntryData(Place.Container, guess) == mine) return guess;
  // Someone else changed the native menu: look for the entry of this record.
  for (int i = 0, n = GetMenuItemCount(Place.Container); i < n; ++i)
    if (EntryData(Place.Container, i) == mine) return i;
  return -1;
}

void ShowIn(const TPlace& Place, TMenuItem* Item) {
  std::string text;
  MENUITEMINFOA info = Item->BuildItemInfo(text);
  // The last entry needs no count of its shown siblings: it goes at the end.
  bool last = (*Place.List.Items)[*Place.List.Count - 1] == Item;
  InsertMenuItemA(Place.Container, last ? UINT(-1) : UINT(ShownBefore(Place, Item)), TRUE, &info);
  Item->Visible = 1;
}

void HideIn(const TPlace& Place, TMenuItem* Item) {
  int at = NativeAt(Place, Item);
  if (at >= 0) RemoveMenu(Place.Container, at, MF_BYPOSITION);
  Item->Visible = 0;
}

void RedrawBar(const TPlace& Place) {
  if (Place.Menu && Place.Menu->IsBar && *Place.Menu->Window) ShowBar(*Place.Menu);
}

void ShowBar(const TMenuLink& Bar) {
  HWND window = *Bar.Window;
  if (!window || !Bar.Handle) return;
  // An empty bar shows nothing a window needs, and attaching it cost every
  // form two window changes and a frame redraw.
  bool attached = GetMenu(window) == Bar.Handle;
  if (GetMenuItemCount(Bar.Handle) <= 0) {
    if (attached) SetMenu(window, nullptr);
  } else if (!attached) {
    SetMenu(window, Bar.Handle);
  } else {
    DrawMenuBar(window);
  }
}

void Refresh(const TMenuItem* Item) {
  TPlace place;
  int at = PlaceOf(Item, &place) ? NativeAt(place, Item) : -1;
  if (at < 0) return;
  std::string text;
  MENUITEMINFOA info = Item->BuildItemInfo(text);
  SetMenuItemInfoA(place.Container, at, TRUE, &info);
  RedrawBar(place);
}

void TakeRadioMark(const TPlace& Place, const TMenuItem* Item) {
  for (int i = 0; i < *Place.List.Count; ++i) {
    TMenuItem* other = (*Place.List.Items)[i];
    if (other != Item && other->RadioChecked) {
      other->RadioChecked = 0;
      Refresh(other);
    }
  }
}

void Detach(TMenuItem* Item) {
  TPlace place;
  if (PlaceOf(Item, &place)) {
    HideIn(place, Item);
    RemoveAt(place.List, IndexIn(*place.List.Count, *place.List.Items, Item));
    RedrawBar(place);
  }
  Item->Parent = nullptr;
  Item->OwnerLink = nullptr;
  Item->OwnerMenu = 0;
}

void PutAt(TPlace Place, TMenuItem* Parent, int Index, TMenuItem* Item) {
  Detach(Item);
  if (!InsertAt(Place.List, Index, Item)) return;
  Item->Parent = Parent;
  Item->OwnerLink = Place.Menu;
  Item->OwnerMenu = Place.Menu ? Place.Menu->Handle : 0;
  if (Place.Menu && Place.Menu->IsBar && !Item->SubMenu) Item->SubMenu = NewDropDown();
  if (Parent && !Parent->SubMenu) {
    // The parent's entry opens its drop-down at once, wherever it is.
    Parent->SubMenu = Place.Container = NewDropDown();
    Refresh(Parent);
  }
  // A marked item brings its mark into the group it joins.
  if (Item->RadioChecked) TakeRadioMark(Place, Item);
  ShowIn(Place, Item);
  RedrawBar(Place);
}

void ReplaceAt(TPlace Place, TMenuItem* Parent, int Index, TMenuItem* Item) {
  TMenuItem* old = (*Place.List.Items)[Index];
  if (old == Item) return;
  Detach(Item);  // from anywhere, this block too: the old entry's index may move
  int at = IndexIn(*Place.List.Count, *Place.List.Items, old);
  Detach(old);
  PutAt(Place, Parent, at, Item);
}

void ReleaseEntries(HMENU Menu, TEntries List) {
  // From the end: nothing above an entry has to move down.
  for (int i = GetMenuItemCount(Menu) - 1; i >= 0; --i) RemoveMenu(Menu, i, MF_BYPOSITION);
  for (int i = 0; i < *List.Count; ++i) (*List.Items)[i]->Visible = 0;
}

}  // namespace fwmenus

using fwmenus::TEntries;
using fwmenus::TPlace;

namespace {

TPlace SubItemsOf(TMenuItem* P) {
  return TPlace{TEntries{&P->Count, &P->Items}, P->SubMenu, nullptr};
}

// Whether Item may go below P: not P itself nor one of P's ancestors.
bool MayHold(const TMenuItem* P, const TMenuItem* Item) {
  if (!Item) return false;
  for (const TMenuItem* q = P; q; q = q->Parent)
    if (q == Item) return false;
  return true;
}

struct TKeyName {
  BYTE Key;
  const char* Name;
};

// The first name of a key is the one shown; the others are also read.
const TKeyName kKeyNames[] = {
    {VK_BACK, "BkSp"},     {VK_BACK, "Backspace"}, {VK_TAB, "Tab"},       {VK_RETURN, "Enter"},
    {VK_ESCAPE, "Esc"},    {VK_ESCAPE, "Escape"},  {VK_SPACE, "Space"},   {VK_PRIOR, "PgUp"},
    {VK_NEXT, "PgDn"},     {VK_END, "End"},        {VK_HOME, "Home"},     {VK_LEFT, "Left"},
    {VK_UP, "Up"},         {VK_RIGHT, "Right"},    {VK_DOWN, "Down"},     {VK_INSERT, "Ins"},
    {VK_INSERT, "Insert"}, {VK_DELETE, "Del"},     {VK_DELETE, "Delete"},
};

bool SameText(const std::string& a, const char* b) {
  size_t n = strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (toupper(static_cast<unsigned char>(a[i])) != toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string Trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

BYTE KeyFromName(const std::string& name) {
  if (name.size() == 1) {
    char c = static_cast<char>(toupper(static_cast<unsigned char>(name[0])));
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<BYTE>(c);
    return 0;
  }
  if (name.size() <= 3 && (name[0] == 'F' || name[0] == 'f')) {
    int n = atoi(name.c_str() + 1);
    bool digits = name.find_first_not_of("0123456789", 1) == std::string::npos;
    if (digits && n >= 1 && n <= 24) return static_cast<BYTE>(VK_F1 + n - 1);
    return 0;
  }
  for (const TKeyName& k : kKeyNames)
    if (SameText(name, k.Name)) return k.Key;
  return 0;
}

}  // namespace

TShortCut TextToShortCut(const std::string& Text) {
  TShortCut mods = 0;
  size_t from = 0;
  for (;;) {
    size_t plus = Text.find('+', from);
    std::string part = Trimmed(Text.substr(from, plus == std::string::npos ? plus : plus - from));
    if (plus == std::string::npos) {
      BYTE key = KeyFromName(part);
      return key ? TShortCut(mods | key) : 0;
    }
    TShortCut mod = SameText(part, "Ctrl")    ? scCtrl
                    : SameText(part, "Shift") ? scShift
                    : SameText(part, "Alt")   ? scAlt
                                              : 0;
    if (!mod || (mods & mod)) return 0;
    mods |= mod;
    from = plus + 1;
  }
}

std::string ShortCutToText(TShortCut Value) {
  BYTE key = LOBYTE(Value);
  std::string name;
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
    name = std::string(1, char(key));
  else if (key >= VK_F1 && key <= VK_F24)
    name = "F" + std::to_string(key - VK_F1 + 1);
  else
    for (const TKeyName& k : kKeyNames)
      if (k.Key == key) {
        name = k.Name;
        break;
      }
  if (name.empty()) return std::string();
  return std::string(Value & scCtrl ? "Ctrl+" : "") + (Value & scShift ? "Shift+" : "") +
         (Value & scAlt ? "Alt+" : "") + name;
}

TMenuItem::~TMenuItem() {
  // Leave no address of this record behind in a parent, a menu or a child.
  fwmenus::Detach(this);
  for (int i = 0; i < Count; ++i) Items[i]->Parent = nullptr;
  if (SubMenu) {
    fwmenus::ReleaseEntries(SubMenu, TEntries{&Count, &Items});
    DestroyMenu(SubMenu);
  }
  fwmenus::FreeBlock(Items);
}

MENUITEMINFOA TMenuItem::BuildItemInfo(std::string& Text) const {
  MENUITEMINFOA info = {};
  // The layout that ends with cch: it has no hbmpItem, which these entries don't use.
  info.cbSize = fwmenus::kMenuItemInfoSize;
  info.fMask = MIIM_STATE | MIIM_TYPE | MIIM_DATA | (SubMenu ? MIIM_SUBMENU : MIIM_ID);
  bool radio = RadioItem || RadioChecked;
  info.fType = Caption == "-" ? MFT_SEPARATOR : radio ? MFT_RADIOCHECK : MFT_STRING;
  info.fState = (Enabled ? 0 : MFS_GRAYED) | (Checked || RadioChecked ? MFS_CHECKED : 0);
  info.wID = SubMenu ? static_cast<UINT>(-1) : static_cast<UINT>(CommandId);
  info.hSubMenu = SubMenu;
  info.dwItemData = reinterpret_cast<ULONG_PTR>(this);
  // The system shows what follows a tab right-aligned in its own column.
  // Without a shortcut the caption itself serves (no copy for each entry).
  std::string keys = ShortCut ? ShortCutToText(ShortCut) : std::string();
  const std::string* shown = &Caption;
  if (!keys.empty() && info.fType != MFT_SEPARATOR) {
    Text = Caption + "\t" + keys;
    shown = &Text;
  }
  // Never null: Wine reads an entry without text back as a separator.
  info.dwTypeData = const_cast<char*>(shown->c_str());
  info.cch = static_cast<UINT>(shown->size());
  return info;
}

void TMenuItem::Add(TMenuItem* Item) {
  if (!MayHold(this, Item) || IndexOf(Item) != -1) return;
  fwmenus::PutAt(SubItemsOf(this), this, Count, Item);
}

void TMenuItem::Insert(int Index, TMenuItem* Item) {
  if (!MayHold(this, Item) || IndexOf(Item) != -1 || Index < 0 || Index >= Count) return;
  fwmenus::PutAt(SubItemsOf(this), this, Index, Item);
}

void TMenuItem::Remove(TMenuItem* Item) {
  // The native entry goes too, and the item is free again: a Parent left
  // behind would outlive the parent.
  if (IndexOf(Item) >= 0) fwmenus::Detach(Item);
}

int TMenuItem::IndexOf(const TMenuItem* Item) const { return fwmenus::IndexIn(Count, Items, Item); }

TMenuItem* TMenuItem::FindItem(int Id) const { return fwmenus::FindIn(Count, Items, Id); }

TMenuItem* TMenuItem::GetItem(int Index) const {
  return Index >= 0 && Index < Count ? Items[Index] : nullptr;
}

void TMenuItem::SetItem(int Index, TMenuItem* Value) {
  if (Index >= 0 && Index < Count && MayHold(this, Value))
    fwmenus::ReplaceAt(SubItemsOf(this), this, Index, Value);
}

void TMenuItem::SetParent(TMenuItem* Value) {
  if (Value)
    Value->Add(this);
  else
    fwmenus::Detach(this);
}

void TMenuItem::SetCaption(const std::string& Value) {
  Caption = Value;
  fwmenus::Refresh(this);
}

void TMenuItem::SetShortCut(TShortCut Value) {
  ShortCut = Value;
  fwmenus::Refresh(this);
}

// Showing and hiding act only on a real change of the shown state, and only
// for an item that is listed in a container; a free item stays hidden.
void TMenuItem::SetVisible(BOOL Value) {
  TPlace place;
  if (!fwmenus::PlaceOf(this, &place) || !Value == !Visible) return;
  if (Value)
    fwmenus::ShowIn(place, this);
  else
    fwmenus::HideIn(place, this);
  fwmenus::RedrawBar(place);
}

// Each entry is rewritten whole from its record (by position: by command
// would reach the first entry with the same identifier, and every unset
// identifier is 0), so the native state never drifts from the fields.
void TMenuItem::SetEnabled(BOOL Value) {
  Enabled = Value;
  fwmenus::Refresh(this);
}

void TMenuItem::SetChecked(BOOL Value) {
  Checked = Value;
  fwmenus::Refresh(this);
}

void TMenuItem::SetRadioItem(BOOL Value) {
  RadioItem = Value;
  fwmenus::Refresh(this);
}

// The siblings form one group: marking this entry takes the mark from the
// others, records and entries both.
void TMenuItem::SetRadioChecked(BOOL Value) {
  RadioChecked = Value;
  TPlace place;
  if (Value && fwmenus::PlaceOf(this, &place)) fwmenus::TakeRadioMark(place, this);
  fwmenus::Refresh(this);
}

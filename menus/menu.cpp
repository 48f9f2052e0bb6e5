#include "app/platform.h"

#include "menus/menu.h"
#include "menus/entries.h"
#include "app/dpi.h"
#include "app/messages.h"

#include <algorithm>
#include <vector>

using fwmenus::TEntries;
using fwmenus::TPlace;

namespace {

TPlace TopLevel(TMenuLink& Link) {
  return TPlace{TEntries{Link.Count, Link.Items}, Link.Handle, &Link};
}

void InsertEntry(TMenuLink& Link, int Index, TMenuItem* Item) {
  if (!Item || fwmenus::IndexIn(*Link.Count, *Link.Items, Item) != -1) return;
  fwmenus::PutAt(TopLevel(Link), nullptr, Index, Item);
}

void RemoveEntry(TMenuLink& Link, TMenuItem* Item) {
  // The native entry goes too, so the renumbered positions still match it.
  if (fwmenus::IndexIn(*Link.Count, *Link.Items, Item) >= 0) fwmenus::Detach(Item);
}

void SetEntry(TMenuLink& Link, int Index, TMenuItem* Item) {
  if (Item && Index >= 0 && Index < *Link.Count)
    fwmenus::ReplaceAt(TopLevel(Link), nullptr, Index, Item);
}

// The entries leave with the menu: their drop-downs stay with the items,
// which destroy them themselves, and no item keeps a link to this record.
void DestroyEntries(TMenuLink& Link) {
  fwmenus::ForgetMenu(&Link);
  if (Link.Handle) {
    fwmenus::ReleaseEntries(Link.Handle, TEntries{Link.Count, Link.Items});
    DestroyMenu(Link.Handle);
  }
  for (int i = 0; i < *Link.Count; ++i) {
    (*Link.Items)[i]->OwnerLink = nullptr;
    (*Link.Items)[i]->OwnerMenu = 0;
  }
  fwmenus::FreeBlock(*Link.Items);
  *Link.Items = nullptr;
  *Link.Count = 0;
}

}  // namespace

TMainMenu::TMainMenu() : Handle(fwmenus::NewBar()), Link{&Count, &Items, Handle, &Window, TRUE} {
  fwmenus::RegisterMenu(&Link);
}

TMainMenu::~TMainMenu() { DestroyEntries(Link); }

TMenuItem* TMainMenu::FindItem(int Id) const { return fwmenus::FindIn(Count, Items, Id); }

void TMainMenu::Add(TMenuItem* Item) { InsertEntry(Link, Count, Item); }

void TMainMenu::Insert(int Index, TMenuItem* Item) {
  if (Index >= 0 && Index < Count) InsertEntry(Link, Index, Item);
}

void TMainMenu::Remove(TMenuItem* Item) { RemoveEntry(Link, Item); }

int TMainMenu::IndexOf(const TMenuItem* Item) const { return fwmenus::IndexIn(Count, Items, Item); }

TMenuItem* TMainMenu::GetItem(int Index) const {
  return Index >= 0 && Index < Count ? Items[Index] : nullptr;
}

void TMainMenu::SetItem(int Index, TMenuItem* Value) { SetEntry(Link, Index, Value); }

void TMainMenu::SetWindow(HWND Value) {
  Window = Value;
  fwmenus::ShowBar(Link);
}

void TMainMenu::DetachFromWindow() {
  if (Window && Handle && GetMenu(Window) == Handle) SetMenu(Window, nullptr);
  Window = 0;
}

TPopupMenu::TPopupMenu()
    : Handle(fwmenus::NewDropDown()), Link{&Count, &Items, Handle, &Window, FALSE} {
  fwmenus::RegisterMenu(&Link);
}

TPopupMenu::~TPopupMenu() { DestroyEntries(Link); }

TMenuItem* TPopupMenu::FindItem(int Id) const { return fwmenus::FindIn(Count, Items, Id); }

void TPopupMenu::Add(TMenuItem* Item) { InsertEntry(Link, Count, Item); }

void TPopupMenu::Insert(int Index, TMenuItem* Item) {
  if (Index >= 0 && Index < Count) InsertEntry(Link, Index, Item);
}

void TPopupMenu::Remove(TMenuItem* Item) { RemoveEntry(Link, Item); }

int TPopupMenu::IndexOf(const TMenuItem* Item) const {
  return fwmenus::IndexIn(Count, Items, Item);
}

TMenuItem* TPopupMenu::GetItem(int Index) const {
  return Index >= 0 && Index < Count ? Items[Index] : nullptr;
}

void TPopupMenu::SetItem(int Index, TMenuItem* Value) { SetEntry(Link, Index, Value); }

void TPopupMenu::Popup(int X, int Y) {
  const int dpi = WindowDpi(Window);
  PopupAtPixels(UnitsToPixels(X, dpi), UnitsToPixels(Y, dpi));
}

void TPopupMenu::PopupAtPixels(int X, int Y) {
  if (!Window) return;
  // Without TPM_RETURNCMD the choice is posted to Window (as WM_MENUCOMMAND).
  TrackPopupMenuEx(Handle, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, X, Y, Window, nullptr);
}

// --- commands and shortcuts -------------------------------------------------

namespace fwmenus {

static std::vector<TMenuLink*>& LivingMenus() {
  static std::vector<TMenuLink*> menus;
  return menus;
}

void RegisterMenu(TMenuLink* Link) { LivingMenus().push_back(Link); }

void ForgetMenu(TMenuLink* Link) {
  auto& menus = LivingMenus();
  menus.erase(std::remove(menus.begin(), menus.end(), Link), menus.end());
}

}  // namespace fwmenus

namespace {

// An entry with a drop-down opens it and sends no command.
bool OpensDropDown(const TMenuItem* Item) { return Item->SubMenu != nullptr; }

// What a user can choose: an entry that is shown and enabled, in drop-downs
// that are too. Anyone may post a command's number or an entry's position.
bool Choosable(const TMenuItem* Item) {
  for (; Item; Item = Item->Parent)
    if (!Item->Enabled || !Item->Visible) return false;
  return true;
}

TMenuItem* FindCommandIn(int Count, TMenuItem* const* Items, int Id) {
  for (int i = 0; i < Count; ++i) {
    TMenuItem* item = Items[i];
    if (!item->Enabled || !item->Visible) continue;
    if (item->CommandId == Id && !OpensDropDown(item)) return item;
    if (TMenuItem* found = FindCommandIn(item->Count, item->Items, Id)) return found;
  }
  return nullptr;
}

bool Holds(int Count, TMenuItem* const* Items, const TMenuItem* Item) {
  for (int i = 0; i < Count; ++i)
    if (Items[i] == Item || Holds(Items[i]->Count, Items[i]->Items, Item)) return true;
  return false;
}

// A disabled entry can't be chosen, nor anything in its drop-down.
TMenuItem* FindShortCutIn(int Count, TMenuItem* const* Items, TShortCut Key) {
  for (int i = 0; i < Count; ++i) {
    TMenuItem* item = Items[i];
    if (!item->Enabled) continue;
    if (item->ShortCut == Key) return item;
    if (TMenuItem* found = FindShortCutIn(item->Count, item->Items, Key)) return found;
  }
  return nullptr;
}

bool Down(int Key) { return GetKeyState(Key) < 0; }

// Whether some item below names the key, whatever its modifiers.
bool UsesKey(int Count, TMenuItem* const* Items, TShortCut Key) {
  for (int i = 0; i < Count; ++i)
    if ((Items[i]->ShortCut & 0xFF) == Key || UsesKey(Items[i]->Count, Items[i]->Items, Key))
      return true;
  return false;
}

}  // namespace

TMenuItem* FindCommandItem(const TMainMenu& Main, const TPopupMenu& Popup, int Id) {
  if (Id == 0) return nullptr;
  if (TMenuItem* item = FindCommandIn(Main.Count, Main.Items, Id)) return item;
  return FindCommandIn(Popup.Count, Popup.Items, Id);
}

namespace {

// The item of the entry at Position in Menu, when it is choosable and listed
// in a menu that Lists says holds it.
template <typename Listed>
TMenuItem* ChosenItem(HMENU Menu, int Position, Listed Lists) {
  MENUITEMINFOA info = {};
  info.cbSize = fwmenus::kMenuItemInfoSize;
  info.fMask = MIIM_DATA;
  if (!Menu || !GetMenuItemInfoA(Menu, Position, TRUE, &info)) return nullptr;
  // The entry's data is only believed when it names an item of these menus
  // whose entry it is: anyone may post a menu handle and a position.
  auto* item = reinterpret_cast<TMenuItem*>(info.dwItemData);
  if (!Lists(item)) return nullptr;
  TPlace place;
  if (!fwmenus::PlaceOf(item, &place) || place.Container != Menu) return nullptr;
  if (fwmenus::NativeAt(place, item) != Position) return nullptr;
  return Choosable(item) ? item : nullptr;
}

}  // namespace

TMenuItem* FindChosenItem(const TMainMenu& Main, const TPopupMenu& Popup, HMENU Menu,
                          int Position) {
  return ChosenItem(Menu, Position, [&](const TMenuItem* item) {
    return Holds(Main.Count, Main.Items, item) || Holds(Popup.Count, Popup.Items, item);
  });
}

TMenuItem* FindChosenItemFor(HWND Owner, HMENU Menu, int Position) {
  if (!Owner) return nullptr;
  return ChosenItem(Menu, Position, [Owner](const TMenuItem* item) {
    for (TMenuLink* link : fwmenus::LivingMenus())
      if (*link->Window == Owner && Holds(*link->Count, *link->Items, item)) return true;
    return false;
  });
}

bool TranslateShortCut(MSG& Msg) {
  UINT m = Msg.message;
  bool appsKey = m == WM_KEYUP && Msg.wParam == VK_APPS;
  if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && !appsKey) return false;
  HWND root = GetAncestor(Msg.hwnd, GA_ROOT);
  if (!root) return false;
  const auto& menus = fwmenus::LivingMenus();
  // The key alone first: the modifiers (GetKeyState) and whether the window
  // is the active one are round trips to the window server, asked only of a
  // key that may do something.
  const TShortCut vk = TShortCut(Msg.wParam & 0xFF);
  bool bound = false;
  for (TMenuLink* link : menus)
    if (*link->Window == root && UsesKey(*link->Count, *link->Items, vk)) {
      bound = true;
      break;
    }
  if (!bound && !appsKey && vk != VK_F10) return false;
  auto active = [root] { return root == GetActiveWindow(); };
  TShortCut key = vk;
  if (Down(VK_SHIFT)) key |= scShift;
  if (Down(VK_CONTROL)) key |= scCtrl;
  if (Down(VK_MENU) || (m == WM_SYSKEYDOWN && (Msg.lParam & (1 << 29)))) key |= scAlt;
  if (appsKey || key == (scShift | VK_F10)) {
    // Answered here on every system alike: DefWindowProc of some turns only
    // one of the two keys into WM_CONTEXTMENU.
    for (TMenuLink* link : menus)
      if (!link->IsBar && *link->Window == root && *link->Count > 0) {
        if (!active()) return false;
        SendMessageA(Msg.hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Msg.hwnd), -1);
        return true;
      }
    return false;
  }
  if (!bound) return false;
  // The bar's items before the popup's, as for command numbers.
  for (BOOL bar : {TRUE, FALSE})
    for (TMenuLink* link : menus) {
      if (link->IsBar != bar || *link->Window != root) continue;
      if (TMenuItem* item = FindShortCutIn(*link->Count, *link->Items, key)) {
        if (!active()) return false;
        item->Click();
        return true;
      }
    }
  return false;
}

namespace {

const bool kShortCutStepRegistered = (SetKeyStep(KeyStageShortCuts, TranslateShortCut), true);

}  // namespace

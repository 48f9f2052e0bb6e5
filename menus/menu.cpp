#include "app/platform.h"

#include "menus/menu.h"
#include "menus/entries.h"

#include <cstddef>
#include <cstdlib>

using fwmenus::TEntries;

// A top-level entry reaches its siblings through the address of Count kept in
// the native menu (fwmenus::EntriesOf), which expects Items right after it.
static_assert(offsetof(TMainMenu, Items) == offsetof(TMainMenu, Count) + sizeof(int), "");
static_assert(offsetof(TPopupMenu, Items) == offsetof(TPopupMenu, Count) + sizeof(int), "");

namespace {

// What sets the two menus apart when an entry goes in or out.
struct TMenuKind {
  BOOL IsBar;   // every top-level entry of a bar opens a drop-down
  HWND Redraw;  // a bar's window, redrawn after each change; 0 for none
};

void InsertEntry(TEntries List, HMENU Handle, TMenuKind Kind, int Index, TMenuItem* Item) {
  if (!Item || fwmenus::IndexIn(*List.Count, *List.Items, Item) != -1) return;
  if (!fwmenus::InsertAt(List, Index, Item)) return;
  if (Kind.IsBar && !Item->SubMenu) Item->SubMenu = CreatePopupMenu();
  Item->Parent = nullptr;
  Item->OwnerMenu = Handle;
  fwmenus::ShowIn(Handle, List, Item);
  if (Kind.Redraw) DrawMenuBar(Kind.Redraw);
}

void RemoveEntry(TEntries List, HMENU Handle, TMenuKind Kind, TMenuItem* Item) {
  int at = fwmenus::IndexIn(*List.Count, *List.Items, Item);
  if (at < 0) return;
  // The native entry goes too, so the renumbered positions still match it.
  fwmenus::HideIn(Handle, List, Item);
  fwmenus::RemoveAt(List, at);
  if (Kind.Redraw) DrawMenuBar(Kind.Redraw);
}

void DestroyEntries(TEntries List, HMENU Handle) {
  if (Handle) {
    fwmenus::ReleaseEntries(Handle, List);
    DestroyMenu(Handle);
  }
  fwmenus::FreeBlock(*List.Items);
  *List.Items = nullptr;
  *List.Count = 0;
}

}  // namespace

TMainMenu::TMainMenu() {
  Handle = CreateMenu();
  fwmenus::AttachEntries(Handle, &Count);
}

// The drop-downs of the entries stay with the items, which destroy them
// themselves; the bar alone goes here.
TMainMenu::~TMainMenu() { DestroyEntries(TEntries{&Count, &Items}, Handle); }

TMenuItem* TMainMenu::FindItem(int Id) const { return fwmenus::FindIn(Count, Items, Id); }

void TMainMenu::Add(TMenuItem* Item) {
  InsertEntry(TEntries{&Count, &Items}, Handle, TMenuKind{TRUE, Window}, Count, Item);
}

void TMainMenu::Insert(int Index, TMenuItem* Item) {
  if (Index < 0 || Index >= Count) return;
  InsertEntry(TEntries{&Count, &Items}, Handle, TMenuKind{TRUE, Window}, Index, Item);
}

void TMainMenu::Remove(TMenuItem* Item) {
  RemoveEntry(TEntries{&Count, &Items}, Handle, TMenuKind{TRUE, Window}, Item);
}

int TMainMenu::IndexOf(const TMenuItem* Item) const { return fwmenus::IndexIn(Count, Items, Item); }

TMenuItem* TMainMenu::GetItem(int Index) const {
  return Index >= 0 && Index < Count ? Items[Index] : nullptr;
}

void TMainMenu::SetItem(int Index, TMenuItem* Value) {
  if (Index >= 0 && Index < Count) Items[Index] = Value;
}

void TMainMenu::SetWindow(HWND Value) {
  Window = Value;
  if (Handle) {
    DrawMenuBar(Value);
    SetMenu(Value, Handle);
  }
}

void TMainMenu::DetachFromWindow() {
  if (Window && Handle && GetMenu(Window) == Handle) SetMenu(Window, nullptr);
  Window = 0;
}

TPopupMenu::TPopupMenu() {
  Handle = CreatePopupMenu();
  fwmenus::AttachEntries(Handle, &Count);
}

TPopupMenu::~TPopupMenu() { DestroyEntries(TEntries{&Count, &Items}, Handle); }

TMenuItem* TPopupMenu::FindItem(int Id) const { return fwmenus::FindIn(Count, Items, Id); }

void TPopupMenu::Add(TMenuItem* Item) {
  InsertEntry(TEntries{&Count, &Items}, Handle, TMenuKind{FALSE, 0}, Count, Item);
}

void TPopupMenu::Insert(int Index, TMenuItem* Item) {
  if (Index < 0 || Index >= Count) return;
  InsertEntry(TEntries{&Count, &Items}, Handle, TMenuKind{FALSE, 0}, Index, Item);
}

void TPopupMenu::Remove(TMenuItem* Item) {
  RemoveEntry(TEntries{&Count, &Items}, Handle, TMenuKind{FALSE, 0}, Item);
}

int TPopupMenu::IndexOf(const TMenuItem* Item) const {
  return fwmenus::IndexIn(Count, Items, Item);
}

TMenuItem* TPopupMenu::GetItem(int Index) const {
  return Index >= 0 && Index < Count ? Items[Index] : nullptr;
}

void TPopupMenu::SetItem(int Index, TMenuItem* Value) {
  if (Index >= 0 && Index < Count) Items[Index] = Value;
}

void TPopupMenu::Popup(int X, int Y) {
  if (!Window) return;
  // Without TPM_RETURNCMD the choice arrives at Window as WM_COMMAND.
  TrackPopupMenuEx(Handle, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, X, Y, Window, nullptr);
}

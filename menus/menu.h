// A window's menu bar (TMainMenu) and a context menu shown at a screen point
// (TPopupMenu). Each holds its top-level entries as TMenuItem addresses and
// owns its native menu; the item records belong to the application.
#pragma once

#include <windows.h>

#include "menus/menu_item.h"

struct TMainMenu {
  HWND Window = 0;
  int Count = 0;
  TMenuItem** Items = nullptr;
  HMENU Handle = 0;
  TMenuLink Link;

  TMainMenu();
  ~TMainMenu();
  // One record per native bar: a copy would share or lose it.
  TMainMenu(const TMainMenu&) = delete;
  TMainMenu& operator=(const TMainMenu&) = delete;

  TMenuItem* FindItem(int Id) const;
  void Add(TMenuItem* Item);
  void Insert(int Index, TMenuItem* Item);
  void Remove(TMenuItem* Item);
  int IndexOf(const TMenuItem* Item) const;
  int GetCount() const { return Count; }
  void SetCount(int) {}
  TMenuItem* GetItem(int Index) const;
  void SetItem(int Index, TMenuItem* Value);
  HWND GetWindow() const { return Window; }
  void SetWindow(HWND Value);
  // Takes the bar off its window, which is about to be destroyed (the system
  // would destroy the bar and its drop-downs with it): the record keeps them.
  void DetachFromWindow();
  TMainMenu* Self() { return this; }
};

struct TPopupMenu {
  int Count = 0;
  TMenuItem** Items = nullptr;
  HMENU Handle = 0;
  // The owner that receives the chosen command; its owner writes it directly.
  HWND Window = 0;
  TMenuLink Link;

  TPopupMenu();
  ~TPopupMenu();
  TPopupMenu(const TPopupMenu&) = delete;
  TPopupMenu& operator=(const TPopupMenu&) = delete;

  TMenuItem* FindItem(int Id) const;
  void Add(TMenuItem* Item);
  void Insert(int Index, TMenuItem* Item);
  void Remove(TMenuItem* Item);
  int IndexOf(const TMenuItem* Item) const;
  int GetCount() const { return Count; }
  void SetCount(int) {}
  TMenuItem* GetItem(int Index) const;
  void SetItem(int Index, TMenuItem* Value);
  // Shows the menu with its top-left corner at the screen point (X, Y), in
  // units as ClientToScreen gives them (converted with Window's DPI), and
  // returns when it closes; the choice is posted to Window as WM_MENUCOMMAND
  // (the entry's position and its native menu, see FindChosenItem).
  void Popup(int X, int Y);
  // The same at a point in screen pixels, as GetCursorPos and the system's
  // messages give it.
  void PopupAtPixels(int X, int Y);
  TPopupMenu* Self() { return this; }
};

// The item a command number names in a form's menus: the first, the main
// menu's before the popup menu's, whose entry sends that command. 0 names
// none (every item without a number has it), nor does an entry that opens a
// drop-down, nor one that is disabled or hidden or lies in such a drop-down
// (a user could not choose it; anyone can post a number).
TMenuItem* FindCommandItem(const TMainMenu& Main, const TPopupMenu& Popup, int Id);

// The item of the entry at Position in the native menu Menu, when that entry
// belongs to one of the two menus; null otherwise. Every framework menu
// reports a choice this way (WM_MENUCOMMAND), which names the very entry
// however many items share its number. Disabled and hidden entries, and those
// of a disabled or hidden drop-down, give null.
TMenuItem* FindChosenItem(const TMainMenu& Main, const TPopupMenu& Popup, HMENU Menu, int Position);

// The same for every menu whose window is Owner: its bar, its popup menu and
// any other popup menu shown for it. Null for an entry that is disabled or
// hidden, or in a drop-down that is.
TMenuItem* FindChosenItemFor(HWND Owner, HMENU Menu, int Position);

// For the message loops: a key that is the shortcut of an enabled item in the
// menus of the active window clicks that item; the menu key and Shift+F10 ask
// that window's focused control for its context menu (WM_CONTEXTMENU at -1,
// -1). True when the message was used and must not be dispatched.
bool TranslateShortCut(MSG& Msg);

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
  // Shows the menu with its top-left corner at the screen point (X, Y) and
  // returns when it closes; the chosen command is posted to Window.
  void Popup(int X, int Y);
  TPopupMenu* Self() { return this; }
};

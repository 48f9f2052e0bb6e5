// Reading native menus back, for the menu tests.
#pragma once

#include <windows.h>

#include <cstddef>

#include <string>
#include <vector>

#include "menus/menu_item.h"

// Copies native menu entries into plain values that tests can compare. ReadEntry fetches one entry
// by position, and NativeItems walks a whole menu, taking the data of each entry as a TMenuItem
// pointer. Records puts an array of such pointers into the same vector type, so the two lists
// compare directly.
struct NativeEntry {
  BOOL ok = FALSE;
  UINT type = 0;
  UINT state = 0;
  UINT id = 0;
  HMENU sub = 0;
  ULONG_PTR data = 0;
  std::string text;
};

inline NativeEntry ReadEntry(HMENU menu, int pos) {
  char buf[256] = {};
  MENUITEMINFOA info = {};
  info.cbSize = offsetof(MENUITEMINFOA, hbmpItem);  // 44 on 32-bit Windows
  info.fMask = MIIM_TYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
  info.dwTypeData = buf;
  info.cch = sizeof buf;
  NativeEntry e;
  e.ok = GetMenuItemInfoA(menu, pos, TRUE, &info);
  e.type = info.fType;
  e.state = info.fState;
  e.id = info.wID;
  e.sub = info.hSubMenu;
  e.data = info.dwItemData;
  if (!(info.fType & MFT_SEPARATOR)) e.text = buf;
  return e;
}

// The records behind the native entries, in native order.
inline std::vector<const TMenuItem*> NativeItems(HMENU menu) {
  std::vector<const TMenuItem*> items;
  // An invalid menu gives a count of -1, so the list stays empty.
  for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i)
    items.push_back(reinterpret_cast<const TMenuItem*>(ReadEntry(menu, i).data));
  return items;
}

inline std::vector<const TMenuItem*> Records(TMenuItem* const* items, int count) {
  return std::vector<const TMenuItem*>(items, items + count);
}

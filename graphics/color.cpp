/*
 * Looks up system colours and packs or unpacks colour channels, with red in the lowest byte.
 */
#include "app/platform.h"
#include "graphics/color.h"

COLORREF ResolveColor(COLORREF Color) {
  if (Color & 0x80000000u) return GetSysColor(static_cast<int>(Color & 0xFF));
  return Color;
}

// ComposeColor(1, 2, 3) gives 0x010203, from which RedOf reads 3.
COLORREF ComposeColor(DWORD Blue, DWORD Green, DWORD Red) {
  return ((Blue & 0xFF) << 16) | ((Green & 0xFF) << 8) | (Red & 0xFF);
}

DWORD RedOf(COLORREF Color) { return Color & 0xFF; }
DWORD GreenOf(COLORREF Color) { return (Color & 0xFF00) >> 8; }
DWORD BlueOf(COLORREF Color) { return (Color & 0xFF0000) >> 16; }

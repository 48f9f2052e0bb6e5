// Colour helpers: COLORREF values are 0x00BBGGRR; a value with bit 31 set
// names a system colour by its low byte.
#pragma once

#include <windows.h>

// A system colour (bit 31 set) becomes GetSysColor of its low byte; any other
// value comes back unchanged.
COLORREF ResolveColor(COLORREF Color);

// First * 65536 + second * 256 + third, low 8 bits of each: as a COLORREF the
// arguments are blue, green, red.
COLORREF ComposeColor(DWORD Blue, DWORD Green, DWORD Red);

DWORD RedOf(COLORREF Color);
DWORD GreenOf(COLORREF Color);
DWORD BlueOf(COLORREF Color);

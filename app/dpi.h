// Units and pixels. Geometry a program reads and writes is in 96-dpi units;
// windows are placed in pixels of their own DPI. Both ways round to the
// nearest value, halves away from zero (MulDiv's rule), which makes a unit
// turned into pixels and back the same unit at every DPI of 96 and above:
// the pixel value is off the exact product by at most half a pixel, which is
// less than half a unit once divided by a scale of at least one.
#pragma once

#include <windows.h>

constexpr int kUnitDpi = 96;

// Older headers lack the DPI messages.
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif
#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4
#endif
#ifndef WM_DPICHANGED_AFTERPARENT
#define WM_DPICHANGED_AFTERPARENT 0x02E3
#endif

// Pixels at `dpi` for a length or position in units.
inline int UnitsToPixels(int units, int dpi) {
  return dpi == kUnitDpi ? units : MulDiv(units, dpi, kUnitDpi);
}

// Units for a length or position in pixels at `dpi`.
inline int PixelsToUnits(int pixels, int dpi) {
  return dpi == kUnitDpi || dpi <= 0 ? pixels : MulDiv(pixels, kUnitDpi, dpi);
}

// Makes the process per-monitor DPI aware (version 2 where the system has
// it), as the framework's manifest declares, for programs built without it
// (FORMWORK_MANIFEST=OFF). Call it first in the program, before any window
// exists: the system takes the first awareness set. True when the process
// is per-monitor aware afterwards (also when it already was).
bool EnablePerMonitorDpiAwareness();

// The DPI of the system: what a window takes before it is shown on some
// display, and the DPI of fonts that serve no window.
int SystemDpi();

// The DPI a window is shown at: the one a WM_DPICHANGED last gave its
// top-level window, else the system's answer for it (GetDpiForWindow where
// the system has it, else the LOGPIXELSY of the window's context). No window:
// the system DPI.
int WindowDpi(HWND window);

// A top-level window was told of a new DPI (WM_DPICHANGED): from now on it and
// its children convert at that one. Forgotten with the window.
void NoteWindowDpi(HWND topLevel, int dpi);
void ForgetWindowDpi(HWND topLevel);

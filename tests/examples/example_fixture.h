// Shared by the example tests: what the tests read back (pixels, BMP files).
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "forms/form.h"
#include "support/win32_test.h"

namespace extest {

inline COLORREF WindowPixel(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return c;
}

// Repaints the whole window now, erasing first.
inline void Repaint(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Shows a created example form and paints it once, as a user first sees it;
// gives its window, or null when it has none.
inline HWND ShowAndPaint(TForm& form) {
  if (!form.Handle) return nullptr;
  form.SetVisible(TRUE);
  Repaint(form.Handle);
  return form.Handle;
}

// A 24-bit bottom-up BMP file as SaveToFile writes it.
struct Bmp {
  std::string Data;
  int32_t Width = 0, Height = 0;
  bool Valid = false;
  explicit Bmp(const std::string& path) : Data(fwtest::ReadFile(path)) {
    if (Data.size() < 54 || Data[0] != 'B' || Data[1] != 'M') return;
    uint16_t bits;
    memcpy(&Width, &Data[18], 4);
    memcpy(&Height, &Data[22], 4);
    memcpy(&bits, &Data[28], 2);
    Valid = bits == 24 && Data.size() >= 54 + size_t(Stride()) * Height;
  }
  int Stride() const { return (Width * 3 + 3) & ~3; }
  COLORREF Pixel(int x, int y) const {
    const auto* p =
        reinterpret_cast<const unsigned char*>(&Data[54 + (Height - 1 - y) * Stride() + x * 3]);
    return RGB(p[2], p[1], p[0]);
  }
};

}  // namespace extest

// An image list record: one common-controls image list of equally sized
// images with masks, drawn by position, and the window it repaints after the
// changes that alter how the list looks.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "graphics/bitmap.h"
#include "graphics/cursor.h"
#include "graphics/icon.h"

struct TImageList {
  HWND OwnerWindow;  // repainted by Redraw; 0 = none
  int Width;         // of each image
  int Height;
  COLORREF BkColor;  // as last read from or given to the list
  int Count;         // as last read from the list
  HIMAGELIST Handle;
  int AllocBy;      // initial capacity and growth step for Recreate
  UINT DrawStyle;   // ILD_ flags ORed with ImageStyle into every draw and icon extraction
  UINT ImageStyle;  // likewise

  TImageList();
  TImageList(const TImageList&) = delete;
  TImageList& operator=(const TImageList&) = delete;
  ~TImageList();

  HWND GetOwnerWindow() const { return OwnerWindow; }
  void SetOwnerWindow(HWND Value);
  int GetWidth() const { return Width; }
  // A new image size empties the list (the platform drops every image).
  void SetWidth(int Value);
  int GetHeight() const { return Height; }
  void SetHeight(int Value);
  COLORREF GetBkColor();
  void SetBkColor(COLORREF Value);
  int GetCount();
  void SetCount(int) {}
  // The image size that fits a window of that DPI, taking Width and Height
  // as sizes at 96 dpi: a list made for such a window is built at it.
  SIZE SizeForDpi(int Dpi) const;

  void Redraw();
  // A new, empty 32-bit list of the current size; a failure leaves Handle 0.
  void Recreate();
  int Add(const TBitmap& Image, const TBitmap& Mask);
  void AddMasked(const TBitmap& Image, COLORREF MaskColor);
  int AddIcon(const TIcon& Icon);
  int AddCursor(const TCursor& Cursor);
  // A copy of the list's whole image (or mask) bitmap, every image side by
  // side; the list's own bitmap is left as it is.
  TBitmap GetBitmap(int Index);
  TBitmap GetMask(int Index);
  // A new icon on every call, owned by the returned record.
  TIcon GetIcon(int Index);
  TCursor GetCursor(int Index);
  BOOL Delete(int Index);
  void Clear();
  BOOL Draw(int Index, HDC Dest, int X, int Y);
  BOOL DrawEx(int Index, HDC Dest, int X, int Y, int Dx, int Dy, COLORREF Background,
              COLORREF Foreground);
  TImageList* Self() { return this; }
};

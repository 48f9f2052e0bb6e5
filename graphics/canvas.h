// A canvas draws on the window of a control with its own font, pen and
// brush. It keeps no device context between calls: each operation gets the
// window's context, selects the three objects, draws, puts back what they
// displaced and releases the context, so drawing shows at once and lasts
// until the window next repaints.
// Coordinates, sizes and pen widths are 96-dpi units: the context maps them
// to the window's pixels, so text and lines are drawn at the device's own
// resolution. DevicePixels (or a TPixelScope) draws in pixels instead.
#pragma once

#include <windows.h>

#include <string>

#include "graphics/brush.h"
#include "graphics/font.h"
#include "graphics/pen.h"

struct TBitmap;
struct TControl;

struct TCanvas {
  TControl* Owner;     // not owned; the form sets itself after construction
  HDC DC;              // context of the operation in progress; keeps its last value
  HGDIOBJ SavedFont;   // what selecting Font displaced
  HGDIOBJ SavedBrush;  // what selecting Brush displaced
  HGDIOBJ SavedPen;    // what selecting Pen displaced
  TFont Font;          // text font and text colour
  TPen Pen;            // outlines
  TBrush Brush;        // fills
  INT_PTR UserValue;   // the program's own (pointer-sized); never read here
  BOOL DevicePixels;   // non-zero: coordinates are the window's pixels, not units

  explicit TCanvas(TControl* Owner = nullptr);
  // Not copyable: a copy would draw on the same window with its own objects,
  // and nothing needs one.
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;
  ~TCanvas();  // the brush, the pen and the font go in that order

  TControl* GetOwner() const { return Owner; }
  void SetOwner(TControl* Value) { Owner = Value; }
  BOOL GetDevicePixels() const { return DevicePixels; }
  void SetDevicePixels(BOOL Value) { DevicePixels = Value; }
  // The DPI of the owner's window (the system's without one), and units in
  // its pixels.
  int GetDpi() const;
  void SetDpi(int) {}
  int Scale(int Units) const;

  // Bracket every drawing operation. BeginDraw answers whether there is a
  // context to draw on: not without an owner, nor while the owner has no
  // window (GetDC of no window would hand out the whole screen's).
  BOOL BeginDraw();
  void EndDraw();

  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  void Line(int X1, int Y1, int X2, int Y2);
  void Rectangle(int Left, int Top, int Right, int Bottom);
  void Rectangle(const RECT& Rect);
  void RoundRect(int Left, int Top, int Right, int Bottom, int CornerWidth, int CornerHeight);
  void RoundRect(const RECT& Rect, int CornerWidth, int CornerHeight);
  void Ellipse(int Left, int Top, int Right, int Bottom);
  void Ellipse(const RECT& Rect);
  // Background CLR_INVALID (0xFFFFFFFF) draws the text without a box.
  // <windows.h> maps the name TextOut to TextOutA, here as everywhere.
  void TextOut(int X, int Y, const std::string& Text, COLORREF Background);
  int TextHeight();  // the font's character height
  int TextWidth();   // the font's widest character
  // The extent of Text as TextOut draws it; 0 without an owner.
  int TextHeight(const std::string& Text);
  int TextWidth(const std::string& Text);
  void Draw(int X, int Y, TBitmap& Bitmap);
  void DrawOpaque(int X, int Y, TBitmap& Bitmap);
  TCanvas* Self() { return this; }
};

// Draws in device pixels while it lives, then as before.
struct TPixelScope {
  TCanvas& Canvas;
  BOOL Saved;
  explicit TPixelScope(TCanvas& Canvas) : Canvas(Canvas), Saved(Canvas.DevicePixels) {
    Canvas.DevicePixels = TRUE;
  }
  ~TPixelScope() { Canvas.DevicePixels = Saved; }
  TPixelScope(const TPixelScope&) = delete;
  TPixelScope& operator=(const TPixelScope&) = delete;
};

// Makes a context draw in 96-dpi units on a device of `Dpi` (nothing at 96);
// answers whether it changed the context, which then goes back with
// EndUnitMapping.
bool BeginUnitMapping(HDC DC, int Dpi);
void EndUnitMapping(HDC DC);

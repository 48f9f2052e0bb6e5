// A pen record: its properties and the GDI pen built from them. Every change
// of colour, style or width replaces the pen at once, so Handle can be
// selected into a device context at any time.
#pragma once

#include <windows.h>

struct TPen {
  int Mode;        // an R2_ mix mode, only stored
  COLORREF Color;  // passed to GDI unchanged
  int Style;       // a PS_ style
  int Width;       // in logical units
  HPEN Handle;     // owned; 0 when creation failed

  // The defaults are the canvas's pen, a solid black line one unit wide.
  explicit TPen(int Style = PS_SOLID, COLORREF Color = 0, int Width = 1);
  // A new copy takes the source's Mode as well (it has none of its own to
  // keep); assignment is Assign, which keeps the target's Mode.
  TPen(const TPen& Other);
  TPen& operator=(const TPen& Other);
  ~TPen();

  int GetMode() const { return Mode; }
  void SetMode(int Value) { Mode = Value; }
  COLORREF GetColor() const { return Color; }
  void SetColor(COLORREF Value);
  int GetStyle() const { return Style; }
  void SetStyle(int Value);
  int GetWidth() const { return Width; }
  void SetWidth(int Value);

  HPEN Recreate();
  void AssignHandle(HPEN Pen);
  void Assign(const TPen& Other);
  TPen* Self() { return this; }
};

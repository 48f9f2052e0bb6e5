// A brush record: its properties and the GDI brush built from them. Every
// change replaces the brush at once, so Handle always matches the fields.
#pragma once

#include <windows.h>

struct TBrush {
  COLORREF Color;  // passed to GDI unchanged
  int Style;       // a BS_ style
  int Hatch;       // an HS_ pattern, used by BS_HATCHED
  HBRUSH Handle;   // owned; 0 when creation failed

  // The defaults are the canvas's brush, solid in the window colour.
  explicit TBrush(int Style = BS_SOLID, COLORREF Color = GetSysColor(COLOR_WINDOW), int Hatch = 0);
  TBrush(const TBrush& Other);
  TBrush& operator=(const TBrush& Other);
  ~TBrush();

  COLORREF GetColor() const { return Color; }
  void SetColor(COLORREF Value);
  int GetStyle() const { return Style; }
  void SetStyle(int Value);
  int GetHatch() const { return Hatch; }
  void SetHatch(int Value);

  HBRUSH Recreate();
  void AssignHandle(HBRUSH Brush);
  void Assign(const TBrush& Other);
  TBrush* Self() { return this; }
};

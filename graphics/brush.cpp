/*
 * Keeps a GDI brush in step with three plain fields. Setters store a field and rebuild through
 * Recreate, while assignment reads the description back from the source's brush and builds a
 * separate one, so records never share a handle through copying.
 */
#include "app/platform.h"
#include "graphics/brush.h"

TBrush::TBrush(int Style, COLORREF Color, int Hatch)
    : Color(Color), Style(Style), Hatch(Hatch), Handle(nullptr) {
  Recreate();
}

TBrush::TBrush(const TBrush& Other)
    : Color(Other.Color), Style(Other.Style), Hatch(Other.Hatch), Handle(nullptr) {
  // Assign does nothing when the source has no brush, so creation is tried again from the copied
  // fields.
  if (Other.Handle)
    Assign(Other);
  else
    Recreate();
}

TBrush& TBrush::operator=(const TBrush& Other) {
  Assign(Other);
  return *this;
}

TBrush::~TBrush() {
  if (Handle) DeleteObject(Handle);
}

void TBrush::SetColor(COLORREF Value) {
  Color = Value;
  Recreate();
}

void TBrush::SetStyle(int Value) {
  Style = Value;
  Recreate();
}

void TBrush::SetHatch(int Value) {
  Hatch = Value;
  Recreate();
}

HBRUSH TBrush::Recreate() {
  if (Handle) DeleteObject(Handle);
  LOGBRUSH lb = {};
  lb.lbStyle = static_cast<UINT>(Style);
  lb.lbColor = Color;
  lb.lbHatch = static_cast<ULONG_PTR>(Hatch);
  Handle = CreateBrushIndirect(&lb);
  return Handle;
}

void TBrush::AssignHandle(HBRUSH Brush) {
  if (!Brush) return;
  // An unreadable object leaves the description zeroed: a solid black brush.
  LOGBRUSH lb = {};
  // Read before Recreate deletes the old brush, which lets a record be assigned to itself.
  GetObjectA(Brush, sizeof lb, &lb);
  Color = lb.lbColor;
  Style = static_cast<int>(lb.lbStyle);
  Hatch = static_cast<int>(lb.lbHatch);
  Recreate();
}

void TBrush::Assign(const TBrush& Other) { AssignHandle(Other.Handle); }

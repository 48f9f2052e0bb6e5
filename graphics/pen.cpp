/*
 * Keeps a GDI pen in step with its stored colour, style and width: setters rebuild it through
 * Recreate, and assignment reads the source's GDI pen back and builds a separate one from that
 * description.
 */
#include "app/platform.h"
#include "graphics/pen.h"

TPen::TPen(int Style, COLORREF Color, int Width)
    : Mode(R2_COPYPEN), Color(Color), Style(Style), Width(Width), Handle(nullptr) {
  Recreate();
}

TPen::TPen(const TPen& Other)
    : Mode(Other.Mode),
      Color(Other.Color),
      Style(Other.Style),
      Width(Other.Width),
      Handle(nullptr) {
  // Assign does nothing for a source without a pen, so that case builds from the copied fields.
  if (Other.Handle)
    Assign(Other);
  else
    Recreate();
}

TPen& TPen::operator=(const TPen& Other) {
  Assign(Other);
  return *this;
}

TPen::~TPen() {
  if (Handle) DeleteObject(Handle);
}

void TPen::SetColor(COLORREF Value) {
  Color = Value;
  Recreate();
}

void TPen::SetStyle(int Value) {
  Style = Value;
  Recreate();
}

void TPen::SetWidth(int Value) {
  Width = Value;
  Recreate();
}

HPEN TPen::Recreate() {
  if (Handle) DeleteObject(Handle);
  LOGPEN lp = {};
  lp.lopnStyle = static_cast<UINT>(Style);
  lp.lopnWidth.x = Width;
  lp.lopnColor = Color;
  Handle = CreatePenIndirect(&lp);
  return Handle;
}

void TPen::AssignHandle(HPEN Pen) {
  if (!Pen) return;
  // An object GetObjectA cannot read leaves the description zeroed: the pen
  // becomes solid, black and 0 wide.
  LOGPEN lp = {};
  // Read before Recreate deletes the old pen, so Pen may be this record's own Handle, as in
  // self-assignment.
  GetObjectA(Pen, sizeof lp, &lp);
  Color = lp.lopnColor;
  Style = static_cast<int>(lp.lopnStyle);
  Width = lp.lopnWidth.x;
  Recreate();
}

void TPen::Assign(const TPen& Other) { AssignHandle(Other.Handle); }

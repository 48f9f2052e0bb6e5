#include "app/platform.h"
#include "graphics/canvas.h"

#include "app/dpi.h"
#include "app/text.h"
#include "controls/control.h"
#include "graphics/bitmap.h"

TCanvas::TCanvas(TControl* Owner)
    : Owner(nullptr),
      DC(nullptr),
      SavedFont(nullptr),
      SavedBrush(nullptr),
      SavedPen(nullptr),
      Pen(PS_SOLID, 0, 1),
      Brush(BS_SOLID, GetSysColor(COLOR_WINDOW), 0),
      UserValue(0),
      DevicePixels(FALSE) {
  this->Owner = Owner;
  Font.SetPixelsPerInch(kUnitDpi);
}

TCanvas::~TCanvas() { Owner = nullptr; }

bool BeginUnitMapping(HDC DC, int Dpi) {
  if (Dpi == kUnitDpi || Dpi <= 0) return false;
  // The window extent is the unit inch, the viewport extent the device's.
  // Not isotropic: that one corrects the extents by the device's physical
  // aspect, which Wine at 192 dpi reports a few percent apart.
  SetMapMode(DC, MM_ANISOTROPIC);
  SetWindowExtEx(DC, kUnitDpi, kUnitDpi, nullptr);
  SetViewportExtEx(DC, Dpi, Dpi, nullptr);
  return true;
}

void EndUnitMapping(HDC DC) { SetMapMode(DC, MM_TEXT); }

int TCanvas::GetDpi() const { return Owner ? Owner->GetDpi() : SystemDpi(); }

int TCanvas::Scale(int Units) const { return UnitsToPixels(Units, GetDpi()); }

namespace {

// The font's height is in the context's logical units: units, or the
// device's pixels. Rebuilt only when that changes.
int PrepareContext(TCanvas* Canvas) {
  const int dpi = Canvas->GetDpi();
  Canvas->Font.SetPixelsPerInch(Canvas->DevicePixels ? dpi : kUnitDpi);
  return Canvas->DevicePixels ? kUnitDpi : dpi;
}

}  // namespace

BOOL TCanvas::BeginDraw() {
  if (!Owner || !Owner->Handle) return FALSE;
  DC = GetDC(Owner->Handle);
  if (!DC) return FALSE;
  BeginUnitMapping(DC, PrepareContext(this));
  SavedFont = SelectObject(DC, Font.Handle);
  SavedBrush = SelectObject(DC, Brush.Handle);
  SavedPen = SelectObject(DC, Pen.Handle);
  return TRUE;
}

void TCanvas::EndDraw() {
  if (!DC || !Owner || !Owner->Handle) return;
  SelectObject(DC, SavedFont);
  SelectObject(DC, SavedBrush);
  SelectObject(DC, SavedPen);
  // A window of its own context (CS_OWNDC) would keep the mapping.
  EndUnitMapping(DC);
  ReleaseDC(Owner->Handle, DC);
}

void TCanvas::MoveTo(int X, int Y) {
  if (!BeginDraw()) return;
  MoveToEx(DC, X, Y, nullptr);
  EndDraw();
}

void TCanvas::LineTo(int X, int Y) {
  if (!BeginDraw()) return;
  ::LineTo(DC, X, Y);
  EndDraw();
}

void TCanvas::Line(int X1, int Y1, int X2, int Y2) {
  if (!BeginDraw()) return;
  MoveToEx(DC, X1, Y1, nullptr);
  ::LineTo(DC, X2, Y2);
  EndDraw();
}

void TCanvas::Rectangle(int Left, int Top, int Right, int Bottom) {
  if (!BeginDraw()) return;
  ::Rectangle(DC, Left, Top, Right, Bottom);
  EndDraw();
}

void TCanvas::Rectangle(const RECT& Rect) {
  Rectangle(Rect.left, Rect.top, Rect.right, Rect.bottom);
}

void TCanvas::RoundRect(int Left, int Top, int Right, int Bottom, int CornerWidth,
                        int CornerHeight) {
  if (!BeginDraw()) return;
  ::RoundRect(DC, Left, Top, Right, Bottom, CornerWidth, CornerHeight);
  EndDraw();
}

void TCanvas::RoundRect(const RECT& Rect, int CornerWidth, int CornerHeight) {
  RoundRect(Rect.left, Rect.top, Rect.right, Rect.bottom, CornerWidth, CornerHeight);
}

void TCanvas::Ellipse(int Left, int Top, int Right, int Bottom) {
  if (!BeginDraw()) return;
  ::Ellipse(DC, Left, Top, Right, Bottom);
  EndDraw();
}

void TCanvas::Ellipse(const RECT& Rect) { Ellipse(Rect.left, Rect.top, Rect.right, Rect.bottom); }

void TCanvas::TextOut(int X, int Y, const std::string& Text, COLORREF Background) {
  if (!BeginDraw()) return;
  // A window of its own context (CS_OWNDC) keeps its attributes between
  // calls: what the text changes is put back afterwards.
  const int mode = GetBkMode(DC);
  const COLORREF back = GetBkColor(DC);
  const COLORREF text = SetTextColor(DC, Font.Color);
  if (Background == CLR_INVALID)
    SetBkMode(DC, TRANSPARENT);
  else
    SetBkColor(DC, Background);
  // TextOutA would read the bytes in the font's character set's code page
  // (Wine: 1252 for a Latin font), not the process's.
  std::wstring wide = WideText(Text);
  ::TextOutW(DC, X, Y, wide.data(), static_cast<int>(wide.size()));
  SetBkMode(DC, mode);
  SetBkColor(DC, back);
  SetTextColor(DC, text);
  EndDraw();
}

namespace {

// Metrics with the canvas's font selected, so they describe the text that
// TextOut draws rather than the context's default font. A window not made
// yet is measured on the screen's context, which draws nothing.
// With Text, its extent as TextOut draws it: the characters the bytes encode
// in the process code page (UTF-8: "ü" is one character).
TEXTMETRICA Measure(TCanvas* Canvas, SIZE* Extent = nullptr, const std::string* Text = nullptr) {
  TEXTMETRICA tm = {};
  if (!Canvas->Owner) return tm;
  HWND window = Canvas->Owner->Handle;
  HDC dc = Canvas->DC = GetDC(window);
  const bool mapped = BeginUnitMapping(dc, PrepareContext(Canvas));
  HGDIOBJ old = SelectObject(dc, Canvas->Font.Handle);
  GetTextMetricsA(dc, &tm);
  if (Text) {
    std::wstring wide = WideText(*Text);
    GetTextExtentPoint32W(dc, wide.data(), static_cast<int>(wide.size()), Extent);
  }
  SelectObject(dc, old);
  if (mapped) EndUnitMapping(dc);
  ReleaseDC(window, dc);
  return tm;
}

SIZE Extent(TCanvas* Canvas, const std::string& Text) {
  SIZE size = {};
  Measure(Canvas, &size, &Text);
  return size;
}

}  // namespace

int TCanvas::TextHeight() { return Measure(this).tmHeight; }

int TCanvas::TextWidth() { return Measure(this).tmMaxCharWidth; }

int TCanvas::TextHeight(const std::string& Text) { return Extent(this, Text).cy; }

int TCanvas::TextWidth(const std::string& Text) { return Extent(this, Text).cx; }

void TCanvas::Draw(int X, int Y, TBitmap& Bitmap) {
  if (!BeginDraw()) return;
  Bitmap.Draw(DC, X, Y);
  EndDraw();
}

void TCanvas::DrawOpaque(int X, int Y, TBitmap& Bitmap) {
  if (!BeginDraw()) return;
  Bitmap.DrawOpaque(DC, X, Y);
  EndDraw();
}

/*
 * Checks that a brush record and its GDI object agree after construction, setters, copying and
 * taking over a native handle. ExpectBrush asks GDI what the handle describes, while Painted fills
 * a small bitmap with it and reads a pixel, so both the description and the effect are covered.
 * The tests also follow handles, to see that replaced brushes are deleted and that no two records
 * share one.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "graphics/brush.h"

namespace {

void ExpectBrush(const TBrush& Brush, UINT Style, COLORREF Color, ULONG_PTR Hatch) {
  // A failed assertion here leaves only this helper; the calling test goes on.
  ASSERT_NE(Brush.Handle, nullptr);
  LOGBRUSH lb = {};
  ASSERT_EQ(GetObjectA(Brush.Handle, sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbStyle, Style);
  EXPECT_EQ(lb.lbColor, Color);
  EXPECT_EQ(lb.lbHatch, Hatch);
}

// What a brush really paints: fill a 32-bpp surface and read a pixel back.
COLORREF Painted(const TBrush& Brush) {
  BITMAPINFO bi = {};
  bi.bmiHeader = {sizeof bi.bmiHeader, 8, 8, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, dib);
  RECT r = {0, 0, 8, 8};
  FillRect(dc, &r, Brush.Handle);
  COLORREF c = GetPixel(dc, 4, 4);
  // The DIB is taken out of the context first, so that it is selected nowhere when it is deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(dib);
  return c;
}

}  // namespace

TEST(Brush, ConstructionAndSettersKeepTheObjectInStep) {
  TBrush brush(BS_SOLID, GetSysColor(COLOR_WINDOW), 0);
  ExpectBrush(brush, BS_SOLID, GetSysColor(COLOR_WINDOW), 0);
  EXPECT_EQ(brush.Self(), &brush);
  EXPECT_EQ(Painted(brush), GetSysColor(COLOR_WINDOW));

  // The cases run on one brush and build on each other: the style case expects the colour set just
  // before it, and the hatch case expects both.
  struct Case {
    const char* Name;
    void (*Apply)(TBrush&);
    UINT Style;
    COLORREF Color;
    ULONG_PTR Hatch;
  } cases[] = {
      {"Color", [](TBrush& b) { b.SetColor(0x0080FF); }, BS_SOLID, 0x0080FF, 0},
      {"Style", [](TBrush& b) { b.SetStyle(BS_HATCHED); }, BS_HATCHED, 0x0080FF, 0},
      {"Hatch", [](TBrush& b) { b.SetHatch(HS_DIAGCROSS); }, BS_HATCHED, 0x0080FF, HS_DIAGCROSS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    HBRUSH before = brush.Handle;
    c.Apply(brush);
    EXPECT_NE(brush.Handle, before);
    // GetObjectType returns 0 for a handle that no longer names a GDI object.
    EXPECT_EQ(GetObjectType(before), 0u) << "the replaced brush was not deleted";
    ExpectBrush(brush, c.Style, c.Color, c.Hatch);
  }

  // GDI answers a null brush with its shared stock brush, which paints nothing
  // and reports no colour; the record keeps its own fields.
  brush.SetStyle(BS_NULL);
  ExpectBrush(brush, BS_NULL, 0, 0);
  EXPECT_EQ(brush.GetColor(), 0x0080FFu);
  // The 0 is the untouched black surface, not a colour the brush painted.
  EXPECT_EQ(Painted(brush), 0u);
  brush.SetStyle(BS_SOLID);
  EXPECT_EQ(Painted(brush), 0x0080FFu);
}

TEST(Brush, AssignCopiesTheNativeObject) {
  HBRUSH raw = CreateSolidBrush(0x0000FF);
  TBrush brush(BS_HATCHED, 0, HS_CROSS);
  brush.AssignHandle(raw);
  EXPECT_EQ(brush.GetStyle(), BS_SOLID);
  EXPECT_EQ(brush.GetColor(), 0x0000FFu);
  EXPECT_EQ(brush.GetHatch(), 0);
  EXPECT_NE(brush.Handle, raw);
  // Deleting the source before the check shows that the record holds a brush of its own.
  DeleteObject(raw);
  ExpectBrush(brush, BS_SOLID, 0x0000FF, 0);

  HBRUSH kept = brush.Handle;
  // Assigning a null handle leaves the brush as it was.
  brush.AssignHandle(nullptr);
  EXPECT_EQ(brush.Handle, kept);

  TBrush hatched(BS_HATCHED, 0x00AA00, HS_BDIAGONAL);
  hatched.Hatch = HS_CROSS;  // fields behind the record's back do not travel
  TBrush copy(hatched);
  TBrush assigned;
  assigned = hatched;
  for (const TBrush* b : {&copy, &assigned}) {
    EXPECT_NE(b->Handle, hatched.Handle);
    EXPECT_EQ(b->GetHatch(), HS_BDIAGONAL);
    ExpectBrush(*b, BS_HATCHED, 0x00AA00, HS_BDIAGONAL);
  }
}

// Property changes on the GDI records against the same rebuild done by hand.
#include "bench/harness.h"

#include <windows.h>

#include <cstring>

#include "graphics/brush.h"
#include "graphics/font.h"
#include "graphics/pen.h"

FW_BENCH_CASE("font size change (full rebuild)", 1.15) {
  TFont font;
  int n = 0;
  HFONT raw = nullptr;
  int m = 0;
  fwbench::Compare(
      "",
      [&] {
        font.SetSize(8 + (++n & 7));
        return font.Handle;
      },
      [&] {
        if (raw) DeleteObject(raw);
        LOGFONTA lf = {};
        HDC dc = GetDC(nullptr);
        lf.lfHeight = -MulDiv(8 + (++m & 7), GetDeviceCaps(dc, LOGPIXELSY), 72);
        ReleaseDC(nullptr, dc);
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        std::strcpy(lf.lfFaceName, "Tahoma");
        raw = CreateFontIndirectA(&lf);
        return raw;
      });
  DeleteObject(raw);
}

namespace {

// A colour change on a pen or brush record against deleting and recreating
// the same object by hand; Make builds the raw object for a colour.
template <typename Record, typename Handle>
void ColourChange(Record& Object, Handle (*Make)(COLORREF)) {
  COLORREF c = 0;
  Handle raw = nullptr;
  COLORREF d = 0;
  fwbench::Compare(
      "",
      [&] {
        Object.SetColor(++c & 0xFFFFFF);
        return Object.Handle;
      },
      [&] {
        if (raw) DeleteObject(raw);
        raw = Make(++d & 0xFFFFFF);
        return raw;
      });
  DeleteObject(raw);
}

}  // namespace

FW_BENCH_CASE("pen colour change", 1.10) {
  TPen pen(PS_SOLID, 0, 1);
  ColourChange(
      pen, +[](COLORREF c) {
        LOGPEN lp = {PS_SOLID, {1, 0}, c};
        return CreatePenIndirect(&lp);
      });
}

FW_BENCH_CASE("brush colour change", 1.10) {
  TBrush brush(BS_SOLID, 0, 0);
  ColourChange(
      brush, +[](COLORREF c) {
        LOGBRUSH lb = {BS_SOLID, c, 0};
        return CreateBrushIndirect(&lb);
      });
}

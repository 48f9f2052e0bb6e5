// The canvas and fonts of a window at 96, 144 and 192 dpi. The window is
// told its DPI as a WM_DPICHANGED tells a form, so the suite needs no prefix
// of that DPI (it runs in those too, where the system's DPI is the first
// case).
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>

#include "app/dpi.h"
#include "bitmap_fixtures.h"
#include "controls/control.h"
#include "graphics/bitmap.h"
#include "graphics/canvas.h"
#include "support/win32_test.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
constexpr int kSide = 400;  // pixels: 200 units at 192 dpi

// A white, borderless top-level window of kSide pixels shown at `Dpi`,
// wrapped by a control record that destroys it, with a canvas on it.
struct DpiWindow {
  TControl Control;
  TCanvas Canvas;
  explicit DpiWindow(int Dpi)
      : Control(CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, kSide, kSide, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr)),
        Canvas(&Control) {
    NoteWindowDpi(Control.Handle, Dpi);
    fwtest::PumpMessages();
    Clear();
  }
  ~DpiWindow() { ForgetWindowDpi(Control.Handle); }
  void Clear() {
    HDC dc = GetDC(Control.Handle);
    RECT all = {0, 0, kSide, kSide};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(Control.Handle, dc);
  }
  Pixels Capture() {
    Surface s(kSide, kSide, 0);
    HDC dc = GetDC(Control.Handle);
    BitBlt(s.Dc, 0, 0, kSide, kSide, dc, 0, 0, SRCCOPY);
    ReleaseDC(Control.Handle, dc);
    return s.Read();
  }
};

int CountWhere(const Pixels& P, RECT Area, const std::function<bool(COLORREF)>& Test) {
  int n = 0;
  for (int y = Area.top; y < Area.bottom; ++y)
    for (int x = Area.left; x < Area.right; ++x) n += Test(P.At(x, y));
  return n;
}

// Rows of the column (from Top to Bottom) that are not white: the ink's
// height there.
int InkRows(const Pixels& P, int X, int Top = 0, int Bottom = kSide) {
  return CountWhere(P, {X, Top, X + 1, Bottom}, [](COLORREF c) { return c != kWhite; });
}

const int kDpis[] = {96, 144, 192};

}  // namespace

// Shapes are placed in units, and a line of one unit is drawn as wide as the
// device makes a unit: at least one pixel, never a stretched pixel.
TEST(DpiCanvas, ShapesAndLinesAreInUnitsAtTheDevicesResolution) {
  for (int dpi : kDpis) {
    DpiWindow w(dpi);
    auto px = [dpi](int units) { return UnitsToPixels(units, dpi); };
    EXPECT_EQ(w.Canvas.GetDpi(), dpi);
    EXPECT_EQ(w.Canvas.Scale(10), px(10));
    w.Canvas.Pen.SetColor(kRed);
    w.Canvas.Brush.SetColor(kBlue);
    w.Canvas.Rectangle(10, 10, 70, 50);
    w.Canvas.Line(10, 80, 90, 80);
    const Pixels p = w.Capture();
    EXPECT_EQ(p.At(px(40), px(30)), kBlue) << dpi;
    EXPECT_EQ(p.At(px(40), px(10)), kRed) << dpi;
    EXPECT_EQ(p.At(px(75), px(30)), kWhite) << dpi;
    EXPECT_EQ(p.At(px(40), px(80)), kRed) << dpi;
    const int width = InkRows(p, px(85));
    EXPECT_GE(width, 1) << dpi;
    EXPECT_LE(width, (dpi + 95) / 96) << dpi;
    EXPECT_EQ(p.At(px(95), px(80)), kWhite) << dpi;
  }
}

TEST(DpiCanvas, DevicePixelsOnRequest) {
  DpiWindow w(192);
  w.Canvas.Pen.SetColor(kRed);
  {
    TPixelScope pixels(w.Canvas);
    EXPECT_TRUE(w.Canvas.GetDevicePixels());
    w.Canvas.Line(10, 20, 60, 20);
  }
  EXPECT_FALSE(w.Canvas.GetDevicePixels());
  w.Canvas.Line(10, 40, 60, 40);  // units again: at 80 pixels
  const Pixels p = w.Capture();
  EXPECT_EQ(p.At(30, 20), kRed);
  EXPECT_EQ(InkRows(p, 30, 0, 50), 1);
  EXPECT_EQ(p.At(30, 80), kRed);
  EXPECT_EQ(p.At(100, 20), kWhite);
  w.Canvas.SetDevicePixels(TRUE);
  w.Canvas.Line(10, 150, 60, 150);
  EXPECT_EQ(w.Capture().At(30, 150), kRed);
}

// Text keeps its size in units (so a layout of text does not change), and its
// ink grows with the DPI: the font is drawn at the device's size, not scaled
// up from 96.
TEST(DpiCanvas, TextIsMeasuredInUnitsAndDrawnAtTheDevicesSize) {
  int unitHeight = 0, ink96 = 0;
  for (int dpi : kDpis) {
    DpiWindow w(dpi);
    w.Canvas.Font.SetSize(20);
    const int height = w.Canvas.TextHeight();
    if (!unitHeight) unitHeight = height;
    EXPECT_NEAR(height, unitHeight, 1) << dpi;
    EXPECT_NEAR(w.Canvas.TextWidth("WWWW"), 4 * w.Canvas.TextWidth("W"), 2) << dpi;
    w.Canvas.TextOut(10, 10, "IIII", CLR_INVALID);
    const Pixels p = w.Capture();
    int ink = 0;
    for (int x = 0; x < UnitsToPixels(60, dpi); ++x) ink = std::max(ink, InkRows(p, x));
    if (dpi == 96) ink96 = ink;
    EXPECT_NEAR(ink, ink96 * dpi / 96.0, 2.0) << dpi;
    {
      // In pixels the same font is the device's: its height in pixels.
      TPixelScope pixels(w.Canvas);
      EXPECT_NEAR(w.Canvas.TextHeight(), UnitsToPixels(height, dpi), 2) << dpi;
    }
  }
}

// A bitmap drawn in units covers its size in units; in pixels, its own.
TEST(DpiCanvas, BitmapsInUnitsAreScaledAndInPixelsAreNot) {
  const Pixels image = CornerImage();
  const std::string file = WriteBmpFile("canvas_dpi.bmp", image);
  TBitmap b;
  ASSERT_TRUE(b.LoadFromFile(file));
  for (int dpi : kDpis) {
    DpiWindow w(dpi);
    w.Canvas.DrawOpaque(20, 10, b);
    w.Canvas.Draw(20, 40, b);
    {
      TPixelScope pixels(w.Canvas);
      w.Canvas.DrawOpaque(20, 150, b);
    }
    const Pixels p = w.Capture();
    const int scale = dpi / 96;  // whole scales only: every source pixel is a block
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 10; ++x) {
        if (dpi % 96 == 0) {
          const int left = UnitsToPixels(20, dpi) + x * scale,
                    top = UnitsToPixels(10, dpi) + y * scale;
          EXPECT_EQ(p.At(left + scale - 1, top + scale - 1), image.At(x, y)) << dpi;
          const int keyTop = UnitsToPixels(40, dpi) + y * scale;
          EXPECT_EQ(p.At(left, keyTop), IsCornerKey(x, y) ? kWhite : image.At(x, y)) << dpi;
        }
        EXPECT_EQ(p.At(20 + x, 150 + y), image.At(x, y)) << dpi;
      }
    // The scaled copy ends where its units end.
    const int right = UnitsToPixels(30, dpi);
    EXPECT_NE(p.At(right - 1, UnitsToPixels(12, dpi)), kWhite) << dpi;
    EXPECT_EQ(p.At(right + 1, UnitsToPixels(12, dpi)), kWhite) << dpi;
  }
  DeleteFileA(file.c_str());
}

// A font's point size stays; its height is the DPI of the window it serves,
// the system's without one, or the one it is given.
TEST(DpiFont, HeightsFollowTheWindowTheyServe) {
  for (int dpi : kDpis) {
    DpiWindow w(dpi);
    TFont font;
    font.SetSize(9);
    LOGFONTA lf = {};
    GetObjectA(font.Handle, sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, -MulDiv(9, SystemDpi(), 72));
    font.SetOwnerWindow(w.Control.Handle);
    GetObjectA(font.Handle, sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, -MulDiv(9, dpi, 72)) << dpi;
    EXPECT_EQ(font.GetPixelsPerInch(), dpi);
    // A copy for another window keeps the points.
    TFont copy;
    copy.SetPixelsPerInch(kUnitDpi);
    copy.Assign(font);
    EXPECT_EQ(copy.GetSize(), 9) << dpi;
    GetObjectA(copy.Handle, sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, -MulDiv(9, kUnitDpi, 72)) << dpi;
    font.SetOwnerWindow(nullptr);
  }
}

/*
 * Draws through a canvas on a real window and judges the result by reading the window's pixels
 * back. CanvasWindow supplies a white window of 120 by 80 with its canvas; a test sets pen, brush
 * or font, draws, then looks at single pixels, counts or whole images from Capture. Other tests
 * compare text measurements with GDI's own, check that a window's private context gets its state
 * back, and check that a canvas without a window draws nothing.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>

#include "bitmap_fixtures.h"
#include "controls/control.h"
#include "graphics/bitmap.h"
#include "graphics/canvas.h"
#include "support/win32_test.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);

// A class whose windows keep one device context for their whole life, so
// what a canvas leaves selected in it would still be there afterwards.
const char* OwnDcClass() {
  // The static initializer registers the class on the first call only; later calls just return the
  // name.
  static const char* name = [] {
    WNDCLASSA wc = {};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "FormworkOwnDcWindow";
    RegisterClassA(&wc);
    return wc.lpszClassName;
  }();
  return name;
}

// A visible borderless window, white inside, wrapped by a control record
// that destroys it, with a canvas on it.
struct CanvasWindow {
  // Control must stay declared before Canvas: members are built in this order and destroyed in
  // reverse, so the canvas never outlives the control it points to.
  TControl Control;
  TCanvas Canvas;
  explicit CanvasWindow(const char* Class = nullptr)
      : Control(CreateWindowExA(0, Class ? Class : "STATIC", "", WS_POPUP | WS_VISIBLE, 40, 60, 120,
                                80, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr)),
        Canvas(&Control) {
    fwtest::PumpMessages();
    Clear();
  }
  void Clear() {
    // Clearing goes straight through GDI, not the canvas, so it does not depend on the code under
    // test or change its pen and brush.
    HDC dc = GetDC(Control.Handle);
    RECT all = {0, 0, 120, 80};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(Control.Handle, dc);
  }
  // Copies the window's client area into a memory surface. The popup style has no border, so 120
  // by 80 covers all of it.
  Pixels Capture() {
    Surface s(120, 80, 0);
    HDC dc = GetDC(Control.Handle);
    BitBlt(s.Dc, 0, 0, 120, 80, dc, 0, 0, SRCCOPY);
    ReleaseDC(Control.Handle, dc);
    return s.Read();
  }
};

// Right and bottom are exclusive, as in GDI rectangles, and each true result adds 1 to the count.
int CountWhere(const Pixels& P, const std::function<bool(COLORREF)>& Test,
               RECT Area = {0, 0, 120, 80}) {
  int n = 0;
  for (int y = Area.top; y < Area.bottom; ++y)
    for (int x = Area.left; x < Area.right; ++x) n += Test(P.At(x, y));
  return n;
}

}  // namespace

TEST(Canvas, ConstructionGivesTheDrawingDefaults) {
  TCanvas c;
  EXPECT_EQ(c.Owner, nullptr);
  EXPECT_EQ(c.DC, nullptr);
  EXPECT_EQ(c.UserValue, 0);
  EXPECT_EQ(c.Pen.Style, PS_SOLID);
  EXPECT_EQ(c.Pen.Color, 0u);
  EXPECT_EQ(c.Pen.Width, 1);
  EXPECT_EQ(c.Brush.Style, BS_SOLID);
  EXPECT_EQ(c.Brush.Color, GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(c.Font.Size, 8);
  EXPECT_EQ(c.Font.Name, "Tahoma");
  EXPECT_EQ(c.Font.Color, 0u);
  // A control made from a null handle has no window, which is enough to test that the owner is
  // stored.
  TControl owner(nullptr);
  c.SetOwner(&owner);
  EXPECT_EQ(c.GetOwner(), &owner);
}

TEST(Canvas, ShapesUseThePenForOutlinesAndTheBrushForFills) {
  CanvasWindow w;
  w.Canvas.Pen.SetColor(kRed);
  w.Canvas.Brush.SetColor(kBlue);
  const RECT r = {10, 10, 70, 50};
  // Each shape is drawn from four numbers and from a RECT, and both must give the same image. A
  // plain rectangle fills its bounding box, so its Outside point (75, 30) lies to the right of r,
  // which ends at 70.
  const struct {
    const char* Name;
    void (*ByNumbers)(TCanvas&, const RECT&);
    void (*ByRect)(TCanvas&, const RECT&);
    POINT Edge;     // on the outline
    POINT Outside;  // inside the bounding box, outside the shape
  } shapes[] = {
      {"Rectangle",
       [](TCanvas& c, const RECT& r) { c.Rectangle(r.left, r.top, r.right, r.bottom); },
       [](TCanvas& c, const RECT& r) { c.Rectangle(r); },
       {40, 10},
       {75, 30}},
      {"RoundRect",
       [](TCanvas& c, const RECT& r) { c.RoundRect(r.left, r.top, r.right, r.bottom, 30, 30); },
       [](TCanvas& c, const RECT& r) { c.RoundRect(r, 30, 30); },
       {40, 10},
       {11, 11}},
      {"Ellipse",
       [](TCanvas& c, const RECT& r) { c.Ellipse(r.left, r.top, r.right, r.bottom); },
       [](TCanvas& c, const RECT& r) { c.Ellipse(r); },
       {10, 30},
       {12, 12}},
  };
  for (const auto& s : shapes) {
    w.Clear();
    s.ByNumbers(w.Canvas, r);
    const Pixels drawn = w.Capture();
    // (40, 30) is the centre of r, so it shows the fill of every shape.
    EXPECT_EQ(drawn.At(40, 30), kBlue) << s.Name;
    EXPECT_EQ(drawn.At(s.Edge.x, s.Edge.y), kRed) << s.Name;
    EXPECT_EQ(drawn.At(s.Outside.x, s.Outside.y), kWhite) << s.Name;
    EXPECT_EQ(drawn.At(5, 5), kWhite) << s.Name;
    w.Clear();
    s.ByRect(w.Canvas, r);
    EXPECT_EQ(w.Capture().Colors, drawn.Colors) << s.Name << " with a rectangle";
  }
}

TEST(Canvas, EachOperationGetsAFreshContext) {
  CanvasWindow w;
  w.Canvas.Line(10, 20, 60, 20);
  Pixels p = w.Capture();
  // GDI leaves out a line's end point, so 10 to 60 covers x = 10 to 59, which is 50 pixels.
  EXPECT_EQ(CountWhere(p, [](COLORREF c) { return c == 0; }), 50);
  EXPECT_EQ(p.At(10, 20), 0u);
  EXPECT_EQ(p.At(59, 20), 0u);
  EXPECT_EQ(p.At(60, 20), kWhite);
  // The position MoveTo set left with its context: LineTo starts at (0, 0).
  w.Clear();
  w.Canvas.MoveTo(30, 10);
  w.Canvas.LineTo(40, 40);
  p = w.Capture();
  EXPECT_EQ(p.At(0, 0), 0u);
  // The line from (0, 0) to (40, 40) is the diagonal through (20, 20). Had the position survived,
  // (30, 10) would be black instead.
  EXPECT_EQ(p.At(20, 20), 0u);
  EXPECT_EQ(p.At(30, 10), kWhite);
  EXPECT_NE(w.Canvas.DC, nullptr) << "keeps the last context";
}

TEST(Canvas, TextIsDrawnInTheFontColourWithOrWithoutABox) {
  CanvasWindow w;
  w.Canvas.Font.SetColor(kRed);
  w.Canvas.Pen.SetColor(RGB(0, 255, 0));
  w.Canvas.Brush.SetColor(kBlue);
  const RECT text = {10, 10, 110, 40};
  // Smoothed edges mix red with the background, so an exact match would miss them. Red mixed with
  // white or black keeps green equal to blue and below red.
  auto reddish = [](COLORREF c) {
    return GetRValue(c) > GetGValue(c) && GetGValue(c) == GetBValue(c) && c != kWhite;
  };
  // No mix of red with white or black satisfies this, so a hit means that the green pen or the
  // blue brush was used.
  auto other = [](COLORREF c) {
    return GetGValue(c) > GetRValue(c) || GetBValue(c) > GetRValue(c);
  };

  // CLR_INVALID as the background colour asks for text without a box.
  w.Canvas.TextOut(10, 10, "Hello", CLR_INVALID);
  Pixels p = w.Capture();
  EXPECT_GT(CountWhere(p, reddish, text), 10);
  EXPECT_EQ(CountWhere(p, other, text), 0) << "neither pen nor brush colours";
  EXPECT_EQ(p.At(10, 10), kWhite) << "no box behind the text";
  const int box = w.Canvas.TextHeight();

  w.Clear();
  w.Canvas.TextOut(10, 10, "Hello", 0);
  p = w.Capture();
  EXPECT_EQ(p.At(10, 10), 0u) << "a black box";
  // The box is as tall as TextHeight says: it starts at row 10, so its last row is 10 + box - 1.
  EXPECT_EQ(p.At(10, 10 + box - 1), 0u);
  EXPECT_EQ(p.At(10, 10 + box + 1), kWhite);
  EXPECT_GT(CountWhere(p, reddish, text), 10);
  // The background mode is back to opaque for whoever draws next.
  HDC dc = GetDC(w.Control.Handle);
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  ReleaseDC(w.Control.Handle, dc);
}

// The metrics are those of the canvas's font, so they follow it.
TEST(Canvas, TextMetricsDescribeTheCanvasFont) {
  CanvasWindow w;
  for (int size : {8, 30}) {
    w.Canvas.Font.SetSize(size);
    HDC dc = GetDC(w.Control.Handle);
    // The expected metrics come from the same font handle, selected by hand into the window's
    // context.
    HGDIOBJ old = SelectObject(dc, w.Canvas.Font.Handle);
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(w.Control.Handle, dc);
    EXPECT_EQ(w.Canvas.TextHeight(), tm.tmHeight) << size;
    EXPECT_EQ(w.Canvas.TextWidth(), tm.tmMaxCharWidth) << size;
  }
  w.Canvas.Font.SetSize(8);
  const int small = w.Canvas.TextHeight();
  w.Canvas.Font.SetSize(30);
  // Going from size 8 to 30 must more than double the height, which would fail if an earlier
  // font's metrics were kept.
  EXPECT_GT(w.Canvas.TextHeight(), 2 * small);
  TCanvas none;
  // A canvas without an owner measures 0.
  EXPECT_EQ(none.TextHeight(), 0);
  EXPECT_EQ(none.TextWidth(), 0);
}

// UTF-8 text is the characters it encodes: drawn as TextOutW draws them, and
// measured by them rather than by its bytes.
TEST(Canvas, Utf8TextIsDrawnAndMeasuredAsItsCharacters) {
  CanvasWindow w;
  w.Canvas.Font.SetSize(14);
  w.Canvas.Font.SetColor(kRed);
  // The second string is split in two because the letter e is a hexadecimal digit and would
  // otherwise be read as part of the escape before it.
  struct {
    const char* utf8;
    const wchar_t* wide;
  } cases[] = {{"\xC3\xBC", L"\u00FC"},
               {"Gr\xC3\xBC\xC3\x9F"
                "e \xE2\x82\xAC",
                L"Gr\u00FC\u00DFe \u20AC"},
               {"\xE4\xB8\x96\xE7\x95\x8C", L"\u4E16\u754C"},
               {"", L""}};
  for (const auto& c : cases) {
    w.Clear();
    w.Canvas.TextOut(5, 5, c.utf8, CLR_INVALID);
    Pixels drawn = w.Capture();
    w.Clear();
    HDC dc = GetDC(w.Control.Handle);
    HGDIOBJ old = SelectObject(dc, w.Canvas.Font.Handle);
    // The reference repeats by hand what the canvas should do: same font, same colour, no
    // background, same position.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kRed);
    const int length = static_cast<int>(wcslen(c.wide));
    TextOutW(dc, 5, 5, c.wide, length);
    SIZE size = {};
    GetTextExtentPoint32W(dc, c.wide, length, &size);
    SelectObject(dc, old);
    ReleaseDC(w.Control.Handle, dc);
    Pixels expected = w.Capture();
    EXPECT_EQ(drawn.Colors, expected.Colors) << c.utf8;
    // Guards against two blank images counting as a match: something must be drawn exactly when
    // there are characters.
    EXPECT_EQ(CountWhere(drawn, [](COLORREF p) { return p != kWhite; }) > 0, length > 0) << c.utf8;
    EXPECT_EQ(w.Canvas.TextWidth(c.utf8), size.cx) << c.utf8;
    EXPECT_EQ(w.Canvas.TextHeight(c.utf8), size.cy) << c.utf8;
  }
  // Four bytes but two characters, so the width must be twice that of one.
  EXPECT_EQ(w.Canvas.TextWidth("\xC3\xBC\xC3\xBC"), 2 * w.Canvas.TextWidth("\xC3\xBC"));
  TCanvas none;
  EXPECT_EQ(none.TextWidth("\xC3\xBC"), 0);
  EXPECT_EQ(none.TextHeight("\xC3\xBC"), 0);
}

TEST(Canvas, TheWindowsContextGetsItsObjectsAndColoursBack) {
  CanvasWindow w(OwnDcClass());
  // The class keeps one context, so attributes set here are still there at each later GetDC, and
  // the handle itself can be compared.
  HDC own = GetDC(w.Control.Handle);
  // The window's own attributes, none of them the defaults a canvas sets.
  SetBkMode(own, TRANSPARENT);
  SetBkColor(own, RGB(7, 8, 9));
  SetTextColor(own, RGB(10, 11, 12));
  HPEN pen = CreatePen(PS_DOT, 1, RGB(1, 2, 3));
  HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
  HFONT font = CreateFontA(12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "System");
  HGDIOBJ oldPen = SelectObject(own, pen);
  HGDIOBJ oldBrush = SelectObject(own, brush);
  HGDIOBJ oldFont = SelectObject(own, font);
  ReleaseDC(w.Control.Handle, own);
  TBitmap b;
  b.SetHandle(MakeScreenBitmap(CornerImage()));
  // std::function is used because the last two operations capture b, which a plain function
  // pointer cannot do.
  const std::function<void(TCanvas&)> ops[] = {
      [](TCanvas& c) { c.MoveTo(1, 1); },
      [](TCanvas& c) { c.LineTo(5, 5); },
      [](TCanvas& c) { c.Line(1, 2, 3, 4); },
      [](TCanvas& c) { c.Rectangle(1, 1, 9, 9); },
      [](TCanvas& c) { c.RoundRect(1, 1, 9, 9, 3, 3); },
      [](TCanvas& c) { c.Ellipse(1, 1, 9, 9); },
      [](TCanvas& c) { c.TextOut(1, 1, "x", CLR_INVALID); },
      [](TCanvas& c) { c.TextOut(1, 1, "x", 0); },
      [&](TCanvas& c) { c.Draw(1, 1, b); },
      [&](TCanvas& c) { c.DrawOpaque(1, 1, b); },
  };
  int i = 0;
  for (const auto& op : ops) {
    op(w.Canvas);
    EXPECT_EQ(w.Canvas.DC, own) << "the window's own context";
    HDC dc = GetDC(w.Control.Handle);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen) << i;
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush) << i;
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font) << i;
    // The background mode alternates: operation 0 starts transparent, and the SetBkMode at the end
    // of each pass makes odd ones start opaque. An operation that always left one fixed mode
    // behind would therefore fail on some pass.
    EXPECT_EQ(GetBkMode(dc), i % 2 ? OPAQUE : TRANSPARENT) << i;
    EXPECT_EQ(GetBkColor(dc), RGB(7, 8, 9)) << i;
    EXPECT_EQ(GetTextColor(dc), RGB(10, 11, 12)) << i;
    SetBkMode(dc, i % 2 ? TRANSPARENT : OPAQUE);  // and from an opaque start too
    ReleaseDC(w.Control.Handle, dc);
    ++i;
  }
  // The old objects are selected again first, because a pen or brush still selected in a context
  // cannot be deleted.
  own = GetDC(w.Control.Handle);
  SelectObject(own, oldPen);
  SelectObject(own, oldBrush);
  SelectObject(own, oldFont);
  ReleaseDC(w.Control.Handle, own);
  DeleteObject(pen);
  DeleteObject(brush);
  DeleteObject(font);
  // The handle is detached from the record before it is deleted, so b is not left holding a dead
  // bitmap.
  HBITMAP given = b.Handle;
  b.SetHandle(nullptr);
  DeleteObject(given);
}

TEST(Canvas, BitmapsAreDrawnTransparentOrOpaque) {
  CanvasWindow w;
  const Pixels image = CornerImage();
  const std::string file = WriteBmpFile("canvas.bmp", image);
  TBitmap b;
  b.LoadFromFile(file);
  w.Canvas.Draw(20, 10, b);
  // The second draw at the same place would show any damage the first had done to the bitmap while
  // making it transparent.
  w.Canvas.Draw(20, 10, b);
  w.Canvas.DrawOpaque(50, 10, b);
  const Pixels p = w.Capture();
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool key = IsCornerKey(x, y);
      // Key-coloured pixels let the white window through in the transparent copy, while the opaque
      // copy shows the image unchanged.
      EXPECT_EQ(p.At(20 + x, 10 + y), key ? kWhite : image.At(x, y)) << x << "," << y;
      EXPECT_EQ(p.At(50 + x, 10 + y), image.At(x, y)) << x << "," << y;
    }
  DeleteFileA(file.c_str());
}

// Without a window to draw on nothing is drawn: not on the screen, whose
// context GetDC would hand out for no window.
TEST(Canvas, WithoutAWindowNothingIsDrawn) {
  // Two cases are covered: a canvas with no owner at all, and further down one whose owner has no
  // window yet.
  TCanvas none;
  none.Rectangle(0, 0, 10, 10);
  none.TextOut(0, 0, "x", 0);
  EXPECT_EQ(none.DC, nullptr);

  TControl unmade(nullptr);
  TCanvas canvas(&unmade);
  canvas.Brush.SetColor(RGB(3, 200, 7));
  const RECT spot = {700, 600, 760, 640};
  // Reads the 60 by 40 area of the real screen where the shapes would land. The comparison needs
  // that area to stay still between the two readings.
  auto screen = [&] {
    Surface s(60, 40, 0);
    HDC dc = GetDC(nullptr);
    BitBlt(s.Dc, 0, 0, 60, 40, dc, spot.left, spot.top, SRCCOPY);
    ReleaseDC(nullptr, dc);
    return s.Read().Colors;
  };
  const auto before = screen();
  canvas.Rectangle(spot);
  canvas.Ellipse(spot);
  canvas.TextOut(spot.left, spot.top, "Screen", 0);
  EXPECT_EQ(screen(), before);
  EXPECT_EQ(canvas.DC, nullptr);
  // An owner is enough for measuring even while its window is missing, unlike the canvas without
  // an owner, which returns 0.
  EXPECT_GT(canvas.TextHeight(), 0) << "metrics still come from the screen";
}

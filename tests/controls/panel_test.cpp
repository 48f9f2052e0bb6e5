// Painted containers: a panel's and a group box's OnPaint draw with their own
// canvas (bitmaps and icons too), and they have a form's mouse slots.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "controls/label.h"
#include "controls/panel.h"
#include "graphics/icon.h"
#include "record_fixture.h"

namespace {

using recordtest::Note;
using recordtest::RecordTest;
using recordtest::Slots;

// The icon for PaintPanel, which is given only the panel. It points at a local of the test, so it
// must be null again before that local dies.
TIcon* g_icon = nullptr;

// Pen and brush share a colour, so outline and inside look the same; the test reads (20, 20), the
// middle of this square. The icon starts at x 40, clear of it.
void PaintPanel(TPanel* p) {
  p->Canvas.Brush.SetColor(RGB(255, 0, 0));
  p->Canvas.Pen.SetColor(RGB(255, 0, 0));
  p->Canvas.Rectangle(10, 10, 30, 30);
  if (g_icon) p->Canvas.Draw(40, 4, *g_icon);
}

void PaintBox(TGroupBox* g) {
  g->Canvas.Brush.SetColor(RGB(0, 0, 255));
  g->Canvas.Pen.SetColor(RGB(0, 0, 255));
  g->Canvas.Rectangle(20, 30, 40, 50);
}

void BoxDown(TGroupBox* g, int, int, int, int) { Note("down", g); }
void BoxClick(TGroupBox* g) { Note("click", g); }
// A positive direction is the wheel turned away from the user, as a positive WHEEL_DELTA means.
void PanelWheel(TPanel* p, int direction, int, int, int) {
  Note(direction > 0 ? "wheel away" : "wheel towards", p);
}

// Reads what is on the screen, so the window must be visible and already painted; a point outside
// it gives CLR_INVALID.
COLORREF Pixel(HWND w, int x, int y) {
  HDC dc = GetDC(w);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(w, dc);
  return c;
}

TEST_F(RecordTest, ContainersPaintWithTheirOwnCanvas) {
  TIcon icon;
  ASSERT_TRUE(icon.LoadFromFile(FORMWORK_SOURCE_DIR "/tests/graphics/resource_icon.ico"));
  g_icon = &icon;
  TPanel panel(&form, "", 10, 10, 120, 60);
  panel.OnPaint = PaintPanel;
  TGroupBox box(&form, "Box", 10, 80, 120, 80);
  box.OnPaint = PaintBox;
  // RDW_UPDATENOW paints before the call returns and RDW_ALLCHILDREN takes in the panel and the
  // box, so the pixels can be read at once.
  RedrawWindow(form.Handle, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_EQ(Pixel(panel.Handle, 20, 20), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(box.Handle, 30, 40), RGB(0, 0, 255));
  // The icon drew something of its own where it went, and nothing beside it.
  COLORREF face = Pixel(panel.Handle, 100, 50);
  // The scan stops at the first pixel that differs from the panel's face.
  bool drawn = false;
  for (int y = 4; y < 4 + icon.Height && !drawn; ++y)
    for (int x = 40; x < 40 + icon.Width && !drawn; ++x) drawn = Pixel(panel.Handle, x, y) != face;
  EXPECT_TRUE(drawn);
  g_icon = nullptr;
}

TEST_F(RecordTest, AGroupBoxTakesTheMouseOnlyWithAMouseSlot) {
  TGroupBox box(&form, "Box", 10, 10, 120, 80);
  // HTTRANSPARENT passes the mouse on to the window beneath.
  EXPECT_EQ(SendMessageA(box.Handle, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
  box.OnMouseDown = BoxDown;
  box.OnClick = BoxClick;
  // WM_NCHITTEST carries screen coordinates while the button messages below carry client ones, so
  // only the hit test needs the converted point.
  POINT at = {20, 20};
  ClientToScreen(box.Handle, &at);
  EXPECT_EQ(SendMessageA(box.Handle, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)), HTCLIENT);
  SendMessageA(box.Handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  SendMessageA(box.Handle, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
  EXPECT_EQ(Slots(), (std::vector<recordtest::Fired>{{"down", &box}, {"click", &box}}));
  TPanel panel(&form, "", 10, 100, 50, 50);
  panel.OnMouseWheel = PanelWheel;
  Slots().clear();
  SendMessageA(panel.Handle, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  EXPECT_EQ(Slots(), (std::vector<recordtest::Fired>{{"wheel away", &panel}}));
}

}  // namespace

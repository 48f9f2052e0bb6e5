// Forms at the DPI they are shown at. Every test here holds at any DPI: CTest
// runs this suite in the default prefix (96) and again in prefixes of 144
// and 192 dpi (tests/scripts/dpi_displays.sh), where FORMWORK_TEST_DPI names
// the DPI the prefix was made with. A move to a display of another DPI is a
// WM_DPICHANGED sent from the window's own thread, as the system would.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/dpi.h"
#include "controls/button.h"
#include "controls/common.h"
#include "controls/panel.h"
#include "forms/form.h"
#include "menus/menu.h"
#include "support/win32_test.h"

namespace {

// The window's rectangle in its parent's client pixels (the screen's for a
// top-level window).
RECT PixelRect(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  if (HWND parent = (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr)
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Pixels and units agree within a pixel: the record's geometry times
// DPI / 96, as the exact product, not as the framework rounds it.
void ExpectPixelsOfUnits(TControl& c, int dpi, const char* name) {
  const RECT r = PixelRect(c.Handle);
  const double scale = dpi / 96.0;
  EXPECT_NEAR(r.left, c.Left * scale, 1.0) << name << " at " << dpi;
  EXPECT_NEAR(r.top, c.Top * scale, 1.0) << name << " at " << dpi;
  EXPECT_NEAR(r.right - r.left, c.Width * scale, 1.0) << name << " at " << dpi;
  EXPECT_NEAR(r.bottom - r.top, c.Height * scale, 1.0) << name << " at " << dpi;
}

void MoveToDisplayOf(TForm& form, int dpi) { fwtest::MoveToDisplayOf(form.Handle, dpi); }

int g_changes = 0, g_oldDpi = 0, g_newDpi = 0;
void CountChange(TForm*, int oldDpi, int newDpi) {
  ++g_changes;
  g_oldDpi = oldDpi;
  g_newDpi = newDpi;
}

int g_downX = -1, g_downY = -1, g_clicks = 0;
void NoteDown(TForm*, int, int x, int y, int) {
  g_downX = x;
  g_downY = y;
}
void NoteClick(TButton*) { ++g_clicks; }

// A form of 320 x 240 units (it fits the 1024 x 768 screen up to 288 dpi): a tool bar (aligned top)
// holding a row of three buttons placed by hand, a list panel aligned left, a client panel and a
// status bar at the bottom. Declared in that order; the form goes last.
struct DpiForm : ::testing::Test {
  TForm form;
  TPanel bar;
  TButton buttons[3];
  TPanel list, client;
  TStatusBar status;

  void SetUp() override {
    form.SetBounds(40, 30, 320, 240);
    form.SetParent(nullptr);
    ASSERT_NE(form.Handle, nullptr);
    bar.SetParent(&form);
    bar.SetHeight(36);
    bar.SetAlign(AlignTop);
    for (int i = 0; i < 3; ++i) {
      buttons[i].SetParent(&bar);
      buttons[i].SetBounds(8 + i * 83, 6, 75, 25);
    }
    list.SetParent(&form);
    list.SetWidth(121);
    list.SetAlign(AlignLeft);
    client.SetParent(&form);
    client.SetAlign(AlignClient);
    status.SetParent(&form);
    form.SetVisible(TRUE);
    fwtest::PumpMessages();
  }
  std::vector<std::pair<const char*, TControl*>> Controls() {
    return {{"form", &form},           {"bar", &bar},
            {"button 0", &buttons[0]}, {"button 1", &buttons[1]},
            {"button 2", &buttons[2]}, {"list", &list},
            {"client", &client},       {"status", &status}};
  }
};

// The prefix's DPI is the one every window reports, so the suites that run
// in it test what they claim to.
TEST(DpiSystem, WindowsReportThePrefixDpi) {
  const char* expected = getenv("FORMWORK_TEST_DPI");
  TForm form;
  form.SetParent(nullptr);
  EXPECT_EQ(form.GetDpi(), SystemDpi());
  if (!expected) GTEST_SKIP() << "run without a DPI prefix";
  EXPECT_EQ(SystemDpi(), atoi(expected));
}

TEST_F(DpiForm, PixelsAreUnitsTimesTheDpi) {
  const int dpi = form.GetDpi();
  for (auto& [name, c] : Controls()) ExpectPixelsOfUnits(*c, dpi, name);
  // The layout ran in units: the row fits between the client's edges.
  EXPECT_EQ(bar.Width, form.GetClientWidth());
  EXPECT_EQ(client.Left, list.Width);
  EXPECT_EQ(client.Top, bar.Height);
  EXPECT_EQ(client.Top + client.Height, status.Top);
  EXPECT_EQ(status.Top + status.Height, form.GetClientHeight());
  EXPECT_EQ(form.Scale(100), UnitsToPixels(100, dpi));
}

TEST_F(DpiForm, FontsArePointsAtTheWindowsDpi) {
  for (int dpi : {form.GetDpi(), form.GetDpi() * 3 / 2}) {
    if (dpi != form.GetDpi()) MoveToDisplayOf(form, dpi);
    LOGFONTA lf = {};
    ASSERT_TRUE(GetObjectA(form.Font.Handle, sizeof lf, &lf));
    EXPECT_EQ(lf.lfHeight, -MulDiv(form.Font.Size, dpi, 72)) << dpi;
    EXPECT_EQ(form.Font.GetSize(), 8) << dpi;
    // The controls show the form's font of that DPI.
    for (TControl* c : {static_cast<TControl*>(&buttons[1]), static_cast<TControl*>(&status)})
      EXPECT_EQ(SendMessageA(c->Handle, WM_GETFONT, 0, 0),
                reinterpret_cast<LRESULT>(form.Font.Handle))
          << dpi;
  }
}

// A press of the real mouse at a button's unit position clicks that button,
// and a press on the form reaches its slot in units.
TEST_F(DpiForm, TheMouseAtAUnitPositionHitsWhatIsThere) {
  g_clicks = 0;
  buttons[2].OnClick = NoteClick;
  form.OnMouseDown = NoteDown;
  client.SetVisible(FALSE);  // the form's own client area shows there
  SetForegroundWindow(form.Handle);
  auto press = [](POINT screen) {
    SetCursorPos(screen.x, screen.y);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof(INPUT));
    for (DWORD end = GetTickCount() + 150; GetTickCount() < end; Sleep(5)) fwtest::PumpMessages();
  };
  POINT centre = {buttons[2].Left + buttons[2].Width / 2, buttons[2].Top + buttons[2].Height / 2};
  bar.ClientToScreen(&centre);  // units on the screen
  const int dpi = form.GetDpi();
  press({UnitsToPixels(centre.x, dpi), UnitsToPixels(centre.y, dpi)});
  EXPECT_EQ(g_clicks, 1);
  POINT spot = {list.Width + 100, bar.Height + 50};
  POINT screen = spot;
  form.ClientToScreen(&screen);
  press({UnitsToPixels(screen.x, dpi), UnitsToPixels(screen.y, dpi)});
  EXPECT_NEAR(g_downX, spot.x, 1);
  EXPECT_NEAR(g_downY, spot.y, 1);
}

// There and back ten times: every record keeps its units and every window
// comes back to its pixels; at the other DPI the pixels follow the units.
TEST_F(DpiForm, MovesBetweenDisplaysLeaveUnitsAndLayoutAsTheyWere) {
  const int home = form.GetDpi(), away = home * 3 / 2;
  struct Seen {
    RECT units, pixels;
  };
  auto seen = [&] {
    std::vector<Seen> all;
    for (auto& [name, c] : Controls())
      all.push_back({{c->Left, c->Top, c->Width, c->Height}, PixelRect(c->Handle)});
    return all;
  };
  const std::vector<Seen> before = seen();
  g_changes = 0;
  form.OnDpiChanged = CountChange;
  for (int trip = 0; trip < 10; ++trip) {
    MoveToDisplayOf(form, away);
    ASSERT_EQ(form.GetDpi(), away);
    EXPECT_EQ(g_oldDpi, home);
    EXPECT_EQ(g_newDpi, away);
    for (auto& [name, c] : Controls())
      if (c != &status) ExpectPixelsOfUnits(*c, away, name);
    MoveToDisplayOf(form, home);
    const std::vector<Seen> after = seen();
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_TRUE(EqualRect(&after[i].units, &before[i].units)) << Controls()[i].first;
      EXPECT_TRUE(EqualRect(&after[i].pixels, &before[i].pixels)) << Controls()[i].first;
    }
  }
  EXPECT_EQ(g_changes, 20);
}

// A status bar's panel widths are units too, also after a move.
TEST_F(DpiForm, StatusPanelsAreUnitsWide) {
  status.AddPanel(100, "one");
  status.AddPanel(60, "two");
  status.AddPanel(-1, "rest");
  for (int dpi : {form.GetDpi(), form.GetDpi() * 3 / 2}) {
    if (dpi != form.GetDpi()) MoveToDisplayOf(form, dpi);
    int edges[3] = {};
    ASSERT_EQ(SendMessageA(status.Handle, SB_GETPARTS, 3, reinterpret_cast<LPARAM>(edges)), 3);
    EXPECT_EQ(edges[0], UnitsToPixels(100, dpi)) << dpi;
    EXPECT_EQ(edges[1], UnitsToPixels(160, dpi)) << dpi;
    EXPECT_EQ(status.GetPanelText(1), "two");
  }
}

void PaintSquare(TForm*, HDC dc) {
  const RECT r = {150, 60, 190, 100};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// OnPaint's context is in units like the canvas, so what a program paints
// stays where its mouse points (in units) put it, at every DPI.
TEST_F(DpiForm, ThePaintContextDrawsInUnits) {
  client.SetVisible(FALSE);
  form.OnPaint = PaintSquare;
  for (int dpi : {form.GetDpi(), form.GetDpi() * 3 / 2}) {
    if (dpi != form.GetDpi()) MoveToDisplayOf(form, dpi);
    RedrawWindow(form.Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    HDC dc = GetDC(form.Handle);
    auto at = [&](int x, int y) {
      return GetPixel(dc, UnitsToPixels(x, dpi), UnitsToPixels(y, dpi));
    };
    EXPECT_EQ(at(151, 61), RGB(0, 0, 0)) << dpi;
    EXPECT_EQ(at(189, 99), RGB(0, 0, 0)) << dpi;
    EXPECT_NE(at(192, 80), RGB(0, 0, 0)) << dpi;
    EXPECT_NE(at(170, 102), RGB(0, 0, 0)) << dpi;
    ReleaseDC(form.Handle, dc);
  }
}

// A popup menu opened at a control's point in units (as ClientToScreen gives
// it) shows there in pixels, also after a move to another display.
TEST_F(DpiForm, APopupOpensAtItsUnitPoint) {
  TMenuItem entry;
  entry.SetCaption("Entry");
  form.PopupMenu.Add(&entry);
  for (int dpi : {form.GetDpi(), form.GetDpi() * 3 / 2}) {
    if (dpi != form.GetDpi()) MoveToDisplayOf(form, dpi);
    POINT corner = {buttons[1].Left, buttons[1].Top + buttons[1].Height};
    bar.ClientToScreen(&corner);
    RECT button = {};
    GetWindowRect(buttons[1].Handle, &button);
    fwtest::NoteShownMenuAndCloseIn(100);
    form.PopupMenu.Popup(corner.x, corner.y);
    fwtest::PumpMessages();
    EXPECT_NEAR(fwtest::ShownMenuRect().left, button.left, 1) << dpi;
    EXPECT_NEAR(fwtest::ShownMenuRect().top, button.bottom, 1) << dpi;
  }
}

// The size the system asks about is the one the units need at that DPI.
TEST_F(DpiForm, TheScaledSizeIsTheUnitsAtTheNewDpi) {
  for (int dpi : {96, 120, 144, 192, 288}) {
    SIZE size = {1, 1};
    EXPECT_TRUE(
        SendMessageA(form.Handle, WM_GETDPISCALEDSIZE, dpi, reinterpret_cast<LPARAM>(&size)));
    EXPECT_EQ(size.cx, UnitsToPixels(form.Width, dpi));
    EXPECT_EQ(size.cy, UnitsToPixels(form.Height, dpi));
  }
}

// Random geometry setters, aligns, form sizes and moves between displays (of
// sizes the screen holds at every DPI here: the system keeps a window within
// it).
// After every step: the records that nobody aligns hold what was set, every
// window is at its record's units in pixels of the current DPI, and the
// aligned ones share the client area as the layout rule says.
TEST_F(DpiForm, RandomStepsKeepRecordsAndWindowsInStep) {
  std::mt19937 rng(2027);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  struct Model {
    TControl* c;
    int left, top, width, height;
  };
  std::vector<Model> placed;
  for (TButton& b : buttons) placed.push_back({&b, b.Left, b.Top, b.Width, b.Height});
  const int home = form.GetDpi();
  const int dpis[] = {home, home * 5 / 4, home * 3 / 2};
  for (int step = 0; step < 150; ++step) {
    std::string what;
    switch (pick(6)) {
      case 0: {
        Model& m = placed[pick(3)];
        const int value = pick(120);
        switch (pick(4)) {
          case 0:
            m.c->SetLeft(m.left = value);
            break;
          case 1:
            m.c->SetTop(m.top = value / 4);
            break;
          case 2:
            m.c->SetWidth(m.width = 20 + value);
            break;
          default:
            m.c->SetHeight(m.height = 10 + value / 4);
            break;
        }
        what = "setter";
        break;
      }
      case 1: {
        Model& m = placed[pick(3)];
        m.c->SetBounds(m.left = pick(200), m.top = pick(20), m.width = 10 + pick(90),
                       m.height = 10 + pick(30));
        what = "bounds";
        break;
      }
      case 2: {
        const int aligns[] = {AlignLeft, AlignRight};
        list.SetWidth(40 + pick(100));  // the align that follows lays it out
        list.SetAlign(aligns[pick(2)]);
        what = "align";
        break;
      }
      case 3:
        form.SetBounds(form.Left, form.Top, 240 + pick(90), 180 + pick(70));
        what = "form size";
        break;
      case 4: {
        // The user's drag gives any pixel size: the record takes the nearest
        // units and the window snaps to them.
        const int dpi = form.GetDpi();
        const int cx = UnitsToPixels(240, dpi) + pick(90 * dpi / 96);
        const int cy = UnitsToPixels(180, dpi) + pick(70 * dpi / 96);
        SetWindowPos(form.Handle, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
        ASSERT_EQ(form.Width, PixelsToUnits(cx, dpi));
        ASSERT_EQ(form.Height, PixelsToUnits(cy, dpi));
        what = "frame drag";
        break;
      }
      default:
        MoveToDisplayOf(form, dpis[pick(3)]);
        what = "display";
        break;
    }
    fwtest::PumpMessages();
    const int dpi = form.GetDpi();
    SCOPED_TRACE("step " + std::to_string(step) + " " + what + " at " + std::to_string(dpi));
    for (const Model& m : placed) {
      ASSERT_EQ(m.c->Left, m.left);
      ASSERT_EQ(m.c->Top, m.top);
      ASSERT_EQ(m.c->Width, m.width);
      ASSERT_EQ(m.c->Height, m.height);
    }
    for (auto& [name, c] : Controls()) {
      if (c == &status) continue;  // the bar keeps the height its font asks for
      const RECT r = PixelRect(c->Handle);
      const RECT want = {UnitsToPixels(c->Left, dpi), UnitsToPixels(c->Top, dpi),
                         UnitsToPixels(c->Left, dpi) + UnitsToPixels(c->Width, dpi),
                         UnitsToPixels(c->Top, dpi) + UnitsToPixels(c->Height, dpi)};
      ASSERT_TRUE(EqualRect(&r, &want))
          << name << ": " << r.left << "," << r.top << " " << r.right << "," << r.bottom;
    }
    const int w = form.GetClientWidth();
    ASSERT_EQ(bar.Width, w);
    ASSERT_EQ(client.Top, bar.Height);
    ASSERT_EQ(client.Width, w - list.Width);
    if (list.Align == AlignLeft)
      ASSERT_EQ(list.Left, 0);
    else
      ASSERT_EQ(list.Left + list.Width, w);
  }
}

}  // namespace

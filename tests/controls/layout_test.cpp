// Layout beyond Align: anchors, margins, padding, constraints, auto size and
// batched passes, checked on real windows in pixels after resizes, and a
// model test against a plain restatement of the rules.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/dpi.h"
#include "controls/button.h"
#include "controls/control.h"
#include "controls/label.h"
#include "controls/panel.h"
#include "forms/form.h"
#include "graphics/font.h"
#include "support/win32_test.h"

namespace {

using fwtest::LoggingClass;

struct Rect {
  int x, y, w, h;
  bool operator==(const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(" << r.x << "," << r.y << " " << r.w << "x" << r.h << ")";
}

Rect WindowRect(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

Rect Fields(TControl& c) { return {c.Left, c.Top, c.Width, c.Height}; }

// Where a rectangle in units lands in pixels of the parent's DPI.
Rect Pixels(Rect u, HWND parent) {
  const int dpi = WindowDpi(parent);
  return {UnitsToPixels(u.x, dpi), UnitsToPixels(u.y, dpi), UnitsToPixels(u.w, dpi),
          UnitsToPixels(u.h, dpi)};
}

// The world of these tests: a shown form holding a borderless panel P of
// 200 x 100 whose client area is its whole window, and children of a class
// that logs every message it gets.
struct LayoutTest : ::testing::Test {
  TForm form;
  std::unique_ptr<TPanel> p;
  void SetUp() override {
    form.SetParent(nullptr);
    form.SetBounds(0, 0, 500, 400);
    form.SetVisible(TRUE);
    p = std::make_unique<TPanel>(&form, "", 10, 10, 200, 100);
    p->SetBevelOuter(BevelNone);
  }
  std::unique_ptr<TControl> Child(TControl* parent, Rect r, DWORD style = WS_VISIBLE) {
    auto c = std::make_unique<TControl>(LoggingClass(), "", "", r.x, r.y, r.w, r.h,
                                        WS_CHILD | style, 0, nullptr);
    if (parent) c->SetParent(parent);
    return c;
  }
  void ExpectAt(TControl& c, Rect want, const std::string& what) {
    EXPECT_EQ(Fields(c), want) << what << " (fields)";
    if (c.Handle) {
      EXPECT_EQ(WindowRect(c.Handle), Pixels(want, GetParent(c.Handle))) << what << " (window)";
    }
  }
};

// Each anchor combination: a child at (20, 10) 50 x 30 in 200 x 100, after
// the parent grows to 260 x 140, then shrinks back.
TEST_F(LayoutTest, EveryAnchorCombinationAfterResizes) {
  struct Axis {
    int anchors;
    int pos, len;  // after growing by 60 (x) or 40 (y)
  };
  const Axis horizontal[] = {
      {0, 50, 50},                         // centred: moves by half the growth
      {AnchorLeft, 20, 50},                // stays
      {AnchorRight, 80, 50},               // keeps its distance to the right edge
      {AnchorLeft | AnchorRight, 20, 110}  // stretches
  };
  const Axis vertical[] = {
      {0, 30, 30}, {AnchorTop, 10, 30}, {AnchorBottom, 50, 30}, {AnchorTop | AnchorBottom, 10, 70}};
  for (const Axis& h : horizontal) {
    for (const Axis& v : vertical) {
      p->SetBounds(10, 10, 200, 100);
      auto c = Child(p.get(), {20, 10, 50, 30});
      c->SetAnchors(h.anchors | v.anchors);
      std::string what = "anchors " + std::to_string(h.anchors | v.anchors);
      p->SetBounds(10, 10, 260, 140);
      ExpectAt(*c, {h.pos, v.pos, h.len, v.len}, what + " grown");
      p->SetBounds(10, 10, 200, 100);
      ExpectAt(*c, {20, 10, 50, 30}, what + " back");
    }
  }
}

TEST_F(LayoutTest, AnchorDistancesSurviveRecreationAndReplacing) {
  auto c = Child(p.get(), {150, 70, 40, 20});
  c->SetAnchors(AnchorRight | AnchorBottom);
  p->RecreateHandle();  // the child gets a new window inside the new one
  ASSERT_NE(c->Handle, nullptr);
  p->SetBounds(10, 10, 300, 200);
  ExpectAt(*c, {250, 170, 40, 20}, "after re-creation");
  // Placed by the program, it keeps its distances from the new place.
  c->SetBounds(100, 100, 40, 20);
  p->SetBounds(10, 10, 310, 210);
  ExpectAt(*c, {110, 110, 40, 20}, "placed again");
}

TEST_F(LayoutTest, AnchorsSetBeforeTheParentHasASizeAreTakenAtTheFirstPass) {
  TControl holder("", "", "", 0, 0, 0, 0, WS_VISIBLE, 0, nullptr);  // no window, client 0 x 0
  TControl c("", "", "", 30, 40, 10, 10, WS_VISIBLE, 0, nullptr);
  holder.AddChild(&c);
  c.Parent = &holder;
  c.SetAnchors(AnchorRight);
  holder.ClientWidth = 100;
  holder.Realign();  // takes the distances here: nothing moves
  EXPECT_EQ(c.Left, 30);
  holder.ClientWidth = 150;
  holder.Realign();
  EXPECT_EQ(c.Left, 80);
  holder.RemoveChild(&c);
  c.Parent = nullptr;
}

TEST_F(LayoutTest, MarginsAndPaddingInsetAlignedChildren) {
  p->SetPadding({5, 6, 7, 8});
  auto top = Child(p.get(), {0, 0, 10, 20});
  top->SetMargins({1, 2, 3, 4});
  top->SetAlign(AlignTop);
  auto bottom = Child(p.get(), {0, 0, 10, 10});
  bottom->SetAlign(AlignBottom);
  auto left = Child(p.get(), {0, 0, 30, 10});
  left->SetMargins({2, 0, 2, 0});
  left->SetAlign(AlignLeft);
  auto right = Child(p.get(), {0, 0, 20, 10});
  right->SetAlign(AlignRight);
  auto client = Child(p.get(), {0, 0, 1, 1});
  client->SetMargins({1, 1, 1, 1});
  client->SetAlign(AlignClient);
  // Free area: x 5..193, y 6..92.
  ExpectAt(*top, {6, 8, 184, 20}, "top row inside padding and margins");
  ExpectAt(*bottom, {5, 82, 188, 10}, "bottom row");
  ExpectAt(*left, {7, 32, 30, 50}, "left column below the row's bottom margin");
  ExpectAt(*right, {173, 32, 20, 50}, "right column at the padded edge");
  ExpectAt(*client, {40, 33, 132, 48}, "client with its margins");
  // The panel's resize keeps all of it.
  p->SetBounds(10, 10, 300, 150);
  ExpectAt(*client, {40, 33, 232, 98}, "client after the resize");
  ExpectAt(*right, {273, 32, 20, 100}, "right after the resize");
}

TEST_F(LayoutTest, ConstraintsLimitAlignedAnchoredAndPlacedChildren) {
  auto top = Child(p.get(), {0, 0, 10, 20});
  top->SetConstraints({0, 0, 120, 0});
  top->SetAlign(AlignTop);
  ExpectAt(*top, {0, 0, 120, 20}, "row no wider than its maximum");
  auto client = Child(p.get(), {0, 0, 1, 1});
  client->SetConstraints({0, 100, 0, 0});
  client->SetAlign(AlignClient);
  ExpectAt(*client, {0, 20, 200, 100}, "client no lower than its minimum");
  auto stretched = Child(p.get(), {10, 30, 50, 20});
  stretched->SetAnchors(AnchorLeft | AnchorRight | AnchorTop);
  stretched->SetConstraints({40, 0, 80, 0});
  p->SetBounds(10, 10, 300, 100);
  ExpectAt(*stretched, {10, 30, 80, 20}, "stretched up to the maximum");
  p->SetBounds(10, 10, 100, 100);
  ExpectAt(*stretched, {10, 30, 40, 20}, "shrunk down to the minimum");
  stretched->SetWidth(500);
  EXPECT_EQ(stretched->Width, 80);  // a setter is held to the limits too
}

TEST_F(LayoutTest, FormConstraintsAreItsResizeLimits) {
  form.SetConstraints({300, 200, 600, 0});
  const int dpi = WindowDpi(form.Handle);  // limits in units, the system's in pixels
  MINMAXINFO info = {};
  SendMessageA(form.Handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, UnitsToPixels(300, dpi));
  EXPECT_EQ(info.ptMinTrackSize.y, UnitsToPixels(200, dpi));
  EXPECT_EQ(info.ptMaxTrackSize.x, UnitsToPixels(600, dpi));
  // Resizing by the frame (the system asks the form) stops at the limits.
  SetWindowPos(form.Handle, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
  RECT r;
  GetWindowRect(form.Handle, &r);
  EXPECT_EQ(r.right - r.left, UnitsToPixels(300, dpi));
  EXPECT_EQ(r.bottom - r.top, UnitsToPixels(200, dpi));
  EXPECT_EQ(form.Width, 300);
  form.SetConstraints({});
}

TEST_F(LayoutTest, AutoSizeFollowsTextFontAndChildren) {
  TLabel label(p.get(), "Name", 0, 0, 5, 5);
  label.SetAutoSize(TRUE);
  int shortWidth = label.Width;
  EXPECT_GT(shortWidth, 5);
  EXPECT_GT(label.Height, 5);
  label.SetText("A much longer name");
  EXPECT_GT(label.Width, shortWidth);
  EXPECT_EQ(WindowRect(label.Handle).w, UnitsToPixels(label.Width, WindowDpi(p->Handle)));
  int lineHeight = label.Height;
  // Word-wrapped, it keeps its width and grows down by lines (whole lines
  // of pixels: in units, within one of a multiple).
  label.SetWidth(60);
  label.SetWordWrap(TRUE);
  EXPECT_EQ(label.Width, 60);
  EXPECT_GE(label.Height, 2 * lineHeight - 1);
  // A bigger font of its own makes it bigger.
  TLabel big(p.get(), "Name", 0, 50, 5, 5);
  big.SetAutoSize(TRUE);
  int before = big.Height;
  TFont font;
  font.SetSize(24);
  big.SetFont(font);
  EXPECT_GT(big.Height, before);
  EXPECT_FALSE(big.GetParentFont());
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(big.Handle, WM_GETFONT, 0, 0)),
            big.GetFontHandle());
  // The container's font reaches the others, not a control with its own;
  // ParentFont takes the container's again.
  HFONT system = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  SendMessageA(p->Handle, WM_SETFONT, reinterpret_cast<WPARAM>(system), FALSE);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(label.Handle, WM_GETFONT, 0, 0)), system);
  EXPECT_NE(reinterpret_cast<HFONT>(SendMessageA(big.Handle, WM_GETFONT, 0, 0)), system);
  big.SetParentFont(TRUE);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(big.Handle, WM_GETFONT, 0, 0)), system);

  TButton button(p.get(), "OK", 0, 0, 10, 10);
  button.SetAutoSize(TRUE);
  EXPECT_GE(button.Width, 75);  // never smaller than a standard button
  EXPECT_GE(button.Height, 25);
  TCheckBox check(p.get(), "A check box with a long caption", 0, 0, 10, 10);
  int checkWidth = check.Width;
  check.SetAutoSize(TRUE);
  EXPECT_GT(check.Width, checkWidth);

  // A panel takes its children's extent plus its padding, and follows them.
  TPanel box(p.get(), "", 0, 0, 10, 10);
  box.SetBevelOuter(BevelNone);
  box.SetPadding({0, 0, 4, 6});
  auto a = Child(&box, {5, 5, 40, 20});
  box.SetAutoSize(TRUE);
  ExpectAt(box, {0, 0, 49, 31}, "panel around its child");
  a->SetBounds(5, 5, 60, 30);
  ExpectAt(box, {0, 0, 69, 41}, "panel follows its child");
}

// The children's moves are counted from the messages their windows log: every
// SetWindowPos sends WM_WINDOWPOSCHANGING, also one that changes nothing.
size_t Moves(TControl& c) { return fwtest::CountMessages(c.Handle, WM_WINDOWPOSCHANGING); }

TEST_F(LayoutTest, ChangesInsideDisableAlignAreOnePass) {
  std::vector<std::unique_ptr<TControl>> children;
  for (int i = 0; i < 20; ++i) children.push_back(Child(p.get(), {0, 0, 10, 3}));
  fwtest::Log().clear();
  p->DisableAlign();
  p->DisableAlign();  // nested
  for (auto& c : children) {
    c->SetAlign(AlignTop);
    c->SetMargins({1, 0, 1, 0});
  }
  p->EnableAlign();
  for (auto& c : children) EXPECT_EQ(Moves(*c), 0u);
  p->EnableAlign();
  for (size_t i = 0; i < children.size(); ++i) {
    EXPECT_EQ(Moves(*children[i]), 1u) << i;
    ExpectAt(*children[i], {1, int(i) * 3, 198, 3}, "row " + std::to_string(i));
  }
  // A pass that changes nothing moves nothing.
  fwtest::Log().clear();
  p->Realign();
  for (auto& c : children) EXPECT_EQ(Moves(*c), 0u);
  // SetBounds of a child is one move, where four setters make four.
  fwtest::Log().clear();
  TControl& free = *children[0];
  free.SetAlign(AlignNone);
  fwtest::Log().clear();
  free.SetBounds(50, 60, 70, 8);
  EXPECT_EQ(Moves(free), 1u);
  ExpectAt(free, {50, 60, 70, 8}, "set bounds");
}

// These also run at 144 and 192 dpi (the DPI runs take tests named Dpi*): a
// row made in place has to land on the pixel the pass gives it, or the pass
// moves it after all.
struct DpiLayout : LayoutTest {};

TEST_F(DpiLayout, AFormBuiltHiddenIsLaidOutOnceBeforeItIsShown) {
  TForm hidden;
  hidden.SetParent(nullptr);
  hidden.SetBounds(0, 0, 300, 300);
  std::vector<std::unique_ptr<TControl>> rows;
  for (int i = 0; i < 10; ++i) {
    rows.push_back(Child(&hidden, {0, 0, 10, 20}));
    rows.back()->SetAlign(AlignTop);
  }
  // Nothing is placed while the form is hidden and building...
  for (auto& r : rows) EXPECT_EQ(Moves(*r), 0u);
  fwtest::Log().clear();
  hidden.SetVisible(TRUE);
  // ...then every child once, before the form shows.
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(Moves(*rows[i]), 1u) << i;
    EXPECT_EQ(WindowRect(rows[i]->Handle).y, UnitsToPixels(int(i) * 20, WindowDpi(hidden.Handle)));
  }
  // Reading a child's geometry runs the pass its hidden parent owes.
  hidden.SetVisible(FALSE);
  rows[0]->SetHeight(40);
  EXPECT_EQ(rows[1]->GetTop(), 40);
}

// A row given its alignment before its parent gets its window in its row,
// so the pass that follows moves nothing: in a form built hidden (top and
// bottom rows, margins, padding, a hidden row that takes no room) and in a
// shown container.
TEST_F(DpiLayout, RowsAlignedBeforeTheirParentAreMadeInPlace) {
  TForm hidden;
  hidden.SetParent(nullptr);
  hidden.SetBounds(0, 0, 300, 300);
  hidden.SetPadding({2, 3, 4, 5});
  const int aligns[] = {AlignTop, AlignBottom, AlignTop, AlignBottom, AlignTop};
  std::vector<std::unique_ptr<TControl>> rows;
  for (int i = 0; i < 5; ++i) {
    DWORD shown = i == 2 ? 0 : WS_VISIBLE;
    rows.push_back(Child(nullptr, {0, 0, 10, 10 + i}, shown));
    rows.back()->SetAlign(aligns[i]);
    rows.back()->SetMargins({1, 1, 1, 1});
    rows.back()->SetParent(&hidden);
  }
  RECT client;
  GetClientRect(hidden.Handle, &client);
  const int w = PixelsToUnits(client.right, WindowDpi(hidden.Handle));
  const int h = PixelsToUnits(client.bottom, WindowDpi(hidden.Handle));
  fwtest::Log().clear();
  hidden.SetVisible(TRUE);
  for (auto& r : rows) EXPECT_EQ(Moves(*r), 0u);
  ExpectAt(*rows[0], {3, 4, w - 8, 10}, "first top row");
  ExpectAt(*rows[4], {3, 16, w - 8, 14}, "top row after the hidden one");
  ExpectAt(*rows[1], {3, h - 17, w - 8, 11}, "first bottom row");
  ExpectAt(*rows[3], {3, h - 32, w - 8, 13}, "second bottom row");
  ExpectAt(*rows[2], {0, 0, 10, 12}, "hidden row");

  auto plain = Child(p.get(), {0, 0, 10, 5});
  std::vector<std::unique_ptr<TControl>> shownRows;
  for (int i = 0; i < 3; ++i) {
    shownRows.push_back(Child(nullptr, {0, 0, 10, 5}));
    shownRows.back()->SetAlign(AlignTop);
    shownRows.back()->SetParent(p.get());
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Moves(*shownRows[i]), Moves(*plain)) << i;
    ExpectAt(*shownRows[i], {0, 5 * i, 200, 5}, "shown row " + std::to_string(i));
  }
}

// ---- The model ----

// The rules, restated plainly: aligned children by mode (rows, then columns,
// then the client area) inside the padding and their margins, anchored ones
// from where they were placed, each within its constraints.
struct ModelChild {
  int align = AlignNone, anchors = AnchorLeft | AnchorTop;
  TSpacing margins;
  TSizeConstraints limits;
  bool shown = true;
  Rect at;           // where the child is
  Rect base;         // where it was placed
  int baseW, baseH;  // the parent's size then
};

int Limit(int v, int least, int most) {
  if (most > 0 && v > most) v = most;
  if (least > 0 && v < least) v = least;
  return v;
}

void ModelLayout(std::vector<ModelChild>& kids, int W, int H, TSpacing pad) {
  auto fit = [](ModelChild& k, int w, int h) {
    k.at.w = Limit(w, k.limits.MinWidth, k.limits.MaxWidth);
    k.at.h = Limit(h, k.limits.MinHeight, k.limits.MaxHeight);
  };
  int l = pad.Left, t = pad.Top, r = W - pad.Right, b = H - pad.Bottom;
  for (auto& k : kids)
    if (k.align == AlignTop && k.shown) {
      fit(k, W - pad.Left - pad.Right - k.margins.Left - k.margins.Right, k.at.h);
      k.at.x = pad.Left + k.margins.Left;
      k.at.y = t + k.margins.Top;
      t += k.margins.Top + k.at.h + k.margins.Bottom;
    }
  for (auto& k : kids)
    if (k.align == AlignBottom && k.shown) {
      fit(k, W - pad.Left - pad.Right - k.margins.Left - k.margins.Right, k.at.h);
      b -= k.margins.Top + k.at.h + k.margins.Bottom;
      k.at.x = pad.Left + k.margins.Left;
      k.at.y = b + k.margins.Top;
    }
  for (auto& k : kids)
    if (k.align == AlignLeft && k.shown) {
      fit(k, k.at.w, b - t - k.margins.Top - k.margins.Bottom);
      k.at.x = l + k.margins.Left;
      k.at.y = t + k.margins.Top;
      l += k.margins.Left + k.at.w + k.margins.Right;
    }
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (it->align == AlignRight && it->shown) {
      fit(*it, it->at.w, b - t - it->margins.Top - it->margins.Bottom);
      r -= it->margins.Left + it->at.w + it->margins.Right;
      it->at.x = r + it->margins.Left;
      it->at.y = t + it->margins.Top;
    }
  for (auto& k : kids)
    if (k.align == AlignClient) {  // hidden or not: they take no room
      fit(k, r - l - k.margins.Left - k.margins.Right, b - t - k.margins.Top - k.margins.Bottom);
      k.at.x = l + k.margins.Left;
      k.at.y = t + k.margins.Top;
    }
  for (auto& k : kids) {
    if (k.align != AlignNone || k.anchors == (AnchorLeft | AnchorTop)) continue;
    int dx = W - k.baseW, dy = H - k.baseH;
    bool L = k.anchors & AnchorLeft, R = k.anchors & AnchorRight;
    bool T = k.anchors & AnchorTop, B = k.anchors & AnchorBottom;
    int w = L && R ? k.base.w + dx : k.base.w;
    int h = T && B ? k.base.h + dy : k.base.h;
    k.at.x = L ? k.base.x : R ? k.base.x + dx : k.base.x + dx / 2;
    k.at.y = T ? k.base.y : B ? k.base.y + dy : k.base.y + dy / 2;
    fit(k, w, h);
  }
}

TEST_F(LayoutTest, RandomResizesAndPropertyChangesMatchTheModel) {
  std::mt19937 rng(20270104);
  auto pick = [&](int n) { return static_cast<int>(rng() % n); };
  const int kKids = 8;
  std::vector<std::unique_ptr<TControl>> kids;
  std::vector<ModelChild> model(kKids);
  int W = 200, H = 100;
  TSpacing pad;
  for (int i = 0; i < kKids; ++i) {
    Rect r = {pick(100), pick(50), 10 + pick(40), 5 + pick(20)};
    kids.push_back(Child(p.get(), r));
    model[i].at = model[i].base = r;
    model[i].baseW = W;
    model[i].baseH = H;
  }
  auto place = [&](int i) {  // the program placed child i where it is now
    model[i].base = model[i].at;
    model[i].baseW = W;
    model[i].baseH = H;
  };
  bool locked = false;
  for (int step = 0; step < 400; ++step) {
    int i = pick(kKids);
    TControl& c = *kids[i];
    ModelChild& k = model[i];
    std::string op;
    switch (pick(9)) {
      case 0:
        W = 60 + pick(300);
        H = 40 + pick(200);
        p->SetBounds(10, 10, W, H);
        op = "resize";
        break;
      case 1:
        k.align = pick(6);
        c.SetAlign(k.align);
        if (k.align == AlignNone) place(i);
        op = "align";
        break;
      case 2:
        k.anchors = pick(16);
        c.SetAnchors(k.anchors);
        place(i);
        op = "anchors";
        break;
      case 3:
        k.margins = {pick(5), pick(5), pick(5), pick(5)};
        c.SetMargins(k.margins);
        op = "margins";
        break;
      case 4:
        pad = {pick(6), pick(6), pick(6), pick(6)};
        p->SetPadding(pad);
        op = "padding";
        break;
      case 5:
        k.shown = !k.shown;
        c.SetVisible(k.shown);
        op = "visible";
        break;
      case 6: {
        k.limits = {pick(3) ? 0 : pick(40), pick(3) ? 0 : pick(30), pick(3) ? 0 : 20 + pick(80),
                    pick(3) ? 0 : 10 + pick(40)};
        c.SetConstraints(k.limits);
        Rect before = k.at;
        k.at.w = Limit(k.at.w, k.limits.MinWidth, k.limits.MaxWidth);
        k.at.h = Limit(k.at.h, k.limits.MinHeight, k.limits.MaxHeight);
        if (!(k.at == before)) place(i);  // clamped: placed anew
        op = "constraints";
        break;
      }
      case 7: {
        Rect r = {pick(150), pick(80), 5 + pick(60), 5 + pick(40)};
        c.SetBounds(r.x, r.y, r.w, r.h);
        k.at = {r.x, r.y, Limit(r.w, k.limits.MinWidth, k.limits.MaxWidth),
                Limit(r.h, k.limits.MinHeight, k.limits.MaxHeight)};
        place(i);
        op = "bounds";
        break;
      }
      case 8:
        if (locked)
          p->EnableAlign();
        else
          p->DisableAlign();
        locked = !locked;
        op = "lock";
        break;
    }
    if (locked) continue;
    ModelLayout(model, W, H, pad);
    for (int j = 0; j < kKids; ++j) {
      Rect want = model[j].at;
      ASSERT_EQ(Fields(*kids[j]), want) << "step " << step << " (" << op << ") child " << j;
      // The system gives a window no negative size.
      Rect shown = Pixels(want, p->Handle);
      shown.w = std::max(shown.w, 0);
      shown.h = std::max(shown.h, 0);
      ASSERT_EQ(WindowRect(kids[j]->Handle), shown) << "step " << step << " child " << j;
    }
  }
}

}  // namespace

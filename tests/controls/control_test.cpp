/*
 * Drives TControl, the record behind a window, through real Win32 windows and compares its fields
 * and getters with what the system reports for the same handle. Tests mostly build a top-level
 * parent and its children with MakeParent and MakeChild; SetParent is the step that makes the
 * window, so a handle is read only after it. The helpers return owners, while a parent merely
 * lists its children, so a test can free them in whichever order it wants to examine. Message
 * checks share fwtest's Log and OnMessage: the log is cleared just before the call under test, and
 * the hook is set just before a creation and reset right after. The later tests cover layout,
 * tooltips, the link from window to record, tab order and the one-thread rule.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "controls/control.h"
#include "forms/form.h"
#include "record_fixture.h"
#include "support/win32_test.h"

namespace {

using fwtest::Log;
using fwtest::LoggingClass;

// GetWindowRect answers in screen coordinates, while Left and Top are relative to the parent's
// client area, so the rectangle is mapped as two points, its top left and bottom right corners.
// The window must exist, as nothing else fills r.
RECT WindowRectInParent(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// A top-level parent whose client area is exactly width x height.
std::unique_ptr<TControl> MakeParent(int width = 200, int height = 100, DWORD style = WS_VISIBLE) {
  // A popup without border or caption has no frame, so its client area is as large as the window:
  // 200 x 100 here leaves exactly 200 x 100 for the layout tests to share out.
  auto p = std::make_unique<TControl>(LoggingClass(), "", "parent", 0, 0, width, height,
                                      WS_POPUP | style, 0, nullptr);
  p->SetParent(nullptr);
  return p;
}

// Align is stored in the field after SetParent, not through SetAlign, which would realign the
// parent at once. A layout test therefore sets up its children first and then calls Realign
// itself. The caller owns the returned record; the parent only lists it.
std::unique_ptr<TControl> MakeChild(TControl* parent, int width, int height, int align,
                                    DWORD style = WS_VISIBLE) {
  auto c = std::make_unique<TControl>(LoggingClass(), "", "", 0, 0, width, height, WS_CHILD | style,
                                      0, nullptr);
  c->SetParent(parent);
  c->Align = align;
  return c;
}

TEST(Control, ConstructionStoresFieldsAndCreatesNoWindow) {
  TControl parent("STATIC", "", "", 0, 0, 0, 0, 0, 0, nullptr);
  TControl shown("BUTTON", "Button", "OK", 1, 2, 3, 4, WS_VISIBLE | WS_CHILD, WS_EX_CLIENTEDGE,
                 &parent);
  TControl hidden("BUTTON", "", "", 0, 0, 0, 0, WS_CHILD, 0, nullptr);
  EXPECT_TRUE(shown.GetVisible());
  EXPECT_FALSE(hidden.GetVisible());
  EXPECT_TRUE(shown.GetEnabled());
  EXPECT_TRUE(hidden.GetEnabled());
  EXPECT_EQ(shown.GetHandle(), nullptr);
  // The parent has no window, so neither has the child yet: it is listed and
  // waits for the parent's.
  EXPECT_EQ(shown.GetParent(), &parent);
  EXPECT_EQ(parent.GetChildCount(), 1);
  EXPECT_EQ(shown.ParentHandle, nullptr);
  EXPECT_EQ(shown.GetClassName(), "BUTTON");
  EXPECT_EQ(shown.GetBaseClassName(), "Button");
  EXPECT_EQ(shown.GetExStyle(), DWORD(WS_EX_CLIENTEDGE));
  EXPECT_EQ(shown.GetText(), "OK");
  // One sum covers the four bounds given to the constructor: 1 + 2 + 3 + 4 = 10.
  EXPECT_EQ(shown.GetLeft() + shown.GetTop() + shown.GetWidth() + shown.GetHeight(), 10);
  shown.SetClassName("EDIT");  // read-only
  EXPECT_EQ(shown.GetClassName(), "BUTTON");
  EXPECT_EQ(shown.Self(), &shown);
}

TEST(Control, WrapsAnExistingWindow) {
  HWND top = fwtest::MakeWindow(nullptr, WS_POPUP | WS_VISIBLE);
  // The parent is moved off the screen's origin so that the two coordinate systems differ: the
  // child at 10, 20 lies at 110, 70 on the screen, and a record that stored screen coordinates
  // would fail the Left and Top checks below.
  MoveWindow(top, 100, 50, 300, 200, TRUE);
  HWND w = CreateWindowExA(WS_EX_CLIENTEDGE, "STATIC", "  padded text \t", WS_CHILD | WS_VISIBLE,
                           10, 20, 30, 40, top, reinterpret_cast<HMENU>(77), nullptr, nullptr);
  EnableWindow(w, FALSE);
  TControl c(w);
  EXPECT_EQ(c.GetHandle(), w);
  // The name is asked of the system, which answers with the spelling the class was registered
  // under, not the "STATIC" passed at creation. The text next to it comes back without its
  // surrounding blanks and tab.
  EXPECT_EQ(c.ClassName, "Static");
  EXPECT_EQ(c.Text, "padded text");
  EXPECT_EQ(c.ControlId, 77);
  EXPECT_TRUE(c.Style & WS_CHILD);
  EXPECT_TRUE(c.ExStyle & WS_EX_CLIENTEDGE);
  EXPECT_EQ(c.Width, 30);
  EXPECT_EQ(c.Height, 40);
  EXPECT_EQ(c.Left, 10);  // in the parent's client area, as MoveWindow takes it
  EXPECT_EQ(c.Top, 20);
  EXPECT_FALSE(c.Enabled);
  EXPECT_TRUE(c.Visible);
  EXPECT_EQ(c.BaseClassName, "");
  EXPECT_EQ(c.Parent, nullptr);

  // Wrapping a null handle must still give a usable record: no class name, and neither enabled nor
  // visible.
  TControl none(static_cast<HWND>(nullptr));
  EXPECT_EQ(none.ClassName, "");
  EXPECT_FALSE(none.Enabled);
  EXPECT_FALSE(none.Visible);
  // Destroying the popup takes its child window with it, so the wrapped window is already gone
  // when the destructor of c runs at the end of the scope.
  DestroyWindow(top);
}

TEST(Control, StyleSettersSkipEqualValuesAndUseFrameChangedFlags) {
  auto p = MakeParent();
  auto c = MakeChild(p.get(), 50, 20, AlignNone, 0);  // hidden
  HWND h = c->GetHandle();
  struct {
    bool visible;
    UINT flags;
  } cases[] = {{false, 0x237}, {true, 0x277}};
  // The expected values are SetWindowPos flags: both keep size, position, Z order and activation
  // and ask for a new frame (SWP_FRAMECHANGED). A visible control adds SWP_SHOWWINDOW, 0x40, hence
  // 0x237 + 0x40 = 0x277.
  for (const auto& k : cases) {
    c->SetVisible(k.visible);
    // SetVisible may itself send messages to the window, so the log is emptied after it. An empty
    // log afterwards then proves that the two setters made no call that reached the window.
    Log().clear();
    c->SetStyle(c->Style);  // unchanged: no call at all
    c->SetExStyle(c->ExStyle);
    EXPECT_TRUE(Log().empty());
    // Exclusive or guarantees a real change in both rounds: the first adds the border, the second
    // takes it away again. A plain "or" would be an equal value the second time, and the setter
    // would skip it.
    c->SetStyle(c->Style ^ WS_BORDER);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)) & WS_BORDER, c->Style & WS_BORDER);
    ASSERT_EQ(fwtest::CountMessages(h, WM_WINDOWPOSCHANGING), 1u);
    for (const auto& m : Log())
      if (m.message == WM_WINDOWPOSCHANGING) {
        // The mask leaves out bits such as 0x80 and 0x100 but is strict about the rest.
        // SWP_NOREDRAW, 8, lies inside 0x27F and in neither expected value, so adding it to the
        // call would fail here.
        EXPECT_EQ(m.swpFlags & 0x27F, k.flags);
      }
    Log().clear();
    c->SetExStyle(c->ExStyle ^ WS_EX_CLIENTEDGE);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(h, GWL_EXSTYLE)) & WS_EX_CLIENTEDGE,
              c->ExStyle & WS_EX_CLIENTEDGE);
    EXPECT_EQ(fwtest::CountMessages(h, WM_WINDOWPOSCHANGING), 1u);
  }
  // The getters read the window back.
  SetWindowLongA(h, GWL_STYLE, GetWindowLongA(h, GWL_STYLE) | WS_TABSTOP);
  // The bit was set on the window behind the record's back, so it can only appear if GetStyle asks
  // the window instead of returning the stored field.
  EXPECT_TRUE(c->GetStyle() & WS_TABSTOP);
}

TEST(Control, TextPositionAndStateReachTheWindow) {
  auto p = MakeParent();
  auto c = MakeChild(p.get(), 50, 20, AlignNone);
  HWND h = c->GetHandle();
  c->SetText("Hello");
  char buf[32];
  GetWindowTextA(h, buf, sizeof buf);
  EXPECT_STREQ(buf, "Hello");
  // The text is changed directly on the window, so GetText has to fetch it from there; the "Hello"
  // stored by SetText would be out of date.
  SetWindowTextA(h, "World!");
  std::string text = c->GetText();
  EXPECT_EQ(text, "World!");
  EXPECT_EQ(text.size(), 6u);  // no terminating NUL inside

  // Writing these fields moves nothing by itself. The setter that follows must send them along
  // with its own value: if SetLeft passed on only the left edge, the window would keep its old top
  // and its size of 50 x 20.
  c->Top = 7;
  c->Width = 60;
  c->Height = 25;
  c->SetLeft(5);  // one move with all four stored values
  RECT r = WindowRectInParent(h);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 7);
  EXPECT_EQ(r.right - r.left, 60);
  EXPECT_EQ(r.bottom - r.top, 25);
  MoveWindow(h, 1, 1, 10, 10, TRUE);
  EXPECT_EQ(c->GetLeft(), 5);  // never read back
  EXPECT_EQ(c->GetWidth(), 60);

  c->SetEnabled(FALSE);
  EXPECT_FALSE(IsWindowEnabled(h));
  c->SetVisible(FALSE);
  EXPECT_FALSE(IsWindowVisible(h));
  c->SetVisible(TRUE);
  EXPECT_TRUE(IsWindowVisible(h));
  // Inside a hidden parent a shown child reads as hidden, but keeps its own
  // flag: a window made again for it is shown once the parent is.
  ShowWindow(p->GetHandle(), SW_HIDE);
  EXPECT_FALSE(c->GetVisible());
  EXPECT_TRUE(c->Visible);
  // The recreated window has a new handle, so h is of no use from here on and the last check asks
  // the record for its handle again.
  c->RecreateHandle();
  ShowWindow(p->GetHandle(), SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(c->GetHandle()));
}

TEST(Control, ClientSizeIsCachedWhileTheWindowLives) {
  auto p = MakeParent(120, 80);
  EXPECT_EQ(p->GetClientWidth(), 120);
  EXPECT_EQ(p->GetClientHeight(), 80);
  p->DestroyHandle();
  EXPECT_EQ(p->GetHandle(), nullptr);
  // The size last known from the window outlives it. A record that never had a window answers 0,
  // not the 10 it was constructed with, so layout code must expect an empty client area there.
  EXPECT_EQ(p->GetClientWidth(), 120);
  TControl fresh(LoggingClass(), "", "", 0, 0, 10, 10, 0, 0, nullptr);
  EXPECT_EQ(fresh.GetClientWidth(), 0);
}

TEST(Control, ChildrenListOperations) {
  TControl p("", "", "", 0, 0, 0, 0, 0, 0, nullptr);
  TControl a("", "", "", 0, 0, 0, 0, 0, 0, nullptr), b("", "", "", 0, 0, 0, 0, 0, 0, nullptr),
      c("", "", "", 0, 0, 0, 0, 0, 0, nullptr);
  p.InsertChild(0, &a);  // an empty list takes no insertion
  EXPECT_EQ(p.ChildCount, 0);
  p.AddChild(&a);
  p.AddChild(&a);
  EXPECT_EQ(p.ChildCount, 1);
  p.AddChild(&b);
  // Valid insertion positions run from 0 to ChildCount - 1, so with two children listed index 2 is
  // refused. Appending is the job of AddChild.
  p.InsertChild(2, &c);  // at ChildCount: nothing
  EXPECT_EQ(p.ChildCount, 2);
  // Inserting at the front moves the others up, which gives c, a, b. Removing a later closes the
  // gap, so b goes from index 2 to 1.
  p.InsertChild(0, &c);
  ASSERT_EQ(p.ChildCount, 3);
  EXPECT_EQ(p.GetChild(0), &c);
  EXPECT_EQ(p.GetChild(1), &a);
  EXPECT_EQ(p.GetChild(2), &b);
  EXPECT_EQ(p.GetChild(3), nullptr);
  EXPECT_EQ(p.GetChild(-1), nullptr);
  EXPECT_EQ(p.IndexOfChild(&b), 2);
  p.InsertChild(1, &b);  // already listed
  EXPECT_EQ(p.ChildCount, 3);
  p.RemoveChild(&a);
  EXPECT_EQ(p.IndexOfChild(&a), -1);
  EXPECT_EQ(p.IndexOfChild(&b), 1);
  // Removing a control that is no longer listed changes nothing, so callers need not check first.
  p.RemoveChild(&a);
  p.RemoveChild(&c);
  p.RemoveChild(&b);
  EXPECT_EQ(p.ChildCount, 0);
  EXPECT_EQ(p.Children.capacity(), 0u);  // an empty list keeps no storage
}

TEST(Control, ColorRebuildsTheBrushAndDeletesTheOldOne) {
  auto p = MakeParent();
  EXPECT_EQ(p->GetColor(), 0u);
  p->SetColor(RGB(1, 2, 3));
  HBRUSH first = p->GetBrush();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(p->GetColor(), RGB(1, 2, 3));
  p->SetColor(RGB(1, 2, 3));  // rebuilt even when unchanged
  // A handle kept from GetBrush is good only until the next SetColor, even one with the same
  // colour. GetObjectType returns 0 for a deleted GDI object, which is how the next line sees that
  // the old brush is gone.
  EXPECT_NE(p->GetBrush(), first);
  EXPECT_EQ(GetObjectType(first), 0u);
  HBRUSH mine = CreateSolidBrush(RGB(9, 9, 9));
  p->SetBrush(mine);
  EXPECT_EQ(p->GetColor(), RGB(9, 9, 9));
  // The brush is asked for again instead of reusing mine, so the ownership check looks at the
  // brush the control holds when it is destroyed.
  HBRUSH owned = p->GetBrush();
  p.reset();
  EXPECT_EQ(GetObjectType(owned), 0u);  // the control owned it
}

TEST(Control, IgnoreMouseReachesTheWholeSubtree) {
  auto p = MakeParent();
  auto a = MakeChild(p.get(), 10, 10, AlignNone);
  auto b = MakeChild(a.get(), 10, 10, AlignNone);
  auto c = MakeChild(b.get(), 10, 10, AlignNone);
  auto d = MakeChild(p.get(), 10, 10, AlignNone);
  // The tree is p with children a and d, then b inside a and c inside b. Setting the flag on p
  // must go three levels down to reach c; clearing it on a must reach c again without touching d,
  // which is outside that branch.
  p->SetIgnoreMouse(TRUE);
  for (TControl* x : {p.get(), a.get(), b.get(), c.get(), d.get()}) EXPECT_TRUE(x->IgnoreMouse);
  a->SetIgnoreMouse(FALSE);
  EXPECT_FALSE(c->IgnoreMouse);
  EXPECT_TRUE(d->IgnoreMouse);
}

TEST(Control, ParentWithoutClassNameCreatesNothing) {
  auto p = MakeParent();
  TControl ghost("", "", "", 0, 0, 10, 10, WS_CHILD, 0, nullptr);
  // With an empty class name there is nothing to create, and the control must not be half attached
  // either: no window, no tooltip and no entry in the parent's list.
  ghost.SetParent(p.get());
  EXPECT_EQ(ghost.GetHandle(), nullptr);
  EXPECT_EQ(ghost.HintWindow, nullptr);
  EXPECT_EQ(p->ChildCount, 0);
}

TEST(CreateHandle, IdentifiersCountThePrecedingChildren) {
  auto p = MakeParent();
  // A top-level window keeps its menu handle where a child has its identifier.
  EXPECT_EQ(p->ControlId, 0);
  EXPECT_EQ(GetWindowLongA(p->GetHandle(), GWL_ID), 0);
  auto a = MakeChild(p.get(), 10, 10, AlignNone);
  auto b = MakeChild(p.get(), 10, 10, AlignNone);
  TControl preset(LoggingClass(), "", "", 0, 0, 10, 10, WS_CHILD, 0, nullptr);
  // An identifier set before creation is kept; only a control whose ControlId is still 0 is given
  // one. The given numbers are 1001 plus the children already listed, so a gets 1001 and b gets
  // 1002.
  preset.ControlId = 42;
  preset.SetParent(p.get());
  EXPECT_EQ(GetWindowLongA(a->GetHandle(), GWL_ID), 1001);
  EXPECT_EQ(GetWindowLongA(b->GetHandle(), GWL_ID), 1002);
  EXPECT_EQ(GetWindowLongA(preset.GetHandle(), GWL_ID), 42);
  b->RecreateHandle();  // a new window keeps its identifier
  EXPECT_EQ(GetWindowLongA(b->GetHandle(), GWL_ID), 1002);
  // Three children listed: the next would be 1004, and 1002 is b's after a goes.
  a.reset();
  // With a gone, b and preset remain, so two listed children lead to 1003 for c, and three lead to
  // 1004 for d. Neither repeats b's 1002, so GetDlgItem still finds b.
  auto c = MakeChild(p.get(), 10, 10, AlignNone);
  auto d = MakeChild(p.get(), 10, 10, AlignNone);
  EXPECT_EQ(c->ControlId, 1003);
  EXPECT_EQ(d->ControlId, 1004);
  EXPECT_EQ(GetDlgItem(p->GetHandle(), 1002), b->GetHandle());
}

// The message hook is a plain function that can capture nothing, so it leaves what it saw in these
// globals for the test to read after the creation.
TControl* g_creating_seen = nullptr;
HMENU g_create_menu = nullptr;
CLIENTCREATESTRUCT g_create_mdi = {};

// Runs for every message passed to the hook and keeps only WM_NCCREATE. The creation data is
// copied, not pointed to, because the structure belongs to the caller of CreateWindowEx and need
// not outlive the call; without creation data the copy is zeroed.
void NoteCreation(HWND, UINT m, WPARAM, LPARAM l) {
  if (m != WM_NCCREATE) return;
  auto* cs = reinterpret_cast<CREATESTRUCTA*>(l);
  g_creating_seen = CreatingControl;
  g_create_menu = cs->hMenu;
  g_create_mdi = cs->lpCreateParams ? *static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams)
                                    : CLIENTCREATESTRUCT{};
}

TEST(CreateHandle, TellsTheWindowAndClearsCreatingControl) {
  auto p = MakeParent();
  fwtest::OnMessage = NoteCreation;
  Log().clear();
  // Without WS_VISIBLE the control goes through the whole creation and still stays hidden, which
  // shows that FM_CREATED, the identifier and the tooltip do not depend on its being shown.
  TControl c(LoggingClass(), "", "", 0, 0, 10, 10, WS_CHILD, 0, nullptr);  // hidden
  c.ShowHint = TRUE;
  c.SetParent(p.get());
  fwtest::OnMessage = nullptr;
  EXPECT_EQ(g_creating_seen, &c);
  EXPECT_EQ(CreatingControl, nullptr);
  // The identifier comes with the window: its own procedure reads it from the
  // first message on.
  EXPECT_EQ(reinterpret_cast<UINT_PTR>(g_create_menu), 1001u);
  EXPECT_EQ(GetWindowLongA(c.GetHandle(), GWL_ID), 1001);
  EXPECT_EQ(fwtest::CountMessages(c.GetHandle(), FM_CREATED), 1u);
  EXPECT_FALSE(IsWindowVisible(c.GetHandle()));
  EXPECT_NE(c.HintWindow, nullptr);  // laid out and hinted all the same
  EXPECT_EQ(p->IndexOfChild(&c), 0);
}

TEST(CreateHandle, MdiClientGetsItsCreationData) {
  auto frame = MakeParent(300, 200);
  for (const char* base : {"MDICLIENT", "mdiClient"}) {
    fwtest::OnMessage = NoteCreation;
    // Cleared in each round, or the second spelling could pass on the values the first one left
    // behind.
    g_create_mdi = {};
    // The window class is the logging one, so the hook can see the creation, and only the base
    // class name says MDI client. That name decides what is passed, whatever its case. The menu
    // slot then holds 0xCAC during creation, and the control's identifier is in place afterwards.
    TControl c(LoggingClass(), base, "", 0, 0, 100, 100, WS_CHILD | WS_VISIBLE, 0, nullptr);
    c.SetParent(frame.get());
    fwtest::OnMessage = nullptr;
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(g_create_menu), 0xCACu) << base;
    EXPECT_EQ(g_create_mdi.idFirstChild, 0xFF00u) << base;
    EXPECT_EQ(g_create_mdi.hWindowMenu, nullptr) << base;
    EXPECT_EQ(GetWindowLongA(c.GetHandle(), GWL_ID), c.ControlId) << base;
  }
  // The system's own MDI client accepts what it is given.
  TControl real("MDICLIENT", "MDICLIENT", "", 0, 0, 100, 100, WS_CHILD | WS_VISIBLE, 0, nullptr);
  real.SetParent(frame.get());
  ASSERT_NE(real.GetHandle(), nullptr);
  EXPECT_EQ(GetWindowLongA(real.GetHandle(), GWL_ID), real.ControlId);
}

struct Placement {
  int left, top, width, height;
};

// Compares the record's fields and, if there is a window, its real rectangle, so a layout that
// updates only one of the two fails. The last argument names the child in the failure message.
void ExpectPlaced(TControl* c, Placement want, const char* what) {
  EXPECT_EQ(c->Left, want.left) << what;
  EXPECT_EQ(c->Top, want.top) << what;
  EXPECT_EQ(c->Width, want.width) << what;
  EXPECT_EQ(c->Height, want.height) << what;
  if (!c->GetHandle()) return;
  RECT r = WindowRectInParent(c->GetHandle());
  EXPECT_EQ(r.left, want.left) << what;
  EXPECT_EQ(r.top, want.top) << what;
  EXPECT_EQ(r.right - r.left, want.width) << what;
  EXPECT_EQ(r.bottom - r.top, want.height) << what;
}

TEST(Realign, RowsColumnsAndClient) {
  auto p = MakeParent(200, 100);
  auto top1 = MakeChild(p.get(), 10, 20, AlignTop);
  auto top2 = MakeChild(p.get(), 10, 30, AlignTop);
  auto left = MakeChild(p.get(), 40, 5, AlignLeft);
  auto bottom = MakeChild(p.get(), 10, 15, AlignBottom);
  auto rightA = MakeChild(p.get(), 10, 5, AlignRight);
  auto rightB = MakeChild(p.get(), 20, 5, AlignRight);
  auto client1 = MakeChild(p.get(), 1, 1, AlignClient);
  auto client2 = MakeChild(p.get(), 1, 1, AlignClient);
  auto none = MakeChild(p.get(), 7, 7, AlignNone);
  auto odd = MakeChild(p.get(), 8, 8, 9);  // unknown modes stay put
  // In the 200 x 100 area the rows come first: the tops take 20 + 30 and the bottom 15, leaving 35
  // from y = 50. The columns share that band: left takes 40 and the rights 20 + 10, leaving 200 -
  // 70 = 130 for the client. The bottom was added after the left column, yet the column already
  // stops above it, so rows go before columns whatever the list order.
  p->Realign();
  ExpectPlaced(top1.get(), {0, 0, 200, 20}, "first top");
  ExpectPlaced(top2.get(), {0, 20, 200, 30}, "second top");
  ExpectPlaced(bottom.get(), {0, 85, 200, 15}, "bottom");
  ExpectPlaced(left.get(), {0, 50, 40, 35}, "left");
  ExpectPlaced(rightB.get(), {180, 50, 20, 35}, "last right at the edge");
  ExpectPlaced(rightA.get(), {170, 50, 10, 35}, "first right");
  ExpectPlaced(client1.get(), {40, 50, 130, 35}, "client");
  ExpectPlaced(client2.get(), {40, 50, 130, 35}, "second client, same place");
  ExpectPlaced(none.get(), {0, 0, 7, 7}, "none");
  ExpectPlaced(odd.get(), {0, 0, 8, 8}, "unknown");
}

TEST(Realign, HiddenChildrenTakeNoSpace) {
  auto p = MakeParent(200, 100);
  auto hidden = MakeChild(p.get(), 10, 20, AlignTop, 0);
  auto shown = MakeChild(p.get(), 10, 30, AlignTop);
  // A value no layout would produce here: were the hidden child placed, its Left would become 0.
  hidden->Left = 3;
  p->Realign();
  ExpectPlaced(shown.get(), {0, 0, 200, 30}, "takes the hidden one's place");
  EXPECT_EQ(hidden->Left, 3);  // keeps its fields
  // Inside a hidden parent a child counts by its own style: a form built
  // hidden is laid out before it is first shown.
  ShowWindow(p->GetHandle(), SW_HIDE);
  // Moves the stored top away from its place, so the check below passes only if Realign really
  // lays out the child again inside the hidden parent.
  shown->Top = 66;
  p->Realign();
  ExpectPlaced(shown.get(), {0, 0, 200, 30}, "placed inside a hidden parent");
}

TEST(Realign, OverfullAreaIsNotClamped) {
  auto p = MakeParent(100, 50);
  auto t = MakeChild(p.get(), 10, 40, AlignTop);
  auto b = MakeChild(p.get(), 10, 30, AlignBottom);
  auto c = MakeChild(p.get(), 10, 10, AlignClient);
  p->Realign();
  EXPECT_EQ(c->Top, 40);
  // 50 - 40 - 30 = -20: the remaining height goes into the field as it is, and code reading Height
  // after a layout must be ready for a negative value.
  EXPECT_EQ(c->Height, -20);
}

TEST(Realign, WithoutWindowsTheFieldsAreLaidOut) {
  TControl p("", "", "", 0, 0, 0, 0, 0, 0, nullptr);
  TControl c("", "", "", 0, 0, 30, 10, WS_VISIBLE, 0, nullptr);
  p.AddChild(&c);
  c.SetParent(&p);        // no class: stays without a window
  c.SetAlign(AlignLeft);  // realigns the parent
  EXPECT_EQ(c.Left, 0);
  // The left column takes the full height of its parent, and a parent that never had a window has
  // a client height of 0, so the 10 given at construction is replaced while the width stays.
  EXPECT_EQ(c.Height, 0);  // the parent's cached client height
  EXPECT_EQ(c.Width, 30);
}

TEST(Realign, TabControlInsetsTheDisplayArea) {
  // Registers the tab control's window class, which must be done before SetParent creates a window
  // of it.
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TAB_CLASSES};
  InitCommonControlsEx(&icc);
  auto top = MakeParent(300, 200);
  TControl tab(WC_TABCONTROLA, "SysTabControl32", "", 0, 0, 200, 150, WS_CHILD | WS_VISIBLE, 0,
               nullptr);
  tab.SetParent(top.get());
  ASSERT_NE(tab.GetHandle(), nullptr);
  TCITEMA item = {};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>("Page");
  SendMessageA(tab.GetHandle(), TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  // The display area starts below the tabs, so a page is inserted first; without one there would
  // be no item rectangle and ir would stay zero.
  RECT ir = {};
  SendMessageA(tab.GetHandle(), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&ir));
  ASSERT_GT(ir.bottom, 0);
  auto t = MakeChild(&tab, 10, 10, AlignTop);
  auto c = MakeChild(&tab, 10, 10, AlignClient);
  tab.SetBaseClassName("ignored");
  tab.BaseClassName = "systabcontrol32";  // compared without regard to case
  tab.Realign();
  // The top row begins 2 below the tabs and is 10 high, so the client starts at ir.bottom + 12.
  // The client alone is inset at the sides: 4 on the left and 10 off the width in all, with 4 left
  // free at the bottom. Both sizes come from the tab's own client area.
  int w = tab.GetClientWidth(), h = tab.GetClientHeight();
  ExpectPlaced(t.get(), {0, ir.bottom + 2, w, 10}, "top row keeps the full width");
  ExpectPlaced(c.get(), {4, ir.bottom + 12, w - 10, h - 4 - (ir.bottom + 12)}, "client");
}

// The structure is taken by value because its text pointer is turned to a local buffer, which
// would dangle in the caller's copy after the return.
std::string ToolText(HWND tip, TOOLINFOA ti) {
  char text[256] = {};
  ti.lpszText = text;
  SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&ti));
  return text;
}

// A tooltip knows its tools by the pair of owner window and identifier, here the handles of the
// parent and of the control. Both must match what was registered, or the lookup finds nothing.
TOOLINFOA ToolOf(TControl& c, char* buffer) {
  TOOLINFOA ti = {};
  ti.cbSize = TTTOOLINFOA_V2_SIZE;
  ti.hwnd = c.Parent ? c.Parent->GetHandle() : nullptr;
  ti.uId = reinterpret_cast<UINT_PTR>(c.GetHandle());
  ti.lpszText = buffer;
  return ti;
}

// The message returns 0 if the tool is not registered, but also if HintWindow is null, so a false
// result means something only while HintWindow names a living tooltip.
bool IsTool(TControl& c) {
  char buffer[INFOTIPSIZE + 1] = {};
  TOOLINFOA ti = ToolOf(c, buffer);
  return SendMessageA(c.HintWindow, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&ti)) != 0;
}

TEST(Hint, ToolIsRegisteredAndFollowsTheHint) {
  auto p = MakeParent();
  TControl c(LoggingClass(), "", "", 0, 0, 10, 10, WS_CHILD | WS_VISIBLE, 0, nullptr);
  c.Hint = "first tip";
  c.ShowHint = TRUE;
  c.SetParent(p.get());
  ASSERT_NE(c.HintWindow, nullptr);
  char cls[64];
  GetClassNameA(c.HintWindow, cls, sizeof cls);
  EXPECT_STREQ(cls, TOOLTIPS_CLASSA);
  // Owned by the top-level window: the system destroys it with that window.
  EXPECT_EQ(GetWindow(c.HintWindow, GW_OWNER), p->GetHandle());

  char buffer[INFOTIPSIZE + 1] = {};
  TOOLINFOA ti = ToolOf(c, buffer);
  ASSERT_TRUE(SendMessageA(c.HintWindow, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&ti)));
  EXPECT_EQ(ti.uFlags & (TTF_IDISHWND | TTF_SUBCLASS), UINT(TTF_IDISHWND | TTF_SUBCLASS));
  EXPECT_STREQ(buffer, "first tip");
  // The form without lpReserved: 44 bytes on 32-bit Windows, 64 on 64-bit.
  EXPECT_EQ(c.ToolInfo.cbSize, offsetof(TOOLINFOA, lpReserved));

  // A longer text, then a shorter one: the old text's buffer is never reused.
  c.SetHint(std::string(300, 'x'));
  // The 256-byte buffer cannot hold the 300 characters, so the check only asks that something came
  // back and that it is made of x alone.
  std::string long_text = ToolText(c.HintWindow, ti);
  EXPECT_FALSE(long_text.empty());
  EXPECT_EQ(long_text, std::string(long_text.size(), 'x'));
  c.SetHint("second");
  EXPECT_EQ(ToolText(c.HintWindow, ti), "second");

  // ShowHint false takes the control out of the shared tooltip, true puts it
  // back with its current text; the tooltip itself stays for the others.
  HWND tip = c.HintWindow;
  c.SetShowHint(FALSE);
  EXPECT_TRUE(IsWindow(tip));
  // Points the record back at the tooltip for the check, so that IsTool asks the real window and a
  // false answer means the tool was removed, not merely that there was no window to ask.
  c.HintWindow = tip;
  EXPECT_FALSE(IsTool(c));
  c.SetHint("third");
  c.SetShowHint(TRUE);
  EXPECT_EQ(c.HintWindow, tip);
  EXPECT_EQ(ToolText(c.HintWindow, ti), "third");
}

BOOL CALLBACK CountTooltip(HWND w, LPARAM n) {
  char cls[64];
  GetClassNameA(w, cls, sizeof cls);
  if (lstrcmpiA(cls, TOOLTIPS_CLASSA) == 0) ++*reinterpret_cast<int*>(n);
  return TRUE;
}

// EnumThreadWindows visits this thread's top-level windows, and tooltips are among them. The count
// spans the whole thread, so a tooltip left over from an earlier test would be counted too.
int CountTooltips() {
  int n = 0;
  EnumThreadWindows(GetCurrentThreadId(), CountTooltip, reinterpret_cast<LPARAM>(&n));
  return n;
}

TEST(Hint, ATopLevelWindowSharesOneTooltipAmongAllItsControls) {
  auto p = MakeParent();
  auto box = MakeChild(p.get(), 100, 100, AlignNone);
  std::vector<std::unique_ptr<TControl>> children;
  for (int i = 0; i < 50; ++i) {
    auto c = std::make_unique<TControl>(LoggingClass(), "", "", 0, 0, 5, 5, WS_CHILD | WS_VISIBLE,
                                        0, nullptr);
    // Odd numbers show a hint, which makes 25 tools out of 50 controls. The first 25 controls sit
    // in the parent and the rest one level deeper in box, yet they must share the tooltip of the
    // top-level window. Number 1 is one of the odd ones, so destroying it brings the count to 24.
    c->ShowHint = i % 2;  // every other one shows a hint
    c->SetParent(i < 25 ? p.get() : box.get());
    children.push_back(std::move(c));
  }
  EXPECT_EQ(CountTooltips(), 1);
  EXPECT_EQ(SendMessageA(p->HintWindow, TTM_GETTOOLCOUNT, 0, 0), 25);
  for (auto& c : children) EXPECT_EQ(c->HintWindow, c->ShowHint ? p->HintWindow : nullptr);
  // A control destroyed alone leaves the tooltip; its siblings keep it.
  children[1].reset();
  EXPECT_EQ(SendMessageA(p->HintWindow, TTM_GETTOOLCOUNT, 0, 0), 24);
}

// The tooltip costs a window: none is made until a control shows a hint.
TEST(Hint, TheTooltipIsMadeForTheFirstControlThatShowsAHint) {
  auto p = MakeParent();
  auto plain = MakeChild(p.get(), 10, 10, AlignNone);
  EXPECT_EQ(CountTooltips(), 0);
  EXPECT_EQ(plain->HintWindow, nullptr);
  auto hinted = MakeChild(p.get(), 10, 10, AlignNone);
  hinted->SetShowHint(TRUE);
  EXPECT_EQ(CountTooltips(), 1);
  EXPECT_EQ(hinted->HintWindow, p->HintWindow);
  EXPECT_TRUE(IsTool(*hinted));
}

TEST(Hint, AControlMovedToAnotherWindowMovesToItsTooltip) {
  auto a = MakeParent();
  auto b = MakeParent();
  auto c = MakeChild(a.get(), 10, 10, AlignNone);
  auto other = MakeChild(b.get(), 10, 10, AlignNone);  // b's tooltip exists
  c->SetShowHint(TRUE);
  EXPECT_EQ(SendMessageA(a->HintWindow, TTM_GETTOOLCOUNT, 0, 0), 1);
  // The tool is registered under its parent's handle, which changes here, so the old entry has to
  // leave the first tooltip as the new one enters the second: the counts go from 1 and 0 to 0 and
  // 1.
  c->SetParent(b.get());
  EXPECT_EQ(c->HintWindow, b->HintWindow);
  EXPECT_EQ(SendMessageA(a->HintWindow, TTM_GETTOOLCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageA(b->HintWindow, TTM_GETTOOLCOUNT, 0, 0), 1);
  EXPECT_TRUE(IsTool(*c));
}

// The tooltip must go before the windows of its tools, or the system keeps
// each tool's subclass data for ever.
HWND g_tool_window = nullptr;
bool g_tool_alive_at_tip_destroy = false;
WNDPROC g_tip_proc = nullptr;
// Stands in front of the tooltip's own procedure and notes, at the moment the tooltip is
// destroyed, whether the tool's window still exists. Every message is then passed on, so the
// tooltip behaves as usual.
LRESULT CALLBACK WatchTip(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_DESTROY) g_tool_alive_at_tip_destroy = IsWindow(g_tool_window) != 0;
  return CallWindowProcA(g_tip_proc, h, m, w, l);
}

TEST(Hint, TheSharedTooltipGoesBeforeItsTopLevelWindow) {
  for (bool by_record : {true, false}) {
    auto p = MakeParent();
    auto c = MakeChild(p.get(), 10, 10, AlignNone);
    c->SetShowHint(TRUE);
    g_tool_window = c->GetHandle();
    // Starts as false in each round, so a tooltip that never receives WM_DESTROY through WatchTip
    // counts as a failure, and the first round's result cannot carry over.
    g_tool_alive_at_tip_destroy = false;
    HWND tip = c->HintWindow;
    g_tip_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(tip, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchTip)));
    if (by_record)
      p.reset();
    else
      DestroyWindow(p->GetHandle());  // as closing the window does
    EXPECT_FALSE(IsWindow(tip)) << by_record;
    EXPECT_TRUE(g_tool_alive_at_tip_destroy) << by_record;
  }
}

// UTF-8 texts reach the window as the characters they encode, and come back
// as the same bytes, before and after the window exists.
TEST(Control, Utf8TextAndHintRoundTripThroughTheWideFunctions) {
  // The samples hold characters of two, three and four bytes; the last kind needs two UTF-16
  // units. The long one ends in a two-byte character, so cutting it short or counting bytes as
  // characters would damage its end: 202 bytes are 201 wide characters, which fit the 256 below
  // even with the added "!".
  const std::string texts[] = {"caf\xC3\xA9 au lait", "\xE4\xB8\x96\xE7\x95\x8C \xF0\x9F\x98\x80",
                               std::string(200, 'x') + "\xC3\xBC"};
  auto p = MakeParent();
  for (const std::string& text : texts) {
    TControl c("EDIT", "EDIT", text, 0, 0, 50, 20, WS_CHILD | WS_VISIBLE, 0, nullptr);
    c.Hint = text;
    c.ShowHint = TRUE;
    c.SetParent(p.get());
    wchar_t wide[256] = {};
    GetWindowTextW(c.GetHandle(), wide, 256);
    EXPECT_EQ(fwtest::Utf8(wide), text);
    EXPECT_EQ(c.GetText(), text);
    c.SetText(text + "!");
    GetWindowTextW(c.GetHandle(), wide, 256);
    EXPECT_EQ(fwtest::Utf8(wide), text + "!");
    EXPECT_EQ(c.GetText(), text + "!");

    wchar_t tip[INFOTIPSIZE + 1] = {};
    TOOLINFOW ti = {};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.hwnd = p->GetHandle();
    ti.uId = reinterpret_cast<UINT_PTR>(c.GetHandle());
    ti.lpszText = tip;
    SendMessageW(c.HintWindow, TTM_GETTEXTW, INFOTIPSIZE, reinterpret_cast<LPARAM>(&ti));
    EXPECT_EQ(fwtest::Utf8(tip), text);
  }
}

TEST(Parent, ReparentingMovesTheWindowAndTheListing) {
  auto a = MakeParent();
  auto b = MakeParent();
  auto c = MakeChild(a.get(), 10, 10, AlignNone);
  c->SetParent(b.get());
  EXPECT_EQ(GetParent(c->GetHandle()), b->GetHandle());
  EXPECT_EQ(a->IndexOfChild(c.get()), -1);
  EXPECT_EQ(b->IndexOfChild(c.get()), 0);
  c->SetParent(b.get());  // the current parent again: stays listed
  EXPECT_EQ(b->IndexOfChild(c.get()), 0);
  c->SetParent(nullptr);  // no parent: the window leaves its parent window too
  EXPECT_EQ(b->ChildCount, 0);
  // GetAncestor is used because GetParent returns the owner, or null, for a top-level window,
  // while GA_PARENT names the desktop itself.
  EXPECT_EQ(GetAncestor(c->GetHandle(), GA_PARENT), GetDesktopWindow());
}

TEST(Parent, AnAncestorCannotBecomeAChild) {
  auto a = MakeParent();
  auto b = MakeChild(a.get(), 10, 10, AlignNone);
  auto c = MakeChild(b.get(), 10, 10, AlignNone);
  // Both calls must be refused without any effect: c lies two levels below a, and the second call
  // offers a as its own parent.
  a->SetParent(c.get());
  a->SetParent(a.get());
  EXPECT_EQ(a->Parent, nullptr);
  EXPECT_EQ(c->ChildCount, 0);
  a->SetIgnoreMouse(TRUE);  // would never end with a cycle
  EXPECT_TRUE(c->IgnoreMouse);
}

TEST(Destruction, ReleasesEverythingAndLeavesNoDanglingLinks) {
  auto p = MakeParent();
  auto c = MakeChild(p.get(), 10, 10, AlignNone);
  auto g = MakeChild(c.get(), 10, 10, AlignNone);
  c->SetColor(RGB(4, 5, 6));
  c->SetShowHint(TRUE);
  // The handles are copied first because the record that holds them is about to be freed.
  HWND window = c->GetHandle(), tip = c->HintWindow;
  HBRUSH brush = c->GetBrush();
  // Destroying the window of c also destroys the window of g inside it, but the record g is owned
  // by the test and lives on, so it must lose both its parent link and its handle.
  c.reset();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 0);  // the tooltip is the parent's
  EXPECT_EQ(GetObjectType(brush), 0u);
  EXPECT_EQ(p->ChildCount, 0);
  EXPECT_EQ(g->Parent, nullptr);
  g.reset();  // its window went with its parent's: no double destroy
  // Walks the list of children once more; an entry left for the freed record would be used here.
  p->Realign();
}

TEST(Link, OnlyLivingControlsOfThatWindowCount) {
  auto c = std::make_unique<TControl>(LoggingClass(8), "", "", 0, 0, 10, 10, WS_POPUP, 0, nullptr);
  c->SetParent(nullptr);
  HWND h = c->GetHandle();
  EXPECT_EQ(ControlFromWindow(h), c.get());  // found by its handle, link or not

  // Whatever the link holds, only a living record of this window counts.
  static char forged[256];  // what another process could write there
  auto other = MakeParent();
  // With 8-byte pointers the link lies at offset 0, with 4-byte ones at offset 4, so it ends at
  // the end of the extra bytes in both cases.
  const int link = 8 - static_cast<int>(sizeof(LONG_PTR));  // the last pointer of the 8 bytes
  // The three values are memory that never held a record, a living record of another window, and
  // an address that cannot be read as a record. In each case the lookup must ignore the link and
  // still find c by its handle.
  for (LONG_PTR value :
       {reinterpret_cast<LONG_PTR>(forged), reinterpret_cast<LONG_PTR>(other.get()), LONG_PTR{1}}) {
    SetWindowLongPtrA(h, link, value);
    EXPECT_EQ(ControlFromWindow(h), c.get());
  }
  TControl wrapper(h);  // a second record of the same window: the link decides
  SetWindowLongPtrA(h, link, reinterpret_cast<LONG_PTR>(&wrapper));
  EXPECT_EQ(ControlFromWindow(h), &wrapper);
  SetWindowLongPtrA(h, link, reinterpret_cast<LONG_PTR>(c.get()));
  EXPECT_EQ(ControlFromWindow(h), c.get());
  wrapper.Handle = nullptr;  // leaves the window to c

  // A system window nobody wraps, whose extra bytes hold someone's address.
  HWND button =
      CreateWindowExA(0, "BUTTON", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  // The extra bytes belong to the system's class, so their number is asked for, and the write is
  // made only if a pointer fits into them.
  const int extra = static_cast<int>(GetClassLongA(button, GCL_CBWNDEXTRA));
  if (extra >= static_cast<int>(sizeof(LONG_PTR)))
    SetWindowLongPtrA(button, extra - static_cast<int>(sizeof(LONG_PTR)),
                      reinterpret_cast<LONG_PTR>(other.get()));
  EXPECT_EQ(ControlFromWindow(button), nullptr);
  DestroyWindow(button);

  c.reset();
  EXPECT_EQ(ControlFromWindow(h), nullptr);  // destroyed records never count
  // After the reset c.get() is null, so this asks about a null record; the next line asks about an
  // address at which no record was ever made.
  EXPECT_FALSE(IsLivingControl(c.get()));
  EXPECT_FALSE(IsLivingControl(reinterpret_cast<TControl*>(forged)));
  EXPECT_EQ(ControlFromWindow(nullptr), nullptr);
}

TEST(ZOrder, BringToFrontRemembersThePlaceAndRestoreUsesIt) {
  auto p = MakeParent();
  auto a = MakeChild(p.get(), 10, 10, AlignNone);
  auto b = MakeChild(p.get(), 10, 10, AlignNone);
  auto c = MakeChild(p.get(), 10, 10, AlignNone);
  b->BringToFront();
  EXPECT_EQ(b->ZOrderIndex, 1);
  EXPECT_EQ(GetWindow(p->GetHandle(), GW_CHILD), b->GetHandle());
  // The number refers to the parent's list, not to the order on screen: the list is a, b, c, so
  // index 1 is b even though b is now on top, and c must end up directly below it.
  c->ZOrderIndex = 1;  // goes just below the child listed at index 1
  c->RestoreZOrder();
  EXPECT_EQ(GetWindow(b->GetHandle(), GW_HWNDNEXT), c->GetHandle());
  a->ZOrderIndex = 0;  // nothing to restore
  HWND before = GetWindow(a->GetHandle(), GW_HWNDPREV);
  a->RestoreZOrder();
  EXPECT_EQ(GetWindow(a->GetHandle(), GW_HWNDPREV), before);
}

TEST(Control, PointConversions) {
  auto p = MakeParent();
  MoveWindow(p->GetHandle(), 30, 40, 200, 100, TRUE);
  // The frameless popup stands at 30, 40, so the client point 1, 2 is 31, 42 on the screen and
  // comes back unchanged. A control without a window leaves the point alone.
  POINT pt = {1, 2};
  p->ClientToScreen(&pt);
  EXPECT_EQ(pt.x, 31);
  EXPECT_EQ(pt.y, 42);
  p->ScreenToClient(&pt);
  EXPECT_EQ(pt.x, 1);
  TControl none("", "", "", 0, 0, 0, 0, 0, 0, nullptr);
  none.ClientToScreen(&pt);
  EXPECT_EQ(pt.x, 1);
}

}  // namespace

namespace {

TEST(Construction, AGivenParentMakesTheWindowAndListsTheControl) {
  recordtest::Guarded<TControl> parent;
  parent.Make(LoggingClass(), "", "", 0, 0, 100, 100, WS_POPUP, 0, nullptr)->SetParent(nullptr);
  TControl child(LoggingClass(), "", "", 0, 0, 10, 10, WS_CHILD | WS_VISIBLE, 0, parent.record);
  ASSERT_NE(child.GetHandle(), nullptr);
  EXPECT_EQ(GetParent(child.GetHandle()), parent.record->GetHandle());
  EXPECT_EQ(parent.record->IndexOfChild(&child), 0);
  EXPECT_EQ(child.ControlId, 1001);
  parent.Destroy();
  // The parent let go of the child it listed: nothing reads freed memory.
  EXPECT_EQ(child.GetParent(), nullptr);
  // SetAlign realigns the parent if there is one, so a stale link would reach into the destroyed
  // parent here.
  child.SetAlign(AlignTop);
}

TEST(Construction, WsDisabledStartsDisabled) {
  auto p = MakeParent();
  for (DWORD extra : {DWORD(0), DWORD(WS_DISABLED)}) {
    TControl c(LoggingClass(), "", "", 0, 0, 10, 10, WS_CHILD | extra, 0, p.get());
    EXPECT_EQ(c.GetEnabled() != 0, extra == 0);
    EXPECT_EQ(IsWindowEnabled(c.GetHandle()) != 0, extra == 0);
  }
}

TEST(ControlFont, ChildrenShowTheFormsFontFromCreationOnAndFollowItsChanges) {
  TForm form;
  form.SetParent(nullptr);
  // The expected font is read from the form each time, since changing a font property makes a new
  // GDI font and a handle remembered from before would no longer be the right one.
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(form.Handle, WM_GETFONT, 0, 0)), form.Font.Handle);
  TControl edit("EDIT", "EDIT", "", 0, 0, 50, 20, WS_CHILD | WS_VISIBLE, 0, form.AsControl());
  TControl box("BUTTON", "BUTTON", "", 0, 30, 100, 100, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0,
               form.AsControl());
  auto font_of = [](TControl& c) {
    return reinterpret_cast<HFONT>(SendMessageA(c.Handle, WM_GETFONT, 0, 0));
  };
  ASSERT_NE(form.Font.Handle, nullptr);
  EXPECT_EQ(font_of(edit), form.Font.Handle);
  form.Font.SetBold(TRUE);  // a new GDI font
  EXPECT_EQ(font_of(edit), form.Font.Handle);
  EXPECT_EQ(font_of(box), form.Font.Handle);
  // A top-level window owned by the form keeps a font of its own.
  TControl owned(LoggingClass(), "", "", 0, 0, 50, 20, WS_POPUP, 0, form.AsControl());
  EXPECT_EQ(font_of(owned), nullptr);
}

// GetNextDlgTabItem goes round in a circle, so the walk ends when it meets its first window again;
// with no tab stop at all it returns null and the list stays empty.
std::vector<HWND> TabStops(HWND parent) {
  std::vector<HWND> order;
  HWND first = GetNextDlgTabItem(parent, nullptr, FALSE);
  for (HWND w = first; w; w = GetNextDlgTabItem(parent, w, FALSE)) {
    if (!order.empty() && w == first) break;
    order.push_back(w);
  }
  return order;
}

TEST(TabOrder, CreationOrderUnlessTabOrderMovesAControl) {
  auto p = MakeParent();
  auto make = [&](DWORD style) {
    return std::make_unique<TControl>("BUTTON", "BUTTON", "", 0, 0, 10, 10,
                                      WS_CHILD | WS_VISIBLE | style, 0, p.get());
  };
  // The label is no tab stop but takes a place in the order: a 0, label 1, b 2, c 3. Moving c to 0
  // gives c, a, label, b; moving it to 2 gives a, label, c, b; 99 puts it back at the end, as 3.
  auto a = make(WS_TABSTOP), label = make(0), b = make(WS_TABSTOP), c = make(WS_TABSTOP);
  EXPECT_EQ(TabStops(p->Handle), (std::vector<HWND>{a->Handle, b->Handle, c->Handle}));
  EXPECT_EQ(a->GetTabOrder(), 0);
  EXPECT_EQ(c->GetTabOrder(), 3);
  c->SetTabOrder(0);
  EXPECT_EQ(c->GetTabOrder(), 0);
  EXPECT_EQ(a->GetTabOrder(), 1);
  EXPECT_EQ(TabStops(p->Handle), (std::vector<HWND>{c->Handle, a->Handle, b->Handle}));
  c->SetTabOrder(2);  // behind the label
  EXPECT_EQ(c->GetTabOrder(), 2);
  EXPECT_EQ(TabStops(p->Handle), (std::vector<HWND>{a->Handle, c->Handle, b->Handle}));
  c->SetTabOrder(99);  // past the end: last
  EXPECT_EQ(c->GetTabOrder(), 3);
  EXPECT_FALSE(label->GetTabStop());
  b->SetTabStop(FALSE);
  EXPECT_FALSE(GetWindowLongA(b->Handle, GWL_STYLE) & WS_TABSTOP);
  EXPECT_EQ(TabStops(p->Handle), (std::vector<HWND>{a->Handle, c->Handle}));
  // A TabOrder given before the window exists applies when it is made.
  TControl d("BUTTON", "BUTTON", "", 0, 0, 10, 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, nullptr);
  d.TabOrder = 0;
  d.SetParent(p.get());
  EXPECT_EQ(TabStops(p->Handle).front(), d.Handle);
}

}  // namespace

namespace {

// Framework windows live on one thread: a second thread is refused, plainly,
// and the first goes on making them.
TEST(FrameworkThread, ASecondThreadMakesNoWindow) {
  // The first form is made here so that this thread is the framework's window thread before the
  // other one tries.
  TForm first;
  first.SetParent(nullptr);
  ASSERT_NE(first.Handle, nullptr);
  // Non-null markers: they turn null only if the second thread ran and stored a null handle. The
  // last error is likewise copied right after each attempt, before another call can change it.
  HWND form = HWND(1), control = HWND(1);
  DWORD formError = 0, controlError = 0;
  std::thread other([&] {
    TForm f;
    f.SetParent(nullptr);
    form = f.Handle;
    formError = GetLastError();
    TControl c("BUTTON", "BUTTON", "b", 0, 0, 50, 20, WS_CHILD | WS_VISIBLE, 0, nullptr);
    c.SetParent(&f);
    control = c.Handle;
    controlError = GetLastError();
    // ShowModal is called only without a window; with one it would wait for the form to be closed,
    // and the join below would never return.
    if (!f.Handle) {
      EXPECT_EQ(f.ShowModal(), 0);  // no window: returns at once
    }
  });
  // The thread writes to locals of this test by reference, so it must have ended before they are
  // read or go out of scope.
  other.join();
  EXPECT_EQ(form, nullptr);
  EXPECT_EQ(formError, DWORD(ERROR_INVALID_THREAD_ID));
  EXPECT_EQ(control, nullptr);
  EXPECT_EQ(controlError, DWORD(ERROR_INVALID_THREAD_ID));
  TForm again;
  again.SetParent(nullptr);
  EXPECT_NE(again.Handle, nullptr);
}

}  // namespace

// Modal forms inside modal forms, a quit message while modal, and where the
// focus goes when a form is shown and activated again.
#include "tests/forms/form_fixture.h"

#include "app/application.h"

namespace {

using formtest::Events;
using formtest::Later;
using formtest::Note;

// The world: a main form M (shown), a modal form A shown over it, and a
// modal form B shown from a slot of A's loop.
struct Nesting {
  TForm m, a, b;
  Nesting() {
    for (TForm* f : {&m, &a, &b}) f->SetParent(nullptr);
    m.SetVisible(TRUE);
  }
}* g_world = nullptr;

bool Enabled(TForm& f) { return IsWindowEnabled(f.Handle) != FALSE; }

TEST(ModalNesting, AnInnerFormEnablesOnlyWhatItDisabled) {
  Nesting world;
  g_world = &world;
  Events().clear();
  Later([] {
    Nesting& w = *g_world;
    Note("in A: m %d", Enabled(w.m));
    Later([] {
      Nesting& w = *g_world;
      Note("in B: m %d a %d", Enabled(w.m), Enabled(w.a));
      w.b.EndModal(4);
    });
    Note("B gave %d", w.b.ShowModal());
    Note("after B: m %d a %d", Enabled(w.m), Enabled(w.a));
    w.a.EndModal(3);
  });
  EXPECT_EQ(world.a.ShowModal(), 3);
  std::vector<std::string> expected = {"in A: m 0", "in B: m 0 a 0", "B gave 4",
                                       "after B: m 0 a 1"};
  EXPECT_EQ(Events(), expected);
  EXPECT_TRUE(Enabled(world.m));
}

// A quit posted inside the innermost loop: every modal form ends cancelled,
// closed as a close would (OnClose runs, and a form that refuses still ends),
// and the quit reaches Application.Run with its exit code.
TEST(ModalNesting, AQuitEndsEveryModalFormAndThenRun) {
  for (int action : {int(CloseDefault), int(CloseNone)}) {
    Nesting world;
    g_world = &world;
    static int s_action;
    s_action = action;
    for (TForm* f : {&world.a, &world.b}) {
      f->ModalResult = IDOK;  // left over from an earlier showing
      f->OnClose = [](TForm* f, int& a) {
        Note("close %s", f == &g_world->a ? "A" : "B");
        a = s_action;
      };
    }
    Events().clear();
    Later([] {
      Later([] {
        Later([] { PostQuitMessage(3); });
        Note("B gave %d", g_world->b.ShowModal());
      });
      Note("A gave %d", g_world->a.ShowModal());
    });
    Application.Run();  // returns only when the quit comes out of both forms
    std::vector<std::string> expected = {"close B", "B gave 2", "close A", "A gave 2"};
    EXPECT_EQ(Events(), expected) << "action " << action;
    EXPECT_FALSE(IsWindowVisible(world.a.Handle));
    EXPECT_FALSE(IsWindowVisible(world.b.Handle));
    EXPECT_TRUE(Enabled(world.m));
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));  // consumed by Run
  }
}

// Posted again as it came, with its exit code and its window (the quit rule
// of ProcessMessages reads the window's style); a quit for the modal form
// itself outlives its window as a plain one.
HWND g_quit_target = nullptr;

TEST(ModalNesting, TheQuitKeepsItsExitCodeAndItsWindow) {
  TForm f;
  HWND other = fwtest::MakeWindow();
  f.SetParent(nullptr);
  struct {
    HWND target, expected;
  } cases[] = {{nullptr, nullptr}, {other, other}, {f.Handle, nullptr}};
  for (const auto& c : cases) {
    f.OnClose = [](TForm*, int& action) { action = CloseHide; };
    if (c.target == f.Handle) f.OnClose = nullptr;  // the default close destroys the window
    g_quit_target = c.target;
    Later([] {
      if (g_quit_target)
        PostMessageA(g_quit_target, WM_QUIT, 7, 0);
      else
        PostQuitMessage(7);
    });
    EXPECT_EQ(f.ShowModal(), IDCANCEL);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(msg.hwnd, c.expected);
  }
  DestroyWindow(other);
}

TEST(ModalNesting, EndModalOutsideShowModalOnlyStores) {
  TForm f;
  f.SetParent(nullptr);
  f.SetVisible(TRUE);
  f.EndModal(6);
  fwtest::PumpMessages();
  EXPECT_EQ(f.ModalResult, 6);
  EXPECT_TRUE(IsWindowVisible(f.Handle));
}

// The world: a form with edits E1, E2, E3, all tab stops, and another form
// that takes the activation away.
struct FocusTest : formtest::FormTest {
  TForm other;
  TControl e1{"EDIT", "EDIT", "", 10, 10, 80, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, nullptr};
  TControl e2{"EDIT", "EDIT", "", 10, 40, 80, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, nullptr};
  TControl e3{"EDIT", "EDIT", "", 10, 70, 80, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, nullptr};
  void SetUp() override {
    FormTest::SetUp();
    for (TControl* e : {&e1, &e2, &e3}) e->SetParent(form.AsControl());
    other.SetParent(nullptr);
    form.OnClose = [](TForm*, int& action) { action = CloseHide; };
  }
  void Reshow() {
    Send(WM_CLOSE);
    form.SetVisible(TRUE);
  }
};

TEST_F(FocusTest, ShowingFocusesActiveControlElseTheFirstTabStop) {
  form.SetVisible(TRUE);
  EXPECT_EQ(GetFocus(), e1.Handle);
  form.ActiveControl = &e3;
  SetFocus(e2.Handle);
  Reshow();  // showing again starts from ActiveControl, not from E2
  EXPECT_EQ(GetFocus(), e3.Handle);
}

TEST_F(FocusTest, ActivationGivesTheFocusBackToTheChildThatHadIt) {
  form.ActiveControl = &e3;
  form.SetVisible(TRUE);
  SetFocus(e2.Handle);
  other.SetVisible(TRUE);  // takes the activation
  ASSERT_EQ(GetActiveWindow(), other.Handle);
  SetActiveWindow(form.Handle);
  EXPECT_EQ(GetFocus(), e2.Handle);
  // A control that cannot take the focus any more gives way to ActiveControl.
  SetActiveWindow(other.Handle);
  e2.SetEnabled(FALSE);
  SetActiveWindow(form.Handle);
  EXPECT_EQ(GetFocus(), e3.Handle);
}

}  // namespace

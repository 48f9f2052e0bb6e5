// Closing a form by every way a user or a program closes one: OnCloseQuery is
// asked first and may keep the form open, Close may be called from any slot,
// the main form's close ends Run, and a ModalResult set from a slot ends the
// modal form.
#include "tests/forms/form_fixture.h"

#include <string>
#include <vector>

#include "app/application.h"
#include "controls/button.h"

namespace {

using formtest::Events;
using formtest::Later;

BOOL g_can_close = TRUE;
TForm* g_form = nullptr;

void Query(TForm*, BOOL& canClose) {
  Events().push_back("query");
  canClose = g_can_close;
}

void Closed(TForm*, int&) { Events().push_back("close"); }

using formtest::PumpUntil;

struct CloseTest : formtest::FormTest {
  void SetUp() override {
    FormTest::SetUp();
    form.OnCloseQuery = Query;
    form.OnClose = Closed;
    form.SetVisible(TRUE);
    g_form = &form;
  }
};

// Each way answers whether the form was closed; a way that asks without
// closing (the end of the session) answers what the session was told.
struct Way {
  const char* name;
  bool (*close)(TForm&);
  bool firesOnClose;
};

const Way kWays[] = {
    {"system menu",
     [](TForm& f) {
       SendMessageA(f.Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
       return !f.Handle;
     },
     true},
    {"Alt+F4",
     [](TForm& f) {
       SetForegroundWindow(f.Handle);
       fwtest::PressChord({VK_MENU, VK_F4});
       PumpUntil([&] { return Events().size() >= (g_can_close ? 2u : 1u); });
       return !f.Handle;
     },
     true},
    {"Close",
     [](TForm& f) {
       f.Close();
       return !f.Handle;
     },
     true},
    {"a modal result",
     [](TForm& f) {
       f.SetVisible(FALSE);
       Later([] { g_form->SetModalResult(mrOk); });
       return f.ShowModal() == mrOk;
     },
     true},
    {"end of the session",
     [](TForm& f) { return SendMessageA(f.Handle, WM_QUERYENDSESSION, 0, 0) != 0; }, false},
};

TEST_F(CloseTest, OnCloseQueryComesFirstOnEveryWayAndCanKeepTheFormOpen) {
  for (const Way& way : kWays) {
    for (BOOL can : {FALSE, TRUE}) {
      if (!form.Handle) form.SetVisible(TRUE);  // closed by the last way
      Events().clear();
      g_can_close = can;
      if (!can && std::string(way.name) == "a modal result") {
        // Refused, the modal form stays open and forgets the result.
        form.SetVisible(FALSE);
        Later([] {
          g_form->SetModalResult(mrOk);
          Later([] {
            Events().push_back(g_form->ModalResult == 0 && g_form->GetVisible() ? "open" : "?");
            g_can_close = TRUE;
            g_form->SetModalResult(mrRetry);
          });
        });
        EXPECT_EQ(form.ShowModal(), mrRetry);
        std::vector<std::string> want = {"query", "open", "query", "close"};
        EXPECT_EQ(Events(), want) << way.name;
        continue;
      }
      bool closed = way.close(form);
      EXPECT_EQ(closed, can != FALSE) << way.name << " " << can;
      std::vector<std::string> want = {"query"};
      if (can && way.firesOnClose) want.push_back("close");
      EXPECT_EQ(Events(), want) << way.name << " " << can;
    }
  }
}

TEST_F(CloseTest, CloseFromOnCloseDoesNotCloseTwice) {
  form.OnClose = [](TForm* f, int&) {
    Events().push_back("close");
    f->Close();
  };
  form.Close();
  EXPECT_EQ(Events(), (std::vector<std::string>{"query", "close"}));
  EXPECT_EQ(form.Handle, nullptr);
}

TEST(MainForm, ClosingItEndsRunAndClosingAnotherDoesNot) {
  TForm main, other;
  for (TForm* f : {&main, &other}) {
    f->SetParent(nullptr);
    f->SetVisible(TRUE);
  }
  Application.SetMainForm(&main);
  EXPECT_EQ(Application.GetMainWindow(), main.Handle);
  static TForm *s_main, *s_other;
  s_main = &main;
  s_other = &other;
  Events().clear();
  Later([] {
    s_other->Close();
    Events().push_back(s_other->Handle ? "other open" : "other closed");
    Later([] {
      Events().push_back("main closing");
      s_main->Close();
    });
  });
  Application.Run();  // returns at the main form's close
  EXPECT_EQ(Events(), (std::vector<std::string>{"other closed", "main closing"}));
  EXPECT_EQ(main.Handle, nullptr);
  {
    TForm brief;
    Application.SetMainForm(&brief);
  }
  EXPECT_EQ(Application.GetMainForm(), nullptr);  // forgotten with the form
  Application.SetMainWindow(nullptr);
}

}  // namespace

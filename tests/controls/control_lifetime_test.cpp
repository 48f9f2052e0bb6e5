// A control's Handle follows its window's life: 0 once the window is gone, by
// whichever path, so a handle value the system hands out again never reaches
// a dead record; listed children get new windows with their parent.
#include <gtest/gtest.h>

#include <memory>

#include "controls/button.h"
#include "controls/control.h"
#include "controls/panel.h"
#include "forms/form.h"
#include "support/win32_test.h"

namespace {

// A top-level parent P (a window of the test class) with one BUTTON child C.
struct ParentAndChild {
  TControl parent{fwtest::LoggingClass(), "", "P",    0, 0, 200, 100,
                  WS_POPUP | WS_VISIBLE,  0,  nullptr};
  TControl child{"BUTTON", "BUTTON", "C", 5, 5, 60, 20, WS_CHILD | WS_VISIBLE, 0, nullptr};
  ParentAndChild() {
    parent.SetParent(nullptr);
    child.SetParent(&parent);
  }
};

TEST(ControlLifetime, HandleIsZeroOnceTheWindowIsGoneByAnyPath) {
  struct Path {
    const char* name;
    void (*destroy)(ParentAndChild&);
    bool parentGone;
  };
  const Path paths[] = {
      {"own DestroyHandle", [](ParentAndChild& w) { w.child.DestroyHandle(); }, false},
      {"DestroyWindow from outside", [](ParentAndChild& w) { DestroyWindow(w.child.Handle); },
       false},
      {"parent's DestroyHandle", [](ParentAndChild& w) { w.parent.DestroyHandle(); }, true},
      {"parent destroyed from outside", [](ParentAndChild& w) { DestroyWindow(w.parent.Handle); },
       true},
  };
  for (const Path& path : paths) {
    ParentAndChild w;
    HWND window = w.child.Handle;
    ASSERT_TRUE(IsWindow(window)) << path.name;
    path.destroy(w);
    EXPECT_FALSE(IsWindow(window)) << path.name;
    EXPECT_EQ(w.child.Handle, nullptr) << path.name;
    // The tooltip's owner is the top-level window, not the child: it may
    // outlive the child, but the record never names it once it is gone.
    EXPECT_TRUE(!w.child.HintWindow || IsWindow(w.child.HintWindow)) << path.name;
    if (path.parentGone) {
      EXPECT_EQ(w.child.HintWindow, nullptr) << path.name;
    }
    EXPECT_EQ(w.parent.Handle == nullptr, path.parentGone) << path.name;
    w.child.SetText("later");  // reaches no window
    EXPECT_EQ(w.child.Text, "later") << path.name;
  }
}

TEST(ControlLifetime, ForgedDestroyMessagesKeepTheWindowAndItsRecord) {
  ParentAndChild w;
  HWND window = w.child.Handle;
  SendMessageA(window, WM_DESTROY, 0, 0);
  SendMessageA(window, WM_NCDESTROY, 0, 0);
  EXPECT_EQ(w.child.Handle, window);
  EXPECT_EQ(ControlFromWindow(window), &w.child);
  w.child.DestroyHandle();  // the real one still lets go
  EXPECT_EQ(w.child.Handle, nullptr);
}

// A control record's own class lets go of its windows itself, with the same
// test of a real destruction.
TEST(ControlLifetime, ForgedDestroyMessagesKeepARecordClassWindow) {
  ParentAndChild w;
  TButton button(&w.parent, "B", 5, 40);
  HWND window = button.Handle;
  ASSERT_NE(window, nullptr);
  SendMessageA(window, WM_DESTROY, 0, 0);
  SendMessageA(window, WM_NCDESTROY, 0, 0);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(button.Handle, window);
  DestroyWindow(window);  // a real one, from outside the record
  EXPECT_EQ(button.Handle, nullptr);
}

TEST(ControlLifetime, RecreatingAParentGivesItsChildrenNewWindows) {
  ParentAndChild w;
  int id = w.child.ControlId;
  w.child.SetText("kept");
  w.parent.RecreateHandle();
  ASSERT_NE(w.child.Handle, nullptr);
  EXPECT_EQ(GetParent(w.child.Handle), w.parent.Handle);
  EXPECT_EQ(GetDlgItem(w.parent.Handle, id), w.child.Handle);
  EXPECT_EQ(w.child.GetText(), "kept");
  EXPECT_TRUE(IsWindowVisible(w.child.Handle));
}

// Records as members of one struct, each given its parent in its initialiser
// before any window exists: a form F, a panel P in F, a button B in P.
struct Declared {
  TForm form;
  TPanel panel{&form, "", 0, 0, 200, 100};
  TButton button{&panel, "B", 5, 5};
};

TEST(ControlLifetime, ChildrenOfAParentWithoutAWindowGetTheirsWithIt) {
  Declared d;
  EXPECT_EQ(d.button.Handle, nullptr);
  EXPECT_EQ(d.panel.IndexOfChild(&d.button), 0);
  EXPECT_EQ(d.form.IndexOfChild(&d.panel), 0);
  d.form.SetParent(nullptr);
  ASSERT_NE(d.button.Handle, nullptr);
  EXPECT_EQ(GetParent(d.button.Handle), d.panel.Handle);
  EXPECT_EQ(GetParent(d.panel.Handle), d.form.Handle);
  EXPECT_EQ(GetDlgItem(d.panel.Handle, d.button.ControlId), d.button.Handle);
}

// A control with a window moved under a form that has none yet does not stay
// on the desktop as a top-level window: it waits, listed, for the form's.
TEST(ControlLifetime, AChildMovedUnderAFormWithoutAWindowWaitsForIt) {
  ParentAndChild w;
  TForm later;
  HWND old = w.child.Handle;
  w.child.SetParent(&later);
  EXPECT_FALSE(IsWindow(old));
  EXPECT_EQ(w.child.Handle, nullptr);
  EXPECT_EQ(w.parent.IndexOfChild(&w.child), -1);
  EXPECT_EQ(later.IndexOfChild(&w.child), 0);
  later.SetParent(nullptr);
  ASSERT_NE(w.child.Handle, nullptr);
  EXPECT_EQ(GetParent(w.child.Handle), later.Handle);
  EXPECT_EQ(w.child.GetText(), "C");
}

}  // namespace

// Lifetimes of forms, controls and menus: each case runs in a process of its
// own under the guarded heap (tests/helpers/form_lifetime.cpp), where any use
// of a freed record ends the process with an access violation.
#include <gtest/gtest.h>

#include <string>

#include "forms/form.h"
#include "menus/menu.h"
#include "support/win32_test.h"

namespace {

struct FormLifetime : ::testing::TestWithParam<const char*> {};

TEST_P(FormLifetime, RunsClean) {
  std::string line = "\"" + fwtest::HelperPath("form_lifetime") + "\" " + GetParam();
  EXPECT_EQ(fwtest::RunProcess(line), 0u) << GetParam();
}

// Declared in either order, on the heap or the stack; freed inside each kind
// of slot; closed then freed; freed then their windows destroyed; the parent
// first; NewForm forms with the "TForm" property by every path.
const char* const kCases[] = {
    "stack-form-then-control",
    "stack-control-then-form",
    "heap-form-freed-first",
    "heap-control-freed-first",
    "menus-declared-after-form",
    "menus-declared-before-form",
    "freed-in-onclose-default",
    "freed-in-onclose-hide",
    "freed-in-onmousedown",
    "freed-in-onpaint",
    "freed-in-onkeydown",
    "freed-in-oncreate",
    "child-freed-in-oncreate",
    "freed-in-ontimer",
    "freed-in-onshow",
    "freed-in-onresize",
    "freed-in-menu-click",
    "freed-while-popup-open",
    "real-click-frees-while-popup-open",
    "freed-inside-modal-loop",
    "control-freed-in-form-slot",
    "parent-freed-while-laying-out-child",
    "freed-in-a-setters-resize",
    "freed-in-a-move-between-displays",
    "button-freed-in-its-own-click",
    "closed-then-freed",
    "freed-then-parent-window-destroyed",
    "owner-destroyed-first",
    "parent-record-freed-first",
    "newform-deleted",
    "newform-window-destroyed",
    "newform-closed",
    "newform-destroyhandle",
    "newform-owner-destroyed",
    "newform-recreated",
    "newform-ends-modal-loop",
    "random-operations",
};

std::string CaseName(const ::testing::TestParamInfo<const char*>& info) {
  return fwtest::CaseName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormLifetime, ::testing::ValuesIn(kCases), CaseName);

// A form F with a bar holding File (with Open) and a popup with Copy, and a
// button B inside F.
struct FormWithMenus : ::testing::Test {
  TForm form;
  TMenuItem file, open, copy;
  TControl button{"BUTTON", "BUTTON", "B", 5, 5, 60, 20, WS_CHILD | WS_VISIBLE, 0, nullptr};
  void SetUp() override {
    file.Caption = "File";
    open.Caption = "Open";
    copy.Caption = "Copy";
    form.MainMenu.Add(&file);
    file.Add(&open);
    form.PopupMenu.Add(&copy);
    form.OnCreate = [](TForm* f) { ++f->UserValue; };
    form.SetParent(nullptr);
    button.SetParent(&form);
  }
  // The records' menus are alive, on the form's window when it has one.
  void ExpectMenusIntact(const char* path) {
    EXPECT_TRUE(IsMenu(form.MainMenu.Handle)) << path;
    EXPECT_TRUE(IsMenu(file.SubMenu)) << path;
    EXPECT_TRUE(IsMenu(form.PopupMenu.Handle)) << path;
    EXPECT_EQ(GetMenuItemCount(file.SubMenu), 1) << path;
    EXPECT_EQ(form.MainMenu.Window, form.Handle) << path;
    EXPECT_EQ(form.PopupMenu.Window, form.Handle) << path;
    if (form.Handle) {
      EXPECT_EQ(GetMenu(form.Handle), form.MainMenu.Handle) << path;
    }
  }
};

TEST_F(FormWithMenus, TheBarOutlivesEveryWindowAndGoesOnTheNextOne) {
  struct Path {
    const char* name;
    void (*run)(TForm&);
  };
  const Path paths[] = {
      {"close", [](TForm& f) { SendMessageA(f.Handle, WM_CLOSE, 0, 0); }},
      {"DestroyHandle", [](TForm& f) { f.DestroyHandle(); }},
      {"DestroyWindow", [](TForm& f) { DestroyWindow(f.Handle); }},
  };
  for (const Path& path : paths) {
    path.run(form);
    EXPECT_EQ(form.Handle, nullptr) << path.name;
    ExpectMenusIntact(path.name);
    form.SetParent(nullptr);  // a new window
    ASSERT_NE(form.Handle, nullptr) << path.name;
    ExpectMenusIntact(path.name);
  }
  HWND old = form.Handle;
  form.RecreateHandle();
  EXPECT_NE(form.Handle, old);
  ExpectMenusIntact("RecreateHandle");
  EXPECT_EQ(form.UserValue, 5);  // OnCreate once per window
}

// Users reuse dialogs: a form closed with the default action shows again,
// with a new window, its menus and its children.
TEST_F(FormWithMenus, AClosedFormShowsAgain) {
  form.SetVisible(TRUE);
  SendMessageA(form.Handle, WM_CLOSE, 0, 0);
  ASSERT_EQ(form.Handle, nullptr);
  EXPECT_EQ(button.Handle, nullptr);
  form.SetVisible(TRUE);
  ASSERT_NE(form.Handle, nullptr);
  EXPECT_TRUE(IsWindowVisible(form.Handle));
  ASSERT_NE(button.Handle, nullptr);
  EXPECT_TRUE(IsChild(form.Handle, button.Handle));
  ExpectMenusIntact("shown again");
  EXPECT_EQ(form.UserValue, 2);
}

// A form that was never closed is only given its state by SetVisible.
TEST(FormVisible, AFormWithoutAWindowOnlyStores) {
  TForm form;
  form.SetVisible(TRUE);
  EXPECT_EQ(form.Handle, nullptr);
  EXPECT_TRUE(form.Visible);
}

}  // namespace

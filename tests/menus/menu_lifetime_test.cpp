// Every order of freeing a form, its menus and their items, each in a process
// of its own under the guarded heap (tests/helpers/menu_lifetime.cpp), where
// any use of a freed record ends the process with an access violation.
#include <gtest/gtest.h>

#include <string>

#include "support/win32_test.h"

namespace {

TEST(MenuLifetime, EveryOrderOfFreeingRunsClean) {
  const char* const orders[] = {
      "items-then-form",
      "form-then-items",
      "parent-before-children",
      "window-closed-then-items",
      "window-destroyed-then-form",
      "removed-child-outlives-parent",
      "moved-between-bar-and-popup",
      "item-setter-slot",
      "menus-without-form",
      "examples-struct",
      "click-frees-its-item",
      "click-frees-the-form",
      "stack-items-after-form",
      "stack-items-before-form",
  };
  const std::string helper = "\"" + fwtest::HelperPath("menu_lifetime") + "\" ";
  for (const char* order : orders) EXPECT_EQ(fwtest::RunProcess(helper + order), 0u) << order;
  EXPECT_EQ(fwtest::RunProcess(helper + "no-such-order"), 2u);  // the helper checks its mode
}

}  // namespace

// Lifetimes of trees, nodes and list views: each case runs in a process of
// its own under the guarded heap (tests/helpers/list_lifetime.cpp), where any
// use of a freed record ends the process with an access violation.
#include <gtest/gtest.h>

#include <string>

#include "support/win32_test.h"

namespace {

struct ListLifetime : ::testing::TestWithParam<const char*> {};

TEST_P(ListLifetime, RunsClean) {
  std::string line = "\"" + fwtest::HelperPath("list_lifetime") + "\" " + GetParam();
  EXPECT_EQ(fwtest::RunProcess(line), 0u) << GetParam();
}

// A node (with its subtree) or the whole tree freed inside each slot, as the
// control's own notification fires it; rows or the list inside the list's;
// the form's window destroyed under the nodes.
const char* const kCases[] = {
    "change-node",      "change-tree",       "expanding-node",    "expanding-tree",
    "expanded-node",    "expanded-tree",     "collapsed-node",    "collapsed-tree",
    "edited-node",      "edited-tree",       "dblclick-node",     "dblclick-tree",
    "keydown-node",     "keydown-tree",      "window-goes",       "list-select-item",
    "list-select-list", "list-checked-item", "list-checked-list", "list-edited-item",
    "list-edited-list", "list-column-item",  "list-column-list",
};

INSTANTIATE_TEST_SUITE_P(Cases, ListLifetime, ::testing::ValuesIn(kCases));

TEST(ListLifetimeHelper, AnUnknownModeIsRefused) {
  EXPECT_EQ(fwtest::RunProcess("\"" + fwtest::HelperPath("list_lifetime") + "\" nothing"), 2u);
}

}  // namespace

// Every control record keeps its state when its window goes, by each way a
// window can go, and its next window gets it back: each kind runs in a
// process of its own under the guarded heap (tests/helpers/control_state.cpp).
#include <gtest/gtest.h>

#include <string>

#include "support/win32_test.h"

namespace {

struct ControlState : ::testing::TestWithParam<const char*> {};

TEST_P(ControlState, OutlivesEveryWayItsWindowGoes) {
  std::string line = "\"" + fwtest::HelperPath("control_state") + "\" " + GetParam();
  EXPECT_EQ(fwtest::RunProcess(line), 0u) << GetParam();
}

const char* const kKinds[] = {
    "edit",         "memo",      "combo",        "list",       "multi-sorted-list", "check-box",
    "radio-button", "track-bar", "progress-bar", "status-bar", "up-down",           "label",
};

std::string KindName(const ::testing::TestParamInfo<const char*>& info) {
  std::string name;
  for (const char* p = info.param; *p; ++p)
    if (*p != '-') name += *p;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ControlState, ::testing::ValuesIn(kKinds), KindName);

// With a window a list box holds no second copy of its items: 100,000 of them
// are held once after the window went and not at all once the next window
// has them (tests/helpers/list_memory.cpp counts operator new).
TEST(ControlStateMemory, AListHoldsItsItemsOnceAndNoCopyWhileItHasAWindow) {
  EXPECT_EQ(fwtest::RunProcess("\"" + fwtest::HelperPath("list_memory") + "\"", 120000), 0u);
}

}  // namespace

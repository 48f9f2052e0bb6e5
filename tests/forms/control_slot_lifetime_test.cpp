// Slots that free a control record, its container or its form while the
// framework is still busy with them: each case runs in a process of its own
// under the guarded heap (tests/helpers/control_lifetime.cpp), where any use
// of a freed record ends the process with an access violation. With the form
// tests: the cases focus windows, and those tests take turns on the desktop.
#include <gtest/gtest.h>

#include <string>

#include "support/win32_test.h"

namespace {

struct ControlSlotLifetime : ::testing::TestWithParam<const char*> {};

TEST_P(ControlSlotLifetime, RunsClean) {
  std::string line = "\"" + fwtest::HelperPath("control_lifetime") + "\" " + GetParam();
  EXPECT_EQ(fwtest::RunProcess(line), 0u) << GetParam();
}

std::string CaseName(const ::testing::TestParamInfo<const char*>& info) {
  return fwtest::CaseName(info.param);
}

// A panel's own slots.
const char* const kPanelCases[] = {
    "panel-freed-in-onmouseup",
    "panel-freed-by-a-childs-onresize",
};
INSTANTIATE_TEST_SUITE_P(Panel, ControlSlotLifetime, ::testing::ValuesIn(kPanelCases), CaseName);

// Making a window (CreateHandle), moving a control (SetParent) and remaking a
// list with a new style run slots midway.
const char* const kCreationCases[] = {
    "form-freed-in-onshow-while-created",
    "form-freed-while-its-children-are-remade",
    "control-freed-by-its-parents-layout-while-created",
    "owner-freed-in-an-owned-forms-oncreate",
    "control-freed-by-a-siblings-onresize-while-moved",
    "list-box-freed-in-onexit-while-sorted",
    "list-box-freed-in-onexit-while-made-multi-select",
};
INSTANTIATE_TEST_SUITE_P(Creation, ControlSlotLifetime, ::testing::ValuesIn(kCreationCases),
                         CaseName);

// Destroying a record whose window (or a child's) has the focus.
const char* const kDestructionCases[] = {
    "edit-freeing-itself-in-onexit-while-deleted",
    "edit-freeing-its-form-in-onexit-while-the-form-is-deleted",
};
INSTANTIATE_TEST_SUITE_P(Destruction, ControlSlotLifetime, ::testing::ValuesIn(kDestructionCases),
                         CaseName);

}  // namespace

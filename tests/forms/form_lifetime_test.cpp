// Lifetimes of forms, controls and menus: each case runs in a process of its
// own under the guarded heap (tests/helpers/form_lifetime.cpp), where any use
// of a freed record ends the process with an access violation.
#include <gtest/gtest.h>

#include <string>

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
    "freed-inside-modal-loop",
    "control-freed-in-form-slot",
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
};

std::string CaseName(const ::testing::TestParamInfo<const char*>& info) {
  std::string name;
  bool upper = true;
  for (const char* p = info.param; *p; ++p) {
    if (*p == '-') {
      upper = true;
      continue;
    }
    name += upper ? char(toupper(*p)) : *p;
    upper = false;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, FormLifetime, ::testing::ValuesIn(kCases), CaseName);

}  // namespace

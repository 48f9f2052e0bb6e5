// The Notes tool freed in every order a program may free it, each in a
// process of its own under the allocator that faults on any use of freed
// memory (the helper notes_lifetime).
#include <gtest/gtest.h>

#include <string>

#include "support/win32_test.h"

namespace {

TEST(NotesLifetime, FreedInAnyOrderNothingTouchesFreedMemory) {
  for (const char* mode :
       {"destroy", "window-first", "closed", "after-about", "in-close", "in-menu", "in-button"}) {
    std::string command = "\"" + fwtest::HelperPath("notes_lifetime") + "\" " + mode;
    EXPECT_EQ(fwtest::RunProcess(command), 0u) << mode;
  }
}

}  // namespace

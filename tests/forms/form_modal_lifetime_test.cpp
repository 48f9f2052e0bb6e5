// Heap forms freed with their windows while modal, each in a process of its
// own under the allocator that faults on any use of freed memory.
#include <gtest/gtest.h>

#include <string>

#include "support/win32_test.h"

namespace {

TEST(ModalLifetime, FormsFreedByKeysQuitOrEndModalAreNeverTouchedAgain) {
  for (const char* mode : {"escape", "quit", "end-modal"}) {
    std::string command = "\"" + fwtest::HelperPath("modal_keys_lifetime") + "\" " + mode;
    EXPECT_EQ(fwtest::RunProcess(command), 0u) << mode;
  }
}

}  // namespace

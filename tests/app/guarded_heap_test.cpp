// The lifetime tests trust the guarded heap to fault on every use of freed
// memory; these cases show that it does, each in a process of its own.
#include <gtest/gtest.h>

#include <string>

#include "support/win32_test.h"

namespace {

DWORD Probe(const char* mode) {
  return fwtest::RunProcess("\"" + fwtest::HelperPath("guarded_heap_probe") + "\" " + mode);
}

TEST(GuardedHeap, OrdinaryUseRunsClean) { EXPECT_EQ(Probe("clean"), 0u); }

TEST(GuardedHeap, EveryMisuseEndsTheProcess) {
  struct Case {
    const char* mode;
    DWORD status;
  };
  const Case cases[] = {
      {"read-after-free", EXCEPTION_ACCESS_VIOLATION},
      {"write-after-free", EXCEPTION_ACCESS_VIOLATION},
      {"overrun", EXCEPTION_ACCESS_VIOLATION},
      {"double-delete", EXCEPTION_ACCESS_VIOLATION},  // its header is on freed pages
  };
  for (const Case& c : cases) EXPECT_EQ(Probe(c.mode), c.status) << c.mode;
}

}  // namespace

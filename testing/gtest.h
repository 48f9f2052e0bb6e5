// The test kit under GoogleTest: include this header in a test program that
// links gtest, and the kit's failures become test failures at their lines.
//   FW_EXPECT(fwtest::Click(tool.SaveButton));
//   FW_ASSERT(fwtest::WaitForIdle());
#pragma once

#include <gtest/gtest.h>

#include "testing/check.h"

namespace fwtest {

inline void GoogleTestReporter(const char* file, int line, const std::string& message) {
  ADD_FAILURE_AT(file, line) << message;
}

// Installs the reporter once, before the first test runs.
inline const bool kGoogleTestReporterSet = (SetReporter(GoogleTestReporter), true);

inline ::testing::AssertionResult Holds(const TCheck& check) {
  if (check.Ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << check.Message;
}

}  // namespace fwtest

#define FW_EXPECT(check) EXPECT_TRUE(::fwtest::Holds(check))
#define FW_ASSERT(check) ASSERT_TRUE(::fwtest::Holds(check))

// What every step and check of the test kit answers: whether it held and, when
// it did not, a sentence saying what was found instead. Works the same with
// GoogleTest (testing/gtest.h) and with a plain main (Expect and ExitStatus).
#pragma once

#include <string>

namespace fwtest {

struct TCheck {
  bool Ok = true;
  std::string Message;  // empty when Ok
  explicit operator bool() const { return Ok; }
};

inline TCheck Pass() { return {}; }
TCheck Fail(const std::string& message);
// printf-style, for messages with numbers and names in them.
TCheck Failf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where failures go: a plain program prints them to standard error and counts
// them; the GoogleTest adapter turns each into a test failure at its line.
using TReporter = void (*)(const char* file, int line, const std::string& message);
void SetReporter(TReporter reporter);
void Report(const char* file, int line, const std::string& message);

// Reports a failed check and answers whether it held:
//   if (!FW_CHECK(fwtest::Click(form.OkButton))) return fwtest::ExitStatus();
bool Expect(const TCheck& check, const char* file, int line, const char* what);
#define FW_CHECK(check) ::fwtest::Expect((check), __FILE__, __LINE__, #check)

// Failures reported so far in this process, and the exit status for a plain
// test program: 0 when there were none, 1 otherwise (a summary is printed).
int FailureCount();
int ExitStatus();

}  // namespace fwtest

/*
 * Builds failed checks, counts them and passes them to one reporter for the whole process; Expect
 * leads from a failed TCheck to Report, and ExitStatus turns the count into the exit status.
 */
#include "testing/check.h"

#include <cstdarg>
#include <cstdio>

namespace fwtest {
namespace {

int g_failures = 0;

void PrintFailure(const char* file, int line, const std::string& message) {
  fprintf(stderr, "%s:%d: failure: %s\n", file ? file : "?", line, message.c_str());
  fflush(stderr);
}

TReporter g_reporter = PrintFailure;

}  // namespace

TCheck Fail(const std::string& message) { return {false, message}; }

TCheck Failf(const char* format, ...) {
  // A longer message is cut to 1023 characters, since vsnprintf keeps room for the closing zero.
  char buffer[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return {false, buffer};
}

void SetReporter(TReporter reporter) { g_reporter = reporter ? reporter : PrintFailure; }

void Report(const char* file, int line, const std::string& message) {
  // Counted here and not in the reporter, so the count holds whichever reporter is set.
  ++g_failures;
  g_reporter(file, line, message);
}

bool Expect(const TCheck& check, const char* file, int line, const char* what) {
  if (check.Ok) return true;
  Report(file, line, std::string(what) + ": " + check.Message);
  return false;
}

int FailureCount() { return g_failures; }

int ExitStatus() {
  if (g_failures) fprintf(stderr, "%d check(s) failed\n", g_failures);
  return g_failures ? 1 : 0;
}

}  // namespace fwtest

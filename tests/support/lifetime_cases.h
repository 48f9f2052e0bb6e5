// For helper programs with a table of lifetime cases (testing/cases.h) under
// the guarded heap: the check that ends a case with status 1 (the line goes
// to stderr), and a run that dispatches what the case left queued, where a
// use of a freed record would show too.
#pragma once

#include <windows.h>

#include <cstdio>

#include "testing/cases.h"

#define CHECK(condition)                                      \
  do {                                                        \
    if (!(condition)) {                                       \
      fprintf(stderr, "line %d: %s\n", __LINE__, #condition); \
      return 1;                                               \
    }                                                         \
  } while (0)

namespace fwtest {

inline void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

template <size_t N>
int RunCasesThenPump(int argc, char** argv, const TCase (&cases)[N]) {
  int status = RunCases(argc, argv, cases);
  Pump();
  return status;
}

}  // namespace fwtest

// For helper programs that run one lifetime case per mode under the guarded
// heap: the check that ends a case, the pump, and the table lookup of main.
// Status 0: the case ran clean; 1: a check failed (the line goes to stderr);
// 2: unknown mode.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstring>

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

struct LifetimeCase {
  const char* mode;
  int (*run)();
};

// Runs the case named by the first argument, then what it left queued.
template <size_t N>
int RunLifetimeCase(int argc, char** argv, const LifetimeCase (&cases)[N]) {
  if (argc < 2) return 2;
  for (const LifetimeCase& c : cases) {
    if (strcmp(argv[1], c.mode)) continue;
    int status = c.run();
    Pump();
    return status;
  }
  return 2;
}

}  // namespace fwtest

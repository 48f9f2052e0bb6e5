// Child process that shows the guarded heap turning each misuse into a fault.
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/guarded_heap.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const char* mode = argv[1];
  if (!strcmp(mode, "clean")) {
    // Many ordinary lifetimes, and memory that stays readable while it lives.
    std::vector<std::string> kept;
    for (int i = 0; i < 2000; ++i) {
      kept.push_back(std::string(size_t(i % 300), 'x'));
      if (i % 3 == 0) kept.erase(kept.begin());
    }
    for (const std::string& s : kept)
      for (char c : s)
        if (c != 'x') return 3;
    return 0;
  }
  volatile char* p = new char[32];  // a multiple of the alignment: no slack after it
  p[31] = 1;
  if (!strcmp(mode, "read-after-free")) {
    delete[] p;
    return p[0];
  }
  if (!strcmp(mode, "write-after-free")) {
    delete[] p;
    p[0] = 1;
    return 0;
  }
  if (!strcmp(mode, "overrun")) {
    p[32] = 1;
    return 0;
  }
  if (!strcmp(mode, "double-delete")) {
    delete[] p;
    delete[] p;
    return 0;
  }
  return 2;
}

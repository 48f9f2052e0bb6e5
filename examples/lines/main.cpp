// lines FILE [OUTPUT]: shows FILE's lines; File > Save writes the sorted or
// filtered lines to OUTPUT (FILE itself when not given).
#include <cstdio>

#include "examples/lines/lines.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: lines FILE [OUTPUT]\n", stderr);
    return 2;
  }
  return RunLines(argv[1], argc > 2 ? argv[2] : "");
}

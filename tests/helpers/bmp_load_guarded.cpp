// Child process: loads each BMP file named on the command line under the
// allocator that faults on any read past a block, so that a decoder reading
// beyond the file's bytes ends the process. Exit status: the number of files
// that loaded (0 when every one was refused), 100 for no file.
#include "graphics/bitmap.h"
#include "tests/support/guarded_heap.h"

int main(int argc, char** argv) {
  if (argc < 2) return 100;
  int loaded = 0;
  for (int i = 1; i < argc; ++i) {
    TBitmap b;
    if (b.LoadFromFile(argv[i])) ++loaded;
  }
  return loaded;
}

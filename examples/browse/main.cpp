// browse [FOLDER]: shows FOLDER (or the current folder) as a tree of folders
// and a list of files.
#include <windows.h>

#include <string>

#include "examples/browse/browse.h"

int main(int argc, char** argv) {
  std::string root;
  if (argc > 1) {
    root = argv[1];
  } else {
    char here[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, here);
    root = here;
  }
  return RunBrowse(root);
}

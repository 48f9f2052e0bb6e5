// Child process: saves a small image or string list to the named file, for
// the shell checks of what a save does to links. Exit status 0 when the save
// succeeded.
#include <cstring>

#include "collections/string_list.h"
#include "graphics/bitmap.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  if (!strcmp(argv[1], "list")) {
    TStringList lines;
    lines.Add("saved");
    return lines.SaveToFile(argv[2]) ? 0 : 1;
  }
  HDC screen = GetDC(nullptr);
  HBITMAP raw = CreateCompatibleBitmap(screen, 4, 3);
  ReleaseDC(nullptr, screen);
  TBitmap b;
  b.AssignHandle(raw);
  DeleteObject(raw);
  return b.SaveToFile(argv[2]) ? 0 : 1;
}

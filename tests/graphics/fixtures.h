// Shared by the graphics tests: icon and cursor files written on the spot,
// and counts of the process's GDI and USER objects.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Appends the bytes of a value, as file headers lay them out.
template <typename T>
void Put(std::vector<BYTE>* Out, T Value) {
  const BYTE* p = reinterpret_cast<const BYTE*>(&Value);
  Out->insert(Out->end(), p, p + sizeof Value);
}

struct IconFixture {
  WORD Type;     // 1 icon, 2 cursor
  int Size;      // width and height
  int BitCount;  // 32 for colour, 1 for monochrome
  int HotSpotX;  // cursors only
  int HotSpotY;
  COLORREF Fill;  // colour of every pixel of a colour image
};

// Writes the image as an .ico or .cur file in the temporary folder and
// returns its path.
std::string WriteIconFile(const char* Name, const IconFixture& Image);

int CountGdiObjects();
int CountUserObjects();  // icons and cursors

// Whether an icon or cursor handle is still alive.
bool IconAlive(HICON Icon);

// Colour of one pixel of an icon drawn on a white 32-bpp surface.
COLORREF IconPixel(HICON Icon, int X, int Y);

// Shared by the bitmap, picture, canvas and image list tests: BMP files
// written on the spot, 32-bpp surfaces whose pixels can be read back, and
// bitmaps of given pixels.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

const COLORREF kMagenta = RGB(255, 0, 255);

// Pixels of an image, row by row from the top.
struct Pixels {
  int Width;
  int Height;
  std::vector<COLORREF> Colors;
  COLORREF At(int X, int Y) const { return Colors[static_cast<size_t>(Y) * Width + X]; }
};

// 10 x 5: distinct colours, with a magenta top-left corner of three pixels
// and one more magenta pixel at (7, 3).
Pixels CornerImage();
bool IsCornerKey(int X, int Y);

// A path in the temporary folder unique to this process.
std::string TempPath(const std::string& Name);
// Writes Image as an uncompressed 24-bit bottom-up BMP file.
std::string WriteBmpFile(const std::string& Name, const Pixels& Image);
std::string WriteBytes(const std::string& Name, const std::vector<BYTE>& Bytes);
std::vector<BYTE> ReadBytes(const std::string& Path);

// A bitmap compatible with the screen holding Image.
HBITMAP MakeScreenBitmap(const Pixels& Image);
// A monochrome Width x Height bitmap in Rest, with Area in the other colour.
HBITMAP MakeMonoBitmap(int Width, int Height, RECT Area, DWORD Rest = BLACKNESS);

// A 32-bpp top-down DIB section selected into its own memory context.
struct Surface {
  HDC Dc;
  HBITMAP Bitmap;
  HGDIOBJ Old;
  DWORD* Bits;
  int Width;
  int Height;
  Surface(int Width, int Height, COLORREF Fill);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  COLORREF At(int X, int Y);
  Pixels Read();
};

// A bitmap's pixels read back one at a time.
Pixels ReadBitmap(HBITMAP Bitmap);

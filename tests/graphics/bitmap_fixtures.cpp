/*
 * Builds images with known pixels, turns them into BMP files or GDI bitmaps, and reads pixels back
 * for comparison. Pixels is the common form: the writers and bitmap makers take one, and
 * Surface::Read and ReadBitmap return one, in rows from the top, so that color lists compare
 * directly. Bitmaps returned by the makers belong to the caller, while a Surface frees its own.
 */
#include "bitmap_fixtures.h"
#include "fixtures.h"

#include <cstdio>

Pixels CornerImage() {
  Pixels p{10, 5, {}};
  // Red fixes x and green fixes y, so no two plain pixels match. Blue peaks at 136, so none is
  // magenta.
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x)
      p.Colors.push_back(IsCornerKey(x, y) ? kMagenta : RGB(20 * x + 10, 40 * y + 20, 100 + x * y));
  return p;
}

bool IsCornerKey(int X, int Y) { return (X + Y <= 1) || (X == 7 && Y == 3); }

std::string TempPath(const std::string& Name) {
  char dir[MAX_PATH];
  GetTempPathA(sizeof dir, dir);
  // GetTempPathA ends its result with a backslash, so no separator is added.
  return std::string(dir) + "formwork_" + std::to_string(GetCurrentProcessId()) + "_" + Name;
}

std::string WriteBytes(const std::string& Name, const std::vector<BYTE>& Bytes) {
  std::string path = TempPath(Name);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    std::fwrite(Bytes.data(), 1, Bytes.size(), f);
    std::fclose(f);
  }
  // The path comes back even if the file could not be opened.
  return path;
}

std::string WriteBmpFile(const std::string& Name, const Pixels& Image) {
  // Rows are padded to a multiple of four bytes: 10 pixels take 30 bytes, rounded up to 32.
  const int stride = (Image.Width * 3 + 3) & ~3;
  std::vector<BYTE> f;
  Put(&f, WORD{0x4D42});
  Put(&f, DWORD(54 + stride * Image.Height));
  Put(&f, DWORD{0});
  Put(&f, DWORD{54});
  BITMAPINFOHEADER h = {};
  h.biSize = sizeof h;
  h.biWidth = Image.Width;
  h.biHeight = Image.Height;
  h.biPlanes = 1;
  h.biBitCount = 24;
  Put(&f, h);
  // A positive biHeight means the bottom row comes first; each pixel is stored blue, green, red.
  for (int y = Image.Height - 1; y >= 0; --y) {
    for (int x = 0; x < Image.Width; ++x) {
      COLORREF c = Image.At(x, y);
      f.push_back(GetBValue(c));
      f.push_back(GetGValue(c));
      f.push_back(GetRValue(c));
    }
    f.insert(f.end(), stride - Image.Width * 3, 0);
  }
  return WriteBytes(Name, f);
}

std::vector<BYTE> ReadBytes(const std::string& Path) {
  std::vector<BYTE> out;
  FILE* f = std::fopen(Path.c_str(), "rb");
  if (!f) return out;
  int c;
  while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<BYTE>(c));
  std::fclose(f);
  return out;
}

HBITMAP MakeScreenBitmap(const Pixels& Image) {
  HDC screen = GetDC(nullptr);
  // The screen's context is used because a new memory context holds a monochrome bitmap and would
  // yield another.
  HBITMAP b = CreateCompatibleBitmap(screen, Image.Width, Image.Height);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, b);
  for (int y = 0; y < Image.Height; ++y)
    for (int x = 0; x < Image.Width; ++x) SetPixel(dc, x, y, Image.At(x, y));
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return b;
}

HBITMAP MakeMonoBitmap(int Width, int Height, RECT Area, DWORD Rest) {
  HBITMAP b = CreateBitmap(Width, Height, 1, 1, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, b);
  PatBlt(dc, 0, 0, Width, Height, Rest);
  // Right and bottom are exclusive: {0, 0, 3, 2} covers x 0 to 2 and y 0 to 1.
  PatBlt(dc, Area.left, Area.top, Area.right - Area.left, Area.bottom - Area.top,
         Rest == BLACKNESS ? WHITENESS : BLACKNESS);
  SelectObject(dc, old);
  DeleteDC(dc);
  return b;
}

Surface::Surface(int W, int H, COLORREF Fill) : Width(W), Height(H) {
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = W;
  // The negative height puts the top row first in Bits, as At's indexing expects.
  bi.bmiHeader.biHeight = -H;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  Bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  Bits = static_cast<DWORD*>(bits);
  Dc = CreateCompatibleDC(nullptr);
  Old = SelectObject(Dc, Bitmap);
  HBRUSH b = CreateSolidBrush(Fill);
  RECT all = {0, 0, W, H};
  FillRect(Dc, &all, b);
  DeleteObject(b);
}

Surface::~Surface() {
  // The bitmap must be out of the context before DeleteObject can free it.
  SelectObject(Dc, Old);
  DeleteDC(Dc);
  DeleteObject(Bitmap);
}

COLORREF Surface::At(int X, int Y) {
  // GDI batches drawing, so pending calls must finish before Bits is read directly.
  GdiFlush();
  DWORD v = Bits[static_cast<size_t>(Y) * Width + X];
  // The section stores 0x00RRGGBB but a COLORREF is 0x00BBGGRR: 0x00336699 becomes 0x00996633.
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

Pixels Surface::Read() {
  Pixels p{Width, Height, {}};
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) p.Colors.push_back(At(x, y));
  return p;
}

Pixels ReadBitmap(HBITMAP Bitmap) {
  BITMAP bm = {};
  GetObjectA(Bitmap, sizeof bm, &bm);
  Pixels p{bm.bmWidth, bm.bmHeight, {}};
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Bitmap);
  for (int y = 0; y < bm.bmHeight; ++y)
    for (int x = 0; x < bm.bmWidth; ++x) p.Colors.push_back(GetPixel(dc, x, y));
  SelectObject(dc, old);
  DeleteDC(dc);
  return p;
}

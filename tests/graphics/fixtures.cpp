/*
 * Builds one-image icon and cursor files byte by byte, and probes live handles through GDI and
 * USER calls. WriteIconFile assembles the image data before the directory, because the directory
 * entry records the data's length. CountUserObjects uses IconAlive as its probe when the system
 * reports no count.
 */
#include "fixtures.h"

#include <cstdio>
#include <vector>

std::string WriteIconFile(const char* Name, const IconFixture& Image) {
  const int n = Image.Size;
  // One bit per pixel, with rows padded to 4 bytes: 32 pixels take 4 bytes, 33 would take 8.
  const int maskRow = ((n + 31) / 32) * 4;
  const int colorRow = Image.BitCount == 32 ? n * 4 : maskRow;
  const int palette = Image.BitCount == 1 ? 2 : 0;
  std::vector<BYTE> bits;
  BITMAPINFOHEADER bih = {};
  bih.biSize = sizeof bih;
  bih.biWidth = n;
  bih.biHeight = 2 * n;  // colour rows, then the AND mask
  bih.biPlanes = 1;
  bih.biBitCount = static_cast<WORD>(Image.BitCount);
  Put(&bits, bih);
  if (palette) {
    // Palette entry 0 is black and entry 1 white, so the zero bits written below come out black.
    Put(&bits, DWORD{0x000000});
    Put(&bits, DWORD{0xFFFFFF});
  }
  for (int y = 0; y < n; ++y) {
    if (Image.BitCount == 32) {
      // COLORREF has red in its low byte while the DIB has blue there, so red and blue change
      // places: RGB(255, 0, 0) becomes 0xFFFF0000, with full alpha on top.
      DWORD bgra = 0xFF000000u | (GetRValue(Image.Fill) << 16) | (GetGValue(Image.Fill) << 8) |
                   GetBValue(Image.Fill);
      for (int x = 0; x < n; ++x) Put(&bits, bgra);
    } else {
      bits.insert(bits.end(), colorRow, 0x00);  // black where the mask is 0
    }
  }
  bits.insert(bits.end(), static_cast<size_t>(maskRow) * n, 0x00);  // opaque everywhere

  std::vector<BYTE> file;
  Put(&file, WORD{0});
  Put(&file, Image.Type);
  Put(&file, WORD{1});
  file.push_back(static_cast<BYTE>(n));
  file.push_back(static_cast<BYTE>(n));
  file.push_back(palette);
  file.push_back(0);
  // A cursor entry keeps its hot spot in the two fields where an icon entry keeps planes and bit
  // depth.
  Put(&file, static_cast<WORD>(Image.Type == 2 ? Image.HotSpotX : 1));
  Put(&file, static_cast<WORD>(Image.Type == 2 ? Image.HotSpotY : Image.BitCount));
  Put(&file, static_cast<DWORD>(bits.size()));
  // The image follows the 6-byte header and a single 16-byte entry: 6 + 16 = 22.
  Put(&file, DWORD{22});
  file.insert(file.end(), bits.begin(), bits.end());

  char dir[MAX_PATH];
  GetTempPathA(sizeof dir, dir);
  std::string path = std::string(dir) + "formwork_" + std::to_string(GetCurrentProcessId()) + "_" +
                     Name + (Image.Type == 2 ? ".cur" : ".ico");
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
  }
  return path;
}

// GetGuiResources is not implemented everywhere (it returns 0 under Wine);
// there the handle table is walked: a handle whose high word is 0 matches
// any live object in that slot.
int CountGdiObjects() {
  DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  if (n) return static_cast<int>(n);
  int live = 0;
  for (ULONG_PTR i = 0; i < 0x10000; ++i)
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(i))) ++live;
  return live;
}

int CountUserObjects() {
  DWORD n = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  if (n) return static_cast<int>(n);
  // USER handles come in pairs of low words naming one slot: step by two.
  int live = 0;
  for (ULONG_PTR i = 0x20; i < 0x10000; i += 2)
    if (IconAlive(reinterpret_cast<HICON>(i))) ++live;
  return live;
}

bool IconAlive(HICON Icon) {
  ICONINFO info = {};
  if (!GetIconInfo(Icon, &info)) return false;
  // GetIconInfo makes new bitmaps that the caller has to delete; left alone, they would raise the
  // GDI object count.
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  return true;
}

COLORREF IconPixel(HICON Icon, int X, int Y) {
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = 64;
  // The surface is 64 pixels square, so X and Y must lie between 0 and 63.
  bi.bmiHeader.biHeight = -64;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, dib);
  RECT all = {0, 0, 64, 64};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DrawIconEx(dc, 0, 0, Icon, 0, 0, 0, nullptr, DI_NORMAL);
  GdiFlush();
  COLORREF c = GetPixel(dc, X, Y);
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(dib);
  return c;
}

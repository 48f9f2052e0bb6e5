#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "bitmap_fixtures.h"
#include "fixtures.h"
#include "graphics/bitmap.h"
#include "graphics/image_list.h"
#include "graphics/cursor.h"
#include "graphics/icon.h"
#include "support/win32_test.h"

namespace {

int Changes = 0;
void CountChange(TBitmap*) { ++Changes; }

int ScreenDepth() {
  HDC dc = GetDC(nullptr);
  int bpp = GetDeviceCaps(dc, BITSPIXEL);
  ReleaseDC(nullptr, dc);
  return bpp;
}

DWORD Dword(const std::vector<BYTE>& F, size_t At) {
  DWORD v;
  std::memcpy(&v, F.data() + At, 4);
  return v;
}

WORD Word(const std::vector<BYTE>& F, size_t At) {
  return static_cast<WORD>(F[At] | (F[At + 1] << 8));
}

// The file SaveToFile is meant to write, built the slow way: one GetPixel per
// pixel, rows bottom-up, padded to four bytes.
std::vector<BYTE> ExpectedFile(HBITMAP Bitmap, int Width, int Height) {
  const int s = (Width * 3 + 3) & ~3;
  std::vector<BYTE> f(54 + static_cast<size_t>(s) * Height);
  BITMAPFILEHEADER fh = {0x4D42, static_cast<DWORD>(f.size()), 0, 0, 54};
  BITMAPINFOHEADER ih = {40, Width, Height, 1, 24, BI_RGB, static_cast<DWORD>(s * Height),
                         0,  0,     0,      0};
  std::memcpy(f.data(), &fh, 14);
  std::memcpy(f.data() + 14, &ih, 40);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Bitmap);
  for (int y = Height - 1, row = 0; y >= 0; --y, ++row)
    for (int x = 0; x < Width; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      BYTE* p = &f[54 + static_cast<size_t>(row) * s + x * 3];
      p[0] = static_cast<BYTE>(c >> 16);
      p[1] = static_cast<BYTE>(c >> 8);
      p[2] = static_cast<BYTE>(c);
    }
  SelectObject(dc, old);
  DeleteDC(dc);
  return f;
}

// A device-independent bitmap of the given depth filled with a pattern of
// colours; below 16 bits its colour table holds a spread of colours.
HBITMAP MakeDib(int Width, int Height, int Depth) {
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colors[256];
  } info = {};
  info.h.biSize = sizeof info.h;
  info.h.biWidth = Width;
  info.h.biHeight = Height;
  info.h.biPlanes = 1;
  info.h.biBitCount = static_cast<WORD>(Depth);
  for (int i = 0; i < 256; ++i)
    info.colors[i] = RGBQUAD{static_cast<BYTE>(i * 37), static_cast<BYTE>(255 - i),
                             static_cast<BYTE>(i * 11), 0};
  void* bits = nullptr;
  HBITMAP b = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits,
                               nullptr, 0);
  BITMAP bm = {};
  GetObjectA(b, sizeof bm, &bm);
  BYTE* p = static_cast<BYTE*>(bits);
  for (int i = 0; i < bm.bmWidthBytes * Height; ++i)
    p[i] = static_cast<BYTE>(i * 131 + (i >> 3) * 7);
  return b;
}

// An OS/2 header claiming 32 bits, its rows cut short: the system's own
// loader reads past the end of such a file.
std::vector<BYTE> OsTwoHeader32() {
  std::vector<BYTE> f;
  Put(&f, WORD{0x4D42});
  Put(&f, DWORD{14 + 12 + 8});
  Put(&f, DWORD{0});
  Put(&f, DWORD{26});
  Put(&f, DWORD{12});
  Put(&f, WORD{64});
  Put(&f, WORD{64});
  Put(&f, WORD{1});
  Put(&f, WORD{32});
  f.resize(f.size() + 8, 0x55);
  return f;
}

}  // namespace

TEST(Bitmap, ConstructionHasNoBitmapAndGettersRefresh) {
  TBitmap b;
  EXPECT_EQ(b.Handle, nullptr);
  EXPECT_EQ(b.MaskHandle, nullptr);
  EXPECT_EQ(b.Width, 16);  // until a refresh
  EXPECT_EQ(b.Height, 16);
  EXPECT_EQ(b.GetWidth(), 0);
  EXPECT_EQ(b.GetHeight(), 0);
  EXPECT_EQ(b.GetBitsPerPixel(), 0);
  b.SetWidth(7);  // a plain store, gone at the next refresh
  EXPECT_EQ(b.Width, 7);
  EXPECT_EQ(b.GetWidth(), 0);
}

TEST(Bitmap, LoadBuildsAMaskAndKeepsEveryPixel) {
  const Pixels image = CornerImage();
  const std::string file = WriteBmpFile("corner.bmp", image);
  TBitmap b;
  b.OnChange = CountChange;
  Changes = 0;
  b.LoadFromFile(file);
  ASSERT_NE(b.Handle, nullptr);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(b.GetWidth(), 10);
  EXPECT_EQ(b.GetHeight(), 5);
  EXPECT_EQ(b.GetBitsPerPixel(), ScreenDepth());
  ASSERT_NE(b.MaskHandle, nullptr);
  BITMAP mask = {};
  GetObjectA(b.MaskHandle, sizeof mask, &mask);
  EXPECT_EQ(mask.bmBitsPixel, 1);
  const Pixels m = ReadBitmap(b.MaskHandle);
  const Pixels now = ReadBitmap(b.Handle);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool key = IsCornerKey(x, y);
      EXPECT_EQ(m.At(x, y), key ? RGB(255, 255, 255) : 0u) << x << "," << y;
      EXPECT_EQ(now.At(x, y), image.At(x, y)) << x << "," << y;
    }
  EXPECT_EQ(b.GetTransparentColor(), kMagenta);

  Changes = 0;
  b.Load(file);
  EXPECT_EQ(Changes, 2);
  EXPECT_EQ(b.GetWidth(), 10);
  DeleteFileA(file.c_str());
}

TEST(Bitmap, LoadsCompiledResourcesAndPrefersThemInLoad) {
  TBitmap b;
  b.OnChange = CountChange;
  Changes = 0;
  b.Load("FWBITMAP");
  ASSERT_NE(b.Handle, nullptr);
  EXPECT_EQ(Changes, 2);
  EXPECT_EQ(b.GetWidth(), 4);
  EXPECT_EQ(b.GetHeight(), 2);
  // Top left is red, so red is left out, and kept in the image.
  EXPECT_EQ(b.GetTransparentColor(), RGB(255, 0, 0));
  const Pixels p = ReadBitmap(b.Handle);
  EXPECT_EQ(p.At(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(p.At(1, 0), RGB(0, 255, 0));
  EXPECT_EQ(p.At(3, 1), kMagenta);

  b.LoadFromResource("NO_SUCH_BITMAP");
  EXPECT_EQ(b.Handle, nullptr);
  EXPECT_EQ(b.MaskHandle, nullptr);
  EXPECT_EQ(b.GetWidth(), 0);
  EXPECT_EQ(Changes, 3);
}

TEST(Bitmap, TransparentDrawsLeaveTheKeyOutEveryTime) {
  const Pixels image = CornerImage();
  const std::string file = WriteBmpFile("draw.bmp", image);
  TBitmap b;
  b.LoadFromFile(file);
  const COLORREF teal = RGB(0, 128, 128);
  Surface first(16, 8, teal);
  b.Draw(first.Dc, 3, 2);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      const int ix = x - 3, iy = y - 2;
      const bool inside = ix >= 0 && iy >= 0 && ix < 10 && iy < 5;
      const COLORREF want = inside && !IsCornerKey(ix, iy) ? image.At(ix, iy) : teal;
      ASSERT_EQ(first.At(x, y), want) << x << "," << y;
    }
  // Later draws (the hundredth too) keep the same mask and give the same
  // pixels, also on a context whose colours would tint the mask; those
  // colours are left as they were.
  Surface later(16, 8, teal);
  SetTextColor(later.Dc, RGB(200, 0, 0));
  SetBkColor(later.Dc, RGB(0, 0, 200));
  HBITMAP mask = b.MaskHandle;
  for (int i = 0; i < 100; ++i) b.Draw(later.Dc, 3, 2);
  EXPECT_EQ(b.MaskHandle, mask);
  EXPECT_EQ(later.Read().Colors, first.Read().Colors);
  EXPECT_EQ(GetTextColor(later.Dc), RGB(200, 0, 0));
  EXPECT_EQ(GetBkColor(later.Dc), RGB(0, 0, 200));

  // Opaque draws copy every pixel as it came, the transparent ones too.
  Surface opaque(10, 5, teal);
  b.DrawOpaque(opaque.Dc, 0, 0);
  EXPECT_EQ(opaque.Read().Colors, image.Colors);

  // Stretched to twice the size, each pixel becomes a 2 x 2 block.
  Surface stretched(20, 10, teal);
  b.StretchDraw(stretched.Dc, 0, 0, 20, 10);
  EXPECT_EQ(stretched.At(1, 1), teal);
  EXPECT_EQ(stretched.At(15, 7), teal);
  EXPECT_EQ(stretched.At(11, 5), image.At(5, 2));
  Surface stretchedOpaque(20, 10, teal);
  b.StretchDrawOpaque(stretchedOpaque.Dc, 0, 0, 20, 10);
  EXPECT_EQ(stretchedOpaque.At(1, 1), kMagenta);
  EXPECT_EQ(stretchedOpaque.At(11, 5), image.At(5, 2));
  DeleteFileA(file.c_str());
}

// A colour set by hand is what draws leave out until it is set again or
// another image arrives; the getters' refreshes do not reset it.
TEST(Bitmap, AChosenTransparentColorStaysUntilAnotherImageArrives) {
  const Pixels image = CornerImage();
  const std::string file = WriteBmpFile("recolor.bmp", image);
  TBitmap b;
  b.LoadFromFile(file);
  const COLORREF other = image.At(5, 2);
  b.SetTransparentColor(other);
  EXPECT_EQ(b.GetWidth(), 10);
  EXPECT_EQ(b.GetTransparentColor(), other);
  Surface s(10, 5, RGB(1, 2, 3));
  b.Draw(s.Dc, 0, 0);
  EXPECT_EQ(s.At(5, 2), RGB(1, 2, 3));
  EXPECT_EQ(s.At(0, 0), kMagenta) << "the corner's colour is drawn now";
  EXPECT_EQ(s.At(7, 3), kMagenta);
  EXPECT_EQ(s.At(4, 4), image.At(4, 4));
  // An explicit rebuild for the same colour finds the same pixels.
  b.BuildMask(nullptr);
  Surface rebuilt(10, 5, RGB(1, 2, 3));
  b.Draw(rebuilt.Dc, 0, 0);
  EXPECT_EQ(rebuilt.Read().Colors, s.Read().Colors);
  // A copy draws as the original does.
  TBitmap copy(b);
  EXPECT_EQ(copy.GetTransparentColor(), other);
  const TBitmap& itself = copy;
  copy = itself;  // assigning a record to itself keeps the chosen colour too
  EXPECT_EQ(copy.GetTransparentColor(), other);
  // A new image takes its corner again.
  b.LoadFromFile(file);
  EXPECT_EQ(b.GetTransparentColor(), kMagenta);
  Surface again(10, 5, RGB(1, 2, 3));
  b.Draw(again.Dc, 0, 0);
  EXPECT_EQ(again.At(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(again.At(5, 2), other);
  DeleteFileA(file.c_str());
}

TEST(Bitmap, SharesWhatItIsGivenAndReleasesWhatItMade) {
  const Pixels image = CornerImage();
  HBITMAP given = MakeScreenBitmap(image);
  HBITMAP givenMask = CreateBitmap(10, 5, 1, 1, nullptr);
  HBITMAP made = nullptr, madeMask = nullptr;
  {
    TBitmap b;
    b.OnChange = CountChange;
    Changes = 0;
    b.SetHandle(given);
    EXPECT_EQ(Changes, 0);
    EXPECT_EQ(b.GetWidth(), 10);
    EXPECT_EQ(ReadBitmap(given).Colors, image.Colors) << "the caller's pixels stay as they are";
    madeMask = b.MaskHandle;
    ASSERT_NE(madeMask, nullptr);
    b.SetMaskHandle(givenMask);
    EXPECT_EQ(GetObjectType(madeMask), 0u) << "the replaced mask was the record's";
    b.AssignHandle(given);
    made = b.Handle;
    EXPECT_NE(made, given);
    EXPECT_EQ(GetObjectType(given), static_cast<DWORD>(OBJ_BITMAP));
    EXPECT_EQ(GetObjectType(givenMask), static_cast<DWORD>(OBJ_BITMAP));
    madeMask = b.MaskHandle;
    EXPECT_NE(madeMask, givenMask);
  }
  EXPECT_EQ(GetObjectType(made), 0u);
  EXPECT_EQ(GetObjectType(madeMask), 0u);
  EXPECT_EQ(GetObjectType(given), static_cast<DWORD>(OBJ_BITMAP));
  DeleteObject(given);
  DeleteObject(givenMask);
}

TEST(Bitmap, AGivenMaskIsWhatDrawsUse) {
  Pixels red{4, 2, std::vector<COLORREF>(8, RGB(255, 0, 0))};
  red.Colors[0] = RGB(0, 0, 255);  // the key, so the red stays
  TBitmap b;
  b.SetHandle(MakeScreenBitmap(red));
  HBITMAP own = b.Handle;
  // A mask with only its left column set: that column is left out.
  HBITMAP mask = MakeMonoBitmap(4, 2, {0, 0, 1, 2});
  b.SetMaskHandle(mask);
  Surface s(4, 2, RGB(0, 255, 0));
  b.Draw(s.Dc, 0, 0);
  EXPECT_EQ(b.MaskHandle, mask);
  // The record's own mask would draw (0, 1) red; the given one leaves the
  // whole left column to the destination.
  EXPECT_EQ(s.At(0, 0), RGB(0, 255, 0));
  EXPECT_EQ(s.At(0, 1), RGB(0, 255, 0));
  EXPECT_EQ(s.At(2, 1), RGB(255, 0, 0));
  b.SetHandle(nullptr);
  DeleteObject(own);
  EXPECT_EQ(GetObjectType(mask), static_cast<DWORD>(OBJ_BITMAP));
  DeleteObject(mask);
}

TEST(Bitmap, AssignCopiesPixelsAndKeepsTheCopyTransparent) {
  const Pixels image = CornerImage();
  const std::string file = WriteBmpFile("assign.bmp", image);
  TBitmap source;
  source.LoadFromFile(file);
  TBitmap copy;
  copy.OnChange = CountChange;
  Changes = 0;
  copy.Assign(source);
  EXPECT_EQ(Changes, 1);
  ASSERT_NE(copy.Handle, nullptr);
  EXPECT_NE(copy.Handle, source.Handle);
  EXPECT_EQ(ReadBitmap(copy.Handle).Colors, ReadBitmap(source.Handle).Colors);
  EXPECT_EQ(copy.GetTransparentColor(), kMagenta);
  Surface a(10, 5, RGB(9, 9, 9)), b(10, 5, RGB(9, 9, 9));
  source.Draw(a.Dc, 0, 0);
  copy.Draw(b.Dc, 0, 0);
  EXPECT_EQ(b.Read().Colors, a.Read().Colors);
  EXPECT_EQ(b.At(0, 0), RGB(9, 9, 9));

  TBitmap byValue(source);  // a record copy owns its own bitmap as well
  EXPECT_NE(byValue.Handle, source.Handle);
  EXPECT_EQ(ReadBitmap(byValue.Handle).Colors, ReadBitmap(source.Handle).Colors);

  // Nothing to copy: nothing changes, no event.
  TBitmap empty;
  HBITMAP before = copy.Handle;
  copy.Assign(empty);
  copy.AssignHandle(nullptr);
  EXPECT_EQ(copy.Handle, before);
  EXPECT_EQ(Changes, 1);
  DeleteFileA(file.c_str());
}

TEST(Bitmap, SavesTheTwentyFourBitLayout) {
  const Pixels image = CornerImage();
  TBitmap b;
  HBITMAP raw = MakeScreenBitmap(image);
  b.AssignHandle(raw);
  const std::string path = TempPath("saved_10x5.bmp");
  b.SaveToFile(path);
  const std::vector<BYTE> f = ReadBytes(path);
  ASSERT_EQ(f.size(), 214u);
  EXPECT_EQ(f[0], 'B');
  EXPECT_EQ(f[1], 'M');
  const struct {
    size_t At;
    DWORD Want;
  } dwords[] = {{2, 214}, {6, 0},    {10, 54}, {14, 40}, {18, 10}, {22, 5},
                {30, 0},  {34, 160}, {38, 0},  {42, 0},  {46, 0},  {50, 0}};
  for (const auto& d : dwords) EXPECT_EQ(Dword(f, d.At), d.Want) << "offset " << d.At;
  EXPECT_EQ(Word(f, 26), 1);
  EXPECT_EQ(Word(f, 28), 24);
  // The first row is the bottom one; 30 pixel bytes then 2 zero bytes.
  const Pixels now = ReadBitmap(b.Handle);
  for (int row = 0; row < 5; ++row) {
    const BYTE* r = &f[54 + row * 32];
    for (int x = 0; x < 10; ++x) {
      COLORREF c = now.At(x, 4 - row);
      EXPECT_EQ(RGB(r[3 * x + 2], r[3 * x + 1], r[3 * x]), c) << x << "," << row;
    }
    EXPECT_EQ(r[30], 0);
    EXPECT_EQ(r[31], 0);
  }
  DeleteObject(raw);

  // 4 x 2: no padding; a pixel 0x00336699 is the bytes 33 66 99.
  Pixels small{4, 2, std::vector<COLORREF>(8, RGB(1, 1, 1))};
  small.Colors[4] = 0x00336699;  // bottom left: first pixel of the file
  HBITMAP smallRaw = MakeScreenBitmap(small);
  TBitmap s;
  s.AssignHandle(smallRaw);
  s.SaveToFile(path);
  const std::vector<BYTE> g = ReadBytes(path);
  ASSERT_EQ(g.size(), 78u);
  EXPECT_EQ(Dword(g, 2), 78u);
  EXPECT_EQ(g[54], 0x33);
  EXPECT_EQ(g[55], 0x66);
  EXPECT_EQ(g[56], 0x99);
  DeleteObject(smallRaw);
  DeleteFileA(path.c_str());

  // No bitmap, or a file that cannot be opened: nothing is written.
  TBitmap none;
  none.SaveToFile(path);
  EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
  s.SaveToFile(TempPath("no_such_folder\\x.bmp"));
}

TEST(Bitmap, SavedFilesMatchReadingEveryPixel) {
  const struct {
    int Depth, Width, Height;
  } cases[] = {{1, 1, 3},  {1, 13, 4}, {4, 5, 3},   {8, 7, 5},
               {16, 3, 2}, {24, 9, 4}, {32, 11, 3}, {32, 33, 2}};
  const std::string path = TempPath("depths.bmp");
  for (const auto& c : cases) {
    HBITMAP dib = MakeDib(c.Width, c.Height, c.Depth);
    TBitmap b;
    b.SetHandle(dib);
    b.SaveToFile(path);
    const std::vector<BYTE> saved = ReadBytes(path);
    EXPECT_EQ(saved, ExpectedFile(b.Handle, c.Width, c.Height))
        << c.Depth << " bpp, " << c.Width << " x " << c.Height;
    // A device-dependent copy of the same depth: the screen's depth and
    // monochrome go into a memory context and can be read a pixel at a
    // time; 24 bits cannot, but hold every colour of the source, so the copy
    // saves the same file.
    TBitmap copy;
    copy.AssignHandle(dib);
    copy.SaveToFile(path);
    if (c.Depth == 1 || c.Depth == 32) {
      EXPECT_EQ(ReadBytes(path), ExpectedFile(copy.Handle, c.Width, c.Height))
          << c.Depth << " bpp copy";
    }
    if (c.Depth >= 24) {
      EXPECT_EQ(ReadBytes(path), saved) << c.Depth << " bpp copy";
    }
    b.SetHandle(nullptr);
    DeleteObject(dib);
  }
  // Stored sizes that differ from the bitmap's: rows are cut or filled the way
  // reading each pixel fills them.
  HBITMAP dib = MakeDib(6, 4, 32);
  const struct { int Width, Height; } sizes[] = {{3, 2}, {9, 4}, {6, 7}, {0, 4}, {5, 0}};
  for (const auto& z : sizes) {
    TBitmap b;
    b.SetHandle(dib);
    b.SetWidth(z.Width);
    b.SetHeight(z.Height);
    b.SaveToFile(path);
    EXPECT_EQ(ReadBytes(path), ExpectedFile(dib, z.Width, z.Height))
        << z.Width << " x " << z.Height;
    b.SetHandle(nullptr);
  }
  TBitmap b;
  b.SetHandle(dib);
  b.SetWidth(-1);
  DeleteFileA(path.c_str());
  b.SaveToFile(path);
  EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES)
      << "no file for a negative size";
  b.SetHandle(nullptr);
  DeleteObject(dib);
}

// File names are UTF-8: what is saved under one is listed under its
// characters by the wide functions, and loads back.
TEST(Bitmap, FilesUnderUtf8NamesSaveAndLoad) {
  const std::string name =
      "Gr\xC3\xBC\xC3\x9F"
      "e \xE4\xB8\x96";
  const std::string path = TempPath(name + ".bmp");
  HBITMAP dib = MakeDib(7, 5, 24);
  TBitmap saved;
  saved.SetHandle(dib);
  saved.SaveToFile(path);
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(fwtest::Wide(path).c_str(), &found);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  FindClose(find);
  EXPECT_EQ(fwtest::Utf8(found.cFileName), path.substr(path.rfind('\\') + 1));
  TBitmap loaded;
  loaded.LoadFromFile(path);
  EXPECT_NE(loaded.Handle, nullptr);
  EXPECT_EQ(loaded.GetWidth(), 7);
  EXPECT_EQ(loaded.GetHeight(), 5);
  saved.SetHandle(nullptr);
  DeleteObject(dib);

  TIcon icon;
  icon.LoadFromFile(WriteIconFile((name + ".ico").c_str(), {1, 32, 32, 0, 0, RGB(255, 0, 0)}));
  EXPECT_NE(icon.Handle, nullptr);
  TCursor cursor;
  cursor.LoadFromFile(WriteIconFile((name + ".cur").c_str(), {2, 32, 32, 3, 4, RGB(0, 0, 255)}));
  EXPECT_NE(cursor.Handle, nullptr);
}

TEST(Bitmap, BadFilesGiveNoBitmapAndNoCrash) {
  const std::string good = WriteBmpFile("good.bmp", CornerImage());
  const std::vector<BYTE> bytes = ReadBytes(good);
  DeleteFileA(good.c_str());
  auto patched = [&](size_t At, DWORD Value) {
    std::vector<BYTE> f = bytes;
    std::memcpy(&f[At], &Value, 4);
    return f;
  };
  const struct {
    const char* Name;
    std::vector<BYTE> Bytes;
  } cases[] = {
      {"empty", {}},
      {"magic only", {'B', 'M'}},
      {"header cut", std::vector<BYTE>(bytes.begin(), bytes.begin() + 30)},
      {"rows cut", std::vector<BYTE>(bytes.begin(), bytes.end() - 40)},
      {"not BM", patched(0, 0x4D41)},
      {"huge width", patched(18, 0x40000000)},
      {"negative width", patched(18, 0xFFFFFFF6u)},
      {"huge height", patched(22, 0x7FFFFFFF)},
      {"offset past the end", patched(10, 5000)},
      {"bad header size", patched(14, 7)},
      {"bad depth", patched(28, 0x00000011)},
      {"truncated OS/2 32 bits", OsTwoHeader32()},
      {"rle in a top-down file", patched(30, BI_RLE8)},
      {"top-down rle",
       [&] {
         std::vector<BYTE> f = patched(22, static_cast<DWORD>(-5));
         std::memcpy(&f[28], "\x08\x00\x01\x00\x00\x00", 6);
         return f;
       }()},
  };
  for (const auto& c : cases) {
    const std::string path = WriteBytes("bad.bmp", c.Bytes);
    TBitmap b;
    b.OnChange = CountChange;
    Changes = 0;
    b.LoadFromFile(path);
    EXPECT_EQ(b.Handle, nullptr) << c.Name;
    EXPECT_EQ(b.GetWidth(), 0) << c.Name;
    EXPECT_EQ(b.GetHeight(), 0) << c.Name;
    EXPECT_EQ(Changes, 1) << c.Name;
    DeleteFileA(path.c_str());
  }
  TBitmap missing;
  missing.Load(TempPath("no_such.bmp"));
  EXPECT_EQ(missing.Handle, nullptr);
}

TEST(Bitmap, LoadsDrawsAndCopiesReleaseEverything) {
  const std::string file = WriteBmpFile("leak.bmp", CornerImage());
  Surface s(20, 20, 0);
  auto exercise = [&] {
    TBitmap b;
    b.LoadFromFile(file);
    b.Load(file);
    b.Draw(s.Dc, 0, 0);
    b.SetTransparentColor(RGB(1, 2, 3));
    b.StretchDraw(s.Dc, 0, 0, 20, 20);
    TBitmap c(b);
    c = b;
    c.AssignHandle(b.Handle);
    TBitmap moved(static_cast<TBitmap&&>(c));
    moved.SaveToFile(TempPath("leak_out.bmp"));
  };
  exercise();  // first uses create the platform's own caches; count after them
  const int before = CountGdiObjects();
  for (int i = 0; i < 3; ++i) exercise();
  EXPECT_EQ(CountGdiObjects(), before);
  DeleteFileA(file.c_str());
  DeleteFileA(TempPath("leak_out.bmp").c_str());
}

// Monochrome bitmaps (masks handed to image lists, say) copy into a mask bit
// for bit: the mask must still mark exactly the transparent colour's pixels.
TEST(Bitmap, MonochromeBitmapsGetATrueMask) {
  for (bool whiteCorner : {false, true}) {
    HBITMAP raw = MakeMonoBitmap(8, 4, {0, 0, 3, 2}, whiteCorner ? BLACKNESS : WHITENESS);
    TBitmap b;
    b.AssignHandle(raw);
    const Pixels image = ReadBitmap(b.Handle);
    const Pixels mask = ReadBitmap(b.MaskHandle);
    EXPECT_EQ(b.GetTransparentColor(), whiteCorner ? RGB(255, 255, 255) : 0u);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool corner = x < 3 && y < 2;
        EXPECT_EQ(mask.At(x, y), corner ? RGB(255, 255, 255) : 0u)
            << whiteCorner << " " << x << "," << y;
        EXPECT_EQ(image.At(x, y), corner == whiteCorner ? RGB(255, 255, 255) : 0u) << x << "," << y;
      }
    DeleteObject(raw);
  }
}

// What arrives is what stays: a white-background image loaded and saved
// gives the same file, and an image list fed from the record leaves it so.
TEST(Bitmap, LoadThenSaveIsByteIdentical) {
  Pixels paper{9, 6, std::vector<COLORREF>(54, RGB(255, 255, 255))};
  for (int i = 3; i < 54; i += 4) paper.Colors[i] = RGB(i * 4, 50, 255 - i);
  const std::string file = WriteBmpFile("paper.bmp", paper);
  const std::string saved = TempPath("paper_saved.bmp");
  TBitmap b;
  ASSERT_TRUE(b.LoadFromFile(file));
  Surface s(9, 6, RGB(0, 0, 90));
  b.Draw(s.Dc, 0, 0);  // a transparent draw prepares its mask apart
  EXPECT_EQ(s.At(1, 0), RGB(0, 0, 90));
  TImageList list;
  list.AddMasked(b, RGB(255, 255, 255));
  ASSERT_TRUE(b.SaveToFile(saved));
  // The same rows; the headers differ only in biSizeImage, which the
  // fixture leaves 0.
  const std::vector<BYTE> before = ReadBytes(file), after = ReadBytes(saved);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_TRUE(std::equal(before.begin() + 54, before.end(), after.begin() + 54));
  DeleteFileA(file.c_str());
  DeleteFileA(saved.c_str());
}

namespace {

// The writer of the race below: flips the file between two versions.
std::string g_raceTarget;
std::vector<BYTE> g_raceVersions[2];
volatile LONG g_raceStop = 0;

DWORD WINAPI RewriteUntilStopped(void*) {
  for (int n = 0; !g_raceStop; ++n) {
    HANDLE f = CreateFileA(g_raceTarget.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) continue;
    DWORD w = 0;
    const std::vector<BYTE>& v = g_raceVersions[n & 1];
    WriteFile(f, v.data(), static_cast<DWORD>(v.size()), &w, nullptr);
    CloseHandle(f);
  }
  return 0;
}

}  // namespace

// The file is read once: another writer flipping it between a sound and a
// damaged version while it loads gives one or the other, never a crash.
TEST(Bitmap, LoadsStaySoundWhileAnotherWriterRewritesTheFile) {
  g_raceTarget = TempPath("raced.bmp");
  g_raceVersions[0] = ReadBytes(WriteBmpFile("raced_good.bmp", CornerImage()));
  g_raceVersions[1] = g_raceVersions[0];
  DWORD huge = 0x7FFF;
  std::memcpy(&g_raceVersions[1][22], &huge, 4);  // rows far past the end
  WriteBytes("raced.bmp", g_raceVersions[0]);
  g_raceStop = 0;
  HANDLE writer = CreateThread(nullptr, 0, RewriteUntilStopped, nullptr, 0, nullptr);
  int loaded = 0;
  for (int i = 0; i < 600; ++i) {
    TBitmap b;
    if (b.LoadFromFile(g_raceTarget)) {
      ++loaded;
      EXPECT_EQ(b.GetHeight(), 5);
    }
  }
  g_raceStop = 1;
  WaitForSingleObject(writer, INFINITE);
  CloseHandle(writer);
  EXPECT_GT(loaded, 0);
  DeleteFileA(g_raceTarget.c_str());
  DeleteFileA(TempPath("raced_good.bmp").c_str());
}

// Every file of tests/graphics/corpus (written by tools/make-image-corpus)
// loads, and its pixels equal what a reader of this test's own makes of the
// same bytes: a pixel looked up where the format puts it, not decoded in
// sequence as the framework does.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "bitmap_fixtures.h"
#include "fixtures.h"
#include "graphics/bitmap.h"
#include "graphics/cursor.h"
#include "graphics/icon.h"
#include "support/win32_test.h"

namespace {

// The directory ends in a slash, so a pattern or a bare file name can be appended directly.
const std::string kCorpus = std::string(FORMWORK_SOURCE_DIR) + "/tests/graphics/corpus/";

// Names come back without their directory, so callers put kCorpus in front again. A failed search
// gives an empty list, which the size assertions in the tests turn into a failure rather than a
// loop that checks nothing.
std::vector<std::string> CorpusFiles(const char* Pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA d;
  HANDLE h = FindFirstFileA((kCorpus + Pattern).c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) return names;
  // FindFirstFileA has already filled d with the first match, so the name is stored before the
  // next one is asked for.
  do names.push_back(d.cFileName);
  while (FindNextFileA(h, &d));
  FindClose(h);
  return names;
}

unsigned U16(const std::vector<BYTE>& F, size_t At) { return F[At] | F[At + 1] << 8; }
unsigned U32(const std::vector<BYTE>& F, size_t At) { return U16(F, At) | U16(F, At + 2) << 16; }
// PNG stores its numbers high byte first, unlike the BMP and icon fields read by U16 and U32.
unsigned Big32(const std::vector<BYTE>& F, size_t At) {
  return F[At] << 24 | F[At + 1] << 16 | F[At + 2] << 8 | F[At + 3];
}

// A channel of Bits bits widened by repeating its top bits, as GDI does.
unsigned Widen(unsigned V, unsigned Bits) {
  // Repeating the top bits maps full scale to full scale: 5 bits of 31 give 248 | 7 = 255, and 16
  // gives 128 | 4 = 132. Channels of other widths pass through unchanged.
  switch (Bits) {
    case 5:
      return V << 3 | V >> 2;
    case 6:
      return V << 2 | V >> 4;
    default:
      return V;
  }
}

COLORREF FromMasks(unsigned V, const unsigned Masks[3]) {
  unsigned out[3];
  for (int c = 0; c < 3; ++c) {
    // Finds where the channel starts and how wide it is: 0x7E0 gives shift 5 and 6 bits. The mask
    // must be one unbroken run of set bits, and not zero, or the first loop finds no start.
    unsigned m = Masks[c], shift = 0, bits = 0;
    while (!(m >> shift & 1)) ++shift;
    while (m >> (shift + bits) & 1) ++bits;
    out[c] = Widen((V & m) >> shift, bits) & 0xFF;
  }
  return RGB(out[0], out[1], out[2]);
}

// The BMP file's pixels, top row first.
Pixels ReferenceBmp(const std::vector<BYTE>& F) {
  // The 14-byte file header comes first. Offset 10 in it holds where the pixels start, and the
  // info header that follows begins with its own size.
  const unsigned infoSize = U32(F, 14), off = U32(F, 10);
  // The 12-byte core header has 16-bit width and height and no compression or colour-count fields,
  // so those two are taken as 0 below.
  const bool core = infoSize == 12;
  const int w = core ? U16(F, 18) : static_cast<int>(U32(F, 18));
  const int rawH = core ? U16(F, 20) : static_cast<int>(U32(F, 22));
  const unsigned bpp = core ? U16(F, 24) : U16(F, 28);
  const unsigned comp = core ? 0 : U32(F, 30);
  const unsigned used = core ? 0 : U32(F, 46);
  // A negative height marks rows stored top first; the size is its absolute value.
  const bool topDown = rawH < 0;
  const int h = topDown ? -rawH : rawH;
  const size_t entry = core ? 3 : 4;
  size_t table = 14 + infoSize;
  // The defaults when the file gives no masks: 8 bits a channel for 32 bpp, 5 bits a channel for
  // 16 bpp.
  unsigned masks[3] = {0xFF0000, 0xFF00, 0xFF};
  if (bpp == 16) masks[0] = 0x7C00, masks[1] = 0x3E0, masks[2] = 0x1F;
  if (comp == BI_BITFIELDS) {
    // Offset 54 serves both layouts: after a 40-byte header the masks follow it there (14 + 40),
    // and in longer headers they are fields at the same place. Only in the first case do they push
    // the table back by 12 bytes.
    for (int c = 0; c < 3; ++c) masks[c] = U32(F, 54 + 4 * c);
    if (infoSize == 40) table += 12;
  }
  // A count of 0, or one too large for the depth, means a full table: 4 bpp with used 0 gives 16
  // entries.
  const unsigned entries = bpp > 8 ? 0 : (used && used < (1u << bpp) ? used : 1u << bpp);
  // An index past the table reads as black instead of taking pixel bytes for a colour. Entries are
  // stored blue, green, red.
  auto paletteColour = [&](unsigned I) {
    if (I >= entries) return COLORREF{0};
    const size_t at = table + I * entry;
    return RGB(F[at + 2], F[at + 1], F[at]);
  };
  // Starts all black, which is what pixels skipped by an RLE delta or an early end of line keep.
  Pixels p{w, h, std::vector<COLORREF>(static_cast<size_t>(w) * h, 0)};
  if (comp == BI_RLE8 || comp == BI_RLE4) {
    int x = 0, y = 0;  // y counts from the bottom
    // x advances even when the pixel is dropped, so a run past the right edge is cut off and does
    // not wrap into the next row.
    auto put = [&](unsigned I) {
      if (x < w && y < h) p.Colors[static_cast<size_t>(h - 1 - y) * w + x] = paletteColour(I);
      ++x;
    };
    const bool four = comp == BI_RLE4;
    for (size_t at = off; at + 1 < F.size();) {
      const unsigned n = F[at], v = F[at + 1];
      at += 2;
      // An encoded run. In RLE4 the two halves of v alternate, high one first: n = 5 with v = 0x12
      // gives 1, 2, 1, 2, 1.
      if (n) {
        for (unsigned i = 0; i < n; ++i) put(four ? (i % 2 ? v & 15 : v >> 4) : v);
      } else if (v == 0) {
        x = 0, ++y;
      } else if (v == 1) {
        break;
      } else if (v == 2) {
        // A delta moves right and, since y counts from the bottom, up.
        x += F[at], y += F[at + 1], at += 2;
      } else {
        for (unsigned i = 0; i < v; ++i)
          put(four ? (i % 2 ? F[at + i / 2] & 15 : F[at + i / 2] >> 4) : F[at + i]);
        // Literal runs are padded to an even byte count: 5 RLE4 pixels take 3 bytes and advance at
        // by 4, while 4 RLE8 pixels advance it by 4 without padding.
        at += ((four ? (v + 1) / 2 : v) + 1) & ~1u;
      }
    }
    return p;
  }
  // Rows are padded to 4 bytes: 10 pixels at 24 bpp are 240 bits, so (240 + 31) / 32 * 4 = 32
  // bytes.
  const size_t stride = (static_cast<size_t>(w) * bpp + 31) / 32 * 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t row = off + stride * (topDown ? y : h - 1 - y);
      COLORREF c;
      if (bpp <= 8) {
        // The leftmost pixel sits in the high bits. At 4 bpp, x = 2 starts at bit 8 and shifts
        // byte 1 by 4; x = 3 starts at bit 12 and shifts it by 0.
        const size_t bit = static_cast<size_t>(x) * bpp;
        c = paletteColour(F[row + bit / 8] >> (8 - bpp - bit % 8) & ((1u << bpp) - 1));
      } else if (bpp == 24) {
        c = RGB(F[row + 3 * x + 2], F[row + 3 * x + 1], F[row + 3 * x]);
      } else {
        c = FromMasks(bpp == 16 ? U16(F, row + 2 * x) : U32(F, row + 4 * x), masks);
      }
      p.Colors[static_cast<size_t>(y) * w + x] = c;
    }
  return p;
}

// The icon image that the loaders must choose (nearest the system size, the
// deeper of equal distance), and its pixels: 32-bit and 8-bit DIBs, and
// PNGs of stored (uncompressed) deflate blocks as the corpus writes them.
struct ReferenceIcon {
  int Size = 0;
  int HotX = 0, HotY = 0;
  Pixels Image;
};

ReferenceIcon ReferenceIconFile(const std::vector<BYTE>& F, bool Cursor) {
  const int wanted = GetSystemMetrics(Cursor ? SM_CXCURSOR : SM_CXICON);
  ReferenceIcon best;
  int bestDistance = 1 << 30, bestDepth = 0;
  for (unsigned i = 0; i < U16(F, 4); ++i) {
    // Directory entries are 16 bytes each after a 6-byte header, with the image's offset at byte
    // 12.
    const size_t e = 6 + 16 * i, at = U32(F, e + 12);
    // 0x89 opens the PNG signature, whereas a DIB starts with the size of its header.
    const bool png = F[at] == 0x89;
    // The size is the width only, and images are taken as square: the height in an icon's DIB
    // header also counts the mask rows.
    const int size = static_cast<int>(png ? Big32(F, at + 16) : U32(F, at + 4));
    const int depth = png ? 32 : static_cast<int>(U16(F, at + 14));
    const int distance = size > wanted ? size - wanted : wanted - size;
    // With 32 wanted, images of 16 and 48 are equally near, so depth decides. If that is equal
    // too, the earlier entry stays.
    if (distance > bestDistance || (distance == bestDistance && depth <= bestDepth)) continue;
    bestDistance = distance;
    bestDepth = depth;
    best.Size = size;
    // These fields are a hot spot only in cursor files; the icon branch of the test does not
    // compare them.
    best.HotX = static_cast<int>(U16(F, e + 4));
    best.HotY = static_cast<int>(U16(F, e + 6));
    best.Image = Pixels{size, size, {}};
    if (png) {
      // IDAT follows IHDR; skip the zlib header, then read stored blocks.
      std::vector<BYTE> raw;
      // The PNG signature is 8 bytes and the IHDR chunk 25. Past the IDAT chunk's length and type
      // (8) and the zlib header (2) comes the first block.
      size_t chunk = at + 8 + 25, z = chunk + 8 + 2;
      while (raw.size() < static_cast<size_t>(size) * (size * 4 + 1)) {
        // A stored block has one header byte, a 2-byte length and its complement, so the data
        // starts at z + 5.
        const unsigned len = U16(F, z + 1);
        raw.insert(raw.end(), F.begin() + z + 5, F.begin() + z + 5 + len);
        z += 5 + len;
      }
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
          // Each row starts with a filter byte, which is skipped; the bytes after it are used as
          // they stand, so rows must be unfiltered.
          const BYTE* p = &raw[static_cast<size_t>(y) * (size * 4 + 1) + 1 + 4 * x];
          best.Image.Colors.push_back(RGB(p[0], p[1], p[2]));
        }
    } else {
      const size_t table = at + 40, bits = table + (depth == 8 ? 1024 : 0);
      const size_t stride = (static_cast<size_t>(size) * depth + 31) / 32 * 4;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
          const size_t row = bits + stride * (size - 1 - y);
          // An 8-bit pixel is an index into the 256-entry table; a 32-bit pixel is the colour
          // itself. Alpha and the mask are not read, so the comparison with a drawn icon relies on
          // opaque images.
          const size_t px = depth == 8 ? table + 4 * F[row + x] : row + 4 * x;
          best.Image.Colors.push_back(RGB(F[px + 2], F[px + 1], F[px]));
        }
    }
  }
  return best;
}

Pixels DrawnIcon(HICON Icon, int Size) {
  Surface s(Size, Size, RGB(255, 255, 255));
  // Zero width and height without DI_DEFAULTSIZE draw the image at its own size, so no scaling
  // changes the pixels.
  DrawIconEx(s.Dc, 0, 0, Icon, 0, 0, 0, nullptr, DI_NORMAL);
  return s.Read();
}

}  // namespace

TEST(BmpFiles, EveryCorpusFileLoadsAsItsOwnReaderSees) {
  const std::vector<std::string> files = CorpusFiles("*.bmp");
  ASSERT_GE(files.size(), 20u);
  for (const std::string& name : files) {
    SCOPED_TRACE(name);
    const std::vector<BYTE> bytes = ReadBytes(kCorpus + name);
    TBitmap b;
    ASSERT_TRUE(b.LoadFromFile(kCorpus + name));
    const Pixels want = ReferenceBmp(bytes);
    EXPECT_EQ(b.GetWidth(), want.Width);
    EXPECT_EQ(b.GetHeight(), want.Height);
    EXPECT_EQ(ReadBitmap(b.Handle).Colors, want.Colors);
    // Equal pixels alone would not show a monochrome file that had been loaded at a greater depth.
    if (name == "bw1.bmp") {
      EXPECT_EQ(b.GetBitsPerPixel(), 1);
    }
    // Saved, and loaded again: the same pixels.
    const std::string saved = TempPath("resaved.bmp");
    ASSERT_TRUE(b.SaveToFile(saved));
    TBitmap again;
    ASSERT_TRUE(again.LoadFromFile(saved));
    EXPECT_EQ(ReadBitmap(again.Handle).Colors, want.Colors);
    DeleteFileA(saved.c_str());
  }
}

TEST(BmpFiles, EveryCorpusIconAndCursorLoadsTheNearestImage) {
  for (const char* pattern : {"*.ico", "*.cur"}) {
    // The character after the dot tells the patterns apart: c for cursors, i for icons.
    const bool cursor = pattern[2] == 'c';
    const std::vector<std::string> files = CorpusFiles(pattern);
    ASSERT_GE(files.size(), 2u);
    for (const std::string& name : files) {
      SCOPED_TRACE(name);
      const ReferenceIcon want = ReferenceIconFile(ReadBytes(kCorpus + name), cursor);
      HICON handle = nullptr;
      TIcon icon;
      TCursor c;
      if (cursor) {
        ASSERT_TRUE(c.LoadFromFile(kCorpus + name));
        EXPECT_EQ(c.GetWidth(), want.Size);
        EXPECT_EQ(c.GetHotSpotX(), want.HotX);
        EXPECT_EQ(c.GetHotSpotY(), want.HotY);
        // The handle still belongs to c or icon, both of which live to the end of this pass.
        handle = c.Handle;
      } else {
        ASSERT_TRUE(icon.LoadFromFile(kCorpus + name));
        EXPECT_EQ(icon.GetWidth(), want.Size);
        handle = icon.Handle;
      }
      EXPECT_EQ(DrawnIcon(handle, want.Size).Colors, want.Image.Colors);
    }
  }
}

// With Transparent set, the colour-table entry of the file's first pixel (the
// bottom left one of a bottom-up file) becomes the window colour, as the
// system's LR_LOADTRANSPARENT does; files without a table are unchanged.
TEST(BmpFiles, TransparentLoadsGiveTheFirstPixelsColourTheWindowColour) {
  for (const char* name : {"pal4.bmp", "pal8.bmp", "rle8.bmp", "rgb24.bmp"}) {
    SCOPED_TRACE(name);
    Pixels want = ReferenceBmp(ReadBytes(kCorpus + name));
    const bool table = std::string(name) != "rgb24.bmp";
    const COLORREF first = want.At(0, want.Height - 1);
    // Matching by colour stands in for matching by index, so these files must not use a second
    // entry of the same colour.
    if (table)
      for (COLORREF& c : want.Colors)
        if (c == first) c = GetSysColor(COLOR_WINDOW);
    TBitmap b;
    // Set before loading, because the replacement is expected of the load itself.
    b.SetTransparent(TRUE);
    ASSERT_TRUE(b.LoadFromFile(kCorpus + name));
    EXPECT_EQ(ReadBitmap(b.Handle).Colors, want.Colors);
  }
}

namespace {

// Why a file of corpus/refused is no sound BMP, as this reader sees it: a
// header size no format has, or more pixels than its run-length data could
// fill at 255 pixels for every two bytes. Empty when it finds no reason.
std::string RefusalReason(const std::vector<BYTE>& F) {
  const unsigned info = U32(F, 14);
  if (info != 12 && info != 40 && info != 52 && info != 56 && info != 108 && info != 124)
    return "header of " + std::to_string(info) + " bytes";
  const unsigned comp = info == 12 ? 0 : U32(F, 30);
  if (comp == BI_RLE8 || comp == BI_RLE4) {
    const unsigned long long pixels =
        static_cast<unsigned long long>(U32(F, 18)) * static_cast<int>(U32(F, 22));
    const unsigned long long bytes = F.size() - U32(F, 10);
    if (pixels > bytes / 2 * 255) return "declares " + std::to_string(pixels) + " pixels";
  }
  return std::string();
}

std::string Quoted(const std::string& Path) { return " \"" + Path + "\""; }

}  // namespace

TEST(BmpFiles, FilesTheirDataCannotFillOrWithUnknownHeadersAreRefusedAtOnce) {
  const std::vector<std::string> files = CorpusFiles("refused/*.bmp");
  ASSERT_GE(files.size(), 4u);
  for (const std::string& name : files) {
    SCOPED_TRACE(name);
    const std::string path = kCorpus + "refused/" + name;
    EXPECT_NE(RefusalReason(ReadBytes(path)), "");
    TBitmap b;
    const DWORD start = GetTickCount();
    EXPECT_FALSE(b.LoadFromFile(path));
    EXPECT_EQ(b.Handle, nullptr);
    // Refused before any pixel memory is asked for: no time spent on it.
    EXPECT_LT(GetTickCount() - start, 250u);
  }
}

// Under the allocator that faults on a read past a block, every file of the
// corpus loads and every refused one is refused, without a byte read beyond
// what the file holds.
TEST(BmpFiles, NoFileIsReadPastItsEnd) {
  std::string good, refused;
  int goodCount = 0;
  for (const std::string& name : CorpusFiles("*.bmp")) good += Quoted(kCorpus + name), ++goodCount;
  for (const std::string& name : CorpusFiles("refused/*.bmp"))
    refused += Quoted(kCorpus + "refused/" + name);
  const std::string helper = "\"" + fwtest::HelperPath("bmp_load_guarded") + "\"";
  EXPECT_EQ(fwtest::RunProcess(helper + refused), 0u);
  EXPECT_EQ(fwtest::RunProcess(helper + good), static_cast<DWORD>(goodCount));
}

// Runs far past the end of a row (more than 2^31 columns of them) are cut
// there: the row keeps what came before and the next row is drawn as given.
TEST(BmpFiles, RunsPastARowsEndNeverWrapTheColumn) {
  const int w = 16;
  std::vector<BYTE> f = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0};
  Put<DWORD>(&f, 14 + 40 + 16);
  Put<DWORD>(&f, 40);
  Put<LONG>(&f, w);
  Put<LONG>(&f, 2);
  Put<WORD>(&f, 1);
  Put<WORD>(&f, 8);
  Put<DWORD>(&f, BI_RLE8);
  f.resize(14 + 32, 0);
  Put<DWORD>(&f, 4);  // colours used
  Put<DWORD>(&f, 0);
  const COLORREF colours[4] = {RGB(0, 0, 0), RGB(200, 10, 10), RGB(10, 200, 10), RGB(10, 10, 200)};
  for (COLORREF c : colours) Put<DWORD>(&f, GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c));
  f.insert(f.end(), {BYTE(w), 1});
  const size_t codes = (size_t(1) << 31) / 255 + 1000;
  f.reserve(f.size() + 2 * codes + 8);
  for (size_t i = 0; i < codes; ++i) f.insert(f.end(), {255, 2});
  f.insert(f.end(), {0, 0, BYTE(w), 3, 0, 1});
  const std::string path = WriteBytes("wrap.bmp", f);
  TBitmap b;
  ASSERT_TRUE(b.LoadFromFile(path));
  DeleteFileA(path.c_str());
  Pixels want{w, 2, std::vector<COLORREF>(2 * w, colours[3])};
  for (int x = 0; x < w; ++x) want.Colors[w + x] = colours[1];  // the bottom row
  EXPECT_EQ(ReadBitmap(b.Handle).Colors, want.Colors);
}

#include "graphics/bmp_file.h"

#include <cstring>

namespace {

using BYTE = unsigned char;
using DWORD = uint32_t;

DWORD ReadDword(const BYTE* P) { return P[0] | (P[1] << 8) | (P[2] << 16) | (DWORD(P[3]) << 24); }
unsigned ReadWord(const BYTE* P) { return P[0] | (P[1] << 8); }
int32_t ReadLong(const BYTE* P) {
  const DWORD v = ReadDword(P);
  return v < 0x80000000u ? static_cast<int32_t>(v) : -static_cast<int32_t>(~v) - 1;
}

// The header sizes that exist: the core (OS/2) header, the info header and
// its versions with masks (52, 56), colour spaces (108) and profiles (124).
const DWORD kCoreHeader = 12, kInfoHeader = 40;
bool KnownHeaderSize(DWORD Size) {
  return Size == kCoreHeader || Size == kInfoHeader || Size == 52 || Size == 56 || Size == 108 ||
         Size == 124;
}

enum : unsigned { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// A code of two bytes draws at most this many pixels: the most any run-length
// stream can fill is this for every two of its bytes.
const unsigned long long kMostPerCode = 255;

// Larger images cannot be held by a 32-bit process anyway; refusing them
// first keeps every size below within 32 bits.
const unsigned long long kMaxPixels = 1ull << 28;

// Where one colour channel sits in a pixel value: Shift counts the zero bits below the mask and
// Bits is its width, so 0x03E0 gives 5 and 5.
struct Channel {
  DWORD Mask;
  int Shift;
  int Bits;
};

Channel MakeChannel(DWORD Mask) {
  Channel c = {Mask, 0, 0};
  // An empty mask has to leave here, since the search below would never meet a set bit. Bits stays
  // 0, which Expand answers with 0.
  if (!Mask) return c;
  while (!(Mask >> c.Shift & 1)) ++c.Shift;
  for (DWORD m = Mask >> c.Shift; m; m >>= 1) ++c.Bits;
  return c;
}

// A channel widened to 8 bits by repeating its bits, so that full scale
// stays full scale (5 bits 31 gives 255).
BYTE Expand(const Channel& C, DWORD Pixel) {
  if (!C.Bits) return 0;
  DWORD v = (Pixel & C.Mask) >> C.Shift;
  // A channel wider than 8 bits keeps its top 8.
  if (C.Bits >= 8) return static_cast<BYTE>(v >> (C.Bits - 8));
  DWORD out = 0;
  // Copies of v are appended until at least 8 bits are filled; total is the number of bits
  // appended, and the top 8 are kept. For 5 bits and v = 16, out is 528, total is 10 and the
  // result is 528 >> 2 = 132.
  for (int filled = 0; filled < 8; filled += C.Bits) out = out << C.Bits | v;
  int total = ((8 + C.Bits - 1) / C.Bits) * C.Bits;
  return static_cast<BYTE>(out >> (total - 8));
}

// Both header kinds are brought into this one shape. The 64-bit Height can be negated even when
// the file holds the lowest 32-bit value.
struct Layout {
  long long Width, Height;  // Height < 0: top-down
  unsigned Bpp, Compression, ClrUsed, SizeImage, EntrySize;
  DWORD InfoSize;
};

// Run-length data into colour indices (one byte per pixel, bottom row
// first). Set marks the pixels the data reaches; those it skips or never
// reaches are black, as a fresh bitmap is before any bits land. Every run and
// every move is cut at the end of its row, so the column never passes the
// width, whatever the data says.
void DecodeRle(const BYTE* P, const BYTE* End, bool Four, size_t W, size_t H, BYTE* Index,
               BYTE* Set) {
  size_t x = 0, y = 0;
  // Count pixels, the i-th of them given by value(i), from the column x on.
  auto run = [&](unsigned count, auto value) {
    const size_t take = count < W - x ? count : W - x;
    BYTE* index = Index + y * W + x;
    BYTE* set = Set + y * W + x;
    for (size_t i = 0; i < take; ++i) {
      index[i] = value(i);
      set[i] = 1;
    }
    x += take;
  };
  while (End - P >= 2 && y < H) {
    const unsigned count = P[0], value = P[1];
    P += 2;
    if (count) {
      run(count, [&](size_t i) { return BYTE(Four ? (i & 1 ? value & 15 : value >> 4) : value); });
    } else if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return;
    } else if (value == 2) {  // delta
      if (End - P < 2) return;
      x = P[0] < W - x ? x + P[0] : W;
      y += P[1];
      P += 2;
    } else {  // absolute run of value pixels, padded to a word
      const size_t bytes = Four ? (value + 1) / 2 : value;
      if (static_cast<size_t>(End - P) < bytes) return;
      const BYTE* a = P;
      run(value,
          [&](size_t i) { return BYTE(Four ? (i & 1 ? a[i / 2] & 15 : a[i / 2] >> 4) : a[i]); });
      const size_t padded = (bytes + 1) & ~size_t(1);
      P += padded < static_cast<size_t>(End - P) ? padded : static_cast<size_t>(End - P);
    }
  }
}

}  // namespace

bool DecodeBmp(const BYTE* Data, size_t Size, bool Transparent, uint32_t WindowColor,
               TDecodedBmp* Out) {
  if (Size < 14 + kCoreHeader || Data[0] != 'B' || Data[1] != 'M') return false;
  const unsigned long long offBits = ReadDword(Data + 10);
  Layout l = {};
  l.InfoSize = ReadDword(Data + 14);
  unsigned planes;
  const BYTE* h = Data + 14;
  if (!KnownHeaderSize(l.InfoSize) || Size < 14ull + l.InfoSize) return false;
  if (l.InfoSize == kCoreHeader) {
    l.Width = ReadWord(h + 4);
    l.Height = ReadWord(h + 6);
    planes = ReadWord(h + 8);
    l.Bpp = ReadWord(h + 10);
    l.Compression = kRgb;
    l.EntrySize = 3;
  } else {
    l.Width = ReadLong(h + 4);
    l.Height = ReadLong(h + 8);
    planes = ReadWord(h + 12);
    l.Bpp = ReadWord(h + 14);
    l.Compression = ReadDword(h + 16);
    l.SizeImage = ReadDword(h + 20);
    l.ClrUsed = ReadDword(h + 32);
    l.EntrySize = 4;
  }
  const long long rowsSigned = l.Height < 0 ? -l.Height : l.Height;
  if (l.Width <= 0 || rowsSigned == 0 || planes != 1) return false;
  const unsigned long long pixelCount = static_cast<unsigned long long>(l.Width) * rowsSigned;
  if (pixelCount > kMaxPixels) return false;
  const int w = static_cast<int>(l.Width), rows = static_cast<int>(rowsSigned);
  const unsigned bpp = l.Bpp;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  const bool rle = (l.Compression == kRle8 && bpp == 8) || (l.Compression == kRle4 && bpp == 4);
  const bool fields = l.Compression == kBitFields && (bpp == 16 || bpp == 32);
  if (l.Compression != kRgb && !rle && !fields) return false;
  if (rle && l.Height < 0) return false;

  // Bit fields sit in the header from 52 bytes on, else right after it; both
  // places are the same 12 bytes of the file, which must be there.
  Channel red, green, blue;
  const unsigned long long headers = 14ull + l.InfoSize;
  unsigned long long tableAt = headers;
  if (fields) {
    if (l.InfoSize == kInfoHeader) tableAt += 12;
    if (14 + kInfoHeader + 12 > Size || tableAt > Size) return false;
    red = MakeChannel(ReadDword(Data + 14 + 40));
    green = MakeChannel(ReadDword(Data + 14 + 44));
    blue = MakeChannel(ReadDword(Data + 14 + 48));
  } else if (bpp == 16) {
    red = MakeChannel(0x7C00), green = MakeChannel(0x03E0), blue = MakeChannel(0x001F);
  } else {
    red = MakeChannel(0xFF0000), green = MakeChannel(0xFF00), blue = MakeChannel(0xFF);
  }

  // The system takes at most 2^bpp entries whatever biClrUsed says.
  BYTE table[256][3] = {};  // red, green, blue
  unsigned entries = 0;
  if (bpp <= 8) {
    entries = l.ClrUsed && l.ClrUsed < (1u << bpp) ? l.ClrUsed : 1u << bpp;
    if (tableAt + static_cast<unsigned long long>(entries) * l.EntrySize > Size) return false;
    for (unsigned i = 0; i < entries; ++i) {
      const BYTE* e = Data + tableAt + i * l.EntrySize;
      table[i][0] = e[2], table[i][1] = e[1], table[i][2] = e[0];
    }
  }
  if (offBits < headers || offBits > Size) return false;
  const BYTE* bits = Data + offBits;
  const size_t available = Size - static_cast<size_t>(offBits);
  // RLE data is bounded by the file, and by biSizeImage when it is given.
  const size_t rleLength = l.SizeImage && l.SizeImage < available ? l.SizeImage : available;
  // The last row may lack its padding: only its pixels must be there.
  const unsigned long long stride = (static_cast<unsigned long long>(w) * bpp + 31) / 32 * 4;
  // Nothing is allocated for pixels the data cannot give: every row must be
  // there, and a run-length stream fills at most 255 pixels per two bytes.
  if (rle) {
    if (pixelCount > rleLength / 2 * kMostPerCode) return false;
  } else if (stride * (rows - 1) + (static_cast<unsigned long long>(w) * bpp + 7) / 8 > available) {
    return false;
  }

  const size_t pixels = static_cast<size_t>(pixelCount);
  TImageBuffer index;
  TImageBuffer set;
  if (!Out->Pixels.Allocate(pixels * 4)) return false;
  DWORD* out = reinterpret_cast<DWORD*>(Out->Pixels.Data.get());
  if (rle) {
    if (!index.Allocate(pixels) || !set.Allocate(pixels)) return false;
    std::memset(index.Data.get(), 0, pixels);
    std::memset(set.Data.get(), 0, pixels);
    DecodeRle(bits, bits + rleLength, bpp == 4, static_cast<size_t>(w), static_cast<size_t>(rows),
              index.Data.get(), set.Data.get());
  } else {
    if (bpp <= 8 && !index.Allocate(pixels)) return false;
    for (int r = 0; r < rows; ++r) {
      const BYTE* row = bits + stride * r;
      const int y = l.Height < 0 ? rows - 1 - r : r;  // out runs bottom-up
      DWORD* o = out + static_cast<size_t>(y) * w;
      for (int x = 0; x < w; ++x) {
        if (bpp <= 8) {
          const unsigned bit = x * bpp;
          const BYTE v = static_cast<BYTE>(row[bit / 8] >> (8 - bpp - bit % 8) & ((1u << bpp) - 1));
          index.Data[static_cast<size_t>(y) * w + x] = v;
          continue;
        }
        DWORD p;
        if (bpp == 16)
          p = ReadWord(row + 2 * x);
        else if (bpp == 24)
          p = row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16;
        else
          p = ReadDword(row + 4 * x);
        o[x] = Expand(red, p) << 16 | Expand(green, p) << 8 | Expand(blue, p);
      }
    }
  }

  if (bpp <= 8) {
    const size_t first = l.Height < 0 ? static_cast<size_t>(rows - 1) * w : 0;
    DWORD colours[256];
    for (unsigned i = 0; i < 256; ++i)
      colours[i] = i < entries ? DWORD(table[i][0]) << 16 | table[i][1] << 8 | table[i][2] : 0;
    if (Transparent && index.Data[first] < entries)
      colours[index.Data[first]] = WindowColor & 0xFFFFFF;
    for (size_t i = 0; i < pixels; ++i)
      out[i] = set.Data && !set.Data[i] ? 0 : colours[index.Data[i]];
    const DWORD white = 0xFFFFFF;
    Out->Monochrome = bpp == 1 && ((colours[0] == 0 && colours[1] == white) ||
                                   (colours[0] == white && colours[1] == 0));
  }
  Out->Width = w;
  Out->Height = rows;
  return true;
}

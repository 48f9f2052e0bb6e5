// The BMP reader behind TBitmap's loads: every header field is checked
// against the bytes that are really there, and the pixels are decoded here,
// so no size or offset from the file ever reaches the system. Plain C++ with
// no system calls, so that the host build can fuzz the very same code.
// Not part of the public interface.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/image_file.h"

struct TDecodedBmp {
  int Width = 0;
  int Height = 0;
  // A 1-bit file whose two colours are black and white: loaded as a
  // monochrome bitmap, as the system's own loader does.
  bool Monochrome = false;
  TImageBuffer Pixels;  // 32-bit 0x00RRGGBB values, bottom row first
};

// Decodes a whole BMP file (headers of 12, 40, 52, 56, 108 or 124 bytes; 1,
// 4, 8, 16, 24 and 32 bits; RLE4, RLE8 and bit fields; bottom-up and
// top-down). With Transparent, the colour-table entry of the first pixel
// becomes WindowColor (0x00RRGGBB), as LR_LOADTRANSPARENT asks. False for
// anything that is not a sound BMP, that declares more pixels than its data
// can fill, or that does not fit in memory.
bool DecodeBmp(const unsigned char* Data, size_t Size, bool Transparent, uint32_t WindowColor,
               TDecodedBmp* Out);

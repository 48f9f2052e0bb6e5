// The BMP decoder on arbitrary bytes: it either refuses them or gives an
// image whose every pixel it wrote, never more than the data can fill, the
// same way twice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "graphics/bmp_file.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

uint32_t Dword(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDecodedBmp image;
  if (!DecodeBmp(data, size, false, 0, &image)) return 0;
  Check(image.Width > 0 && image.Height > 0);
  const size_t pixels = static_cast<size_t>(image.Width) * image.Height;
  Check(image.Pixels.Size == pixels * 4);
  const uint32_t* p = reinterpret_cast<const uint32_t*>(image.Pixels.Data.get());
  for (size_t i = 0; i < pixels; ++i) Check(p[i] <= 0xFFFFFF);

  // A run-length file holds at least two bytes per 255 pixels it declares.
  const uint32_t info = Dword(data + 14);
  const uint32_t compression = info >= 40 ? Dword(data + 30) : 0;
  if (compression == 1 || compression == 2) Check(pixels <= (size - Dword(data + 10)) / 2 * 255);

  // Transparent changes at most colours, never the size, and nothing read
  // differs between two decodes of the same bytes.
  TDecodedBmp again;
  Check(DecodeBmp(data, size, true, 0x123456, &again));
  Check(again.Width == image.Width && again.Height == image.Height);
  TDecodedBmp third;
  Check(DecodeBmp(data, size, false, 0, &third));
  Check(std::memcmp(third.Pixels.Data.get(), image.Pixels.Data.get(), pixels * 4) == 0);
  return 0;
}

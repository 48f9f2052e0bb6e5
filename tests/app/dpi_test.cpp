#include <gtest/gtest.h>

#include <cstdlib>

#include "app/dpi.h"

namespace {

// Every unit from -5000 to 5000 comes back itself after a trip through the
// pixels of each DPI, and the pixels never leave the exact product by more
// than half a pixel.
TEST(Dpi, UnitsRoundTripThroughPixelsAtEveryDpiFrom96) {
  for (int dpi : {96, 100, 108, 120, 125, 144, 168, 192, 240, 288, 384, 480}) {
    for (int u = -5000; u <= 5000; ++u) {
      int p = UnitsToPixels(u, dpi);
      ASSERT_EQ(PixelsToUnits(p, dpi), u) << "dpi " << dpi << " unit " << u;
      ASSERT_LE(std::abs(p * 96.0 - u * double(dpi)), 48.0) << "dpi " << dpi << " unit " << u;
    }
  }
}

TEST(Dpi, HalvesRoundAwayFromZero) {
  struct Case {
    int units, dpi, pixels;
  } cases[] = {{1, 144, 2}, {-1, 144, -2}, {3, 144, 5}, {-3, 144, -5}, {1, 120, 1}, {2, 120, 3}};
  for (const Case& c : cases) EXPECT_EQ(UnitsToPixels(c.units, c.dpi), c.pixels) << c.units;
  EXPECT_EQ(PixelsToUnits(3, 144), 2);
  EXPECT_EQ(PixelsToUnits(-3, 144), -2);
}

}  // namespace

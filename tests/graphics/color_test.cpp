/*
 * Checks that a colour value with its top bit set resolves to a system colour picked by its low
 * byte, and that three channels pack into one COLORREF and come apart again unchanged.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "graphics/color.h"

TEST(Color, ResolveTakesSystemColoursByTheLowByteOnly) {
  struct Case {
    COLORREF In;
    COLORREF Out;
  } cases[] = {
      {0x80000005u, GetSysColor(COLOR_WINDOW)},
      {0xFFFFFF05u, GetSysColor(COLOR_WINDOW)},  // bits 8-30 do not matter
      {0x8ABCDE0Fu, GetSysColor(COLOR_BTNFACE)},
      {0x00123456u, 0x00123456u},
      {0x7FFFFFFFu, 0x7FFFFFFFu},  // non-negative values pass through
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveColor(c.In), c.Out) << std::hex << c.In;
}

TEST(Color, ComposeAndChannelsAreInverse) {
  EXPECT_EQ(ComposeColor(0x12, 0x34, 0x56), 0x123456u);
  // Each argument is cut to its low 8 bits, so 0x112 packs as 0x12.
  EXPECT_EQ(ComposeColor(0x112, 0x134, 0x156), 0x123456u);
  EXPECT_EQ(RedOf(0x123456), 0x56u);
  EXPECT_EQ(GreenOf(0x123456), 0x34u);
  EXPECT_EQ(BlueOf(0x123456), 0x12u);
  EXPECT_EQ(ComposeColor(0, 0, 0xFF), RGB(0xFF, 0, 0));  // the last argument is red
  for (COLORREF c : {0x000000u, 0xFFFFFFu, 0x0000FFu, 0xFF0000u, 0xA5C3E1u})
    EXPECT_EQ(ComposeColor(BlueOf(c), GreenOf(c), RedOf(c)), c);
}

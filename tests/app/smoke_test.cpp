/*
 * Checks that a plain STATIC window can be created, then destroys it.
 */
#include <gtest/gtest.h>
#include <windows.h>
TEST(Smoke, Window) {
  HWND h = CreateWindowExA(0, "STATIC", "x", 0, 0, 0, 10, 10, 0, 0, 0, 0);
  EXPECT_NE(h, nullptr);
  DestroyWindow(h);
}

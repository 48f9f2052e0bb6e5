#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

namespace {

// The start-up call for programs without the manifest: the process is
// per-monitor aware afterwards, as the system then reports for its thread,
// and a second call changes nothing.
TEST(DpiAwareness, TheStartUpCallLeavesThePerMonitorAwareness) {
  using ThreadContextFn = HANDLE(WINAPI*)();
  using AwarenessFn = int(WINAPI*)(HANDLE);
  HMODULE user32 = GetModuleHandleA("user32.dll");
  auto thread = reinterpret_cast<ThreadContextFn>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
  auto awareness = reinterpret_cast<AwarenessFn>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
  ASSERT_TRUE(thread && awareness);
  EXPECT_TRUE(EnablePerMonitorDpiAwareness());
  EXPECT_EQ(awareness(thread()), 2);  // DPI_AWARENESS_PER_MONITOR_AWARE
  EXPECT_TRUE(EnablePerMonitorDpiAwareness());
}

// The executable's own manifest declares it, version 2 first.
TEST(DpiAwareness, TheManifestDeclaresPerMonitorVersion2) {
  HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
  ASSERT_NE(found, nullptr);
  const char* text = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
  const std::string manifest(text, SizeofResource(nullptr, found));
  EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos);
  EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos);
}

// Windows report their DPI; a WM_DPICHANGED's DPI is theirs and their
// children's until the window goes.
TEST(Dpi, WindowsTakeTheDpiTheyWereTold) {
  HWND top =
      CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND child =
      CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 5, 5, top, nullptr, nullptr, nullptr);
  EXPECT_EQ(WindowDpi(top), SystemDpi());
  EXPECT_EQ(WindowDpi(nullptr), SystemDpi());
  NoteWindowDpi(top, 240);
  EXPECT_EQ(WindowDpi(top), 240);
  EXPECT_EQ(WindowDpi(child), 240);
  ForgetWindowDpi(top);
  EXPECT_EQ(WindowDpi(child), SystemDpi());
  DestroyWindow(top);
}

}  // namespace

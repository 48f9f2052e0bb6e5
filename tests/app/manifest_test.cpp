// Every program linked with the framework runs with its manifest: UTF-8 as
// the code page of the ...A calls, and the common controls with visual styles.
#include <windows.h>

#include <gtest/gtest.h>

#include "scripts/consumer/common_controls.h"

TEST(Manifest, UnicodeCodePageAndCommonControls6) {
  EXPECT_EQ(GetACP(), 65001u);
  EXPECT_EQ(CommonControlsVersion(), 6);
  // What the code page is for: UTF-8 bytes in, the right UTF-16 text out.
  HWND w = CreateWindowExA(0, "STATIC",
                           "Gr\xC3\xBC\xC3\x9F"
                           "e \xE4\xB8\x96",
                           0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  wchar_t text[16] = {};
  EXPECT_EQ(GetWindowTextW(w, text, 16), 7);
  EXPECT_STREQ(text, L"Gr\u00FC\u00DFe \u4E16");
  DestroyWindow(w);
}

// Thousands of rebuilds and loads must leave the process's GDI and USER
// object counts where they started.
#include <gtest/gtest.h>
#include <windows.h>

#include "fixtures.h"
#include "graphics/brush.h"
#include "graphics/cursor.h"
#include "graphics/font.h"
#include "graphics/icon.h"
#include "graphics/pen.h"

TEST(Leaks, PropertyChangesAndLoadsReleaseEverything) {
  const std::string icon = WriteIconFile("leak_icon", IconFixture{1, 32, 32, 0, 0, RGB(9, 9, 9)});
  const std::string colour =
      WriteIconFile("leak_cursor", IconFixture{2, 32, 32, 5, 7, RGB(9, 9, 9)});
  const std::string mono = WriteIconFile("leak_mono", IconFixture{2, 32, 1, 1, 1, 0});
  HWND window =
      CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  {  // first uses create the platform's own caches; count after them
    TIcon i;
    i.LoadFromFile(icon);
    TCursor c;
    c.LoadFromFile(colour);
    TFont f;
    f.SetOwnerWindow(window);
  }
  const int gdi = CountGdiObjects();
  const int user = CountUserObjects();
  ASSERT_GT(gdi, 0);
  {
    TPen pen(PS_SOLID, 0, 1);
    TBrush brush(BS_SOLID, 0, 0);
    TFont font;
    font.SetOwnerWindow(window);
    for (int n = 0; n < 10000; ++n) {
      switch (n % 3) {
        case 0:
          pen.SetColor(static_cast<COLORREF>(n));
          pen.SetWidth(n % 5);
          break;
        case 1:
          brush.SetColor(static_cast<COLORREF>(n));
          brush.SetStyle(n % 2 ? BS_HATCHED : BS_SOLID);
          break;
        default:
          font.SetSize(6 + n % 20);
          font.SetBold(n & 1);
      }
    }
    TPen penCopy(pen);
    TFont fontCopy(font);
    brush.Assign(TBrush(BS_HATCHED, 5, HS_CROSS));

    TIcon i;
    TCursor c;
    for (int n = 0; n < 1000; ++n) {
      i.Load(n % 2 ? icon : "FWICON");
      c.LoadFromFile(n % 2 ? colour : mono);
    }
    TIcon iconCopy(i);
    TCursor cursorCopy;
    cursorCopy.Assign(c);
    ASSERT_NE(i.Handle, nullptr);
    ASSERT_NE(c.Handle, nullptr);
  }
  EXPECT_EQ(CountGdiObjects(), gdi);
  EXPECT_EQ(CountUserObjects(), user);
  DestroyWindow(window);
  DeleteFileA(icon.c_str());
  DeleteFileA(colour.c_str());
  DeleteFileA(mono.c_str());
}

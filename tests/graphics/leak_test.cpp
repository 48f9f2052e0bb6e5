// Thousands of rebuilds and loads must leave the process's GDI and USER
// object counts where they started.
#include <gtest/gtest.h>
#include <windows.h>

#include "fixtures.h"
#include "forms/form.h"
#include "graphics/brush.h"
#include "graphics/cursor.h"
#include "graphics/font.h"
#include "graphics/icon.h"
#include "graphics/image_list.h"
#include "graphics/pen.h"
#include "graphics/picture.h"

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

// Every way a loaded icon comes to be shared: the source reloads and goes
// away first, and the sharer's handle must still be a living icon; when the
// sharer goes too, the icon is destroyed, once.
TEST(Leaks, SharedIconsLiveUntilTheirLastOwnerLetsGo) {
  const std::string file = WriteIconFile("shared", IconFixture{1, 32, 32, 0, 0, RGB(0, 90, 0)});
  const std::string other = WriteIconFile("other", IconFixture{1, 32, 32, 0, 0, RGB(90, 0, 0)});
  {  // a form's first window and icon create the platform's caches: count after them
    TForm form;
    form.SetParent(nullptr);
    TIcon icon;
    icon.LoadFromFile(other);
    form.SetIcon(icon);
  }
  const int user = CountUserObjects();
  const struct {
    const char* Name;
    TIcon* (*Share)(TIcon& Source);
  } paths[] = {
      {"Assign",
       [](TIcon& s) {
         TIcon* t = new TIcon;
         t->Assign(s);
         return t;
       }},
      {"Handle setter",
       [](TIcon& s) {
         TIcon* t = new TIcon;
         t->SetHandle(s.Handle);
         return t;
       }},
      {"record copy", [](TIcon& s) { return new TIcon(s); }},
      {"copy assignment",
       [](TIcon& s) {
         TIcon* t = new TIcon;
         *t = s;
         return t;
       }},
  };
  for (const auto& p : paths) {
    TIcon* source = new TIcon;
    ASSERT_TRUE(source->LoadFromFile(file));
    const HICON shared = source->Handle;
    TIcon* sharer = p.Share(*source);
    source->LoadFromFile(other);
    delete source;
    EXPECT_EQ(sharer->Handle, shared) << p.Name;
    EXPECT_TRUE(IconAlive(shared)) << p.Name;
    EXPECT_EQ(IconPixel(sharer->Handle, 16, 16), RGB(0, 90, 0)) << p.Name;
    delete sharer;
    EXPECT_FALSE(IconAlive(shared)) << p.Name;
  }

  {  // a picture copy shares its icon and cursor
    TPicture* a = new TPicture;
    a->Icon.LoadFromFile(file);
    const HICON shared = a->Icon.Handle;
    TPicture b(*a);
    delete a;
    EXPECT_TRUE(IconAlive(shared));
    EXPECT_EQ(b.Icon.Handle, shared);
  }
  {  // icons an image list hands out, copied on
    TImageList list;
    TIcon loaded;
    loaded.LoadFromFile(file);
    list.AddIcon(loaded);
    TIcon* first = new TIcon(list.GetIcon(0));
    TIcon copy(*first);
    const HICON made = first->Handle;
    delete first;
    EXPECT_TRUE(IconAlive(made));
    EXPECT_EQ(copy.Handle, made);
  }
  {  // the form's window keeps a living big icon
    TForm form;
    form.SetParent(nullptr);
    TIcon* source = new TIcon;
    source->LoadFromFile(file);
    form.SetIcon(*source);
    const HICON shared = source->Handle;
    source->LoadFromFile(other);
    delete source;
    const HICON big = reinterpret_cast<HICON>(SendMessageA(form.Handle, WM_GETICON, ICON_BIG, 0));
    EXPECT_EQ(big, shared);
    EXPECT_TRUE(IconAlive(big));
    TIcon next;
    next.LoadFromFile(other);
    form.SetIcon(next);
    EXPECT_FALSE(IconAlive(shared)) << "the form was its last owner";
  }
  EXPECT_EQ(CountUserObjects(), user);
  DeleteFileA(file.c_str());
  DeleteFileA(other.c_str());
}

// Thousands of rebuilds and loads must leave the process's GDI and USER
// object counts where they started.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

#include "bitmap_fixtures.h"
#include "fixtures.h"
#include "forms/form.h"
#include "graphics/bitmap.h"
#include "graphics/brush.h"
#include "graphics/cursor.h"
#include "graphics/font.h"
#include "graphics/icon.h"
#include "graphics/icon_image.h"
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

// A model of who holds what: eight icon records (slots) meet thousands of
// random loads, shares, copies, moves, adoptions and destructions. After
// every step each record's handle is a living icon (or none, or a system
// icon), each loaded handle has as many counted owners as records holding
// it, and a handle no record holds any longer has been destroyed.
TEST(Leaks, IconOwnershipFollowsAModelOfWhoHoldsWhat) {
  const std::string files[] = {
      WriteIconFile("model_a", IconFixture{1, 16, 32, 0, 0, RGB(1, 0, 0)}),
      WriteIconFile("model_b", IconFixture{1, 32, 32, 0, 0, RGB(0, 1, 0)}),
  };
  const HICON system = LoadIconA(nullptr, IDI_WINLOGO);
  const int user = CountUserObjects();
  const int kSlots = 8;
  std::unique_ptr<TIcon> slots[kSlots];
  for (auto& s : slots) s.reset(new TIcon);
  std::vector<HICON> made;  // every handle loaded or adopted so far
  unsigned seed = 2024;
  auto next = [&](unsigned n) {
    seed = seed * 1664525 + 1013904223;
    return (seed >> 8) % n;
  };
  for (int step = 0; step < 3000; ++step) {
    TIcon& a = *slots[next(kSlots)];
    const int bi = static_cast<int>(next(kSlots));
    TIcon& b = *slots[bi];
    const unsigned op = next(8);
    switch (op) {
      case 0:
        a.LoadFromFile(files[next(2)]);
        break;
      case 1:
        a.Assign(b);
        break;
      case 2:
        a.SetHandle(b.Handle);
        break;
      case 3:
        slots[bi].reset(new TIcon(a));
        break;
      case 4:
        if (&a != &b) a = std::move(b);
        break;
      case 5:
        slots[bi].reset(new TIcon);
        break;
      case 6:
        a.SetHandle(system);
        break;
      default:
        a.AdoptHandle(CopyIcon(system));
        break;
    }
    if ((op == 0 || op == 7) && a.Handle) made.push_back(a.Handle);
    std::vector<HICON> alive;
    for (const HICON h : made) {
      int holders = 0;
      for (const auto& s : slots) holders += s->Handle == h;
      ASSERT_EQ(IconImageOwners(h), holders) << "step " << step << " op " << op;
      ASSERT_EQ(IconAlive(h), holders > 0) << "step " << step << " op " << op;
      if (holders) alive.push_back(h);  // a destroyed one returns only by a new load
    }
    made.swap(alive);
  }
  for (auto& s : slots) s.reset();
  EXPECT_EQ(CountUserObjects(), user);
  for (const std::string& f : files) DeleteFileA(f.c_str());
}

namespace {

int g_slotCalls = 0;
template <typename Record>
void DeleteSelf(Record* Sender) {
  ++g_slotCalls;
  delete Sender;
}
void DeletePicture(TPicture* Sender, void*) {
  ++g_slotCalls;
  delete Sender;
}

}  // namespace

// Load raises its event twice; a slot that frees the record at the first
// must not be called again on freed memory. Each record is freed by its own
// slot, a picture's member by the picture's slot.
TEST(Leaks, ARecordFreedByItsOwnSlotDuringLoadHearsNoMore) {
  const std::string icon = WriteIconFile("self_free", IconFixture{1, 32, 32, 0, 0, RGB(9, 9, 9)});
  const std::string bmp = WriteBmpFile("self_free.bmp", CornerImage());
  const struct {
    const char* Name;
    void (*Run)(const std::string& Icon, const std::string& Bmp);
  } cases[] = {
      {"icon",
       [](const std::string& f, const std::string&) {
         TIcon* i = new TIcon;
         i->OnChange = DeleteSelf<TIcon>;
         i->Load(f);
       }},
      {"cursor",
       [](const std::string& f, const std::string&) {
         TCursor* c = new TCursor;
         c->OnChange = DeleteSelf<TCursor>;
         c->Load(f);
       }},
      {"bitmap",
       [](const std::string&, const std::string& b) {
         TBitmap* m = new TBitmap;
         m->OnChange = DeleteSelf<TBitmap>;
         m->Load(b);
       }},
      {"picture's icon",
       [](const std::string& f, const std::string&) {
         TPicture* p = new TPicture;
         p->OnChange = DeletePicture;
         p->Icon.Load(f);
       }},
      {"picture's bitmap",
       [](const std::string&, const std::string& b) {
         TPicture* p = new TPicture;
         p->OnChange = DeletePicture;
         p->Bitmap.Load(b);
       }},
  };
  for (const auto& c : cases) {
    g_slotCalls = 0;
    c.Run(icon, bmp);
    EXPECT_EQ(g_slotCalls, 1) << c.Name;
  }
  DeleteFileA(icon.c_str());
  DeleteFileA(bmp.c_str());
}

/*
 * Drives TImageList against the real common controls library: each test builds its own list,
 * changes it through the record, then checks the result through return values, direct queries on
 * the list's handle, or pixels drawn on a surface. The helpers in the unnamed namespace supply the
 * shared inputs, chiefly a four-colour tile and a mask that leaves out the tile's magenta quarter,
 * so one pixel per region tells which part was drawn. Icons reach the lists through files written
 * to disk, which each test deletes at its end. Repaint checks use a visible window whose update
 * region is emptied before the change under test.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>

#include "bitmap_fixtures.h"
#include "fixtures.h"
#include "graphics/image_list.h"

namespace {

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kTeal = RGB(0, 128, 128);

// The headers here do not declare it, but comctl32 exports it.
UINT ListFlags(HIMAGELIST List) {
  using GetFlags = DWORD(WINAPI*)(HIMAGELIST);
  // Looked up once, on the first call. If the module or the export is not found, every call
  // returns ~0u, which matches neither flag set expected below, so the comparison fails instead of
  // crashing.
  static GetFlags get = reinterpret_cast<GetFlags>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("comctl32.dll"), "ImageList_GetFlags")));
  return get ? get(List) : ~0u;
}

SIZE IconSize(HIMAGELIST List) {
  int w = 0, h = 0;
  ImageList_GetIconSize(List, &w, &h);
  return SIZE{w, h};
}

// 16 x 16 red, green in the top left corner, blue at (3, 4), magenta in the
// bottom right quarter.
Pixels Tile() {
  Pixels p{16, 16, {}};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      p.Colors.push_back(x == 0 && y == 0   ? kGreen
                         : x == 3 && y == 4 ? kBlue
                         : x >= 8 && y >= 8 ? kMagenta
                                            : kRed);
  return p;
}

TBitmap BitmapOf(const Pixels& P) {
  HBITMAP raw = MakeScreenBitmap(P);
  TBitmap b;
  // The raw handle stays this function's to delete, so the record must not depend on it after this
  // call.
  b.AssignHandle(raw);
  DeleteObject(raw);
  return b;
}

// A 16 x 16 mask: white (left out) in the bottom right quarter.
TBitmap QuarterMask() {
  HBITMAP raw = MakeMonoBitmap(16, 16, {8, 8, 16, 16});
  TBitmap b;
  b.AssignHandle(raw);
  DeleteObject(raw);
  return b;
}

std::string IconFile() {
  return WriteIconFile("list_icon", IconFixture{1, 16, 32, 0, 0, RGB(0, 0, 200)});
}

HWND VisibleWindow() {
  // WS_VISIBLE matters: a hidden window gathers no update region, and every repaint check would
  // then read false.
  HWND w = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 200, 60, 50, 50, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
  ValidateRect(w, nullptr);
  return w;
}

// With a null rectangle GetUpdateRect only reports whether an update region exists. It leaves the
// region in place, so the caller must validate the window before the next check.
bool Invalid(HWND W) { return GetUpdateRect(W, nullptr, FALSE) != 0; }

}  // namespace

TEST(ImageList, ConstructionMakesAnEmptyDeviceBitmapListWithMasks) {
  TImageList list;
  ASSERT_NE(list.Handle, nullptr);
  EXPECT_EQ(list.GetWidth(), 16);
  EXPECT_EQ(list.GetHeight(), 16);
  EXPECT_EQ(list.AllocBy, 4);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.DrawStyle, 0u);
  EXPECT_EQ(list.ImageStyle, 0u);
  EXPECT_EQ(ListFlags(list.Handle), static_cast<UINT>(ILC_COLORDDB | ILC_MASK));
  EXPECT_EQ(IconSize(list.Handle).cx, 16);
}

TEST(ImageList, ChangesThatAlterTheLookRepaintTheBoundWindow) {
  const std::string icon = IconFile();
  TIcon ico;
  ico.LoadFromFile(icon);
  TCursor cursor;
  cursor.SetHandle(ico.Handle);
  TBitmap tile = BitmapOf(Tile());
  TBitmap mask = QuarterMask();
  const struct {
    const char* Name;
    // A std::function because some rows capture the tile, mask, icon or cursor by reference, which
    // a plain function pointer cannot hold.
    std::function<void(TImageList&)> Change;
    bool Repaints;
  } cases[] = {
      {"OwnerWindow", [](TImageList& l) { l.SetOwnerWindow(l.OwnerWindow); }, true},
      {"Width", [](TImageList& l) { l.SetWidth(20); }, true},
      {"Height", [](TImageList& l) { l.SetHeight(20); }, true},
      {"BkColor", [](TImageList& l) { l.SetBkColor(kBlue); }, true},
      {"AddMasked", [&](TImageList& l) { l.AddMasked(tile, kMagenta); }, true},
      {"Add", [&](TImageList& l) { l.Add(tile, mask); }, false},
      {"AddIcon", [&](TImageList& l) { l.AddIcon(ico); }, false},
      {"AddCursor", [&](TImageList& l) { l.AddCursor(cursor); }, false},
      {"Delete", [](TImageList& l) { l.Delete(0); }, false},
      {"Clear", [](TImageList& l) { l.Clear(); }, false},
      {"Recreate", [](TImageList& l) { l.Recreate(); }, false},
  };
  HWND window = VisibleWindow();
  for (const auto& c : cases) {
    TImageList list;
    // One image goes in first so that Delete(0) and Clear have something to remove.
    list.AddIcon(ico);
    list.SetOwnerWindow(window);
    // Binding the window invalidates it, as the OwnerWindow row expects. Without this line the
    // rows that expect no repaint would fail.
    ValidateRect(window, nullptr);
    c.Change(list);
    EXPECT_EQ(Invalid(window), c.Repaints) << c.Name;
  }
  DestroyWindow(window);
  cursor.SetHandle(nullptr);
  DeleteFileA(icon.c_str());
}

TEST(ImageList, ANewImageSizeEmptiesTheList) {
  const std::string icon = IconFile();
  TIcon ico;
  ico.LoadFromFile(icon);
  TImageList list;
  EXPECT_EQ(list.AddIcon(ico), 0);
  list.AddIcon(ico);
  EXPECT_EQ(list.AddIcon(ico), 2);
  EXPECT_EQ(list.GetCount(), 3);
  // Only the width changes, so the three images go and the new list measures 32 x 16.
  list.SetWidth(32);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(IconSize(list.Handle).cx, 32);
  EXPECT_EQ(IconSize(list.Handle).cy, 16);

  list.AllocBy = 10;
  list.SetWidth(16);
  list.SetHeight(24);
  list.AddIcon(ico);
  list.Recreate();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(IconSize(list.Handle).cx, 16);
  EXPECT_EQ(IconSize(list.Handle).cy, 24);
  // A rebuilt list is expected to be 32-bit, unlike the ILC_COLORDDB list the constructor makes.
  EXPECT_EQ(ListFlags(list.Handle), static_cast<UINT>(ILC_COLOR32 | ILC_MASK));
  DeleteFileA(icon.c_str());
}

TEST(ImageList, AddsCountsAndRemoves) {
  const std::string icon = IconFile();
  TIcon ico;
  ico.LoadFromFile(icon);
  TCursor cursor;
  cursor.SetHandle(ico.Handle);
  TImageList list;
  EXPECT_EQ(list.Add(BitmapOf(Tile()), QuarterMask()), 0);
  EXPECT_EQ(list.AddIcon(ico), 1);
  EXPECT_EQ(list.AddCursor(cursor), 2);
  list.AddMasked(BitmapOf(Tile()), kMagenta);
  EXPECT_EQ(list.GetCount(), 4);
  EXPECT_EQ(list.Count, 4);
  // Index 1 is the icon; removing it leaves three images, so index 7 is out of range and its
  // delete returns 0.
  EXPECT_NE(list.Delete(1), 0);
  EXPECT_EQ(list.Delete(7), 0);
  EXPECT_EQ(list.GetCount(), 3);
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  list.Clear();  // on an empty list too
  EXPECT_EQ(list.GetCount(), 0);
  list.SetBkColor(kBlue);
  EXPECT_EQ(list.GetBkColor(), kBlue);
  // Set behind the record's back: a remembered colour would still answer kBlue.
  ImageList_SetBkColor(list.Handle, CLR_NONE);
  EXPECT_EQ(list.GetBkColor(), CLR_NONE) << "read from the list each time";
  cursor.SetHandle(nullptr);
  DeleteFileA(icon.c_str());
}

TEST(ImageList, DrawsWithBothStyleFieldsOredTogether) {
  TImageList list;
  list.Add(BitmapOf(Tile()), QuarterMask());
  list.SetBkColor(kBlue);
  const struct {
    UINT DrawStyle, ImageStyle;
    COLORREF Masked;  // what shows where the mask is set
  } cases[] = {
      {ILD_NORMAL, 0, kBlue},
      {ILD_TRANSPARENT, 0, kTeal},
      {ILD_NORMAL, ILD_TRANSPARENT, kTeal},
  };
  for (const auto& c : cases) {
    list.DrawStyle = c.DrawStyle;
    list.ImageStyle = c.ImageStyle;
    Surface s(20, 20, kTeal);
    EXPECT_NE(list.Draw(0, s.Dc, 2, 2), 0);
    // The image is drawn at (2, 2), so surface pixel (14, 14) is tile pixel (12, 12), inside the
    // masked quarter. Pixel (1, 1) lies outside the image and must keep the surface's teal.
    EXPECT_EQ(s.At(2 + 12, 2 + 12), c.Masked) << c.DrawStyle << "|" << c.ImageStyle;
    EXPECT_EQ(s.At(2 + 5, 2 + 5), kRed);
    EXPECT_EQ(s.At(2 + 3, 2 + 4), kBlue);
    EXPECT_EQ(s.At(1, 1), kTeal);
  }
  // Clears the transparent style left by the last row, so that the background passed to DrawEx can
  // show.
  list.DrawStyle = ILD_NORMAL;
  list.ImageStyle = 0;
  Surface s(20, 20, kTeal);
  EXPECT_NE(list.DrawEx(0, s.Dc, 0, 0, 16, 16, kGreen, CLR_NONE), 0);
  EXPECT_EQ(s.At(12, 12), kGreen) << "the given background";
  EXPECT_EQ(list.Draw(5, s.Dc, 0, 0), 0);
  EXPECT_EQ(list.DrawEx(5, s.Dc, 0, 0, 16, 16, kGreen, CLR_NONE), 0);
}

TEST(ImageList, HandsImagesBackAsNewRecords) {
  const std::string icon = IconFile();
  TIcon ico;
  ico.LoadFromFile(icon);
  TImageList list;
  list.AddIcon(ico);
  HICON first = nullptr, second = nullptr, cursorIcon = nullptr;
  {
    TIcon a = list.GetIcon(0);
    TIcon b = list.GetIcon(0);
    TCursor c = list.GetCursor(0);
    // Bare handle values are kept past the records' scope to test whether the icons died with
    // them.
    first = a.Handle;
    second = b.Handle;
    cursorIcon = c.Handle;
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(IconPixel(first, 8, 8), RGB(0, 0, 200));
    EXPECT_TRUE(IconAlive(cursorIcon));
    EXPECT_EQ(list.GetIcon(3).Handle, nullptr);
  }
  // Create no icon between the end of the block and these checks: Windows may reuse a freed handle
  // value, and a dead icon would then look alive.
  EXPECT_FALSE(IconAlive(first)) << "the records own what the list made for them";
  EXPECT_FALSE(IconAlive(second));
  EXPECT_FALSE(IconAlive(cursorIcon));
  DeleteFileA(icon.c_str());
}

TEST(ImageList, CopiesItsBitmapsWhileKeepingThemSelected) {
  // Added raw, so the list holds the green corner a record would blacken.
  TImageList list;
  HBITMAP tile = MakeScreenBitmap(Tile());
  TBitmap mask = QuarterMask();
  ImageList_Add(list.Handle, tile, mask.Handle);
  // ImageList_Add copies the pixels, so the source can go at once.
  DeleteObject(tile);
  IMAGEINFO info = {};
  ASSERT_TRUE(ImageList_GetImageInfo(list.Handle, 0, &info));
  {
    TBitmap image = list.GetBitmap(0);
    ASSERT_NE(image.Handle, nullptr);
    // info.hbmImage belongs to the list; an equal handle would mean the record was given the
    // list's own bitmap.
    EXPECT_NE(image.Handle, info.hbmImage);
    BITMAP own = {};
    GetObjectA(info.hbmImage, sizeof own, &own);
    EXPECT_EQ(image.GetWidth(), own.bmWidth) << "the whole list bitmap";
    EXPECT_EQ(image.GetHeight(), own.bmHeight);
    // The copy keeps every pixel, its transparent corner colour too.
    const Pixels p = ReadBitmap(image.Handle);
    EXPECT_EQ(p.At(0, 0), Tile().At(0, 0));
    EXPECT_EQ(p.At(3, 4), kBlue);
    EXPECT_EQ(p.At(5, 5), kRed);

    TBitmap listMask = list.GetMask(0);
    ASSERT_NE(listMask.Handle, nullptr);
    EXPECT_EQ(listMask.GetBitsPerPixel(), 1);
    const Pixels m = ReadBitmap(listMask.Handle);
    // White mask pixels are the ones left out, black ones are drawn.
    EXPECT_EQ(m.At(12, 12), RGB(255, 255, 255));
    EXPECT_EQ(m.At(5, 5), 0u);

    EXPECT_EQ(list.GetBitmap(4).Handle, nullptr) << "no image there";
  }
  // The list's own bitmaps are untouched and alive.
  Surface s(16, 16, kTeal);
  // Drawn after the copies are destroyed, so a list that had lost its bitmaps with them would show
  // here. The transparent style lets the surface's teal through at (12, 12).
  list.DrawStyle = ILD_TRANSPARENT;
  list.Draw(0, s.Dc, 0, 0);
  EXPECT_EQ(s.At(0, 0), kGreen);
  EXPECT_EQ(s.At(5, 5), kRed);
  EXPECT_EQ(s.At(12, 12), kTeal);
}

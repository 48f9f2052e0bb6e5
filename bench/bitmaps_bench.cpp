// Bitmaps, the canvas and image lists against the same GDI and image list
// calls made by hand.
#include "bench/harness.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "controls/control.h"
#include "graphics/bitmap.h"
#include "graphics/canvas.h"
#include "graphics/image_list.h"

namespace {

// A screen-compatible bitmap with a pattern, magenta in its top left corner.
HBITMAP Pattern(int Width, int Height) {
  HDC screen = GetDC(nullptr);
  // Made from the screen context on purpose: a fresh memory context holds a monochrome bitmap, so
  // a bitmap compatible with dc would have no colours.
  HBITMAP b = CreateCompatibleBitmap(screen, Width, Height);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, b);
  // Eight upright stripes. Multiplying before dividing makes neighbours share an edge and the last
  // one end exactly at Width: 16 wide gives stripes of 2 pixels. Blue stays at 90, so no stripe
  // can be taken for the magenta corner.
  for (int i = 0; i < 8; ++i) {
    HBRUSH brush = CreateSolidBrush(RGB(30 * i, 255 - 30 * i, 90));
    RECT r = {i * Width / 8, 0, (i + 1) * Width / 8, Height};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
  RECT corner = {0, 0, Width / 4, Height / 4};
  HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
  FillRect(dc, &corner, magenta);
  DeleteObject(magenta);
  // The bitmap has to leave this context before the caller can select it into another one. The
  // caller owns it and deletes it.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return b;
}

// GetTempPathA ends its result with a backslash, so the file name is appended directly.
std::string TempFile(const char* Name) {
  char dir[MAX_PATH];
  GetTempPathA(sizeof dir, dir);
  return std::string(dir) + "formwork_bench_" + Name;
}

// A memory context holding a screen-compatible bitmap to draw on.
struct Target {
  HDC Dc;
  HBITMAP Bitmap;
  HGDIOBJ Old;
  Target(int Width, int Height) {
    HDC screen = GetDC(nullptr);
    Dc = CreateCompatibleDC(screen);
    Bitmap = CreateCompatibleBitmap(screen, Width, Height);
    ReleaseDC(nullptr, screen);
    // The context's first bitmap is kept because the destructor has to put it back.
    Old = SelectObject(Dc, Bitmap);
    // A new bitmap's pixels are undefined; this gives the draws a known white ground.
    PatBlt(Dc, 0, 0, Width, Height, WHITENESS);
  }
  ~Target() {
    // The order matters: GDI does not delete a bitmap that is still selected into a context.
    SelectObject(Dc, Old);
    DeleteDC(Dc);
    DeleteObject(Bitmap);
  }
};

}  // namespace

FW_BENCH_CASE("bitmap SaveToFile 1024x1024", 1.5) {
  const int n = 1024;
  HBITMAP source = Pattern(n, n);
  TBitmap bitmap;
  bitmap.SetHandle(source);
  const std::string path = TempFile("save.bmp");
  // The folder without its closing backslash. The raw side makes its temporary file there, on the
  // same volume, so that the final move is a rename and not a copy.
  const std::string dir = path.substr(0, path.find_last_of('\\'));

  fwbench::Compare(
      "", [&] { bitmap.SaveToFile(path); },
      [&] {
        // Rows of a DIB are padded to multiples of four bytes. 1024 pixels take 3072 bytes and
        // need no padding; 5 pixels would take 15 and be rounded up to 16.
        const int stride = (n * 3 + 3) & ~3;
        // 54 is the 14 bytes of the file header plus the 40 of the info header; the pixels follow
        // at once, as 24-bit images need no colour table.
        std::vector<BYTE> file(54 + static_cast<size_t>(stride) * n);
        BITMAPFILEHEADER* fh = reinterpret_cast<BITMAPFILEHEADER*>(file.data());
        BITMAPINFOHEADER* ih = reinterpret_cast<BITMAPINFOHEADER*>(file.data() + 14);
        // The letters "BM" in little-endian order, which open every BMP file.
        fh->bfType = 0x4D42;
        fh->bfSize = static_cast<DWORD>(file.size());
        fh->bfOffBits = 54;
        ih->biSize = 40;
        ih->biWidth = n;
        ih->biHeight = n;
        ih->biPlanes = 1;
        ih->biBitCount = 24;
        ih->biSizeImage = static_cast<DWORD>(stride * n);
        // GetDIBits gets its own copy of the header, since it may write to it; the header already
        // in the file buffer stays as filled in.
        BITMAPINFO info = {};
        info.bmiHeader = *ih;
        info.bmiHeader.biSizeImage = 0;
        HDC screen = GetDC(nullptr);
        GetDIBits(screen, source, 0, n, file.data() + 54, &info, DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
        // A save that cannot destroy the old file: a temporary file beside it,
        // flushed, then moved over it.
        char temp[MAX_PATH];
        // With 0 as its number the call picks a free name and creates the file, which is why the
        // next call opens with CREATE_ALWAYS.
        GetTempFileNameA(dir.c_str(), "fw", 0, temp);
        HANDLE f = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(f, file.data(), static_cast<DWORD>(file.size()), &written, nullptr);
        FlushFileBuffers(f);
        // The file was opened without sharing, so it has to be closed before it can be moved.
        CloseHandle(f);
        MoveFileExA(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
      });
  // Taken out of the wrapper first, because source is deleted by hand on the next line.
  bitmap.SetHandle(nullptr);
  DeleteObject(source);
  DeleteFileA(path.c_str());
}

FW_BENCH_CASE("bitmap transparent Draw 64x64", 1.5) {
  const int n = 64, draws = 10000;
  Target target(128, 128);
  TBitmap bitmap;
  HBITMAP source = Pattern(n, n);
  bitmap.AssignHandle(source);

  // The raw side gets its mask made once, as a program drawing by hand would.
  HBITMAP mask = CreateBitmap(n, n, 1, 1, nullptr);
  {
    HDC image = CreateCompatibleDC(target.Dc);
    HDC masks = CreateCompatibleDC(target.Dc);
    HGDIOBJ oi = SelectObject(image, source);
    HGDIOBJ om = SelectObject(masks, mask);
    // The background colour works twice. Blitting colour to monochrome turns pixels of this colour
    // into 1 and the others into 0. Blitting the mask back turns 1 into magenta and 0 into the
    // text colour, black.
    SetBkColor(image, RGB(255, 0, 255));
    BitBlt(masks, 0, 0, n, n, image, 0, 0, SRCCOPY);
    // Magenta XOR magenta is black, and any other pixel XOR black is unchanged. Source thus ends
    // up black where it is transparent, as the SRCPAINT step below needs.
    BitBlt(image, 0, 0, n, n, masks, 0, 0, SRCINVERT);
    SelectObject(image, oi);
    SelectObject(masks, om);
    DeleteDC(image);
    DeleteDC(masks);
  }
  fwbench::Compare(
      " N=10000",
      [&] {
        // i & 63 keeps x within 0 to 63, so the right edge is at most 127 + 1 = 128, the target's
        // width, and nothing is clipped.
        for (int i = 0; i < draws; ++i) bitmap.Draw(target.Dc, i & 63, 7);
      },
      [&] {
        for (int i = 0; i < draws; ++i) {
          HDC mem = CreateCompatibleDC(target.Dc);
          HGDIOBJ old = SelectObject(mem, mask);
          // With the target's default colours the mask's 1s become white and keep the ground, and
          // its 0s become black and clear it. SRCPAINT then ORs the image into the cleared pixels.
          BitBlt(target.Dc, i & 63, 7, n, n, mem, 0, 0, SRCAND);
          SelectObject(mem, source);
          BitBlt(target.Dc, i & 63, 7, n, n, mem, 0, 0, SRCPAINT);
          // Old is the bitmap the context was created with, saved at the first selection; putting
          // it back frees both mask and source for the next round.
          SelectObject(mem, old);
          DeleteDC(mem);
        }
      });
  DeleteObject(mask);
  // The framework's draws leave the image as it came (the raw side below
  // blackens its own copy's transparent pixels, as hand-written code does).
  {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap.Handle);
    // Pixel (0, 0) lies in the magenta corner, so it would be black had the wrapper's image been
    // altered as source was.
    const bool untouched = GetPixel(dc, 0, 0) == RGB(255, 0, 255);
    SelectObject(dc, old);
    DeleteDC(dc);
    std::printf("bitmap transparent Draw: image %s\n", untouched ? "untouched" : "CHANGED");
  }
  DeleteObject(source);
}

namespace {

// One raw canvas operation: the context, the three objects in and out.
template <typename Draw>
void RawCall(HWND Window, HGDIOBJ Font, HGDIOBJ Brush, HGDIOBJ Pen, Draw Body) {
  HDC dc = GetDC(Window);
  HGDIOBJ f = SelectObject(dc, Font);
  HGDIOBJ b = SelectObject(dc, Brush);
  HGDIOBJ p = SelectObject(dc, Pen);
  Body(dc);
  // The earlier objects go back before the release, so that the caller's font, brush and pen are
  // in no context when they are deleted.
  SelectObject(dc, f);
  SelectObject(dc, b);
  SelectObject(dc, p);
  ReleaseDC(Window, dc);
}

}  // namespace

FW_BENCH_CASE("canvas operations", 1.1) {
  TControl control(CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 300, 300, 200, 100,
                                   nullptr, nullptr, GetModuleHandleA(nullptr), nullptr));
  TCanvas canvas(&control);
  const HWND w = control.Handle;
  // Let the window's first paint happen before anything is timed.
  UpdateWindow(w);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  TFont font;
  TPen pen;
  TBrush brush;
  const std::string text = "Formwork";

  fwbench::Compare(
      " Line", [&] { canvas.Line(5, 5, 150, 60); },
      [&] {
        RawCall(w, font.Handle, brush.Handle, pen.Handle, [](HDC dc) {
          MoveToEx(dc, 5, 5, nullptr);
          LineTo(dc, 150, 60);
        });
      });
  fwbench::Compare(
      " Rectangle", [&] { canvas.Rectangle(10, 10, 90, 60); },
      [&] {
        RawCall(w, font.Handle, brush.Handle, pen.Handle,
                [](HDC dc) { Rectangle(dc, 10, 10, 90, 60); });
      });
  fwbench::Compare(
      " TextOut", [&] { canvas.TextOut(10, 10, text, CLR_INVALID); },
      [&] {
        RawCall(w, font.Handle, brush.Handle, pen.Handle, [&](HDC dc) {
          SetBkMode(dc, TRANSPARENT);
          SetTextColor(dc, font.Color);
          TextOutA(dc, 10, 10, text.data(), static_cast<int>(text.size()));
          // Puts back OPAQUE, a context's default background mode.
          SetBkMode(dc, OPAQUE);
        });
      });
}

FW_BENCH_CASE("image list 1000 images", 1.1) {
  const int n = 1000;
  HBITMAP tile = Pattern(16, 16);
  HBITMAP tileMask = CreateBitmap(16, 16, 1, 1, nullptr);
  TBitmap image, mask;
  image.SetHandle(tile);
  mask.SetHandle(tileMask);

  fwbench::Compare(
      " Add",
      [&](fwbench::Meter& meter) {
        // One empty list per run, built before the measured part: only the Add calls are timed,
        // and no run adds to a list an earlier one filled.
        std::vector<std::unique_ptr<TImageList>> lists;
        for (int r = 0; r < meter.runs(); ++r) lists.push_back(std::make_unique<TImageList>());
        meter.measure([&](int r) {
          for (int i = 0; i < n; ++i) lists[r]->Add(image, mask);
        });
      },
      [&](fwbench::Meter& meter) {
        std::vector<HIMAGELIST> lists;
        for (int r = 0; r < meter.runs(); ++r)
          lists.push_back(ImageList_Create(16, 16, ILC_COLORDDB | ILC_MASK, 4, 4));
        meter.measure([&](int r) {
          for (int i = 0; i < n; ++i) ImageList_Add(lists[r], tile, tileMask);
        });
        // Outside the measured part, as is the release of the framework's lists when their vector
        // goes out of scope.
        for (HIMAGELIST l : lists) ImageList_Destroy(l);
      });

  TImageList list;
  for (int i = 0; i < n; ++i) list.Add(image, mask);
  Target target(64, 64);
  fwbench::Compare(
      " Draw",
      [&] {
        // Both sides draw from the same image list, so the difference is the wrapper's own cost. i
        // & 31 keeps x at 31 or less, and 31 + 16 stays inside the 64 pixels.
        for (int i = 0; i < n; ++i) list.Draw(i, target.Dc, i & 31, 3);
      },
      [&] {
        for (int i = 0; i < n; ++i)
          ImageList_Draw(list.Handle, i, target.Dc, i & 31, 3, ILD_NORMAL);
      });
  // Both wrappers let go of their handles before the bitmaps are deleted by hand.
  image.SetHandle(nullptr);
  mask.SetHandle(nullptr);
  DeleteObject(tile);
  DeleteObject(tileMask);
}

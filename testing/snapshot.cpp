/*
 * Takes a picture of a control from the screen and compares pictures with stored image files.
 * Snapshot brings the window forward, has it repainted and copies its rectangle into a TBitmap.
 * MatchesImage turns that picture and the stored one into plain pixel arrays with PixelsOf,
 * compares them by Distance, and on a mismatch writes image files beside the stored one. Both
 * arrays share one layout, top row first and one DWORD per pixel, so a single index names the same
 * pixel in each.
 */
#include "testing/snapshot.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "controls/control.h"
#include "graphics/bitmap.h"
#include "testing/driver.h"

namespace fwtest {
namespace {

// A 32-bit top-down layout: rows in reading order, a pixel per DWORD.
BITMAPINFO TopDown32(int width, int height) {
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  // A negative height is how a DIB asks for its top row first.
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  return bi;
}

// The pixels of a bitmap, top row first, as 0x00RRGGBB.
bool PixelsOf(HBITMAP bitmap, int& width, int& height, std::vector<DWORD>& pixels) {
  BITMAP info = {};
  if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return false;
  width = info.bmWidth;
  height = info.bmHeight;
  BITMAPINFO bi = TopDown32(width, height);
  // At 32 bits a row needs no padding, so width * height entries hold the whole picture.
  pixels.assign(static_cast<size_t>(width) * height, 0);
  HDC dc = GetDC(nullptr);
  int rows = GetDIBits(dc, bitmap, 0, height, pixels.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  // The top byte carries no colour; clearing it keeps the reported values to six hex digits.
  for (DWORD& p : pixels) p &= 0xFFFFFF;
  return rows == height;
}

// A bitmap record holding the pixels (top row first, 0x00RRGGBB).
void Store(TBitmap& out, int width, int height, const std::vector<DWORD>& pixels) {
  BITMAPINFO bi = TopDown32(width, height);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib) return;
  // The pixels must number width * height, which is just what the section holds.
  memcpy(bits, pixels.data(), pixels.size() * sizeof(DWORD));
  out.AssignHandle(dib);  // a copy of its own
  DeleteObject(dib);
}

int Channel(DWORD p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

// The largest difference in a single channel, not a sum: 0x102030 and 0x10252E differ by 0, 5 and
// 2, which gives 5.
int Distance(DWORD a, DWORD b) {
  int d = 0;
  for (int shift : {0, 8, 16}) d = std::max(d, std::abs(Channel(a, shift) - Channel(b, shift)));
  return d;
}

bool Updating() {
  const char* v = getenv("FORMWORK_UPDATE_SNAPSHOTS");
  // Unset, empty or starting with 0 means no; another value such as "1" means yes.
  return v && *v && *v != '0';
}

}  // namespace

TCheck Snapshot(TControl& control, TBitmap& out) {
  HWND window = control.Handle;
  if (!window || !IsWindowVisible(window)) return Fail("Snapshot: the control is not shown");
  // The pixels come from the screen, so a window lying over the control would end up in the
  // picture.
  if (TCheck c = BringToFront(window); !c) return c;
  // This only marks the window, its frame and its children for painting; the wait that follows
  // comes before the copy so that the painting can take place.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  if (TCheck c = WaitForIdle(); !c) return c;
  RECT r;
  GetWindowRect(window, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  // The bitmap must be out of the memory DC before it is read or deleted.
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  out.AssignHandle(bitmap);
  // AssignHandle made a copy, so this handle is still ours to free.
  DeleteObject(bitmap);
  return out.GetHandle() ? Pass() : Fail("Snapshot: no memory for the picture");
}

TCheck MatchesImage(const TBitmap& picture, const std::string& stored, int tolerance) {
  int w = 0, h = 0;
  std::vector<DWORD> got;
  if (!PixelsOf(picture.Handle, w, h, got)) return Fail("MatchesImage: the picture has no pixels");
  TBitmap actual;
  actual.Assign(picture);
  TBitmap expected;
  if (!expected.LoadFromFile(stored)) {
    if (Updating()) {
      return actual.SaveToFile(stored) ? Pass()
                                       : Failf("MatchesImage: could not write %s", stored.c_str());
    }
    actual.SaveToFile(stored + ".actual.bmp");
    return Failf(
        "MatchesImage: no stored image %s; the picture is in %s.actual.bmp (run with "
        "FORMWORK_UPDATE_SNAPSHOTS=1 to store it)",
        stored.c_str(), stored.c_str());
  }
  int ew = 0, eh = 0;
  std::vector<DWORD> want;
  PixelsOf(expected.Handle, ew, eh, want);
  // Equal sizes are a precondition of the loop below, which uses an index into got for want as
  // well.
  if (ew != w || eh != h) {
    actual.SaveToFile(stored + ".actual.bmp");
    return Failf("MatchesImage: the picture is %dx%d, %s is %dx%d; the picture is in %s.actual.bmp",
                 w, h, stored.c_str(), ew, eh, stored.c_str());
  }
  size_t differing = 0, first = 0;
  std::vector<DWORD> diff(got.size());
  for (size_t i = 0; i < got.size(); ++i) {
    if (Distance(got[i], want[i]) > tolerance) {
      // The count is still zero only at the first differing pixel, so first keeps the topmost,
      // leftmost one.
      if (!differing++) first = i;
      diff[i] = 0xFF0000;
    } else {
      // A pale copy of the picture, so the red stands out where it lies.
      DWORD p = got[i];
      // Each channel moves three quarters of the way to white: 0 becomes 191, 128 becomes 223 and
      // 255 stays.
      diff[i] = ((Channel(p, 16) + 3 * 255) / 4) << 16 | ((Channel(p, 8) + 3 * 255) / 4) << 8 |
                (Channel(p, 0) + 3 * 255) / 4;
    }
  }
  // This comes before the update check, so a stored image within the tolerance is not rewritten.
  if (!differing) return Pass();
  if (Updating()) {
    return actual.SaveToFile(stored) ? Pass()
                                     : Failf("MatchesImage: could not write %s", stored.c_str());
  }
  actual.SaveToFile(stored + ".actual.bmp");
  TBitmap marked;
  Store(marked, w, h, diff);
  marked.SaveToFile(stored + ".diff.bmp");
  // The index turns back into a position by the width: in a picture 100 wide, 250 is (50, 2).
  return Failf(
      "MatchesImage: %lu of %lu pixels differ by more than %d from %s, the first at "
      "(%d, %d): #%06lx where #%06lx was stored; see %s.diff.bmp",
      static_cast<unsigned long>(differing), static_cast<unsigned long>(got.size()), tolerance,
      stored.c_str(), static_cast<int>(first % w), static_cast<int>(first / w),
      static_cast<unsigned long>(got[first]), static_cast<unsigned long>(want[first]),
      stored.c_str());
}

}  // namespace fwtest

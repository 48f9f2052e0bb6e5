#include "app/platform.h"
#include "app/clipboard.h"
#include "app/text.h"
#include "graphics/bitmap.h"

#include <cstring>
#include <vector>

TClipboard Clipboard;

namespace {

// EmptyClipboard makes the opening window the owner, and SetClipboardData
// fails for a clipboard opened without one: each thread gets a message-only
// window for it.
HWND OwnerWindow() {
  thread_local HWND window = nullptr;
  if (window && IsWindow(window)) return window;
  static ATOM registered = 0;
  if (!registered) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TClipboardWindow";
    registered = RegisterClassA(&wc);
  }
  window = CreateWindowExA(0, "TClipboardWindow", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  return window;
}

// Closes on every path out of an operation.
struct Opened {
  bool ok;
  explicit Opened(TClipboard& c) : ok(c.Open()) {}
  ~Opened() {
    if (ok) CloseClipboard();
  }
};

// A movable global block with the bytes, as SetClipboardData takes it.
HGLOBAL GlobalCopy(const void* bytes, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
  if (!block) return nullptr;
  void* p = GlobalLock(block);
  if (!p) {
    GlobalFree(block);
    return nullptr;
  }
  memcpy(p, bytes, size);
  GlobalUnlock(block);
  return block;
}

// Hands the block to the clipboard, which then owns it; frees it otherwise.
bool Put(UINT format, HGLOBAL block) {
  if (!block) return false;
  if (SetClipboardData(format, block)) return true;
  GlobalFree(block);
  return false;
}

// The bytes of a clipboard block, bounded by its real size: another program
// wrote them, so nothing in them is trusted.
struct Locked {
  HGLOBAL block;
  const BYTE* bytes = nullptr;
  size_t size = 0;
  explicit Locked(HANDLE h) : block(static_cast<HGLOBAL>(h)) {
    if (!block) return;
    size = GlobalSize(block);
    bytes = static_cast<const BYTE*>(GlobalLock(block));
    if (!bytes) size = 0;
  }
  ~Locked() {
    if (bytes) GlobalUnlock(block);
  }
};

// Where the pixels of a packed DIB begin, or 0 when the header, colour
// table or rows do not fit in size bytes or describe nothing drawable.
size_t PixelOffset(const BYTE* dib, size_t size) {
  if (size < sizeof(BITMAPINFOHEADER)) return 0;
  BITMAPINFOHEADER h;
  memcpy(&h, dib, sizeof h);
  if (h.biSize < sizeof h || h.biSize > size || h.biPlanes != 1) return 0;
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biWidth > 0x8000 || h.biHeight > 0x8000 ||
      h.biHeight < -0x8000)
    return 0;
  const WORD bits = h.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return 0;
  if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && (bits == 16 || bits == 32)))
    return 0;
  uint64_t offset = h.biSize;
  if (h.biCompression == BI_BITFIELDS && h.biSize == sizeof h) offset += 12;
  uint64_t colors = h.biClrUsed ? h.biClrUsed : (bits <= 8 ? 1u << bits : 0);
  if (colors > 256) return 0;
  offset += colors * sizeof(RGBQUAD);
  uint64_t stride = (uint64_t(h.biWidth) * bits + 31) / 32 * 4;
  uint64_t rows = h.biHeight < 0 ? uint64_t(-int64_t(h.biHeight)) : uint64_t(h.biHeight);
  if (offset + stride * rows > size) return 0;
  return static_cast<size_t>(offset);
}

}  // namespace

bool TClipboard::Open() {
  HWND owner = OwnerWindow();
  for (DWORD start = GetTickCount();;) {
    if (OpenClipboard(owner)) return true;
    if (GetTickCount() - start >= OpenTimeout) return false;
    Sleep(10);
  }
}

bool TClipboard::ReadText(std::string& text) {
  Opened open(*this);
  if (!open.ok) return false;
  Locked held(GetClipboardData(CF_UNICODETEXT));
  if (!held.bytes) return false;
  // Up to the first NUL, and never past the block's end.
  const auto* wide = reinterpret_cast<const wchar_t*>(held.bytes);
  size_t n = 0, most = held.size / sizeof(wchar_t);
  while (n < most && wide[n]) ++n;
  text = Utf8FromWide(wide, n);
  return true;
}

std::string TClipboard::GetAsText() {
  std::string text;
  return ReadText(text) ? text : std::string();
}

bool TClipboard::SetAsText(const std::string& text) {
  std::wstring wide = WideFromUtf8(text);
  Opened open(*this);
  if (!open.ok || !EmptyClipboard()) return false;
  return Put(CF_UNICODETEXT, GlobalCopy(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t)));
}

bool TClipboard::HasFormat(UINT format) { return IsClipboardFormatAvailable(format) != 0; }

bool TClipboard::Clear() {
  Opened open(*this);
  return open.ok && EmptyClipboard();
}

bool TClipboard::Assign(TBitmap& bitmap) {
  HBITMAP source = bitmap.GetHandle();
  if (!source) return false;
  BITMAP bm;
  if (!GetObjectA(source, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
  BITMAPINFOHEADER h = {};
  h.biSize = sizeof h;
  h.biWidth = bm.bmWidth;
  h.biHeight = bm.bmHeight;  // bottom-up, as every reader expects
  h.biPlanes = 1;
  h.biBitCount = 24;
  h.biCompression = BI_RGB;
  const size_t stride = (size_t(bm.bmWidth) * 3 + 3) & ~size_t(3);
  h.biSizeImage = DWORD(stride * bm.bmHeight);
  std::vector<BYTE> dib(sizeof h + h.biSizeImage);
  memcpy(dib.data(), &h, sizeof h);
  HDC screen = GetDC(nullptr);
  int rows = GetDIBits(screen, source, 0, bm.bmHeight, dib.data() + sizeof h,
                       reinterpret_cast<BITMAPINFO*>(dib.data()), DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (rows != bm.bmHeight) return false;
  Opened open(*this);
  if (!open.ok || !EmptyClipboard()) return false;
  return Put(CF_DIB, GlobalCopy(dib.data(), dib.size()));
}

bool TClipboard::GetBitmap(TBitmap& bitmap) {
  Opened open(*this);
  if (!open.ok) return false;
  Locked held(GetClipboardData(CF_DIB));
  size_t offset = held.bytes ? PixelOffset(held.bytes, held.size) : 0;
  if (!offset) return false;
  HDC screen = GetDC(nullptr);
  const auto* info = reinterpret_cast<const BITMAPINFO*>(held.bytes);
  HBITMAP made =
      CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, held.bytes + offset, info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (!made) return false;
  bitmap.AssignHandle(made);  // takes a copy
  DeleteObject(made);
  return bitmap.GetHandle() != nullptr;
}

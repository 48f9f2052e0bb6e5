#include "app/platform.h"
#include "graphics/bitmap.h"
#include "graphics/color.h"
#include "graphics/notify.h"

#include <cstring>
#include <vector>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

BITMAP Describe(HBITMAP Bitmap) {
  BITMAP bm = {};
  GetObjectA(Bitmap, sizeof bm, &bm);
  return bm;
}

DWORD ReadDword(const BYTE* P) { return P[0] | (P[1] << 8) | (P[2] << 16) | (DWORD(P[3]) << 24); }
WORD ReadWord(const BYTE* P) { return static_cast<WORD>(P[0] | (P[1] << 8)); }

// Whether the file is a BMP whose headers, colour table and pixel data all lie
// inside it. The loader trusts these sizes, so a truncated or corrupt file is
// refused here rather than read past its end.
bool IsSoundBmpFile(const std::string& FileName) {
  HANDLE f = CreateFileA(FileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  BYTE head[14 + 40] = {};
  DWORD got = 0;
  DWORD high = 0;
  const unsigned long long size =
      GetFileSize(f, &high) | (static_cast<unsigned long long>(high) << 32);
  ReadFile(f, head, sizeof head, &got, nullptr);
  CloseHandle(f);
  if (got < 14 + 12 || head[0] != 'B' || head[1] != 'M') return false;
  const unsigned long long offBits = ReadDword(head + 10);
  const DWORD infoSize = ReadDword(head + 14);
  long long width, height;
  unsigned bpp, planes, compression = BI_RGB, colorsUsed = 0, sizeImage = 0, entrySize = 4;
  if (infoSize == sizeof(BITMAPCOREHEADER)) {
    width = ReadWord(head + 18);
    height = ReadWord(head + 20);
    planes = ReadWord(head + 22);
    bpp = ReadWord(head + 24);
    entrySize = 3;
  } else {
    if (infoSize < sizeof(BITMAPINFOHEADER) || got < sizeof head) return false;
    width = static_cast<LONG>(ReadDword(head + 18));
    height = static_cast<LONG>(ReadDword(head + 22));
    planes = ReadWord(head + 26);
    bpp = ReadWord(head + 28);
    compression = ReadDword(head + 30);
    sizeImage = ReadDword(head + 34);
    colorsUsed = ReadDword(head + 46);
  }
  if (width <= 0 || height == 0 || planes != 1) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  const bool rle = (compression == BI_RLE8 && bpp == 8) || (compression == BI_RLE4 && bpp == 4);
  const bool fields = compression == BI_BITFIELDS && (bpp == 16 || bpp == 32);
  if (compression != BI_RGB && !rle && !fields) return false;
  if (rle && height < 0) return false;
  unsigned long long table = 0;
  if (bpp <= 8) {
    unsigned long long entries = colorsUsed ? colorsUsed : 1u << bpp;
    if (entries > (1u << bpp)) return false;
    table = entries * entrySize;
  }
  if (fields && infoSize == sizeof(BITMAPINFOHEADER)) table = 3 * sizeof(DWORD);
  const unsigned long long headers = 14 + static_cast<unsigned long long>(infoSize) + table;
  if (headers > size || offBits < 14 + infoSize) return false;
  const unsigned long long rows = height < 0 ? -height : height;
  const unsigned long long data =
      rle ? sizeImage : (static_cast<unsigned long long>(width) * bpp + 31) / 32 * 4 * rows;
  return (!rle || sizeImage > 0) && offBits + data <= size;
}

// Copies Source's pixels into Copy, a bitmap of the same description, without
// selecting either: an image list keeps its own bitmaps selected, and a
// bitmap lives in one device context at a time.
void CopyPixelsThroughDib(HBITMAP Source, HBITMAP Copy, const BITMAP& Bm) {
  struct {
    BITMAPINFOHEADER Header;
    RGBQUAD Colors[2];
  } info = {};
  info.Header.biSize = sizeof info.Header;
  info.Header.biWidth = Bm.bmWidth;
  info.Header.biHeight = Bm.bmHeight;
  info.Header.biPlanes = 1;
  // A monochrome bitmap goes through a 1-bit DIB so its bits come back as
  // they were; everything else through 32 bits, which holds any colour.
  info.Header.biBitCount = Bm.bmBitsPixel == 1 ? 1 : 32;
  const int stride = (Bm.bmWidth * info.Header.biBitCount + 31) / 32 * 4;
  std::vector<BYTE> bits(static_cast<size_t>(stride) * Bm.bmHeight);
  HDC screen = GetDC(nullptr);
  BITMAPINFO* bi = reinterpret_cast<BITMAPINFO*>(&info);
  if (GetDIBits(screen, Source, 0, Bm.bmHeight, bits.data(), bi, DIB_RGB_COLORS))
    SetDIBits(screen, Copy, 0, Bm.bmHeight, bits.data(), bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
}

// A new bitmap of the same size and format as Source holding its pixels; 0
// when Source is no bitmap.
HBITMAP CopyBitmap(HBITMAP Source) {
  BITMAP bm = Describe(Source);
  if (!bm.bmWidth || !bm.bmHeight) return nullptr;
  // A DIB section reports its bits, which are laid out for a DIB, not a DDB.
  bm.bmBits = nullptr;
  HBITMAP copy = CreateBitmapIndirect(&bm);
  if (!copy) return nullptr;
  HDC from = CreateCompatibleDC(nullptr);
  HDC to = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFrom = SelectObject(from, Source);
  HGDIOBJ oldTo = SelectObject(to, copy);
  const bool blit = oldFrom && oldTo;
  if (blit) BitBlt(to, 0, 0, bm.bmWidth, bm.bmHeight, from, 0, 0, SRCCOPY);
  if (oldFrom) SelectObject(from, oldFrom);
  if (oldTo) SelectObject(to, oldTo);
  DeleteDC(from);
  DeleteDC(to);
  // A bitmap selected elsewhere, or one whose depth is not the screen's, does
  // not go into a screen-compatible context; its bits still copy through a DIB.
  if (!blit) CopyPixelsThroughDib(Source, copy, bm);
  return copy;
}

void Release(HBITMAP Bitmap, BOOL Owned) {
  if (Bitmap && Owned) DeleteObject(Bitmap);
}

// The image, then the mask, as the two blits of a transparent draw. The
// destination's text and background colours colour the mask's bits, so they
// are set to black and white for the blits and put back afterwards: a paint
// handler's context usually carries other colours.
template <typename Blit>
void TransparentBlit(TBitmap* Bitmap, HDC Dest, Blit Blit2) {
  if (!Bitmap->Handle) return;
  if (!(Bitmap->MaskHandle && Bitmap->MaskImage == Bitmap->Handle &&
        Bitmap->MaskColor == Bitmap->TransparentColor))
    Bitmap->BuildMask(Dest);
  HDC mem = CreateCompatibleDC(Dest);
  HGDIOBJ old = SelectObject(mem, Bitmap->MaskHandle);
  BITMAP bm = Describe(Bitmap->Handle);
  COLORREF text = SetTextColor(Dest, 0);
  COLORREF back = SetBkColor(Dest, kWhite);
  Blit2(mem, bm, SRCAND);
  SelectObject(mem, Bitmap->Handle);
  Blit2(mem, bm, SRCPAINT);
  SetBkColor(Dest, back);
  SetTextColor(Dest, text);
  SelectObject(mem, old);
  DeleteDC(mem);
}

template <typename Blit>
void OpaqueBlit(TBitmap* Bitmap, HDC Dest, Blit Blit2) {
  if (!Bitmap->Handle) return;
  HDC mem = CreateCompatibleDC(Dest);
  HGDIOBJ old = SelectObject(mem, Bitmap->Handle);
  Blit2(mem, Describe(Bitmap->Handle), SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
}

// Makes New the bitmap, releasing the old one when it was the record's. A
// different bitmap has no current mask, even if it reuses the old handle.
void ReplaceHandle(TBitmap* Bitmap, HBITMAP New, BOOL OwnsNew) {
  if (Bitmap->Handle == New) {
    Bitmap->OwnsHandle = Bitmap->OwnsHandle || OwnsNew;
    return;
  }
  Release(Bitmap->Handle, Bitmap->OwnsHandle);
  Bitmap->Handle = New;
  Bitmap->OwnsHandle = New && OwnsNew;
  Bitmap->MaskImage = nullptr;
  Bitmap->MaskApplied = FALSE;
}

void ReplaceMask(TBitmap* Bitmap, HBITMAP New, BOOL OwnsNew) {
  if (Bitmap->MaskHandle == New) {
    Bitmap->OwnsMask = Bitmap->OwnsMask || OwnsNew;
    return;
  }
  Release(Bitmap->MaskHandle, Bitmap->OwnsMask);
  Bitmap->MaskHandle = New;
  Bitmap->OwnsMask = New && OwnsNew;
}

void Arrived(TBitmap* Bitmap, HBITMAP New) {
  ReplaceHandle(Bitmap, New, TRUE);
  Bitmap->Refresh();
  Bitmap->BuildMask(nullptr);
  Notify(Bitmap->OnChange, Bitmap);
}

UINT LoadFlags(const TBitmap& Bitmap, UINT Base) {
  return Base | (Bitmap.Transparent ? LR_LOADTRANSPARENT : 0);
}

// Writes the rows of a 24-bit bottom-up BMP from the bitmap's own pixels in
// one GetDIBits call. Width and Height may differ from the bitmap's size;
// pixels outside the bitmap are written as white bytes, which is what reading
// them one at a time gives (GetPixel's CLR_INVALID).
bool ReadRows(HBITMAP Bitmap, int Width, int Height, int Stride, BYTE* Rows) {
  BITMAP bm = Describe(Bitmap);
  if (!bm.bmWidth || !bm.bmHeight) return false;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = bm.bmWidth;
  info.bmiHeader.biHeight = bm.bmHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  const int own = (bm.bmWidth * 3 + 3) & ~3;
  const bool same = bm.bmWidth == Width && bm.bmHeight == Height;
  std::vector<BYTE> scratch(same ? 0 : static_cast<size_t>(own) * bm.bmHeight);
  HDC screen = GetDC(nullptr);
  int lines = GetDIBits(screen, Bitmap, 0, bm.bmHeight, same ? Rows : scratch.data(), &info,
                        DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (lines != bm.bmHeight) return false;
  if (same) {
    // GetDIBits need not leave the row padding zero.
    for (int i = 0; i < Height; ++i)
      std::memset(Rows + static_cast<size_t>(i) * Stride + Width * 3, 0, Stride - Width * 3);
    return true;
  }
  for (int i = 0; i < Height; ++i) {
    const int y = Height - 1 - i;  // file rows run bottom-up
    BYTE* row = Rows + static_cast<size_t>(i) * Stride;
    std::memset(row, 0xFF, static_cast<size_t>(Width) * 3);
    if (y >= bm.bmHeight) continue;
    const int n = Width < bm.bmWidth ? Width : bm.bmWidth;
    std::memcpy(row, scratch.data() + static_cast<size_t>(bm.bmHeight - 1 - y) * own,
                static_cast<size_t>(n) * 3);
  }
  return true;
}

// The same rows read one pixel at a time, for bitmaps GetDIBits cannot read.
void ReadRowsByPixel(HBITMAP Bitmap, int Width, int Height, int Stride, BYTE* Rows) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Bitmap);
  for (int i = 0; i < Height; ++i) {
    BYTE* p = Rows + static_cast<size_t>(i) * Stride;
    for (int x = 0; x < Width; ++x) {
      COLORREF c = GetPixel(dc, x, Height - 1 - i);
      *p++ = static_cast<BYTE>(BlueOf(c));
      *p++ = static_cast<BYTE>(GreenOf(c));
      *p++ = static_cast<BYTE>(RedOf(c));
    }
  }
  SelectObject(dc, old);
  DeleteDC(dc);
}

}  // namespace

TBitmap::TBitmap()
    : BitsPerPixel(0),
      Width(16),
      Height(16),
      Transparent(0),
      TransparentColor(0),
      MaskHandle(nullptr),
      Handle(nullptr),
      Owner(nullptr),
      OnChange(nullptr),
      OwnsHandle(FALSE),
      OwnsMask(FALSE),
      MaskImage(nullptr),
      MaskColor(0),
      MaskApplied(FALSE) {}

TBitmap::TBitmap(const TBitmap& Other) : TBitmap() {
  BitsPerPixel = Other.BitsPerPixel;
  Width = Other.Width;
  Height = Other.Height;
  Transparent = Other.Transparent;
  TransparentColor = Other.TransparentColor;
  Assign(Other);
}

TBitmap::TBitmap(TBitmap&& Other) noexcept : TBitmap() { *this = static_cast<TBitmap&&>(Other); }

TBitmap& TBitmap::operator=(const TBitmap& Other) {
  Assign(Other);
  return *this;
}

TBitmap& TBitmap::operator=(TBitmap&& Other) noexcept {
  if (&Other == this) return *this;
  Release(Handle, OwnsHandle);
  Release(MaskHandle, OwnsMask);
  BitsPerPixel = Other.BitsPerPixel;
  Width = Other.Width;
  Height = Other.Height;
  Transparent = Other.Transparent;
  TransparentColor = Other.TransparentColor;
  MaskHandle = Other.MaskHandle;
  Handle = Other.Handle;
  OwnsHandle = Other.OwnsHandle;
  OwnsMask = Other.OwnsMask;
  MaskImage = Other.MaskImage;
  MaskColor = Other.MaskColor;
  MaskApplied = Other.MaskApplied;
  Other.MaskHandle = Other.Handle = Other.MaskImage = nullptr;
  Other.OwnsHandle = Other.OwnsMask = Other.MaskApplied = FALSE;
  Notify(OnChange, this);
  return *this;
}

TBitmap::~TBitmap() {
  Release(Handle, OwnsHandle);
  Release(MaskHandle, OwnsMask);
}

int TBitmap::GetBitsPerPixel() {
  Refresh();
  return BitsPerPixel;
}

int TBitmap::GetWidth() {
  Refresh();
  return Width;
}

int TBitmap::GetHeight() {
  Refresh();
  return Height;
}

COLORREF TBitmap::GetTransparentColor() {
  Refresh();
  return TransparentColor;
}

void TBitmap::SetMaskHandle(HBITMAP Value) {
  if (Value == MaskHandle) return;
  ReplaceMask(this, Value, FALSE);
  MaskImage = Value ? Handle : nullptr;
  MaskColor = TransparentColor;
  MaskApplied = FALSE;
}

void TBitmap::SetHandle(HBITMAP Value) {
  ReplaceHandle(this, Value, FALSE);
  Refresh();
  BuildMask(nullptr);
}

void TBitmap::Refresh() {
  BITMAP bm = Describe(Handle);
  BitsPerPixel = bm.bmBitsPixel;
  Width = bm.bmWidth;
  Height = bm.bmHeight;
  if (!Handle) return;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Handle);
  COLORREF corner = GetPixel(dc, 0, 0);
  // After a mask build the corner may have been blackened; the getter then
  // reports the colour it had, which is the colour draws leave out, so that
  // reading it back never changes what the next draw does.
  if (MaskApplied && MaskImage == Handle && MaskHandle) {
    SelectObject(dc, MaskHandle);
    if (GetPixel(dc, 0, 0) == kWhite) corner = MaskColor;
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  TransparentColor = corner;
}

void TBitmap::BuildMask(HDC Reference) {
  if (!Handle) {
    // No bitmap, no mask: a mask of no size would be a stand-in object.
    ReplaceMask(this, nullptr, FALSE);
    MaskImage = nullptr;
    MaskApplied = FALSE;
    return;
  }
  HDC ref = Reference ? Reference : GetDC(nullptr);
  BITMAP bm = Describe(Handle);
  HBITMAP mask = CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 1, nullptr);
  HDC image = CreateCompatibleDC(ref);
  HDC masks = CreateCompatibleDC(ref);
  HGDIOBJ oldImage = SelectObject(image, Handle);
  HGDIOBJ oldMask = SelectObject(masks, mask);
  SetTextColor(image, 0);
  // A monochrome image copies into the mask bit for bit, with no colour
  // matching, so its mask is the image itself or its inverse; matching it
  // like a colour image would give a mask equal to the image and XOR it away.
  const bool mono = bm.bmBitsPixel == 1;
  // A build before this one blackened the pixels of its colour; ORing its
  // mask back in restores them, so the bitmap again has every pixel it came
  // with and a build for any colour finds them all.
  if (MaskApplied && MaskImage == Handle && MaskHandle && (!mono || MaskColor == kWhite)) {
    SelectObject(masks, MaskHandle);
    SetBkColor(image, MaskColor);
    BitBlt(image, 0, 0, bm.bmWidth, bm.bmHeight, masks, 0, 0, SRCPAINT);
    SelectObject(masks, mask);
  }
  SetBkColor(image, TransparentColor);
  if (!mono)
    BitBlt(masks, 0, 0, bm.bmWidth, bm.bmHeight, image, 0, 0, SRCCOPY);
  else if (TransparentColor == kWhite || TransparentColor == 0)
    BitBlt(masks, 0, 0, bm.bmWidth, bm.bmHeight, image, 0, 0,
           TransparentColor ? SRCCOPY : NOTSRCCOPY);
  else
    PatBlt(masks, 0, 0, bm.bmWidth, bm.bmHeight, BLACKNESS);
  // Image AND NOT mask: the masked pixels turn black, the rest stay. For a
  // colour image this is the same as XORing in the mask coloured with the
  // transparent colour; unlike the XOR it also holds for a monochrome one.
  BitBlt(image, 0, 0, bm.bmWidth, bm.bmHeight, masks, 0, 0, 0x00220326);
  SelectObject(image, oldImage);
  SelectObject(masks, oldMask);
  DeleteDC(image);
  DeleteDC(masks);
  if (!Reference) ReleaseDC(nullptr, ref);
  ReplaceMask(this, mask, TRUE);
  MaskImage = Handle;
  MaskColor = TransparentColor;
  MaskApplied = TRUE;
}

void TBitmap::Draw(HDC Dest, int X, int Y) {
  TransparentBlit(this, Dest, [&](HDC From, const BITMAP& Bm, DWORD Rop) {
    BitBlt(Dest, X, Y, Bm.bmWidth, Bm.bmHeight, From, 0, 0, Rop);
  });
}

void TBitmap::StretchDraw(HDC Dest, int X, int Y, int DestWidth, int DestHeight) {
  TransparentBlit(this, Dest, [&](HDC From, const BITMAP& Bm, DWORD Rop) {
    StretchBlt(Dest, X, Y, DestWidth, DestHeight, From, 0, 0, Bm.bmWidth, Bm.bmHeight, Rop);
  });
}

void TBitmap::DrawOpaque(HDC Dest, int X, int Y) {
  OpaqueBlit(this, Dest, [&](HDC From, const BITMAP& Bm, DWORD Rop) {
    BitBlt(Dest, X, Y, Bm.bmWidth, Bm.bmHeight, From, 0, 0, Rop);
  });
}

void TBitmap::StretchDrawOpaque(HDC Dest, int X, int Y, int DestWidth, int DestHeight) {
  OpaqueBlit(this, Dest, [&](HDC From, const BITMAP& Bm, DWORD Rop) {
    StretchBlt(Dest, X, Y, DestWidth, DestHeight, From, 0, 0, Bm.bmWidth, Bm.bmHeight, Rop);
  });
}

void TBitmap::LoadFromFile(const std::string& FileName) {
  HBITMAP loaded = nullptr;
  if (IsSoundBmpFile(FileName))
    loaded = static_cast<HBITMAP>(LoadImageA(nullptr, FileName.c_str(), IMAGE_BITMAP, 0, 0,
                                             LoadFlags(*this, LR_LOADFROMFILE)));
  Arrived(this, loaded);
}

void TBitmap::LoadFromResource(const std::string& Name) {
  Arrived(this,
          static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), Name.c_str(), IMAGE_BITMAP, 0,
                                          0, LoadFlags(*this, LR_COPYFROMRESOURCE))));
}

void TBitmap::Load(const std::string& Name) {
  if (FindResourceA(GetModuleHandleA(nullptr), Name.c_str(), RT_BITMAP))
    LoadFromResource(Name);
  else
    LoadFromFile(Name);
  Notify(OnChange, this);
}

void TBitmap::AssignHandle(HBITMAP Source) {
  if (!Source) return;
  Arrived(this, CopyBitmap(Source));
}

void TBitmap::Assign(const TBitmap& Other) {
  if (!Other.Handle) return;
  HBITMAP image = CopyBitmap(Other.Handle);
  // The other record's image may already be blackened by its mask: its mask
  // and colour come along, so the copy's build restores and leaves out the
  // same pixels instead of taking black for the transparent colour.
  const bool carry = Other.MaskApplied && Other.MaskImage == Other.Handle && Other.MaskHandle;
  HBITMAP mask = carry ? CopyBitmap(Other.MaskHandle) : nullptr;
  const COLORREF color = Other.MaskColor;
  ReplaceHandle(this, image, TRUE);
  if (mask && image) {
    ReplaceMask(this, mask, TRUE);
    MaskImage = image;
    MaskColor = color;
    MaskApplied = TRUE;
  } else {
    Release(mask, TRUE);
  }
  Refresh();
  BuildMask(nullptr);
  Notify(OnChange, this);
}

void TBitmap::SaveToFile(const std::string& FileName) {
  if (!Handle) return;
  // Sizes that cannot describe a file are refused rather than wrapped round.
  if (Width < 0 || Height < 0) return;
  const unsigned long long stride = (static_cast<unsigned long long>(Width) * 3 + 3) & ~3ull;
  const unsigned long long image = stride * static_cast<unsigned long long>(Height);
  if (image > 0x7FFFFFFFull - 54) return;
  std::vector<BYTE> file(54 + static_cast<size_t>(image));
  BITMAPFILEHEADER* fh = reinterpret_cast<BITMAPFILEHEADER*>(file.data());
  BITMAPINFOHEADER* ih = reinterpret_cast<BITMAPINFOHEADER*>(file.data() + 14);
  fh->bfType = 0x4D42;
  fh->bfSize = static_cast<DWORD>(54 + image);
  fh->bfOffBits = 54;
  ih->biSize = 40;
  ih->biWidth = Width;
  ih->biHeight = Height;
  ih->biPlanes = 1;
  ih->biBitCount = 24;
  ih->biCompression = BI_RGB;
  ih->biSizeImage = static_cast<DWORD>(image);
  BYTE* rows = file.data() + 54;
  const int s = static_cast<int>(stride);
  // One GetDIBits gives the same bytes as a GetPixel per pixel, many times
  // faster; per pixel remains for what it cannot read.
  if (Width && Height && !ReadRows(Handle, Width, Height, s, rows)) {
    std::memset(rows, 0, static_cast<size_t>(image));
    ReadRowsByPixel(Handle, Width, Height, s, rows);
  }
  HANDLE f = CreateFileA(FileName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(f, file.data(), static_cast<DWORD>(file.size()), &written, nullptr);
  CloseHandle(f);
}

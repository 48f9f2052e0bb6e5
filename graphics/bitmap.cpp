#include "app/platform.h"
#include "graphics/bitmap.h"
#include "graphics/bmp_file.h"
#include "graphics/color.h"
#include "graphics/image_file.h"
#include "graphics/notify.h"

#include <cstring>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

BITMAP Describe(HBITMAP Bitmap) {
  BITMAP bm = {};
  GetObjectA(Bitmap, sizeof bm, &bm);
  return bm;
}

// A bottom-up DIB description with room for a monochrome bitmap's two colours.
struct TDibInfo {
  BITMAPINFOHEADER Header;
  RGBQUAD Colors[2];
};

TDibInfo DibInfo(LONG Width, LONG Height, WORD BitCount) {
  TDibInfo info = {};
  info.Header.biSize = sizeof info.Header;
  info.Header.biWidth = Width;
  info.Header.biHeight = Height;
  info.Header.biPlanes = 1;
  info.Header.biBitCount = BitCount;
  return info;
}

// Copies Source's pixels into Copy, a bitmap of the same description, without
// selecting either: an image list keeps its own bitmaps selected, and a
// bitmap lives in one device context at a time.
void CopyPixelsThroughDib(HBITMAP Source, HBITMAP Copy, const BITMAP& Bm) {
  // A monochrome bitmap goes through a 1-bit DIB so its bits come back as
  // they were; everything else through 32 bits, which holds any colour.
  TDibInfo info = DibInfo(Bm.bmWidth, Bm.bmHeight, Bm.bmBitsPixel == 1 ? 1 : 32);
  const int stride = (Bm.bmWidth * info.Header.biBitCount + 31) / 32 * 4;
  TImageBuffer bits;
  if (!bits.Allocate(static_cast<size_t>(stride) * Bm.bmHeight)) return;
  HDC screen = GetDC(nullptr);
  BITMAPINFO* bi = reinterpret_cast<BITMAPINFO*>(&info);
  if (GetDIBits(screen, Source, 0, Bm.bmHeight, bits.Data.get(), bi, DIB_RGB_COLORS))
    SetDIBits(screen, Copy, 0, Bm.bmHeight, bits.Data.get(), bi, DIB_RGB_COLORS);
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

// The image with the mask's pixels black, so that ORing it onto the holes the
// mask cut leaves the destination alone there. The image is copied, never
// changed: opaque draws, saves and image lists see its real pixels.
HBITMAP MakeDrawImage(HBITMAP Image, HBITMAP Mask) {
  BITMAP bm = Describe(Image);
  HDC screen = GetDC(nullptr);
  HBITMAP copy = bm.bmBitsPixel == 1 ? CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 1, nullptr)
                                     : CreateCompatibleBitmap(screen, bm.bmWidth, bm.bmHeight);
  HDC from = CreateCompatibleDC(screen);
  HDC to = CreateCompatibleDC(screen);
  HGDIOBJ oldFrom = SelectObject(from, Image);
  HGDIOBJ oldTo = SelectObject(to, copy);
  bool ok = copy && oldFrom && oldTo;
  if (ok) {
    BitBlt(to, 0, 0, bm.bmWidth, bm.bmHeight, from, 0, 0, SRCCOPY);
    // Copy AND NOT mask; the mask's bits colour as white (1) and black (0).
    SelectObject(from, Mask);
    SetBkColor(to, kWhite);
    SetTextColor(to, 0);
    BitBlt(to, 0, 0, bm.bmWidth, bm.bmHeight, from, 0, 0, 0x00220326);
  }
  if (oldFrom) SelectObject(from, oldFrom);
  if (oldTo) SelectObject(to, oldTo);
  DeleteDC(from);
  DeleteDC(to);
  ReleaseDC(nullptr, screen);
  if (!ok && copy) DeleteObject(copy);
  return ok ? copy : nullptr;
}

void DropDrawImage(TBitmap* Bitmap) {
  if (Bitmap->DrawImage) DeleteObject(Bitmap->DrawImage);
  Bitmap->DrawImage = nullptr;
}

// The mask, then the prepared image, as the two blits of a transparent draw.
// The destination's text and background colours colour the mask's bits, so
// they are set to black and white for the blits and put back afterwards: a
// paint handler's context usually carries other colours.
template <typename Blit>
void TransparentBlit(TBitmap* Bitmap, HDC Dest, Blit Blit2) {
  if (!Bitmap->Handle) return;
  if (!(Bitmap->MaskHandle && Bitmap->MaskImage == Bitmap->Handle &&
        Bitmap->MaskColor == Bitmap->TransparentColor))
    Bitmap->BuildMask(Dest);
  if (!Bitmap->MaskHandle) return;
  if (!Bitmap->DrawImage) Bitmap->DrawImage = MakeDrawImage(Bitmap->Handle, Bitmap->MaskHandle);
  if (!Bitmap->DrawImage) return;
  HDC mem = CreateCompatibleDC(Dest);
  HGDIOBJ old = SelectObject(mem, Bitmap->MaskHandle);
  BITMAP bm = Describe(Bitmap->Handle);
  COLORREF text = SetTextColor(Dest, 0);
  COLORREF back = SetBkColor(Dest, kWhite);
  Blit2(mem, bm, SRCAND);
  SelectObject(mem, Bitmap->DrawImage);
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
  Bitmap->TransparentColorSet = FALSE;
  DropDrawImage(Bitmap);
}

void ReplaceMask(TBitmap* Bitmap, HBITMAP New, BOOL OwnsNew) {
  if (Bitmap->MaskHandle == New) {
    Bitmap->OwnsMask = Bitmap->OwnsMask || OwnsNew;
    return;
  }
  Release(Bitmap->MaskHandle, Bitmap->OwnsMask);
  Bitmap->MaskHandle = New;
  Bitmap->OwnsMask = New && OwnsNew;
  DropDrawImage(Bitmap);
}

bool Arrived(TBitmap* Bitmap, HBITMAP New) {
  ReplaceHandle(Bitmap, New, TRUE);
  Bitmap->Refresh();
  Bitmap->BuildMask(nullptr);
  Notify(Bitmap->OnChange, Bitmap);
  return New != nullptr;
}

UINT LoadFlags(const TBitmap& Bitmap, UINT Base) {
  return Base | (Bitmap.Transparent ? LR_LOADTRANSPARENT : 0);
}

// A screen-compatible bitmap (a monochrome one for a black-and-white file)
// holding the decoded pixels.
HBITMAP MakeLoadedBitmap(TDecodedBmp& Image) {
  TDibInfo info = DibInfo(Image.Width, Image.Height, 32);
  const BYTE* bits = Image.Pixels.Data.get();
  TImageBuffer mono;
  HDC screen = GetDC(nullptr);
  HBITMAP b;
  if (Image.Monochrome) {
    const size_t stride = (static_cast<size_t>(Image.Width) + 31) / 32 * 4;
    if (!mono.Allocate(stride * Image.Height)) {
      ReleaseDC(nullptr, screen);
      return nullptr;
    }
    std::memset(mono.Data.get(), 0, mono.Size);
    const DWORD* p = reinterpret_cast<const DWORD*>(bits);
    for (int y = 0; y < Image.Height; ++y)
      for (int x = 0; x < Image.Width; ++x)
        if (*p++) mono.Data[y * stride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    info.Header.biBitCount = 1;
    info.Colors[1] = RGBQUAD{255, 255, 255, 0};
    bits = mono.Data.get();
    b = CreateBitmap(Image.Width, Image.Height, 1, 1, nullptr);
  } else {
    b = CreateCompatibleBitmap(screen, Image.Width, Image.Height);
  }
  if (b && SetDIBits(screen, b, 0, Image.Height, bits, reinterpret_cast<BITMAPINFO*>(&info),
                     DIB_RGB_COLORS) != Image.Height) {
    DeleteObject(b);
    b = nullptr;
  }
  ReleaseDC(nullptr, screen);
  return b;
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
  TImageBuffer scratch;
  if (!same && !scratch.Allocate(static_cast<size_t>(own) * bm.bmHeight)) return false;
  HDC screen = GetDC(nullptr);
  int lines = GetDIBits(screen, Bitmap, 0, bm.bmHeight, same ? Rows : scratch.Data.get(), &info,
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
    std::memset(row + static_cast<size_t>(Width) * 3, 0, Stride - static_cast<size_t>(Width) * 3);
    if (y >= bm.bmHeight) continue;
    const int n = Width < bm.bmWidth ? Width : bm.bmWidth;
    std::memcpy(row, scratch.Data.get() + static_cast<size_t>(bm.bmHeight - 1 - y) * own,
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
      TransparentColorSet(FALSE),
      DrawImage(nullptr) {}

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
  DropDrawImage(this);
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
  TransparentColorSet = Other.TransparentColorSet;
  DrawImage = Other.DrawImage;
  Other.MaskHandle = Other.Handle = Other.MaskImage = Other.DrawImage = nullptr;
  Other.OwnsHandle = Other.OwnsMask = Other.TransparentColorSet = FALSE;
  Notify(OnChange, this);
  return *this;
}

TBitmap::~TBitmap() {
  TRecordWatch::Freeing(this);
  Release(Handle, OwnsHandle);
  Release(MaskHandle, OwnsMask);
  DropDrawImage(this);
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

void TBitmap::SetTransparentColor(COLORREF Value) {
  TransparentColor = Value;
  TransparentColorSet = TRUE;
}

void TBitmap::SetMaskHandle(HBITMAP Value) {
  if (Value == MaskHandle) return;
  ReplaceMask(this, Value, FALSE);
  MaskImage = Value ? Handle : nullptr;
  MaskColor = TransparentColor;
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
  if (!Handle || TransparentColorSet) return;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Handle);
  TransparentColor = GetPixel(dc, 0, 0);
  SelectObject(dc, old);
  DeleteDC(dc);
}

void TBitmap::BuildMask(HDC Reference) {
  if (!Handle) {
    // No bitmap, no mask: a mask of no size would be a stand-in object.
    ReplaceMask(this, nullptr, FALSE);
    MaskImage = nullptr;
    return;
  }
  HDC ref = Reference ? Reference : GetDC(nullptr);
  BITMAP bm = Describe(Handle);
  HBITMAP mask = CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 1, nullptr);
  HDC image = CreateCompatibleDC(ref);
  HDC masks = CreateCompatibleDC(ref);
  HGDIOBJ oldImage = SelectObject(image, Handle);
  HGDIOBJ oldMask = SelectObject(masks, mask);
  SetBkColor(image, TransparentColor);
  // A monochrome image copies into the mask bit for bit, with no colour
  // matching, so its mask is the image itself or its inverse.
  if (bm.bmBitsPixel != 1)
    BitBlt(masks, 0, 0, bm.bmWidth, bm.bmHeight, image, 0, 0, SRCCOPY);
  else if (TransparentColor == kWhite || TransparentColor == 0)
    BitBlt(masks, 0, 0, bm.bmWidth, bm.bmHeight, image, 0, 0,
           TransparentColor ? SRCCOPY : NOTSRCCOPY);
  else
    PatBlt(masks, 0, 0, bm.bmWidth, bm.bmHeight, BLACKNESS);
  SelectObject(image, oldImage);
  SelectObject(masks, oldMask);
  DeleteDC(image);
  DeleteDC(masks);
  if (!Reference) ReleaseDC(nullptr, ref);
  ReplaceMask(this, mask, TRUE);
  MaskImage = mask ? Handle : nullptr;
  MaskColor = TransparentColor;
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

bool TBitmap::LoadFromFile(const std::string& FileName) {
  // The file is read once and decoded from those bytes: nothing the file
  // says reaches the system, and a second process rewriting the file
  // meanwhile changes nothing here.
  TImageBuffer file;
  TDecodedBmp image;
  HBITMAP loaded = nullptr;
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  if (ReadImageFile(FileName, &file) &&
      DecodeBmp(file.Data.get(), file.Size, Transparent != 0,
                RedOf(window) << 16 | GreenOf(window) << 8 | BlueOf(window), &image))
    loaded = MakeLoadedBitmap(image);
  return Arrived(this, loaded);
}

bool TBitmap::LoadFromResource(const std::string& Name) {
  return Arrived(
      this, static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), Name.c_str(), IMAGE_BITMAP,
                                            0, 0, LoadFlags(*this, LR_COPYFROMRESOURCE))));
}

bool TBitmap::Load(const std::string& Name) {
  TRecordWatch watch(this);
  bool ok;
  if (FindResourceA(GetModuleHandleA(nullptr), Name.c_str(), RT_BITMAP))
    ok = LoadFromResource(Name);
  else
    ok = LoadFromFile(Name);
  if (!watch.Freed) Notify(OnChange, this);
  return ok;
}

void TBitmap::AssignHandle(HBITMAP Source) {
  if (!Source) return;
  Arrived(this, CopyBitmap(Source));
}

void TBitmap::Assign(const TBitmap& Other) {
  if (!Other.Handle) return;
  // A colour the other record was told to leave out comes along: the copy
  // draws as the original does. Read first: Other may be this record.
  const bool chosen = Other.TransparentColorSet;
  const COLORREF color = Other.TransparentColor;
  ReplaceHandle(this, CopyBitmap(Other.Handle), TRUE);
  if (chosen) SetTransparentColor(color);
  Refresh();
  BuildMask(nullptr);
  Notify(OnChange, this);
}

namespace {

bool Refuse(DWORD Error) {
  SetLastError(Error);
  return false;
}

}  // namespace

bool TBitmap::SaveToFile(const std::string& FileName) {
  // Every refusal says why in GetLastError, as the file system's own do.
  if (!Handle) return Refuse(ERROR_INVALID_HANDLE);
  // Sizes that cannot describe a file are refused rather than wrapped round.
  if (Width < 0 || Height < 0) return Refuse(ERROR_INVALID_PARAMETER);
  const unsigned long long stride = (static_cast<unsigned long long>(Width) * 3 + 3) & ~3ull;
  const unsigned long long image = stride * static_cast<unsigned long long>(Height);
  if (image > 0x7FFFFFFFull - 54) return Refuse(ERROR_FILE_TOO_LARGE);
  TImageBuffer file;
  if (!file.Allocate(54 + static_cast<size_t>(image))) return Refuse(ERROR_NOT_ENOUGH_MEMORY);
  std::memset(file.Data.get(), 0, 54);
  BITMAPFILEHEADER* fh = reinterpret_cast<BITMAPFILEHEADER*>(file.Data.get());
  BITMAPINFOHEADER* ih = reinterpret_cast<BITMAPINFOHEADER*>(file.Data.get() + 14);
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
  BYTE* rows = file.Data.get() + 54;
  const int s = static_cast<int>(stride);
  // One GetDIBits gives the same bytes as a GetPixel per pixel, many times
  // faster; per pixel remains for what it cannot read.
  // Rows read from the bitmap zero their own padding; per pixel starts from
  // zeros.
  if (Width && Height && !ReadRows(Handle, Width, Height, s, rows)) {
    std::memset(rows, 0, static_cast<size_t>(image));
    ReadRowsByPixel(Handle, Width, Height, s, rows);
  }
  return WriteImageFile(FileName, file.Data.get(), file.Size);
}

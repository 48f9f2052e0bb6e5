// A bitmap record: one GDI bitmap, a cached description of it, opaque and
// transparent drawing, loading, copying and saving as a 24-bit BMP file.
//
// Transparent drawing works with a monochrome mask that the record builds
// beside the image and a private copy of the image with the masked pixels
// black; the image itself keeps every pixel it came with.
#pragma once

#include <windows.h>

#include <string>

struct TPicture;

struct TBitmap {
  int BitsPerPixel;           // cached by Refresh
  int Width;                  // cached by Refresh
  int Height;                 // cached by Refresh
  BOOL Transparent;           // non-zero: loads ask for LR_LOADTRANSPARENT
  COLORREF TransparentColor;  // what transparent drawing leaves out
  HBITMAP MaskHandle;         // white where the image had TransparentColor
  HBITMAP Handle;             // 0 if none
  TPicture* Owner;            // the picture that embeds this bitmap, if any
  void (*OnChange)(TBitmap* Sender);

  // Bookkeeping that keeps transparent draws right and releases what the
  // record made; Handle and MaskHandle setters make both shared.
  BOOL OwnsHandle;
  BOOL OwnsMask;
  HBITMAP MaskImage;         // the bitmap the current mask was built for; 0 = no current mask
  COLORREF MaskColor;        // the colour the current mask was built for
  BOOL TransparentColorSet;  // set by SetTransparentColor: refreshes keep it
  HBITMAP DrawImage;         // the image with the masked pixels black, for draws; owned

  TBitmap();
  // A copy owns its own bitmap with the same pixels (Assign), but not the
  // owner or the slot, which belong to the record.
  TBitmap(const TBitmap& Other);
  // Moving hands over the bitmap and mask together with their ownership, so a
  // bitmap can be returned by value.
  TBitmap(TBitmap&& Other) noexcept;
  TBitmap& operator=(const TBitmap& Other);
  TBitmap& operator=(TBitmap&& Other) noexcept;
  ~TBitmap();

  int GetBitsPerPixel();
  void SetBitsPerPixel(int Value) { BitsPerPixel = Value; }
  int GetWidth();
  void SetWidth(int Value) { Width = Value; }
  int GetHeight();
  void SetHeight(int Value) { Height = Value; }
  COLORREF GetTransparentColor();
  // A colour set here stays until it is set again or another image arrives;
  // until then refreshes read it from the top left pixel.
  void SetTransparentColor(COLORREF Value);
  BOOL GetTransparent() const { return Transparent; }
  void SetTransparent(BOOL Value) { Transparent = Value; }
  HBITMAP GetMaskHandle() const { return MaskHandle; }
  // The mask is the caller's: it is used by the next draws as it is (for the
  // current bitmap and TransparentColor) and never deleted here.
  void SetMaskHandle(HBITMAP Value);
  HBITMAP GetHandle() const { return Handle; }
  // The bitmap is the caller's: never changed, never deleted here.
  void SetHandle(HBITMAP Value);

  void Refresh();
  void BuildMask(HDC Reference);
  void Draw(HDC Dest, int X, int Y);
  void StretchDraw(HDC Dest, int X, int Y, int DestWidth, int DestHeight);
  void DrawOpaque(HDC Dest, int X, int Y);
  void StretchDrawOpaque(HDC Dest, int X, int Y, int DestWidth, int DestHeight);
  // Loads answer whether a bitmap arrived; a failure leaves no bitmap.
  bool LoadFromFile(const std::string& FileName);
  bool LoadFromResource(const std::string& Name);
  // A bitmap resource of the executable by that name, else a file.
  bool Load(const std::string& Name);
  void AssignHandle(HBITMAP Source);
  void Assign(const TBitmap& Other);
  // True once the whole file is written; a failed save leaves an existing
  // file as it was.
  bool SaveToFile(const std::string& FileName);
  TBitmap* Self() { return this; }
};

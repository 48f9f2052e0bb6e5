// A bitmap record: one GDI bitmap, a cached description of it, opaque and
// transparent drawing, loading, copying and saving as a 24-bit BMP file.
//
// Transparent drawing works with a monochrome mask that the record builds
// beside the image; building it turns the image's transparent-colour pixels
// black, which is what lets the second blit leave the destination alone.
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
  HBITMAP MaskImage;   // the bitmap the current mask was built for; 0 = no current mask
  COLORREF MaskColor;  // the colour the current mask was built for
  BOOL MaskApplied;    // the current mask's pixels were blackened in MaskImage by BuildMask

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
  void SetTransparentColor(COLORREF Value) { TransparentColor = Value; }
  BOOL GetTransparent() const { return Transparent; }
  void SetTransparent(BOOL Value) { Transparent = Value; }
  HBITMAP GetMaskHandle() const { return MaskHandle; }
  // The mask is the caller's: it is used by the next draws as it is (for the
  // current bitmap and TransparentColor) and never deleted here.
  void SetMaskHandle(HBITMAP Value);
  HBITMAP GetHandle() const { return Handle; }
  // The bitmap is the caller's and never deleted here; its transparent-colour
  // pixels turn black, as after every mask build.
  void SetHandle(HBITMAP Value);

  void Refresh();
  void BuildMask(HDC Reference);
  void Draw(HDC Dest, int X, int Y);
  void StretchDraw(HDC Dest, int X, int Y, int DestWidth, int DestHeight);
  void DrawOpaque(HDC Dest, int X, int Y);
  void StretchDrawOpaque(HDC Dest, int X, int Y, int DestWidth, int DestHeight);
  void LoadFromFile(const std::string& FileName);
  void LoadFromResource(const std::string& Name);
  // A bitmap resource of the executable by that name, else a file.
  void Load(const std::string& Name);
  void AssignHandle(HBITMAP Source);
  void Assign(const TBitmap& Other);
  void SaveToFile(const std::string& FileName);
  TBitmap* Self() { return this; }
};

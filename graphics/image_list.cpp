#include "app/platform.h"
#include "app/dpi.h"
#include "graphics/image_list.h"

namespace {

// ILC_COLORDDB with a mask, as a new record's list has it.
const UINT kConstructedFlags = ILC_COLORDDB | ILC_MASK;

TBitmap ListBitmap(HIMAGELIST List, int Index, bool Mask) {
  // The bitmaps reported in info still belong to the list and must not be deleted here. A bad
  // index leaves the result as default-constructed.
  IMAGEINFO info = {};
  TBitmap bitmap;
  if (ImageList_GetImageInfo(List, Index, &info))
    // AssignHandle copies without selecting the list's bitmap, which the
    // list keeps selected in its own context.
    bitmap.AssignHandle(Mask ? info.hbmMask : info.hbmImage);
  return bitmap;
}

}  // namespace

TImageList::TImageList()
    : OwnerWindow(nullptr),
      Width(16),
      Height(16),
      BkColor(0),
      Count(0),
      Handle(ImageList_Create(16, 16, kConstructedFlags, 4, 4)),
      AllocBy(4),
      DrawStyle(ILD_NORMAL),
      ImageStyle(0) {}

TImageList::~TImageList() {
  if (Handle) ImageList_Destroy(Handle);
}

void TImageList::SetOwnerWindow(HWND Value) {
  OwnerWindow = Value;
  Redraw();
}

void TImageList::SetWidth(int Value) {
  Width = Value;
  // A new icon size also empties the list, so images must be added again afterwards; SetHeight has
  // the same effect.
  ImageList_SetIconSize(Handle, Width, Height);
  Redraw();
}

void TImageList::SetHeight(int Value) {
  Height = Value;
  ImageList_SetIconSize(Handle, Width, Height);
  Redraw();
}

COLORREF TImageList::GetBkColor() {
  BkColor = ImageList_GetBkColor(Handle);
  return BkColor;
}

void TImageList::SetBkColor(COLORREF Value) {
  BkColor = Value;
  ImageList_SetBkColor(Handle, Value);
  Redraw();
}

int TImageList::GetCount() {
  Count = ImageList_GetImageCount(Handle);
  return Count;
}

void TImageList::Redraw() {
  if (OwnerWindow) RedrawWindow(OwnerWindow, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE);
}

void TImageList::Recreate() {
  if (Handle) ImageList_Destroy(Handle);
  // The new list starts empty, since the images went with the old one, and it uses 32-bit colour
  // instead of kConstructedFlags.
  Handle = ImageList_Create(Width, Height, ILC_COLOR32 | ILC_MASK, AllocBy, AllocBy);
}

int TImageList::Add(const TBitmap& Image, const TBitmap& Mask) {
  return ImageList_Add(Handle, Image.Handle, Mask.Handle);
}

void TImageList::AddMasked(const TBitmap& Image, COLORREF MaskColor) {
  // The list blackens the mask colour in the bitmap it is given: it gets a
  // copy, and the record keeps its pixels.
  TBitmap copy;
  copy.AssignHandle(Image.Handle);
  ImageList_AddMasked(Handle, copy.Handle ? copy.Handle : Image.Handle, MaskColor);
  Redraw();
}

int TImageList::AddIcon(const TIcon& Icon) {
  // Index -1 appends. The list copies the image, so the record's handle and owner count do not
  // change.
  return ImageList_ReplaceIcon(Handle, -1, Icon.Handle);
}

int TImageList::AddCursor(const TCursor& Cursor) {
  return ImageList_ReplaceIcon(Handle, -1, Cursor.Handle);
}

TBitmap TImageList::GetBitmap(int Index) { return ListBitmap(Handle, Index, false); }

TBitmap TImageList::GetMask(int Index) { return ListBitmap(Handle, Index, true); }

TIcon TImageList::GetIcon(int Index) {
  TIcon icon;
  // The extracted icon is a new one that its receiver must destroy, so the record adopts it as
  // sole counted owner, and returning by value keeps that ownership. A failed extraction leaves
  // Handle 0.
  icon.AdoptHandle(ImageList_GetIcon(Handle, Index, DrawStyle | ImageStyle));
  return icon;
}

TCursor TImageList::GetCursor(int Index) {
  TCursor cursor;
  cursor.AdoptHandle(ImageList_GetIcon(Handle, Index, DrawStyle | ImageStyle));
  return cursor;
}

BOOL TImageList::Delete(int Index) { return ImageList_Remove(Handle, Index); }

void TImageList::Clear() {
  // One removal of position -1 takes every image.
  if (GetCount()) ImageList_Remove(Handle, -1);
}

BOOL TImageList::Draw(int Index, HDC Dest, int X, int Y) {
  return ImageList_Draw(Handle, Index, Dest, X, Y, DrawStyle | ImageStyle);
}

BOOL TImageList::DrawEx(int Index, HDC Dest, int X, int Y, int Dx, int Dy, COLORREF Background,
                        COLORREF Foreground) {
  return ImageList_DrawEx(Handle, Index, Dest, X, Y, Dx, Dy, Background, Foreground,
                          DrawStyle | ImageStyle);
}

SIZE TImageList::SizeForDpi(int Dpi) const {
  return {UnitsToPixels(Width, Dpi), UnitsToPixels(Height, Dpi)};
}

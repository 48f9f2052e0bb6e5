#include "app/platform.h"
#include "graphics/icon_image.h"

HICON LoadIconImageFromFile(const std::string& FileName, UINT Type) {
  // Width and height 0 without LR_DEFAULTSIZE load the image at its own size.
  return static_cast<HICON>(LoadImageA(nullptr, FileName.c_str(), Type, 0, 0, LR_LOADFROMFILE));
}

HICON LoadIconImageFromResource(const std::string& Name, UINT Type) {
  return static_cast<HICON>(
      LoadImageA(GetModuleHandleA(nullptr), Name.c_str(), Type, 0, 0, LR_COPYFROMRESOURCE));
}

BOOL HasIconImageResource(const std::string& Name, UINT Type) {
  HMODULE self = GetModuleHandleA(nullptr);
  bool icon = Type == IMAGE_ICON;
  // Resource compilers store an icon or cursor under its name as a group
  // (RT_GROUP_ICON, RT_GROUP_CURSOR) and its images under numbers, and the
  // group is what LoadImageA reads; asking only for RT_ICON or RT_CURSOR by
  // name would miss every compiled icon and try the name as a file instead.
  if (FindResourceA(self, Name.c_str(), icon ? RT_GROUP_ICON : RT_GROUP_CURSOR)) return TRUE;
  return FindResourceA(self, Name.c_str(), icon ? RT_ICON : RT_CURSOR) != nullptr;
}

TIconGeometry ReadIconGeometry(HICON Image) {
  TIconGeometry g = {};
  ICONINFO info = {};
  BITMAP bm = {};
  GetIconInfo(Image, &info);
  // A monochrome image has no colour bitmap: GetObjectA fails and the size
  // stays 0 while the hot spot is still read.
  GetObjectA(info.hbmColor, sizeof bm, &bm);
  g.Width = bm.bmWidth;
  g.Height = bm.bmHeight;
  g.HotSpotX = static_cast<int>(info.xHotspot);
  g.HotSpotY = static_cast<int>(info.yHotspot);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  return g;
}

void ReleaseIconImage(HICON Handle, BOOL OwnsHandle, UINT Type) {
  if (!Handle || !OwnsHandle) return;
  if (Type == IMAGE_CURSOR)
    DestroyCursor(Handle);
  else
    DestroyIcon(Handle);
}

void ReplaceIconImage(HICON* Handle, BOOL* OwnsHandle, HICON New, BOOL OwnsNew, UINT Type) {
  if (*Handle == New) {
    // The same handle set again stays ours if it was.
    *OwnsHandle = *OwnsHandle || OwnsNew;
    return;
  }
  ReleaseIconImage(*Handle, *OwnsHandle, Type);
  *Handle = New;
  *OwnsHandle = New && OwnsNew;
}

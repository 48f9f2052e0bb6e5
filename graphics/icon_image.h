// What the icon and cursor records share: loading by file or resource name,
// reading back an image's geometry, and releasing the handles they own.
// Not part of the public interface.
#pragma once

#include <windows.h>

#include <string>

struct TIconGeometry {
  int Width;  // of the colour bitmap; 0 for a monochrome image or no image
  int Height;
  int HotSpotX;
  int HotSpotY;
};

// Type is IMAGE_ICON or IMAGE_CURSOR. A failed load gives 0.
HICON LoadIconImageFromFile(const std::string& FileName, UINT Type);
HICON LoadIconImageFromResource(const std::string& Name, UINT Type);
// Whether the executable holds an image of that name that Load should take
// from its resources rather than from a file.
BOOL HasIconImageResource(const std::string& Name, UINT Type);
TIconGeometry ReadIconGeometry(HICON Image);

// Stores New in *Handle; the old handle is destroyed when the record owned it
// and it is not the one coming in.
void ReplaceIconImage(HICON* Handle, BOOL* OwnsHandle, HICON New, BOOL OwnsNew, UINT Type);
void ReleaseIconImage(HICON Handle, BOOL OwnsHandle, UINT Type);

// What the icon and cursor records share: loading by file or resource name,
// reading back an image's geometry, and the owner counts of the handles they
// own. Not part of the public interface.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

struct TIconGeometry {
  int Width;  // of the colour bitmap; 0 for a monochrome image or no image
  int Height;
  int HotSpotX;
  int HotSpotY;
};

// Type is IMAGE_ICON or IMAGE_CURSOR. A failed load gives 0. The image is
// the one that fits the system's size for the type at Dpi (0: the system
// DPI).
HICON LoadIconImageFromFile(const std::string& FileName, UINT Type, int Dpi = 0);
// An .ico or .cur file held in memory; every directory entry and the chosen
// image are checked before the system sees a byte of it.
HICON LoadIconImageFromMemory(const BYTE* Data, size_t Size, UINT Type, int Dpi = 0);
HICON LoadIconImageFromResource(const std::string& Name, UINT Type, int Dpi = 0);
// The system's icon (or cursor) size at a DPI (0: the system DPI).
int IconSizeForDpi(UINT Type, int Dpi);
// Whether the executable holds an image of that name that Load should take
// from its resources rather than from a file.
BOOL HasIconImageResource(const std::string& Name, UINT Type);
TIconGeometry ReadIconGeometry(HICON Image);

// Records that own a handle are counted per handle, so that records sharing
// it (Assign, the Handle setter, copies) all keep it alive and the last one
// to let go destroys it, once.
enum TIconTake {
  IconShare,  // an owned handle gains an owner; any other is only referred to
  IconAdopt,  // the record becomes an owner of the handle
};
// Stores New in *Handle, letting go of the old handle.
void ReplaceIconImage(HICON* Handle, BOOL* OwnsHandle, HICON New, TIconTake Take, UINT Type);
void ReleaseIconImage(HICON Handle, BOOL OwnsHandle, UINT Type);
// How many records own the handle (0 for one no record owns).
int IconImageOwners(HICON Handle);

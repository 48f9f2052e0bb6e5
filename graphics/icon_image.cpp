#include "app/platform.h"
#include "app/dpi.h"
#include "graphics/icon_image.h"

#include "graphics/image_file.h"

#include <cstring>
#include <new>

namespace {

// The owner counts. Few handles are alive at once, so a flat table does; it
// grows without exceptions, and a handle it cannot record is kept alive
// rather than risk destroying it under another record.
struct OwnedImage {
  HICON Handle;
  int Owners;
};
OwnedImage* g_owned = nullptr;
size_t g_ownedCount = 0;
size_t g_ownedCapacity = 0;
SRWLOCK g_ownedLock = SRWLOCK_INIT;

OwnedImage* FindOwned(HICON Handle) {
  for (size_t i = 0; i < g_ownedCount; ++i)
    if (g_owned[i].Handle == Handle) return &g_owned[i];
  return nullptr;
}

// Adds an owner; false when the handle could not be recorded.
bool AddOwner(HICON Handle, bool OnlyIfOwned) {
  AcquireSRWLockExclusive(&g_ownedLock);
  bool ok = true;
  if (OwnedImage* o = FindOwned(Handle)) {
    ++o->Owners;
  } else if (OnlyIfOwned) {
    ok = false;
  } else {
    if (g_ownedCount == g_ownedCapacity) {
      const size_t capacity = g_ownedCapacity ? g_ownedCapacity * 2 : 16;
      OwnedImage* grown = new (std::nothrow) OwnedImage[capacity];
      if (grown) {
        if (g_ownedCount) std::memcpy(grown, g_owned, g_ownedCount * sizeof *g_owned);
        delete[] g_owned;
        g_owned = grown;
        g_ownedCapacity = capacity;
      }
    }
    ok = g_ownedCount < g_ownedCapacity;
    if (ok) g_owned[g_ownedCount++] = OwnedImage{Handle, 1};
  }
  ReleaseSRWLockExclusive(&g_ownedLock);
  return ok;
}

// Drops an owner; true when that was the last one.
bool DropOwner(HICON Handle) {
  AcquireSRWLockExclusive(&g_ownedLock);
  bool last = false;
  if (OwnedImage* o = FindOwned(Handle)) {
    last = --o->Owners == 0;
    if (last) *o = g_owned[--g_ownedCount];
  }
  ReleaseSRWLockExclusive(&g_ownedLock);
  return last;
}

DWORD ReadDword(const BYTE* P) { return P[0] | (P[1] << 8) | (P[2] << 16) | (DWORD(P[3]) << 24); }
WORD ReadWord(const BYTE* P) { return static_cast<WORD>(P[0] | (P[1] << 8)); }
DWORD ReadBigDword(const BYTE* P) { return DWORD(P[0]) << 24 | P[1] << 16 | P[2] << 8 | P[3]; }

const int kMaxSide = 1024;  // larger icons are no icons a user meets

// A PNG image whose chunks all lie inside the entry, beginning with a sound
// IHDR and ending with IEND; its size goes to *Width and *Height.
bool IsSoundPng(const BYTE* P, size_t Size, int* Width, int* Height) {
  static const BYTE kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (Size < 8 + 25 + 12 || std::memcmp(P, kSignature, 8) != 0) return false;
  if (ReadBigDword(P + 8) != 13 || std::memcmp(P + 12, "IHDR", 4) != 0) return false;
  const DWORD w = ReadBigDword(P + 16), h = ReadBigDword(P + 20);
  const BYTE depth = P[24], colour = P[25];
  if (!w || !h || w > kMaxSide || h > kMaxSide) return false;
  const bool known =
      (colour == 0 && (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)) ||
      (colour == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8)) ||
      ((colour == 2 || colour == 4 || colour == 6) && (depth == 8 || depth == 16));
  if (!known || P[26] != 0 || P[27] != 0 || P[28] > 1) return false;
  for (size_t at = 8; at + 12 <= Size;) {
    const unsigned long long length = ReadBigDword(P + at);
    if (at + 12 + length > Size) return false;
    if (std::memcmp(P + at + 4, "IEND", 4) == 0) {
      *Width = static_cast<int>(w);
      *Height = static_cast<int>(h);
      return true;
    }
    at += static_cast<size_t>(12 + length);
  }
  return false;
}

// A device-independent icon image: header, colour table, colour bits and
// the AND mask, all inside the entry.
bool IsSoundIconDib(const BYTE* P, size_t Size, int* Width, int* Height) {
  if (Size < sizeof(BITMAPINFOHEADER)) return false;
  const DWORD header = ReadDword(P);
  const long long w = static_cast<LONG>(ReadDword(P + 4));
  const long long h2 = static_cast<LONG>(ReadDword(P + 8));
  const unsigned planes = ReadWord(P + 12), bpp = ReadWord(P + 14);
  const DWORD compression = ReadDword(P + 16), used = ReadDword(P + 32);
  if (header < sizeof(BITMAPINFOHEADER) || header > sizeof(BITMAPV5HEADER) || header > Size)
    return false;
  // The height covers the colour image and the mask below it.
  if (w <= 0 || h2 <= 0 || h2 % 2 || w > kMaxSide || h2 / 2 > kMaxSide || planes != 1) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  if (compression != BI_RGB) return false;
  if (bpp <= 8 && used > (1u << bpp)) return false;
  const unsigned long long entries = bpp <= 8 ? (used ? used : 1u << bpp) : used;
  const unsigned long long h = h2 / 2;
  const unsigned long long colour = (w * bpp + 31) / 32 * 4 * h;
  const unsigned long long mask = (w + 31) / 32 * 4 * h;
  if (header + entries * 4 + colour + mask > Size) return false;
  *Width = static_cast<int>(w);
  *Height = static_cast<int>(h);
  return true;
}

}  // namespace

int IconSizeForDpi(UINT Type, int Dpi) {
  const int metric = Type == IMAGE_CURSOR ? SM_CXCURSOR : SM_CXICON;
  const int system = SystemDpi();
  if (Dpi <= 0 || Dpi == system) return GetSystemMetrics(metric);
  using MetricsForDpiFn = int(WINAPI*)(int, UINT);
  static const auto forDpi = reinterpret_cast<MetricsForDpiFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("user32.dll"), "GetSystemMetricsForDpi")));
  if (forDpi) return forDpi(metric, static_cast<UINT>(Dpi));
  return MulDiv(GetSystemMetrics(metric), Dpi, system);
}

HICON LoadIconImageFromMemory(const BYTE* Data, size_t Size, UINT Type, int Dpi) {
  // Animated cursors ("RIFF" files) are not taken: only .ico and .cur
  // directories, whose every entry is checked here.
  if (Size < 6 || ReadWord(Data) != 0) return nullptr;
  const WORD kind = ReadWord(Data + 2), count = ReadWord(Data + 4);
  if ((kind != 1 && kind != 2) || count == 0) return nullptr;
  const size_t directory = 6 + 16 * static_cast<size_t>(count);
  if (directory > Size) return nullptr;
  // The entry nearest the system's size for the type, the deeper one of
  // equal distance; it is created at its own size.
  const int wanted = IconSizeForDpi(Type, Dpi);
  int best = -1, bestWidth = 0, bestHeight = 0, bestDistance = 0, bestDepth = 0;
  for (int i = 0; i < count; ++i) {
    const BYTE* e = Data + 6 + 16 * i;
    const unsigned long long bytes = ReadDword(e + 8), offset = ReadDword(e + 12);
    if (offset < directory || offset + bytes > Size) return nullptr;
    int w = 0, h = 0, depth = 32;
    const BYTE* image = Data + offset;
    if (IsSoundPng(image, static_cast<size_t>(bytes), &w, &h)) {
      depth = 32;
    } else if (IsSoundIconDib(image, static_cast<size_t>(bytes), &w, &h)) {
      depth = ReadWord(image + 14);
    } else {
      return nullptr;
    }
    const int distance = w > wanted ? w - wanted : wanted - w;
    if (best < 0 || distance < bestDistance || (distance == bestDistance && depth > bestDepth)) {
      best = i;
      bestWidth = w;
      bestHeight = h;
      bestDistance = distance;
      bestDepth = depth;
    }
  }
  const BYTE* e = Data + 6 + 16 * best;
  const size_t bytes = ReadDword(e + 8), offset = ReadDword(e + 12);
  const bool icon = Type == IMAGE_ICON;
  // A cursor image is handed over as a cursor resource holds it: the hot
  // spot first (from the .cur entry; the centre for an icon file).
  const size_t lead = icon ? 0 : 4;
  TImageBuffer image;
  if (!image.Allocate(lead + bytes)) return nullptr;
  if (!icon) {
    const WORD x = kind == 2 ? ReadWord(e + 4) : static_cast<WORD>(bestWidth / 2);
    const WORD y = kind == 2 ? ReadWord(e + 6) : static_cast<WORD>(bestHeight / 2);
    std::memcpy(image.Data.get(), &x, 2);
    std::memcpy(image.Data.get() + 2, &y, 2);
  }
  std::memcpy(image.Data.get() + lead, Data + offset, bytes);
  return CreateIconFromResourceEx(image.Data.get(), static_cast<DWORD>(image.Size), icon,
                                  0x00030000, bestWidth, bestHeight, LR_DEFAULTCOLOR);
}

HICON LoadIconImageFromFile(const std::string& FileName, UINT Type, int Dpi) {
  TImageBuffer file;
  if (!ReadImageFile(FileName, &file)) return nullptr;
  return LoadIconImageFromMemory(file.Data.get(), file.Size, Type, Dpi);
}

HICON LoadIconImageFromResource(const std::string& Name, UINT Type, int Dpi) {
  // At the system DPI the system picks the image itself and keeps its size;
  // at another it is asked for that DPI's size.
  const int size = Dpi > 0 && Dpi != SystemDpi() ? IconSizeForDpi(Type, Dpi) : 0;
  return static_cast<HICON>(
      LoadImageA(GetModuleHandleA(nullptr), Name.c_str(), Type, size, size, LR_COPYFROMRESOURCE));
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
  // Hot spots are unsigned 16-bit numbers in files and resources; Wine reads
  // them as signed, so 65535 comes back as 0xFFFFFFFF.
  auto spot = [](DWORD v) { return static_cast<int>(v >= 0xFFFF8000u ? v & 0xFFFF : v); };
  g.HotSpotX = spot(info.xHotspot);
  g.HotSpotY = spot(info.yHotspot);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  return g;
}

void ReleaseIconImage(HICON Handle, BOOL OwnsHandle, UINT Type) {
  if (!Handle || !OwnsHandle || !DropOwner(Handle)) return;
  if (Type == IMAGE_CURSOR)
    DestroyCursor(Handle);
  else
    DestroyIcon(Handle);
}

void ReplaceIconImage(HICON* Handle, BOOL* OwnsHandle, HICON New, TIconTake Take, UINT Type) {
  // The same handle set again keeps what the record had; a record that only
  // referred to it may become an owner.
  if (*Handle == New && *OwnsHandle) return;
  BOOL owns = FALSE;
  if (New) owns = AddOwner(New, Take == IconShare);
  // The new owner is counted before the old one lets go, so setting a
  // handle the record already holds never destroys it in between.
  ReleaseIconImage(*Handle, *OwnsHandle, Type);
  *Handle = New;
  *OwnsHandle = owns;
}

int IconImageOwners(HICON Handle) {
  AcquireSRWLockExclusive(&g_ownedLock);
  const OwnedImage* o = FindOwned(Handle);
  const int owners = o ? o->Owners : 0;
  ReleaseSRWLockExclusive(&g_ownedLock);
  return owners;
}

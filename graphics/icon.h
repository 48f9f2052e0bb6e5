// An icon record: one icon handle, the size learned by the last load, and an
// event raised whenever the handle is set. Icons the records loaded (file,
// resource, or handed over with AdoptHandle) are counted per handle: every
// record holding one (through SetHandle, Assign or a copy too) is an owner,
// and the last owner to let go destroys it. System defaults and the caller's
// own handles are shared and never destroyed here.
#pragma once

#include <windows.h>

#include <string>

struct TPicture;

struct TIcon {
  int Width;        // of the colour bitmap, as learned by the last load
  int Height;       // likewise
  TPicture* Owner;  // the picture that embeds this icon, if any
  HICON Handle;
  void (*OnChange)(TIcon* Sender);
  BOOL OwnsHandle;  // whether this record is one of Handle's counted owners
  // The DPI loads fit the image to (the icon size the system gives for it); 0
  // is the system DPI. A form sets its icon's to its window's.
  int PixelsPerInch;
  // Where the last load took the image from: a file (its full path) or, when
  // LoadedFromResource, a resource of the executable; empty once a handle
  // came otherwise. Reload takes it from there again.
  std::string LoadedFrom;
  BOOL LoadedFromResource;

  TIcon();
  // A copy shares the handle (as Assign does) and takes the size, but not the
  // owner or the slot, which belong to the record.
  TIcon(const TIcon& Other);
  // Moving hands over the handle together with its ownership, so an icon can
  // be returned by value; the moved-from record is left with no handle.
  TIcon(TIcon&& Other) noexcept;
  TIcon& operator=(const TIcon& Other);
  TIcon& operator=(TIcon&& Other) noexcept;
  ~TIcon();

  int GetWidth() const { return Width; }
  void SetWidth(int) {}  // the size only comes from a load
  int GetHeight() const { return Height; }
  void SetHeight(int) {}
  int GetPixelsPerInch() const { return PixelsPerInch; }
  void SetPixelsPerInch(int Value) { PixelsPerInch = Value; }

  // Loads answer whether an image arrived; a failure leaves Handle 0.
  bool LoadFromFile(const std::string& FileName);
  bool LoadFromResource(const std::string& Name);
  // A resource of the executable by that name, else a file.
  bool Load(const std::string& Name);
  // The image again from where it was loaded, at PixelsPerInch (a form's
  // icon on a move to a display of another DPI). False, with the icon as it
  // was, when it came from no file or resource or that load fails.
  bool Reload();
  void SetHandle(HICON Value);
  // Like SetHandle, but the record takes ownership (icons made for it, such
  // as those an image list extracts).
  void AdoptHandle(HICON Value);
  void Assign(const TIcon& Other);
  TIcon* Self() { return this; }
};

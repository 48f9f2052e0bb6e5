// An icon record: one icon handle, the size learned by the last load, and an
// event raised whenever the handle is set. Icons the record loaded itself
// (file, resource, or handed over with AdoptHandle) are destroyed when
// replaced and at destruction; system defaults and handles that came in
// through SetHandle or Assign are shared and never destroyed here.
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
  BOOL OwnsHandle;  // whether Handle was loaded here and must be destroyed here

  TIcon();
  // A copy shares the handle (as Assign does) and takes the size, but not the
  // owner or the slot, which belong to the record.
  TIcon(const TIcon& Other);
  // Moving hands over the handle together with its ownership, so an icon can
  // be returned by value.
  TIcon(TIcon&& Other) noexcept;
  TIcon& operator=(const TIcon& Other);
  TIcon& operator=(TIcon&& Other) noexcept;
  ~TIcon();

  int GetWidth() const { return Width; }
  void SetWidth(int) {}  // the size only comes from a load
  int GetHeight() const { return Height; }
  void SetHeight(int) {}

  void LoadFromFile(const std::string& FileName);
  void LoadFromResource(const std::string& Name);
  // A resource of the executable by that name, else a file.
  void Load(const std::string& Name);
  void SetHandle(HICON Value);
  // Like SetHandle, but the record takes ownership (icons made for it, such
  // as those an image list extracts).
  void AdoptHandle(HICON Value);
  void Assign(const TIcon& Other);
  TIcon* Self() { return this; }
};

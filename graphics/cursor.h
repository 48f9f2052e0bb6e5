// A cursor record: one cursor handle, the size and hot spot learned by the
// last load, and an event raised whenever the handle is set. Ownership
// follows the icon's rule: loaded and adopted cursors are counted per handle
// and destroyed by their last owner; system defaults and the caller's own
// handles are only shared.
#pragma once

#include <windows.h>

#include <string>

struct TPicture;

struct TCursor {
  int Width;   // of the colour bitmap, as learned by the last load
  int Height;  // likewise
  int HotSpotX;
  int HotSpotY;
  TPicture* Owner;  // the picture that embeds this cursor, if any
  HCURSOR Handle;
  void (*OnChange)(TCursor* Sender);
  BOOL OwnsHandle;  // whether this record is one of Handle's counted owners

  TCursor();
  // A copy shares the handle and takes size and hot spot, not owner or slot.
  TCursor(const TCursor& Other);
  // Moving hands over the handle together with its ownership; the moved-from
  // record is left with no handle.
  TCursor(TCursor&& Other) noexcept;
  TCursor& operator=(const TCursor& Other);
  TCursor& operator=(TCursor&& Other) noexcept;
  ~TCursor();

  // These store the numbers only: the cursor itself does not change.
  int GetWidth() const { return Width; }
  void SetWidth(int Value) { Width = Value; }
  int GetHeight() const { return Height; }
  void SetHeight(int Value) { Height = Value; }
  int GetHotSpotX() const { return HotSpotX; }
  void SetHotSpotX(int Value) { HotSpotX = Value; }
  int GetHotSpotY() const { return HotSpotY; }
  void SetHotSpotY(int Value) { HotSpotY = Value; }

  // Loads answer whether an image arrived; a failure leaves Handle 0.
  bool LoadFromFile(const std::string& FileName);
  bool LoadFromResource(const std::string& Name);
  // A resource of the executable by that name, else a file.
  bool Load(const std::string& Name);
  void SetHandle(HCURSOR Value);
  // Like SetHandle, but the record takes ownership.
  void AdoptHandle(HCURSOR Value);
  void Assign(const TCursor& Other);
  TCursor* Self() { return this; }
};

/*
 * Holds a cursor handle together with a flag for its ownership; the two have to change together,
 * as the release calls use both. Loads and AdoptHandle pass a new image with IconAdopt, while
 * SetHandle and copies use IconShare. Changes to an existing record end by notifying its OnChange
 * handler.
 */
#include "app/platform.h"
#include "graphics/cursor.h"
#include "graphics/icon_image.h"
#include "graphics/notify.h"

namespace {

// A null Image is processed like any other, so a failed load also replaces the old cursor and
// notifies. The geometry is read first so the handler sees current values, and Cursor is not
// touched after the call.
bool Loaded(TCursor* Cursor, HCURSOR Image) {
  ReplaceIconImage(&Cursor->Handle, &Cursor->OwnsHandle, Image, IconAdopt, IMAGE_CURSOR);
  TIconGeometry g = ReadIconGeometry(Cursor->Handle);
  Cursor->Width = g.Width;
  Cursor->Height = g.Height;
  Cursor->HotSpotX = g.HotSpotX;
  Cursor->HotSpotY = g.HotSpotY;
  Notify(Cursor->OnChange, Cursor);
  return Image != nullptr;
}

}  // namespace

TCursor::TCursor()
    : Width(0),
      Height(0),
      HotSpotX(0),
      HotSpotY(0),
      Owner(nullptr),
      Handle(LoadCursorA(nullptr, IDC_ARROW)),
      OnChange(nullptr),
      OwnsHandle(FALSE) {}

TCursor::TCursor(const TCursor& Other)
    : Width(Other.Width),
      Height(Other.Height),
      HotSpotX(Other.HotSpotX),
      HotSpotY(Other.HotSpotY),
      Owner(nullptr),
      Handle(nullptr),
      OnChange(nullptr),
      OwnsHandle(FALSE) {
  ReplaceIconImage(&Handle, &OwnsHandle, Other.Handle, IconShare, IMAGE_CURSOR);
}

// Starting from a default record gives the move assignment valid fields to release.
TCursor::TCursor(TCursor&& Other) noexcept : TCursor() { *this = static_cast<TCursor&&>(Other); }

TCursor& TCursor::operator=(const TCursor& Other) {
  Assign(Other);
  return *this;
}

TCursor& TCursor::operator=(TCursor&& Other) noexcept {
  // Without this test a self-move would release the handle and then clear it.
  if (&Other == this) return *this;
  // The other record's ownership moves over as it is: no count changes.
  ReleaseIconImage(Handle, OwnsHandle, IMAGE_CURSOR);
  Handle = Other.Handle;
  OwnsHandle = Other.OwnsHandle;
  // The moved-from record holds nothing: it could not keep the icon alive.
  Other.Handle = nullptr;
  Other.OwnsHandle = FALSE;
  Width = Other.Width;
  Height = Other.Height;
  HotSpotX = Other.HotSpotX;
  HotSpotY = Other.HotSpotY;
  Notify(OnChange, this);
  return *this;
}

TCursor::~TCursor() {
  TRecordWatch::Freeing(this);
  ReleaseIconImage(Handle, OwnsHandle, IMAGE_CURSOR);
}

bool TCursor::LoadFromFile(const std::string& FileName) {
  return Loaded(this, LoadIconImageFromFile(FileName, IMAGE_CURSOR));
}

bool TCursor::LoadFromResource(const std::string& Name) {
  return Loaded(this, LoadIconImageFromResource(Name, IMAGE_CURSOR));
}

bool TCursor::Load(const std::string& Name) {
  // The nested load already notifies, and a handler may free this record. The destructor reports
  // that through TRecordWatch, and the second notification is then skipped because it would read a
  // dead member.
  TRecordWatch watch(this);
  bool ok;
  if (HasIconImageResource(Name, IMAGE_CURSOR))
    ok = LoadFromResource(Name);
  else
    ok = LoadFromFile(Name);
  if (!watch.Freed) Notify(OnChange, this);
  return ok;
}

void TCursor::SetHandle(HCURSOR Value) {
  ReplaceIconImage(&Handle, &OwnsHandle, Value, IconShare, IMAGE_CURSOR);
  Notify(OnChange, this);
}

void TCursor::AdoptHandle(HCURSOR Value) {
  ReplaceIconImage(&Handle, &OwnsHandle, Value, IconAdopt, IMAGE_CURSOR);
  Notify(OnChange, this);
}

void TCursor::Assign(const TCursor& Other) { SetHandle(Other.Handle); }

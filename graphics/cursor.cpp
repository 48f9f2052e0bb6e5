#include "app/platform.h"
#include "graphics/cursor.h"
#include "graphics/icon_image.h"
#include "graphics/notify.h"

namespace {

void Loaded(TCursor* Cursor, HCURSOR Image) {
  ReplaceIconImage(&Cursor->Handle, &Cursor->OwnsHandle, Image, TRUE, IMAGE_CURSOR);
  TIconGeometry g = ReadIconGeometry(Cursor->Handle);
  Cursor->Width = g.Width;
  Cursor->Height = g.Height;
  Cursor->HotSpotX = g.HotSpotX;
  Cursor->HotSpotY = g.HotSpotY;
  Notify(Cursor->OnChange, Cursor);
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
      Handle(Other.Handle),
      OnChange(nullptr),
      OwnsHandle(FALSE) {}

TCursor::TCursor(TCursor&& Other) noexcept : TCursor(static_cast<const TCursor&>(Other)) {
  OwnsHandle = Other.OwnsHandle;
  Other.OwnsHandle = FALSE;
}

TCursor& TCursor::operator=(const TCursor& Other) {
  Assign(Other);
  return *this;
}

TCursor& TCursor::operator=(TCursor&& Other) noexcept {
  if (&Other == this) return *this;
  BOOL owned = Other.OwnsHandle;
  Other.OwnsHandle = FALSE;
  ReplaceIconImage(&Handle, &OwnsHandle, Other.Handle, owned, IMAGE_CURSOR);
  Width = Other.Width;
  Height = Other.Height;
  HotSpotX = Other.HotSpotX;
  HotSpotY = Other.HotSpotY;
  Notify(OnChange, this);
  return *this;
}

TCursor::~TCursor() { ReleaseIconImage(Handle, OwnsHandle, IMAGE_CURSOR); }

void TCursor::LoadFromFile(const std::string& FileName) {
  Loaded(this, LoadIconImageFromFile(FileName, IMAGE_CURSOR));
}

void TCursor::LoadFromResource(const std::string& Name) {
  Loaded(this, LoadIconImageFromResource(Name, IMAGE_CURSOR));
}

void TCursor::Load(const std::string& Name) {
  if (HasIconImageResource(Name, IMAGE_CURSOR))
    LoadFromResource(Name);
  else
    LoadFromFile(Name);
  Notify(OnChange, this);
}

void TCursor::SetHandle(HCURSOR Value) {
  ReplaceIconImage(&Handle, &OwnsHandle, Value, FALSE, IMAGE_CURSOR);
  Notify(OnChange, this);
}

void TCursor::AdoptHandle(HCURSOR Value) {
  ReplaceIconImage(&Handle, &OwnsHandle, Value, TRUE, IMAGE_CURSOR);
  Notify(OnChange, this);
}

void TCursor::Assign(const TCursor& Other) { SetHandle(Other.Handle); }

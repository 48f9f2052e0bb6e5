#include "app/platform.h"
#include "graphics/icon.h"
#include "graphics/icon_image.h"
#include "graphics/notify.h"

namespace {

bool Loaded(TIcon* Icon, HICON Image) {
  ReplaceIconImage(&Icon->Handle, &Icon->OwnsHandle, Image, IconAdopt, IMAGE_ICON);
  TIconGeometry g = ReadIconGeometry(Icon->Handle);
  Icon->Width = g.Width;
  Icon->Height = g.Height;
  Notify(Icon->OnChange, Icon);
  return Image != nullptr;
}

}  // namespace

TIcon::TIcon()
    : Width(0),
      Height(0),
      Owner(nullptr),
      Handle(LoadIconA(nullptr, IDI_WINLOGO)),
      OnChange(nullptr),
      OwnsHandle(FALSE),
      PixelsPerInch(0) {}

TIcon::TIcon(const TIcon& Other)
    : Width(Other.Width),
      Height(Other.Height),
      Owner(nullptr),
      Handle(nullptr),
      OnChange(nullptr),
      OwnsHandle(FALSE),
      PixelsPerInch(0) {
  ReplaceIconImage(&Handle, &OwnsHandle, Other.Handle, IconShare, IMAGE_ICON);
}

TIcon::TIcon(TIcon&& Other) noexcept : TIcon() { *this = static_cast<TIcon&&>(Other); }

TIcon& TIcon::operator=(const TIcon& Other) {
  Assign(Other);
  return *this;
}

TIcon& TIcon::operator=(TIcon&& Other) noexcept {
  if (&Other == this) return *this;
  // The other record's ownership moves over as it is: no count changes.
  ReleaseIconImage(Handle, OwnsHandle, IMAGE_ICON);
  Handle = Other.Handle;
  OwnsHandle = Other.OwnsHandle;
  // The moved-from record holds nothing: it could not keep the icon alive.
  Other.Handle = nullptr;
  Other.OwnsHandle = FALSE;
  Width = Other.Width;
  Height = Other.Height;
  Notify(OnChange, this);
  return *this;
}

TIcon::~TIcon() {
  TRecordWatch::Freeing(this);
  ReleaseIconImage(Handle, OwnsHandle, IMAGE_ICON);
}

bool TIcon::LoadFromFile(const std::string& FileName) {
  return Loaded(this, LoadIconImageFromFile(FileName, IMAGE_ICON, PixelsPerInch));
}

bool TIcon::LoadFromResource(const std::string& Name) {
  return Loaded(this, LoadIconImageFromResource(Name, IMAGE_ICON, PixelsPerInch));
}

bool TIcon::Load(const std::string& Name) {
  TRecordWatch watch(this);
  bool ok;
  if (HasIconImageResource(Name, IMAGE_ICON))
    ok = LoadFromResource(Name);
  else
    ok = LoadFromFile(Name);
  if (!watch.Freed) Notify(OnChange, this);
  return ok;
}

void TIcon::SetHandle(HICON Value) {
  ReplaceIconImage(&Handle, &OwnsHandle, Value, IconShare, IMAGE_ICON);
  Notify(OnChange, this);
}

void TIcon::AdoptHandle(HICON Value) {
  ReplaceIconImage(&Handle, &OwnsHandle, Value, IconAdopt, IMAGE_ICON);
  Notify(OnChange, this);
}

void TIcon::Assign(const TIcon& Other) { SetHandle(Other.Handle); }

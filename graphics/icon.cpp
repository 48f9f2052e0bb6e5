#include "app/platform.h"
#include "graphics/icon.h"
#include "graphics/icon_image.h"
#include "graphics/notify.h"

namespace {

void Loaded(TIcon* Icon, HICON Image) {
  ReplaceIconImage(&Icon->Handle, &Icon->OwnsHandle, Image, TRUE, IMAGE_ICON);
  TIconGeometry g = ReadIconGeometry(Icon->Handle);
  Icon->Width = g.Width;
  Icon->Height = g.Height;
  Notify(Icon->OnChange, Icon);
}

}  // namespace

TIcon::TIcon()
    : Width(0),
      Height(0),
      Owner(nullptr),
      Handle(LoadIconA(nullptr, IDI_WINLOGO)),
      OnChange(nullptr),
      OwnsHandle(FALSE) {}

TIcon::TIcon(const TIcon& Other)
    : Width(Other.Width),
      Height(Other.Height),
      Owner(nullptr),
      Handle(Other.Handle),
      OnChange(nullptr),
      OwnsHandle(FALSE) {}

TIcon::TIcon(TIcon&& Other) noexcept : TIcon(static_cast<const TIcon&>(Other)) {
  OwnsHandle = Other.OwnsHandle;
  Other.OwnsHandle = FALSE;
}

TIcon& TIcon::operator=(const TIcon& Other) {
  Assign(Other);
  return *this;
}

TIcon& TIcon::operator=(TIcon&& Other) noexcept {
  if (&Other == this) return *this;
  BOOL owned = Other.OwnsHandle;
  Other.OwnsHandle = FALSE;
  ReplaceIconImage(&Handle, &OwnsHandle, Other.Handle, owned, IMAGE_ICON);
  Width = Other.Width;
  Height = Other.Height;
  Notify(OnChange, this);
  return *this;
}

TIcon::~TIcon() { ReleaseIconImage(Handle, OwnsHandle, IMAGE_ICON); }

void TIcon::LoadFromFile(const std::string& FileName) {
  Loaded(this, LoadIconImageFromFile(FileName, IMAGE_ICON));
}

void TIcon::LoadFromResource(const std::string& Name) {
  Loaded(this, LoadIconImageFromResource(Name, IMAGE_ICON));
}

void TIcon::Load(const std::string& Name) {
  if (HasIconImageResource(Name, IMAGE_ICON))
    LoadFromResource(Name);
  else
    LoadFromFile(Name);
  Notify(OnChange, this);
}

void TIcon::SetHandle(HICON Value) {
  ReplaceIconImage(&Handle, &OwnsHandle, Value, FALSE, IMAGE_ICON);
  Notify(OnChange, this);
}

void TIcon::AdoptHandle(HICON Value) {
  ReplaceIconImage(&Handle, &OwnsHandle, Value, TRUE, IMAGE_ICON);
  Notify(OnChange, this);
}

void TIcon::Assign(const TIcon& Other) { SetHandle(Other.Handle); }

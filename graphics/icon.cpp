/*
 * Holds one icon handle per record and uses shared owner counts to decide when an image is
 * destroyed. Loads fetch an image at PixelsPerInch and pass it to one helper, which installs it,
 * notes its source for Reload, reads its size and raises OnChange last. Handles set from outside
 * clear that source. OnChange runs the program's code, which may free the record, so code that
 * still needs the record afterwards has to check first.
 */
#include "app/platform.h"
#include "graphics/icon.h"
#include "app/text.h"
#include "graphics/icon_image.h"
#include "graphics/notify.h"

namespace {

bool Loaded(TIcon* Icon, HICON Image, const std::string& From, BOOL FromResource) {
  // A null Image goes through as well: the old icon is released, Handle becomes 0, the source is
  // emptied and the size reads as 0 by 0.
  ReplaceIconImage(&Icon->Handle, &Icon->OwnsHandle, Image, IconAdopt, IMAGE_ICON);
  Icon->LoadedFrom = Image ? From : std::string();
  Icon->LoadedFromResource = Image ? FromResource : FALSE;
  TIconGeometry g = ReadIconGeometry(Icon->Handle);
  Icon->Width = g.Width;
  Icon->Height = g.Height;
  Notify(Icon->OnChange, Icon);
  return Image != nullptr;
}

// A file's full name: a reload finds the same file after the working
// folder changed.
std::string FullFileName(const std::string& FileName) {
  std::wstring wide = WideText(FileName);
  wchar_t full[MAX_PATH];
  DWORD n = GetFullPathNameW(wide.c_str(), MAX_PATH, full, nullptr);
  // A result of MAX_PATH or more is the buffer size needed, not a length written, and 0 is
  // failure; both keep the name as given.
  return n > 0 && n < MAX_PATH ? NarrowText(full, static_cast<int>(n)) : FileName;
}

}  // namespace

TIcon::TIcon()
    : Width(0),
      Height(0),
      Owner(nullptr),
      Handle(LoadIconA(nullptr, IDI_WINLOGO)),
      OnChange(nullptr),
      OwnsHandle(FALSE),
      PixelsPerInch(0),
      LoadedFromResource(FALSE) {}

TIcon::TIcon(const TIcon& Other)
    : Width(Other.Width),
      Height(Other.Height),
      Owner(nullptr),
      Handle(nullptr),
      OnChange(nullptr),
      OwnsHandle(FALSE),
      PixelsPerInch(0),
      LoadedFrom(Other.LoadedFrom),
      LoadedFromResource(Other.LoadedFromResource) {
  // IconShare adds an owner only if the handle is already counted, so a copy of a system icon
  // stays a plain reference.
  ReplaceIconImage(&Handle, &OwnsHandle, Other.Handle, IconShare, IMAGE_ICON);
}

// The default icon set first is not owned, so the assignment has nothing to destroy.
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
  // The swap takes the source without copying the string; the clear below then drops this record's
  // old one.
  LoadedFrom.swap(Other.LoadedFrom);
  LoadedFromResource = Other.LoadedFromResource;
  Other.LoadedFrom.clear();
  Notify(OnChange, this);
  return *this;
}

TIcon::~TIcon() {
  TRecordWatch::Freeing(this);
  ReleaseIconImage(Handle, OwnsHandle, IMAGE_ICON);
}

bool TIcon::LoadFromFile(const std::string& FileName) {
  return Loaded(this, LoadIconImageFromFile(FileName, IMAGE_ICON, PixelsPerInch),
                FullFileName(FileName), FALSE);
}

bool TIcon::LoadFromResource(const std::string& Name) {
  return Loaded(this, LoadIconImageFromResource(Name, IMAGE_ICON, PixelsPerInch), Name, TRUE);
}

bool TIcon::Reload() {
  if (LoadedFrom.empty()) return false;
  const std::string from = LoadedFrom;  // the slot of the load may change it
  const BOOL resource = LoadedFromResource;
  HICON image = resource ? LoadIconImageFromResource(from, IMAGE_ICON, PixelsPerInch)
                         : LoadIconImageFromFile(from, IMAGE_ICON, PixelsPerInch);
  // The image is tested first because Loaded would replace the current icon even with null.
  return image && Loaded(this, image, from, resource);
}

bool TIcon::Load(const std::string& Name) {
  TRecordWatch watch(this);
  bool ok;
  if (HasIconImageResource(Name, IMAGE_ICON))
    ok = LoadFromResource(Name);
  else
    ok = LoadFromFile(Name);
  // The load has already raised OnChange once; this second call is skipped if that handler freed
  // the record.
  if (!watch.Freed) Notify(OnChange, this);
  return ok;
}

void TIcon::SetHandle(HICON Value) {
  ReplaceIconImage(&Handle, &OwnsHandle, Value, IconShare, IMAGE_ICON);
  LoadedFrom.clear();
  Notify(OnChange, this);
}

void TIcon::AdoptHandle(HICON Value) {
  // Unlike IconShare, IconAdopt starts a count for a handle not yet recorded, so the last owner
  // destroys it.
  ReplaceIconImage(&Handle, &OwnsHandle, Value, IconAdopt, IMAGE_ICON);
  LoadedFrom.clear();
  Notify(OnChange, this);
}

void TIcon::Assign(const TIcon& Other) {
  // The image and where it came from: the copy can be loaded again too.
  const std::string from = Other.LoadedFrom;
  const BOOL resource = Other.LoadedFromResource;
  ReplaceIconImage(&Handle, &OwnsHandle, Other.Handle, IconShare, IMAGE_ICON);
  LoadedFrom = from;
  LoadedFromResource = resource;
  Notify(OnChange, this);
}

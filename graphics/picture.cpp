/*
 * Routes the change events of an icon, a cursor and a bitmap into one picture event, through the
 * Owner links and handlers that the constructor sets.
 */
#include "app/platform.h"
#include "graphics/picture.h"

namespace {

template <typename Member>
void MemberChanged(Member* Sender, int Kind) {
  TPicture* picture = Sender->Owner;
  if (!picture) return;
  // Set before the event, so the handler already sees which member changed.
  picture->Kind = Kind;
  if (picture->OnChange) picture->OnChange(picture, Sender);
}

void BitmapChanged(TBitmap* Sender) { MemberChanged(Sender, PictureBitmap); }
void IconChanged(TIcon* Sender) { MemberChanged(Sender, PictureIcon); }
void CursorChanged(TCursor* Sender) { MemberChanged(Sender, PictureCursor); }

}  // namespace

TPicture::TPicture() : Kind(PictureBitmap), OnChange(nullptr) {
  Icon.Owner = this;
  Icon.OnChange = IconChanged;
  Cursor.Owner = this;
  Cursor.OnChange = CursorChanged;
  Bitmap.Owner = this;
  Bitmap.OnChange = BitmapChanged;
}

TPicture::TPicture(const TPicture& Other) : TPicture() { *this = Other; }

TPicture& TPicture::operator=(const TPicture& Other) {
  if (&Other == this) return *this;
  Kind = Other.Kind;
  Icon.Assign(Other.Icon);
  Cursor.Assign(Other.Cursor);
  Bitmap.Assign(Other.Bitmap);
  // Copied last: events raised by the member copies above go to this picture's former handler, or
  // nowhere in a new copy.
  OnChange = Other.OnChange;
  return *this;
}

// A holder of one icon, one cursor and one bitmap that reports, through one
// event of its own, which of them changed last.
#pragma once

#include <windows.h>

#include "graphics/bitmap.h"
#include "graphics/cursor.h"
#include "graphics/icon.h"

// Values of TPicture::Kind.
enum : int {
  PictureBitmap = 0,
  PictureIcon = 1,
  PictureCursor = 2,
};

struct TPicture {
  int Kind;  // which member changed last
  TIcon Icon;
  TCursor Cursor;
  TBitmap Bitmap;
  // Member is the TIcon, TCursor or TBitmap that changed; Kind says which.
  void (*OnChange)(TPicture* Sender, void* Member);

  TPicture();
  // The members copy through their Assign, each firing this picture's
  // handlers; owners and handlers stay this picture's.
  TPicture(const TPicture& Other);
  TPicture& operator=(const TPicture& Other);
  ~TPicture() = default;  // Bitmap, then Cursor, then Icon

  TPicture* Self() { return this; }
};

// The system clipboard: text in UTF-8 (kept there as CF_UNICODETEXT, so any
// program reads it), bitmaps as CF_DIB. Another program may hold the
// clipboard open: every operation tries again for a short while (at most
// OpenTimeout milliseconds), then gives up with a false or empty result.
#pragma once

#include <windows.h>

#include <string>

struct TBitmap;

struct TClipboard {
  UINT OpenTimeout = 400;

  // Empty text when there is none or the clipboard stays held.
  std::string GetAsText();
  // The same, telling a clipboard without text (or held) from an empty text.
  bool ReadText(std::string& text);
  // Replaces what the clipboard holds; false when it could not be opened.
  bool SetAsText(const std::string& text);
  // Also true for a format the system converts to (CF_TEXT for text).
  bool HasFormat(UINT format);
  bool Clear();
  // Puts a copy of the bitmap's pixels as a 24-bit CF_DIB.
  bool Assign(TBitmap& bitmap);
  // Loads the clipboard's CF_DIB into the bitmap; false, with the bitmap as
  // it was, when there is none or it is malformed (another program wrote it).
  bool GetBitmap(TBitmap& bitmap);

  TClipboard* Self() { return this; }

  // Opens the clipboard for this thread, trying again while another program
  // holds it. Each successful Open is followed by CloseClipboard.
  bool Open();
};

// The one clipboard of the desktop.
extern TClipboard Clipboard;

// A font record: a few simple properties, a text colour and the GDI font
// built from them at the DPI of the window it serves. Every property change rebuilds the font,
// tells the bound window (WM_SETFONT with redraw) and raises OnChange.
#pragma once

#include <windows.h>

#include <string>

struct TFont {
  COLORREF Color;    // text colour for SetTextColor; not part of the GDI font
  BOOL Bold;         // non-zero: weight 700, else 400
  BOOL Italic;       // low 8 bits become lfItalic
  BOOL Underline;    // low 8 bits become lfUnderline
  BOOL StrikeOut;    // low 8 bits become lfStrikeOut
  int Size;          // em height in points at the resolution of PixelsPerInch
  int CharSet;       // as read back from a GDI font; fonts are built with DEFAULT_CHARSET
  std::string Name;  // face name; the first 31 characters reach GDI
  HWND OwnerWindow;  // sent WM_SETFONT after every rebuild; 0 = none
  HFONT Handle;      // owned; 0 when creation failed
  void (*OnChange)(TFont* Sender);
  // The DPI the height is built for: 0 follows OwnerWindow's DPI (the
  // system's without one); a canvas gives its font its logical inch, 96.
  int PixelsPerInch;

  TFont();
  // A new copy gets its own font from the source but no window and no slot:
  // those belong to a record, and two fonts driving one window would fight.
  TFont(const TFont& Other);
  TFont& operator=(const TFont& Other);
  ~TFont();

  COLORREF GetColor() const { return Color; }
  void SetColor(COLORREF Value);
  BOOL GetBold() const { return Bold; }
  void SetBold(BOOL Value);
  BOOL GetItalic() const { return Italic; }
  void SetItalic(BOOL Value);
  BOOL GetUnderline() const { return Underline; }
  void SetUnderline(BOOL Value);
  BOOL GetStrikeOut() const { return StrikeOut; }
  void SetStrikeOut(BOOL Value);
  int GetSize() const { return Size; }
  void SetSize(int Value);
  int GetCharSet() const { return CharSet; }
  void SetCharSet(int Value);
  std::string GetName() const { return Name; }
  void SetName(const std::string& Value);
  HWND GetOwnerWindow() const { return OwnerWindow; }
  void SetOwnerWindow(HWND Value);
  // The DPI Handle is built for, fixed or followed.
  int GetPixelsPerInch() const;
  void SetPixelsPerInch(int Value);

  void Recreate();
  void AssignHandle(HFONT Font);
  void Assign(const TFont& Other);
  TFont* Self() { return this; }
};

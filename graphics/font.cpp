#include "app/platform.h"
#include "graphics/font.h"
#include "app/dpi.h"
#include "graphics/notify.h"

#include <cmath>
#include <cstring>

namespace {

void Describe(const TFont& Font, int Dpi, LOGFONTA* Out) {
  *Out = LOGFONTA{};
  Out->lfHeight = -MulDiv(Font.Size, Dpi, 72);
  Out->lfWeight = Font.Bold ? FW_BOLD : FW_NORMAL;
  Out->lfItalic = static_cast<BYTE>(Font.Italic);
  Out->lfUnderline = static_cast<BYTE>(Font.Underline);
  Out->lfStrikeOut = static_cast<BYTE>(Font.StrikeOut);
  Out->lfCharSet = DEFAULT_CHARSET;
  size_t n = Font.Name.size() < LF_FACESIZE - 1 ? Font.Name.size() : LF_FACESIZE - 1;
  // A cut inside a UTF-8 character would leave half of it, which GDI reads
  // as a replacement character: back off to the character's first byte.
  if (GetACP() == CP_UTF8)
    while (n > 0 && n < Font.Name.size() &&
           (static_cast<unsigned char>(Font.Name[n]) & 0xC0) == 0x80)
      --n;
  std::memcpy(Out->lfFaceName, Font.Name.data(), n);
}

// Takes the fields from a GDI description; the size is rounded to the nearest
// point, halves to the even neighbour.
void ReadDescription(TFont* Font, const LOGFONTA& Lf, int Dpi) {
  Font->Size = static_cast<int>(std::nearbyint(Lf.lfHeight * -72.0 / Dpi));
  // Semibold (600) and heavier is bold; lighter weights and "don't care" (0)
  // are not.
  Font->Bold = Lf.lfWeight >= FW_SEMIBOLD ? 1 : 0;
  Font->Italic = Lf.lfItalic;
  Font->Underline = Lf.lfUnderline;
  Font->StrikeOut = Lf.lfStrikeOut;
  Font->CharSet = Lf.lfCharSet;
  // GDI's face name is NUL-terminated, but never read past the field.
  Font->Name.assign(Lf.lfFaceName, strnlen(Lf.lfFaceName, LF_FACESIZE));
}

void SendFont(const TFont& Font) {
  if (Font.OwnerWindow)
    SendMessageA(Font.OwnerWindow, WM_SETFONT, reinterpret_cast<WPARAM>(Font.Handle), 1);
}

// Every rebuild ends alike: the new font replaces the old, the bound window
// gets it and the slot hears of it.
void Install(TFont* Font, const LOGFONTA& Lf) {
  if (Font->Handle) DeleteObject(Font->Handle);
  Font->Handle = CreateFontIndirectA(&Lf);
  SendFont(*Font);
  Notify(Font->OnChange, Font);
}

}  // namespace

TFont::TFont()
    : Color(0),
      Bold(0),
      Italic(0),
      Underline(0),
      StrikeOut(0),
      Size(8),
      CharSet(0),
      Name("Tahoma"),
      OwnerWindow(nullptr),
      Handle(nullptr),
      OnChange(nullptr),
      PixelsPerInch(0) {
  Recreate();
}

TFont::TFont(const TFont& Other)
    : Color(0),
      Bold(0),
      Italic(0),
      Underline(0),
      StrikeOut(0),
      Size(0),
      CharSet(0),
      OwnerWindow(nullptr),
      Handle(nullptr),
      OnChange(nullptr),
      PixelsPerInch(0) {
  Assign(Other);
}

TFont& TFont::operator=(const TFont& Other) {
  Assign(Other);
  return *this;
}

TFont::~TFont() {
  if (Handle) DeleteObject(Handle);
}

void TFont::SetColor(COLORREF Value) {
  Color = Value;
  Recreate();
}

void TFont::SetBold(BOOL Value) {
  Bold = Value;
  Recreate();
}

void TFont::SetItalic(BOOL Value) {
  Italic = Value;
  Recreate();
}

void TFont::SetUnderline(BOOL Value) {
  Underline = Value;
  Recreate();
}

void TFont::SetStrikeOut(BOOL Value) {
  StrikeOut = Value;
  Recreate();
}

void TFont::SetSize(int Value) {
  Size = Value;
  Recreate();
}

void TFont::SetCharSet(int Value) {
  CharSet = Value;
  Recreate();
}

void TFont::SetName(const std::string& Value) {
  Name = Value;
  Recreate();
}

void TFont::SetOwnerWindow(HWND Value) {
  const int before = GetPixelsPerInch();
  OwnerWindow = Value;
  // A window on a display of another DPI needs the font built anew for it.
  if (GetPixelsPerInch() != before)
    Recreate();
  else
    SendFont(*this);
}

int TFont::GetPixelsPerInch() const {
  return PixelsPerInch > 0 ? PixelsPerInch : WindowDpi(OwnerWindow);
}

void TFont::SetPixelsPerInch(int Value) {
  const int before = GetPixelsPerInch();
  PixelsPerInch = Value;
  if (GetPixelsPerInch() != before) Recreate();
}

void TFont::Recreate() {
  LOGFONTA lf;
  Describe(*this, GetPixelsPerInch(), &lf);
  Install(this, lf);
}

void TFont::AssignHandle(HFONT Font) {
  if (!Font) return;
  LOGFONTA lf = {};
  GetObjectA(Font, sizeof lf, &lf);
  ReadDescription(this, lf, GetPixelsPerInch());
  // The copy is built from the whole description, so it keeps what the
  // fields do not carry (exact weight, width, quality, family, charset).
  Install(this, lf);
}

void TFont::Assign(const TFont& Other) {
  int dpi = GetPixelsPerInch();
  LOGFONTA lf = {};
  if (Other.Handle) {
    // The size in points is read at the source's DPI, the height rebuilt at
    // this font's.
    GetObjectA(Other.Handle, sizeof lf, &lf);
    ReadDescription(this, lf, Other.GetPixelsPerInch());
    if (Other.GetPixelsPerInch() != dpi) lf.lfHeight = -MulDiv(Size, dpi, 72);
  } else {
    Size = Other.Size;
    Bold = Other.Bold;
    Italic = Other.Italic;
    Underline = Other.Underline;
    StrikeOut = Other.StrikeOut;
    CharSet = Other.CharSet;
    Name = Other.Name;
    Describe(*this, dpi, &lf);
  }
  Color = Other.Color;
  Install(this, lf);
}

/*
 * Checks font objects at three levels: the values their getters return, the LOGFONT that GDI holds
 * for their handle, and the WM_SETFONT messages that reach a bound window. BoundWindow supplies a
 * real button and reads a message log shared by all windows, while CountChange records OnChange
 * calls in file-wide variables. Both records run on until cleared, so a test resets them after its
 * setup and before the call it measures. Expected heights are computed from the screen's dpi, so
 * most tests do not depend on a particular display.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "graphics/font.h"
#include "support/win32_test.h"

namespace {

LOGFONTA Read(HFONT Font) {
  LOGFONTA lf = {};
  // GetObject returns 0 for a handle that is no longer a font, so reading a deleted font fails the
  // test here.
  EXPECT_EQ(GetObjectA(Font, sizeof lf, &lf), static_cast<int>(sizeof lf));
  return lf;
}

int ScreenDpi() {
  HDC dc = GetDC(nullptr);
  // Dots per vertical inch turn points into pixels: 20 points at 96 dpi are 20 * 96 / 72 = 26.67,
  // which MulDiv rounds to 27.
  int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return dpi;
}

int Changes;
TFont* LastSender;
void CountChange(TFont* Sender) {
  ++Changes;
  LastSender = Sender;
}

// A real button whose messages are logged on their way through.
struct BoundWindow {
  HWND Handle;

  BoundWindow() {
    Handle = CreateWindowExA(0, "BUTTON", "text", WS_POPUP, 0, 0, 80, 24, nullptr, nullptr, nullptr,
                             nullptr);
    fwtest::Subclass(Handle);
    // Clearing the log last means a test starts without messages from the window's own setup.
    fwtest::Log().clear();
  }
  ~BoundWindow() { DestroyWindow(Handle); }
  // The lParam of every WM_SETFONT since the log was last cleared.
  std::vector<LPARAM> SetFont() const {
    std::vector<LPARAM> calls;
    // One log serves every window, so messages are picked by handle; with two windows alive, this
    // is what tells their fonts apart.
    for (const fwtest::LoggedMessage& m : fwtest::Log())
      if (m.window == Handle && m.message == WM_SETFONT) calls.push_back(m.lParam);
    return calls;
  }
  // Asks the button itself, which answers with the handle from the last WM_SETFONT it received.
  // This shows what the window really uses, not what the font object believes it sent.
  HFONT Current() const { return reinterpret_cast<HFONT>(SendMessageA(Handle, WM_GETFONT, 0, 0)); }
};

}  // namespace

TEST(Font, ConstructionBuildsEightPointTahoma) {
  TFont font;
  EXPECT_EQ(font.GetSize(), 8);
  EXPECT_EQ(font.GetName(), "Tahoma");
  EXPECT_EQ(font.GetColor(), 0u);
  // A single comparison covers four flags, since the OR is 0 only if all of them are 0.
  EXPECT_EQ(font.GetBold() | font.GetItalic() | font.GetUnderline() | font.GetStrikeOut(), 0);
  EXPECT_EQ(font.GetCharSet(), 0);
  EXPECT_EQ(font.GetOwnerWindow(), nullptr);
  EXPECT_EQ(font.Self(), &font);
  ASSERT_NE(font.Handle, nullptr);
  LOGFONTA lf = Read(font.Handle);
  EXPECT_EQ(lf.lfHeight, -MulDiv(8, ScreenDpi(), 72));  // -11 at 96 dpi: 10.67 rounds up
  EXPECT_EQ(lf.lfWeight, FW_NORMAL);
  EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
  EXPECT_STREQ(lf.lfFaceName, "Tahoma");
}

TEST(Font, EverySetterRebuildsTellsTheWindowAndRaisesOnChange) {
  // Apply calls one setter and Holds inspects the LOGFONT that GDI then reports. The lambdas
  // capture nothing, which is what lets them convert to these plain function pointers.
  struct Case {
    const char* Name;
    void (*Apply)(TFont&);
    bool (*Holds)(const LOGFONTA&);
  } cases[] = {
      {"Bold", [](TFont& f) { f.SetBold(5); }, [](const LOGFONTA& l) { return l.lfWeight == 700; }},
      {"Italic", [](TFont& f) { f.SetItalic(0x101); },  // the low 8 bits count
       [](const LOGFONTA& l) { return l.lfItalic == 1; }},
      {"Underline", [](TFont& f) { f.SetUnderline(1); },
       [](const LOGFONTA& l) { return l.lfUnderline == 1; }},
      {"StrikeOut", [](TFont& f) { f.SetStrikeOut(1); },
       [](const LOGFONTA& l) { return l.lfStrikeOut == 1; }},
      {"Size", [](TFont& f) { f.SetSize(20); },
       [](const LOGFONTA& l) { return l.lfHeight == -MulDiv(20, ScreenDpi(), 72); }},
      {"Name", [](TFont& f) { f.SetName("System"); },
       [](const LOGFONTA& l) { return std::string(l.lfFaceName) == "System"; }},
      // The character set is stored but the font is always built with the default.
      {"CharSet", [](TFont& f) { f.SetCharSet(SYMBOL_CHARSET); },
       [](const LOGFONTA& l) { return l.lfCharSet == DEFAULT_CHARSET; }},
      // The colour is not part of the GDI font, yet it rebuilds all the same.
      {"Color", [](TFont& f) { f.SetColor(0x0000FF); },
       [](const LOGFONTA& l) { return l.lfWeight == 400 && l.lfHeight < 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Declared before the font, the window outlives it, since locals are destroyed in reverse
    // order.
    BoundWindow window;
    TFont font;
    font.SetOwnerWindow(window.Handle);
    font.OnChange = CountChange;
    Changes = 0;
    // Binding the window has already sent one WM_SETFONT, which must not count towards the
    // setter's.
    fwtest::Log().clear();
    HFONT before = font.Handle;
    c.Apply(font);
    EXPECT_NE(font.Handle, before);
    // GetObjectType returns 0 for a handle that no longer names a GDI object, so 0 means the old
    // font is gone.
    EXPECT_EQ(GetObjectType(before), 0u) << "the replaced font was not deleted";
    EXPECT_TRUE(c.Holds(Read(font.Handle)));
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(LastSender, &font);
    ASSERT_EQ(window.SetFont().size(), 1u);
    EXPECT_EQ(window.SetFont()[0], 1) << "WM_SETFONT must ask for a redraw";
    EXPECT_EQ(window.Current(), font.Handle);
  }
}

TEST(Font, ReadBackValuesFollowTheirSetters) {
  TFont font;
  font.SetCharSet(SYMBOL_CHARSET);
  font.SetColor(0x123456);
  // The number is kept as given and read back as 7; only the GDI font reduces it to a weight, as
  // the 5 in the Bold case above became 700.
  font.SetBold(7);
  EXPECT_EQ(font.GetCharSet(), SYMBOL_CHARSET);
  EXPECT_EQ(font.GetColor(), 0x123456u);
  EXPECT_EQ(font.GetBold(), 7);

  // The face name field holds 31 characters and a terminator. GetName keeps all 40, while the GDI
  // font gets the first 31.
  const std::string forty(40, 'x');
  font.SetName(forty);
  EXPECT_EQ(font.GetName(), forty);
  EXPECT_EQ(std::string(Read(font.Handle).lfFaceName), std::string(31, 'x'));
}

TEST(Font, BindingSendsTheCurrentFontAndUnbindingNothing) {
  BoundWindow window;
  TFont font;
  font.SetOwnerWindow(window.Handle);
  EXPECT_EQ(font.GetOwnerWindow(), window.Handle);
  ASSERT_EQ(window.SetFont().size(), 1u);
  EXPECT_EQ(window.Current(), font.Handle);

  // Noted before unbinding, because SetSize below gives the object a new font that the window must
  // not hear about.
  HFONT last = font.Handle;
  font.SetOwnerWindow(nullptr);
  font.SetSize(14);
  EXPECT_EQ(window.SetFont().size(), 1u);
  EXPECT_EQ(window.Current(), last);
}

// A UTF-8 face name reaches GDI as its characters, cut (when longer than
// the 31 bytes the field holds) before a whole character, never inside one;
// AssignHandle reads it back as UTF-8.
TEST(Font, Utf8FaceNamesReachTheNativeFont) {
  // Six characters of 3 bytes each and a space make 19 bytes, so this name fits the field uncut.
  const std::string gothic =
      "\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";
  // A plain cut at 31 bytes would keep the first half of the two-byte character, so the cut moves
  // back to byte 30 and only the letters a remain.
  const std::string split = std::string(30, 'a') + "\xC3\xBC" + "bc";  // bytes 30 and 31: one "ü"
  struct {
    std::string name;
    std::wstring face;
  } cases[] = {{gothic, L"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF"},
               {"Caf\xC3\xA9", L"Caf\u00E9"},
               {split, std::wstring(30, L'a')}};
  for (const auto& c : cases) {
    TFont font;
    font.SetName(c.name);
    EXPECT_EQ(font.GetName(), c.name);
    LOGFONTW lf = {};
    GetObjectW(font.Handle, sizeof lf, &lf);
    EXPECT_EQ(std::wstring(lf.lfFaceName), c.face) << c.name;
    TFont copy;
    copy.AssignHandle(font.Handle);
    // The copy takes its name from the GDI font, not from the first object, so the third name
    // comes back already shortened to 30 letters.
    EXPECT_EQ(fwtest::Wide(copy.GetName()), c.face) << c.name;
  }
}

TEST(Font, AssignHandleReadsSizeAndWeight) {
  // At 96 dpi a size is the negated height times 72 / 96: -11 gives 8.25 and reads as 8, -13 gives
  // 9.75 and reads as 10.
  if (ScreenDpi() != 96) GTEST_SKIP() << "the heights below are for a 96 dpi screen";
  struct Case {
    LONG Height;
    LONG Weight;
    int Size;
    // The weights below place the limit for bold above 500 and no higher than 600.
    BOOL Bold;
  } cases[] = {
      {-11, 400, 8, 0},
      {-12, 700, 9, 1},
      {12, 0, -9, 0},     // a cell height reads as a negative
                          // size; 0 is "don't care"
      {-13, 600, 10, 1},  // 9.75 points; semibold is bold
      {-11, 100, 8, 0},
      {-11, 300, 8, 0},
      {-11, 500, 8, 0},
      {-11, 900, 8, 1},
      {-14, 400, 10, 0},  // 10.5 points: halves go to the even neighbour
      {-10, 400, 8, 0},   // 7.5 points
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Height);
    // Starting from zero gives the bytes after the face name a known value, which the memcmp below
    // depends on.
    LOGFONTA lf = {};
    lf.lfHeight = c.Height;
    lf.lfWeight = c.Weight;
    lf.lfItalic = 1;
    lf.lfCharSet = ANSI_CHARSET;
    // No getter used here reports quality or width, so these two reach the comparison only if the
    // font itself is copied rather than rebuilt from the fields.
    lf.lfQuality = NONANTIALIASED_QUALITY;
    lf.lfWidth = 5;
    lstrcpyA(lf.lfFaceName, "MS Sans Serif");
    HFONT raw = CreateFontIndirectA(&lf);
    TFont font;
    font.OnChange = CountChange;
    Changes = 0;
    HFONT before = font.Handle;
    font.AssignHandle(raw);
    EXPECT_EQ(font.GetSize(), c.Size);
    EXPECT_EQ(font.GetBold(), c.Bold);
    EXPECT_EQ(font.GetItalic(), 1);
    EXPECT_EQ(font.GetCharSet(), ANSI_CHARSET);
    EXPECT_EQ(font.GetName(), "MS Sans Serif");
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(GetObjectType(before), 0u);
    // The record's own font is an exact copy, down to what the fields do not carry.
    EXPECT_NE(font.Handle, raw);
    LOGFONTA copy = Read(font.Handle);
    EXPECT_EQ(memcmp(&copy, &lf, sizeof lf), 0);
    // AssignHandle made its own copy, so raw still belongs to the test, which has to delete it.
    DeleteObject(raw);
  }
  TFont font;
  HFONT kept = font.Handle;
  // A null handle is ignored: the object keeps the font it had.
  font.AssignHandle(nullptr);
  EXPECT_EQ(font.Handle, kept);
}

TEST(Font, AssignTellsOnlyTheTargetsWindow) {
  BoundWindow a, b;
  TFont source, target;
  source.SetOwnerWindow(a.Handle);
  target.SetOwnerWindow(b.Handle);
  source.SetName("System");
  source.SetBold(1);
  source.SetColor(0x00FF00);
  target.OnChange = CountChange;
  Changes = 0;
  // The two bindings and the three setters on source have sent WM_SETFONT already; after this,
  // only messages from Assign are in the log.
  fwtest::Log().clear();

  target.Assign(source);
  EXPECT_TRUE(a.SetFont().empty());
  ASSERT_EQ(b.SetFont().size(), 1u);
  EXPECT_EQ(b.Current(), target.Handle);
  EXPECT_EQ(a.Current(), source.Handle);
  EXPECT_EQ(target.GetOwnerWindow(), b.Handle);
  EXPECT_EQ(target.OnChange, CountChange);
  // One event covers the whole Assign, although name, weight and colour all change.
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(target.GetName(), "System");
  EXPECT_EQ(target.GetBold(), 1);
  EXPECT_EQ(target.GetColor(), 0x00FF00u);
  EXPECT_NE(target.Handle, source.Handle);
  EXPECT_EQ(Read(target.Handle).lfWeight, 700);
}

TEST(Font, AssignFromARecordWithoutAFontUsesItsFields) {
  TFont source;
  // With its font deleted and the fields written directly, source has no handle to copy from, so
  // Assign has to build a font from the fields alone.
  DeleteObject(source.Handle);
  source.Handle = nullptr;
  source.Size = 12;
  source.Underline = 1;
  source.CharSet = SYMBOL_CHARSET;
  source.Name = "System";
  source.Color = 0x0000FF;
  TFont target;
  target.Assign(source);
  EXPECT_EQ(target.GetSize(), 12);
  EXPECT_EQ(target.GetUnderline(), 1);
  EXPECT_EQ(target.GetCharSet(), SYMBOL_CHARSET);
  EXPECT_EQ(target.GetName(), "System");
  EXPECT_EQ(target.GetColor(), 0x0000FFu);
  LOGFONTA lf = Read(target.Handle);
  EXPECT_EQ(lf.lfHeight, -MulDiv(12, ScreenDpi(), 72));
  EXPECT_EQ(lf.lfUnderline, 1);
  // The symbol character set reaches the target's field but not its GDI font, just as with
  // SetCharSet.
  EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
}

TEST(Font, CopiesOwnTheirFontButNotTheBinding) {
  BoundWindow window;
  // These handles outlive the objects in the block, so their destruction can be checked
  // afterwards.
  HFONT copied, assigned;
  {
    TFont* source = new TFont;
    source->SetSize(15);
    source->SetOwnerWindow(window.Handle);
    source->OnChange = CountChange;
    TFont copy(*source);
    TFont other;
    other = *source;
    EXPECT_EQ(copy.GetOwnerWindow(), nullptr);
    EXPECT_EQ(copy.OnChange, nullptr);
    EXPECT_EQ(copy.GetSize(), 15);
    EXPECT_EQ(other.GetSize(), 15);
    copied = copy.Handle;
    assigned = other.Handle;
    EXPECT_NE(copied, source->Handle);
    EXPECT_NE(assigned, source->Handle);
    HFONT original = source->Handle;
    // Deleting the source frees only its own font; reading copied below shows that the copy does
    // not depend on it.
    delete source;
    EXPECT_EQ(GetObjectType(original), 0u);
    EXPECT_EQ(Read(copied).lfHeight, -MulDiv(15, ScreenDpi(), 72));
    const TFont& same = other;
    other = same;  // self-assignment reads its own font before replacing it
    EXPECT_EQ(other.GetSize(), 15);
    // The self-assignment may have replaced the font, so the handle noted earlier could be stale.
    assigned = other.Handle;
  }
  EXPECT_EQ(GetObjectType(copied), 0u);
  EXPECT_EQ(GetObjectType(assigned), 0u);
}

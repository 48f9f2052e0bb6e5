// Non-ASCII and long texts through the records that read text back from
// their controls or draw it themselves: what the control holds is read with
// the W calls and compared with what the record says, and a caption's pixels
// with the same text drawn from UTF-16.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "controls/common.h"
#include "controls/edit.h"
#include "controls/list_box.h"
#include "controls/panel.h"
#include "record_fixture.h"

namespace {

using TextTest = recordtest::RecordTest;

std::wstring Wide(const std::string& s) {
  std::wstring w(s.size(), L'\0');
  w.resize(MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &w[0],
                               static_cast<int>(w.size())));
  return w;
}

std::wstring WindowTextW(HWND h) {
  std::wstring w(static_cast<size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
  w.resize(GetWindowTextW(h, &w[0], static_cast<int>(w.size())));
  return w;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST_F(TextTest, StatusBarPanelsReadBackWhatTheyShow) {
  TStatusBar bar(form.AsControl());
  for (const std::string& text :
       {std::string("ééé"), std::string("Grüße 世界"), Repeat("€", 300), Repeat("x", 2000)}) {
    SCOPED_TRACE(text.substr(0, 12));
    bar.AddPanel(80, text);
    const int at = bar.GetPanelCount() - 1;
    EXPECT_EQ(bar.GetPanelText(at), text);
    std::wstring shown(text.size() + 1, L'\0');
    shown.resize(
        LOWORD(SendMessageW(bar.Handle, SB_GETTEXTW, at, reinterpret_cast<LPARAM>(&shown[0]))));
    EXPECT_EQ(shown, Wide(text));
  }
}

// Selections made in the control (in its own UTF-16 units, as the user's
// mouse makes them) read back in bytes of the text, and byte offsets set by
// the program select the same characters.
TEST_F(TextTest, EditSelectionsCountBytesOfTheText) {
  const struct {
    const char* Text;
    int From, To;  // UTF-16 units
    const char* Selected;
    int Start, Length;  // bytes
  } cases[] = {
      {"hello wörld", 6, 11, "wörld", 6, 6},
      {"ü€𝄞x", 1, 4, "€𝄞", 2, 7},
      {"Grüße", 0, 5, "Grüße", 0, 7},
      {"café", 4, 4, "", 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    TEdit e(form.AsControl(), c.Text);
    SendMessageW(e.Handle, EM_SETSEL, c.From, c.To);
    EXPECT_EQ(e.GetSelText(), c.Selected);
    EXPECT_EQ(e.GetSelStart(), c.Start);
    EXPECT_EQ(e.GetSelLength(), c.Length);

    SendMessageW(e.Handle, EM_SETSEL, 0, 0);
    e.SetSelStart(c.Start);
    e.SetSelLength(c.Length);
    DWORD from = 0, to = 0;
    SendMessageW(e.Handle, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                 reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(static_cast<int>(from), c.From);
    EXPECT_EQ(static_cast<int>(to), c.To);

    e.SetSelText("ß");
    const std::string text = c.Text;
    EXPECT_EQ(WindowTextW(e.Handle),
              Wide(text.substr(0, c.Start) + "ß" + text.substr(c.Start + c.Length)));
  }
  // An offset inside a character selects from that character's start.
  TEdit e(form.AsControl(), "aé");
  e.SetSelStart(2);
  e.SetSelLength(1);
  EXPECT_EQ(e.GetSelStart(), 1);
  EXPECT_EQ(e.GetSelText(), "");
}

// The 32-bit pixels of a Width x Height area of a device context.
std::vector<DWORD> Capture(HDC From, int Width, int Height) {
  BITMAPINFO bi = {};
  bi.bmiHeader = {sizeof bi.bmiHeader, Width, -Height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(From, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC mem = CreateCompatibleDC(From);
  HGDIOBJ old = SelectObject(mem, dib);
  BitBlt(mem, 0, 0, Width, Height, From, 0, 0, SRCCOPY);
  GdiFlush();
  std::vector<DWORD> pixels(static_cast<const DWORD*>(bits),
                            static_cast<const DWORD*>(bits) + Width * Height);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(dib);
  return pixels;
}

// The panel's background and caption as the panel paints them, drawn here
// by Draw into a memory context with the panel's font.
template <typename DrawFn>
std::vector<DWORD> Expected(HWND Panel, int Width, int Height, DrawFn Draw) {
  HDC screen = GetDC(Panel);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, Width, Height);
  HGDIOBJ old = SelectObject(mem, bmp);
  RECT r = {0, 0, Width, Height};
  FillRect(mem, &r, GetSysColorBrush(COLOR_BTNFACE));
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(Panel, WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = font ? SelectObject(mem, font) : nullptr;
  SetBkMode(mem, TRANSPARENT);
  SetTextColor(mem, GetSysColor(COLOR_BTNTEXT));
  Draw(mem, &r);
  std::vector<DWORD> pixels = Capture(mem, Width, Height);
  if (oldFont) SelectObject(mem, oldFont);
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(Panel, screen);
  return pixels;
}

TEST_F(TextTest, PanelCaptionsDrawTheirCharacters) {
  const int w = 160, h = 30;
  const UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  for (const char* caption : {"café", "Grüße 世界", "plain"}) {
    SCOPED_TRACE(caption);
    TPanel p(form.AsControl(), caption, 0, 0, w, h);
    p.SetBevelOuter(BevelNone);
    InvalidateRect(p.Handle, nullptr, TRUE);
    UpdateWindow(p.Handle);
    HDC dc = GetDC(p.Handle);
    const std::vector<DWORD> shown = Capture(dc, w, h);
    ReleaseDC(p.Handle, dc);
    const std::wstring wide = Wide(caption);
    EXPECT_EQ(shown, Expected(p.Handle, w, h, [&](HDC Dc, RECT* R) {
                DrawTextW(Dc, wide.c_str(), static_cast<int>(wide.size()), R, flags);
              }));
    // The check can tell: the same bytes drawn as the font's code page differ.
    if (std::string(caption) != "plain") {
      EXPECT_NE(shown, Expected(p.Handle, w, h,
                                [&](HDC Dc, RECT* R) { DrawTextA(Dc, caption, -1, R, flags); }));
    }
  }
}

// Items longer than the system's 512-character stack buffer for the A
// messages read back whole through every operation that reads items.
template <typename List>
void CheckLongItems(List& list, const std::vector<std::string>& items,
                    void (*Remake)(List&, BOOL)) {
  for (const std::string& s : items) list.Add(s);
  for (int i = 0; i < static_cast<int>(items.size()); ++i) EXPECT_EQ(list.GetItem(i), items[i]);
  TStringList all = list.GetItems();
  ASSERT_EQ(all.Count, static_cast<int32_t>(items.size()));
  for (int i = 0; i < all.Count; ++i) EXPECT_EQ(all.GetItem(i), items[i]);
  list.SetItemIndex(1);
  for (BOOL on : {TRUE, FALSE}) {
    Remake(list, on);  // the window is made again from the items read back
    ASSERT_EQ(list.GetCount(), static_cast<int>(items.size()));
    EXPECT_EQ(list.GetItem(list.GetItemIndex()), items[1]);
    for (const std::string& s : items) EXPECT_GE(list.IndexOf(s), 0);
  }
}

TEST_F(TextTest, ListAndComboItemsPastFiveHundredAndTwelveCharactersReadBackWhole) {
  const std::vector<std::string> items = {Repeat("x", 600), Repeat("é", 1500), "short",
                                          Repeat("世", 4000)};
  const struct {
    const char* Name;
    void (*ListRemake)(TListBox&, BOOL);
    void (*ComboRemake)(TComboBox&, BOOL);
  } remakes[] = {
      {"sorted", [](TListBox& l, BOOL on) { l.SetSorted(on); },
       [](TComboBox& c, BOOL on) { c.SetSorted(on); }},
      {"multi-select / combo style", [](TListBox& l, BOOL on) { l.SetMultiSelect(on); },
       [](TComboBox& c, BOOL on) { c.SetComboStyle(on ? ComboDropDownList : ComboSimple); }},
  };
  for (const auto& r : remakes) {
    SCOPED_TRACE(r.Name);
    TListBox list(form.AsControl());
    CheckLongItems(list, items, r.ListRemake);
    TComboBox combo(form.AsControl());
    CheckLongItems(combo, items, r.ComboRemake);
  }
}

}  // namespace

/*
 * Checks Clipboard from both ends: what it writes is read back with plain Win32 calls, and what
 * plain Win32 calls put there is read through it. RawText and PutRaw stand in for the other
 * program, and Pixels reduces bitmaps to bytes that can be compared. The clipboard is one object
 * shared by the whole desktop session, so the tests overwrite what earlier ones left, and another
 * program using it during a run can disturb them. The last two tests go through the edit, memo and
 * list controls and check the text that arrives.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/clipboard.h"
#include "controls/edit.h"
#include "controls/list_box.h"
#include "forms/form.h"
#include "graphics/bitmap.h"
#include "support/win32_test.h"

namespace {

// What another program finds there: the wide text, read raw.
std::wstring RawText() {
  // A clipboard that cannot be opened gives "<held>", so a failed open is not mistaken for an
  // empty text. The handle stays the clipboard's property: it is unlocked but not freed, and the
  // text is copied out before CloseClipboard.
  std::wstring text;
  if (!OpenClipboard(nullptr)) return L"<held>";
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    text = static_cast<const wchar_t*>(GlobalLock(h));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return text;
}

// Replaces the clipboard's content with one block of raw bytes. A real window is passed to
// OpenClipboard because EmptyClipboard makes that window the owner, and with no owner
// SetClipboardData fails. A failed ASSERT_TRUE leaves only this helper; the calling test carries
// on.
void PutRaw(UINT format, const void* bytes, size_t size) {
  ASSERT_TRUE(OpenClipboard(fwtest::MakeWindow()));
  EmptyClipboard();
  // The clipboard takes movable memory. Once SetClipboardData succeeds the system owns the block,
  // which is why it is not freed here.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  memcpy(GlobalLock(block), bytes, size);
  GlobalUnlock(block);
  SetClipboardData(format, block);
  CloseClipboard();
}

TEST(Clipboard, TextRoundTripsInUtf8ThroughTheWideFormat) {
  // ASCII, Latin, the other scripts of plane 0, a character of every other
  // plane (unassigned ones are still code points), line ends, nothing.
  std::vector<std::wstring> texts = {L"plain", L"Grüße, çà", L"世界 Ελλάδα עברית", L"a\r\nb\nc",
                                     L""};
  // Builds one surrogate pair for each plane from 1 to 16. Plane 1 gives 0x1F600; less 0x10000
  // that is 0xF600, whose upper bits 0x3D make 0xD83D and lower ten bits 0x200 make 0xDE00. Plane
  // 16 gives 0x10FFFD, which becomes 0xDBFF 0xDFFD, close to the end of the surrogate range.
  for (unsigned plane = 1; plane <= 16; ++plane) {
    unsigned c = plane << 16 | 0x1F600 % 0x10000;
    if (plane >= 15) c = plane << 16 | 0xFFFD;
    c -= 0x10000;
    texts.push_back(std::wstring(L"x") + wchar_t(0xD800 + (c >> 10)) +
                    wchar_t(0xDC00 + (c & 0x3FF)));
  }
  for (const std::wstring& wide : texts) {
    std::string utf8 = fwtest::Utf8(wide);
    ASSERT_TRUE(Clipboard.SetAsText(utf8));
    EXPECT_EQ(RawText(), wide) << utf8;
    EXPECT_EQ(Clipboard.GetAsText(), utf8);
    // And text another program put there.
    PutRaw(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    // The marker matters for the empty text in the list: ReadText must return true and replace it
    // with "", unlike the case of no text at all, where it returns false.
    std::string read = "unchanged";
    EXPECT_TRUE(Clipboard.ReadText(read));
    EXPECT_EQ(read, utf8);
  }
}

TEST(Clipboard, FormatsAndClearing) {
  ASSERT_TRUE(Clipboard.SetAsText("x"));
  EXPECT_TRUE(Clipboard.HasFormat(CF_UNICODETEXT));
  EXPECT_TRUE(Clipboard.HasFormat(CF_TEXT));  // the system converts for older readers
  EXPECT_FALSE(Clipboard.HasFormat(CF_DIB));
  ASSERT_TRUE(Clipboard.Clear());
  EXPECT_FALSE(Clipboard.HasFormat(CF_UNICODETEXT));
  // GetAsText gives "" both for an empty text and for no text; only ReadText's result tells the
  // two apart.
  std::string text = "unchanged";
  EXPECT_FALSE(Clipboard.ReadText(text));
  EXPECT_EQ(Clipboard.GetAsText(), "");
}

// Reads a bitmap as 32-bit rows, bottom row first because the height is positive. At four bytes a
// pixel the rows need no padding. The fourth byte carries no colour in BI_RGB and may differ
// between equal pictures, so it is zeroed before the comparison.
std::vector<BYTE> Pixels(HBITMAP bitmap, int w, int h) {
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<BYTE> bits(size_t(w) * h * 4);
  HDC dc = GetDC(nullptr);
  GetDIBits(dc, bitmap, 0, h, bits.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  for (size_t i = 3; i < bits.size(); i += 4) bits[i] = 0;
  return bits;
}

TEST(Clipboard, ABitmapRoundTripsPixelForPixel) {
  const int w = 37, h = 23;  // rows that need padding
  std::vector<DWORD> colors(size_t(w) * h);
  // Multiplying by an odd number and keeping the low 24 bits gives each of the 851 pixels its own
  // value, so a shifted row or swapped pixels cannot pass as equal. The top byte stays zero.
  for (size_t i = 0; i < colors.size(); ++i) colors[i] = DWORD(i * 2654435761u) & 0xFFFFFF;
  BITMAPINFO info = {};
  // The negative height marks the rows as stored top first. Pixels reads both bitmaps the other
  // way up, which does not affect the comparison.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC dc = GetDC(nullptr);
  HBITMAP made =
      CreateDIBitmap(dc, &info.bmiHeader, CBM_INIT, colors.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  TBitmap source;
  // The test goes on using source after made is deleted, so it holds only while source does not
  // depend on that handle.
  source.AssignHandle(made);
  DeleteObject(made);
  ASSERT_TRUE(Clipboard.Assign(source));
  EXPECT_TRUE(Clipboard.HasFormat(CF_DIB));
  EXPECT_FALSE(Clipboard.HasFormat(CF_UNICODETEXT));
  TBitmap copy;
  ASSERT_TRUE(Clipboard.GetBitmap(copy));
  ASSERT_EQ(copy.GetWidth(), w);
  ASSERT_EQ(copy.GetHeight(), h);
  EXPECT_TRUE(Pixels(copy.GetHandle(), w, h) == Pixels(source.GetHandle(), w, h));

  // A program that puts a device-dependent bitmap: the system offers it as a DIB.
  ASSERT_TRUE(OpenClipboard(fwtest::MakeWindow()));
  EmptyClipboard();
  // SetClipboardData takes over the handle it is given, so it gets a copy and source keeps its own
  // bitmap for the comparison below.
  SetClipboardData(CF_BITMAP, CopyImage(source.GetHandle(), IMAGE_BITMAP, 0, 0, 0));
  CloseClipboard();
  TBitmap fromOther;
  ASSERT_TRUE(Clipboard.GetBitmap(fromOther));
  EXPECT_TRUE(Pixels(fromOther.GetHandle(), w, h) == Pixels(source.GetHandle(), w, h));
}

TEST(Clipboard, AMalformedBitmapFromAnotherProgramIsRefused) {
  // Most cases break one rule and leave the rest plausible. 100 rows of 300 bytes need 30000 bytes
  // where 16 follow the header; an 8-bit picture with a colour count of 0 means 256 entries, 1024
  // bytes, again against 16. The run-length case has room for its table and pixels, so only its
  // compression is at fault. In the huge case the size of a single row already overflows 32 bits.
  struct Case {
    const char* what;
    LONG width, height;
    WORD bits;
    DWORD compression, colors;
    size_t pixelBytes;
  } const cases[] = {
      {"rows past the block", 100, 100, 24, BI_RGB, 0, 16},
      {"colour table past the block", 2, 2, 8, BI_RGB, 0, 16},
      {"too many colours", 2, 2, 8, BI_RGB, 100000, 2048},
      {"no width", 0, 2, 24, BI_RGB, 0, 64},
      {"odd depth", 2, 2, 7, BI_RGB, 0, 64},
      {"run-length coded", 2, 2, 8, BI_RLE8, 0, 2048},
      {"huge", 0x7FFFFFFF, 0x7FFFFFFF, 32, BI_RGB, 0, 64},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + c.pixelBytes);
    BITMAPINFOHEADER h = {sizeof h, c.width, c.height, 1,        c.bits, c.compression,
                          0,        0,       0,        c.colors, 0};
    memcpy(dib.data(), &h, sizeof h);
    PutRaw(CF_DIB, dib.data(), dib.size());
    TBitmap bitmap;
    EXPECT_FALSE(Clipboard.GetBitmap(bitmap)) << c.what;
    EXPECT_FALSE(bitmap.GetHandle()) << c.what;
  }
  // Eight bytes are less than the 40 of a BITMAPINFOHEADER, so the block's size has to be checked
  // before any header field is read.
  const BYTE tiny[8] = {};
  PutRaw(CF_DIB, tiny, sizeof tiny);
  TBitmap bitmap;
  EXPECT_FALSE(Clipboard.GetBitmap(bitmap));
}

TEST(Clipboard, HeldByAnotherProgramGivesUpWithinASecond) {
  // A manual-reset event, created unset before the peer starts. The wait below holds the steps
  // back until it is signalled, so they are not timed too early.
  HANDLE held = CreateEventA(nullptr, TRUE, FALSE, "fwtest-clipboard-held");
  std::string line = "\"" + fwtest::HelperPath("desktop_peer") + "\" hold-clipboard 2500";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  ASSERT_TRUE(
      CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  ASSERT_EQ(WaitForSingleObject(held, 10000), WAIT_OBJECT_0);
  struct Step {
    const char* what;
    bool (*run)();
  } const steps[] = {
      {"SetAsText", [] { return Clipboard.SetAsText("x"); }},
      {"ReadText",
       [] {
         std::string t;
         return Clipboard.ReadText(t);
       }},
      {"Clear", [] { return Clipboard.Clear(); }},
  };
  for (const Step& s : steps) {
    DWORD start = GetTickCount();
    EXPECT_FALSE(s.run()) << s.what;
    EXPECT_LT(GetTickCount() - start, 1000u) << s.what;
  }
  // Once the peer has ended it can no longer hold the clipboard, so the two checks at the end show
  // that the earlier refusals leave no lasting effect.
  WaitForSingleObject(pi.hProcess, 10000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  CloseHandle(held);
  EXPECT_TRUE(Clipboard.SetAsText("free again"));
  EXPECT_EQ(Clipboard.GetAsText(), "free again");
}

TEST(Clipboard, EditsCopyCutAndPasteTheirSelection) {
  TForm form;
  form.SetParent(nullptr);
  TEdit edit(&form, "Grüße 世界 😀");
  edit.SelectAll();
  edit.CopyToClipboard();
  EXPECT_EQ(Clipboard.GetAsText(), "Grüße 世界 😀");
  edit.SetSelStart(0);
  // The length is counted in UTF-8 bytes, not letters: "Grüße" has five letters but 7 bytes, since
  // ü and ß take two each.
  edit.SetSelLength(static_cast<int>(std::string("Grüße").size()));
  edit.CutToClipboard();
  EXPECT_EQ(Clipboard.GetAsText(), "Grüße");
  EXPECT_EQ(edit.GetText(), " 世界 😀");
  edit.SetSelStart(0);
  edit.SetSelLength(0);
  edit.PasteFromClipboard();
  EXPECT_EQ(edit.GetText(), "Grüße 世界 😀");

  TMemo memo(&form, "");
  ASSERT_TRUE(Clipboard.SetAsText("one\r\nzwei"));
  memo.PasteFromClipboard();
  EXPECT_EQ(memo.GetLineCount(), 2);
  EXPECT_EQ(memo.GetText(), "one\r\nzwei");
}

TEST(Clipboard, ListsCopyTheirSelectedItems) {
  TForm form;
  form.SetParent(nullptr);
  TListBox list(&form);
  for (const char* item : {"alpha", "βeta", "gamma", "delta"}) list.Add(item);
  EXPECT_FALSE(list.CopyToClipboard());  // nothing selected
  list.SetItemIndex(1);
  ASSERT_TRUE(list.CopyToClipboard());
  EXPECT_EQ(Clipboard.GetAsText(), "βeta");
  list.SetMultiSelect(TRUE);
  // Item 1 is deselected explicitly, so the result does not depend on whether the change to
  // multiple selection keeps the earlier choice. The copied items are joined by "\r\n", with none
  // after the last.
  list.SetSelected(1, FALSE);
  list.SetSelected(0, TRUE);
  list.SetSelected(2, TRUE);
  list.SetSelected(3, TRUE);
  ASSERT_TRUE(list.CopyToClipboard());
  EXPECT_EQ(Clipboard.GetAsText(), "alpha\r\ngamma\r\ndelta");
}

}  // namespace

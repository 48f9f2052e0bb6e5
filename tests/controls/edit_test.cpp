#include <gtest/gtest.h>

#include <windows.h>

#include <random>
#include <string>

#include "controls/edit.h"
#include "record_fixture.h"

namespace {

using recordtest::Fired;
using recordtest::NoteChange;
using recordtest::RecordTest;
using recordtest::Slots;

using EditTest = RecordTest;

// The cast keeps a character above 127 from being sign-extended into WPARAM. The last argument, 1,
// is the repeat count.
void Type(HWND h, const std::string& text) {
  for (char c : text) SendMessageA(h, WM_CHAR, static_cast<unsigned char>(c), 1);
}

TEST_F(EditTest, PropertiesReachTheNativeControlBeforeAndAfterItsWindow) {
  TEdit early;  // stored first, applied when the window is made
  early.SetMaxLength(5);
  early.SetReadOnly(TRUE);
  early.SetPasswordChar('*');
  early.SetParent(form.AsControl());
  TEdit late(form.AsControl());
  late.SetMaxLength(5);
  late.SetReadOnly(TRUE);
  late.SetPasswordChar('*');
  for (TEdit* e : {&early, &late}) {
    EXPECT_EQ(SendMessageA(e->Handle, EM_GETLIMITTEXT, 0, 0), 5);
    EXPECT_TRUE(GetWindowLongA(e->Handle, GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(SendMessageA(e->Handle, EM_GETPASSWORDCHAR, 0, 0), '*');
  }
  // Read-only has to be lifted before the typing below, because a read-only edit control ignores
  // typed characters.
  late.SetReadOnly(FALSE);
  late.SetPasswordChar(0);
  EXPECT_FALSE(GetWindowLongA(late.Handle, GWL_STYLE) & ES_READONLY);
  EXPECT_EQ(SendMessageA(late.Handle, EM_GETPASSWORDCHAR, 0, 0), 0);
  Type(late.Handle, "abcdefgh");  // the limit holds for typing
  EXPECT_EQ(late.GetText(), "abcde");
}

TEST_F(EditTest, TypingChangesTheTextAndFiresOnChange) {
  TEdit e(form.AsControl());
  e.OnChange = NoteChange<TEdit>;
  Type(e.Handle, "ab");
  EXPECT_EQ(e.GetText(), "ab");
  EXPECT_EQ(Slots(), (std::vector<Fired>{{"change", &e}, {"change", &e}}));
  EXPECT_TRUE(e.GetModified());
  e.SetText("set");  // the program's change is a change too
  EXPECT_EQ(Slots().size(), 3u);
  // OnKeyPress sees each character and may swallow it.
  e.OnKeyPress = [](TEdit*, char& key) {
    if (key == 'x') key = 0;
    if (key == 'a') key = 'A';
  };
  // Position 3 is the end of "set". The slot turns x into 0, which drops it, and a into A, so the
  // text becomes "setA".
  e.SetSelStart(3);
  Type(e.Handle, "xa");
  EXPECT_EQ(e.GetText(), "setA");
}

TEST_F(EditTest, SelectionReadsBackAndReplaces) {
  TEdit e(form.AsControl(), "hello world");
  e.SetSelStart(6);
  e.SetSelLength(5);
  EXPECT_EQ(e.GetSelStart(), 6);
  EXPECT_EQ(e.GetSelLength(), 5);
  EXPECT_EQ(e.GetSelText(), "world");
  e.SetSelText("there");
  EXPECT_EQ(e.GetText(), "hello there");
  e.SelectAll();
  EXPECT_EQ(e.GetSelStart(), 0);
  EXPECT_EQ(e.GetSelLength(), 11);
  TEdit none;  // without a window: nothing selected, nothing to read
  EXPECT_EQ(none.GetSelLength(), 0);
  EXPECT_EQ(none.GetSelText(), "");
}

TEST_F(EditTest, MemoLinesGoInAndOutAsAList) {
  TMemo memo(form.AsControl());
  EXPECT_TRUE(GetWindowLongA(memo.Handle, GWL_STYLE) & ES_MULTILINE);
  EXPECT_TRUE(GetWindowLongA(memo.Handle, GWL_STYLE) & WS_VSCROLL);
  TStringList lines;
  lines.Add("first");
  lines.Add("");
  lines.Add("third");
  memo.SetLines(lines);
  // CR LF stands between lines and not after the last, so the empty middle line shows as two pairs
  // in a row.
  EXPECT_EQ(memo.GetText(), "first\r\n\r\nthird");
  EXPECT_EQ(memo.GetLineCount(), 3);
  TStringList back = memo.GetLines();
  ASSERT_EQ(back.Count, 3);
  EXPECT_EQ(back.GetItem(2), "third");
  // Typed: Enter makes a new line in a memo.
  memo.SetText("");
  Type(memo.Handle, "a\rb");
  back = memo.GetLines();
  ASSERT_EQ(back.Count, 2);
  EXPECT_EQ(back.GetItem(0), "a");
  EXPECT_EQ(back.GetItem(1), "b");
  EXPECT_EQ(memo.GetLines().Count, 2);
  memo.SetText("");
  // An empty text gives no lines at all, although a native multiline edit counts one line even
  // when empty.
  EXPECT_EQ(memo.GetLines().Count, 0);
  memo.SetScrollBars(ScrollBoth);
  EXPECT_TRUE(GetWindowLongA(memo.Handle, GWL_STYLE) & WS_HSCROLL);
}

TEST_F(EditTest, AMemoLeavesTabToTheDialogUnlessItWantsTabs) {
  TMemo memo(form.AsControl());
  MSG tab = {memo.Handle, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
  auto code = [&] {
    // A dialog asks this way, with the key in wParam and the pending message in lParam, before it
    // uses Tab to move the focus.
    return SendMessageA(memo.Handle, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab));
  };
  EXPECT_FALSE(code() & (DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE));
  memo.SetWantTabs(TRUE);
  EXPECT_TRUE(code() & (DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE));
}

// A record freed by its OnKeyPress at the first byte of "ü" hears no second
// byte (its pages are gone by then) and the character goes nowhere.
recordtest::Guarded<TEdit>* g_guarded = nullptr;
int g_presses = 0;

TEST_F(EditTest, AnEditFreedAtTheFirstByteOfACharacterHearsNoSecond) {
  recordtest::Guarded<TEdit> guarded;
  g_guarded = &guarded;
  g_presses = 0;
  TEdit* edit = guarded.Make(form.AsControl());
  edit->OnKeyPress = [](TEdit*, char&) {
    ++g_presses;
    g_guarded->Destroy();
  };
  HWND window = edit->Handle;
  SendMessageW(window, WM_CHAR, 0xFC, 1);
  EXPECT_EQ(g_presses, 1);
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace

namespace {

// Without a window an edit answers as its control would: the same random
// operations on an edit that has no window and on one that has, compared
// after each step (ASCII texts: both count the same units).
TEST_F(EditTest, AnEditWithoutAWindowAnswersAsItsControlWould) {
  TForm later;
  TEdit kept(&later), shown(form.AsControl());
  const char* const texts[] = {"", "a", "hello", "two words", "xyz"};
  std::mt19937 random(7);
  for (int step = 0; step < 200; ++step) {
    int op = static_cast<int>(random() % 6);
    int at = static_cast<int>(random() % 14) - 2;
    const char* text = texts[random() % 5];
    for (TEdit* e : {&kept, &shown}) {
      switch (op) {
        case 0:
          e->SetText(text);
          break;
        case 1:
          e->SetSelStart(at);
          break;
        case 2:
          e->SetSelLength(at);
          break;
        case 3:
          e->SetSelText(text);
          break;
        case 4:
          e->SelectAll();
          break;
        case 5:
          e->SetModified(at > 4);
          break;
      }
    }
    std::string where = "step " + std::to_string(step) + " op " + std::to_string(op);
    ASSERT_EQ(kept.GetText(), shown.GetText()) << where;
    ASSERT_EQ(kept.GetSelStart(), shown.GetSelStart()) << where;
    ASSERT_EQ(kept.GetSelLength(), shown.GetSelLength()) << where;
    ASSERT_EQ(kept.GetSelText(), shown.GetSelText()) << where;
    ASSERT_EQ(kept.GetModified() != FALSE, shown.GetModified() != FALSE) << where;
  }
  later.SetParent(nullptr);
  ASSERT_NE(kept.Handle, nullptr);
  EXPECT_EQ(kept.GetText(), shown.GetText());
  EXPECT_EQ(kept.GetSelStart(), shown.GetSelStart());
  EXPECT_EQ(kept.GetSelLength(), shown.GetSelLength());
}

}  // namespace

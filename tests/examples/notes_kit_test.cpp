// The Notes tool tested from outside with the test kit, as a user of the
// framework would test a tool of their own: open a file through the open
// dialog, type, save with the shortcut, check the bytes and a picture.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "examples/notes/notes.h"
#include "graphics/bitmap.h"
#include "support/win32_test.h"
#include "testing/driver.h"
#include "testing/gtest.h"
#include "testing/snapshot.h"

namespace {

std::string g_path;
bool g_answered = false;

// Inside the open dialog's own loop: type the name into its box and press Enter.
void AnswerOpen(void*) {
  HWND dialog = fwtest::WaitForWindow("Open");
  HWND box = fwtest::FileNameBox(dialog);
  g_answered = box && fwtest::Type(box, g_path) && fwtest::Press("Enter");
}

TEST(NotesThroughTheKit, OpenTypeSaveAndLook) {
  const std::string dir = fwtest::TempDir();
  g_path = dir + "\\käse.txt";
  FILE* f = fopen(g_path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputs("first line\r\n", f);
  fclose(f);

  Notes notes;
  notes.Create();
  notes.Form.SetVisible(TRUE);
  FW_ASSERT(fwtest::WaitForIdle());

  fwtest::WhenShown("Open", AnswerOpen);
  FW_ASSERT(fwtest::ChooseMenu(notes.Form, "File|Open..."));  // returns once the dialog closed
  EXPECT_TRUE(g_answered);
  EXPECT_EQ(notes.FileName, g_path);
  EXPECT_EQ(notes.Memo.GetText(), "first line");

  FW_EXPECT(fwtest::Click(notes.Memo));
  FW_EXPECT(fwtest::Press("Ctrl+End"));
  FW_EXPECT(fwtest::Type(notes.Memo, "\nsecond line"));
  EXPECT_EQ(notes.Form.GetCaption(), "*käse.txt - Notes");
  FW_EXPECT(fwtest::Press("Ctrl+S"));
  EXPECT_EQ(fwtest::ReadFile(g_path), "first line\r\nsecond line\r\n");
  EXPECT_EQ(notes.Form.GetCaption(), "käse.txt - Notes");

  // The button row as it looks, against the picture kept with the tests
  // (FORMWORK_UPDATE_SNAPSHOTS=1 writes it anew); the memo, with its blinking
  // caret, and the status bar, with its clock, would never hold still.
  TBitmap row;
  FW_ASSERT(fwtest::Snapshot(notes.Buttons, row));
  FW_EXPECT(fwtest::MatchesImage(
      row, std::string(FORMWORK_SOURCE_DIR) + "/tests/examples/snapshots/notes_buttons.bmp", 8));
}

}  // namespace

/*
 * Runs the Lines example through its menu and checks four things: the list in memory, the caption,
 * the painted rows and the bytes it saves. SetUp writes the input into a temporary folder, but
 * each test calls Open itself, because one of them needs a path with no file behind it. Loading
 * and saving use different paths, so a test can spoil one without touching the other.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "example_fixture.h"
#include "examples/lines/lines.h"
#include "testing/driver.h"
#include "testing/gtest.h"

namespace {

// Binary mode keeps the mixed line ends as given. A failed ASSERT_NE leaves only this function,
// not the test that called it.
void WriteText(const std::string& path, const std::string& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// LF, CR LF and CR line ends, a blank line, a repeat, a capital.
const char kInput[] = "pear\r\napple\n\nFig\rapple\r\n";

struct LinesTest : ::testing::Test {
  Lines app;
  // Must stay above input and output, which are built from it in declaration order.
  std::string dir = fwtest::TempDir();
  std::string input = dir + "\\fruit.txt";
  std::string output = dir + "\\out.txt";
  HWND window = nullptr;
  void Open(const std::string& path) {
    app.Create(path, output);
    window = extest::ShowAndPaint(app.Form);
    ASSERT_NE(window, nullptr);
    FW_ASSERT(fwtest::WaitForIdle());
  }
  void Choose(const char* path) { FW_EXPECT(fwtest::ChooseMenu(app.Form, path)); }
  std::string Caption() { return fwtest::WindowText(window); }
  void SetUp() override { WriteText(input, kInput); }
  void TearDown() override {
    // A file that a test already deleted or never saved just makes the call fail. Both must be
    // gone before RemoveDirectoryA, which removes only an empty folder.
    DeleteFileA(input.c_str());
    DeleteFileA(output.c_str());
    RemoveDirectoryA(dir.c_str());
  }
  // Whether a row of text at this index (0 = the count line) has any ink.
  bool RowDrawn(int row) {
    // Measures with the form's own font, since a fresh DC holds another. With a step of 16, row 2
    // covers y 36 to 51. Rows must lie inside the visible window: GetPixel gives CLR_INVALID
    // elsewhere, which would count as ink.
    TEXTMETRICA tm = {};
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, app.Form.Font.Handle);
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    const int step = tm.tmHeight + tm.tmExternalLeading, top = 4 + row * step;
    const COLORREF paper = app.Form.GetColor();
    for (int y = top; y < top + step; ++y)
      for (int x = 8; x < 120; ++x)
        if (extest::WindowPixel(window, x, y) != paper) return true;
    return false;
  }
};

TEST_F(LinesTest, LoadShowsTheCountInTheCaptionAndTheLinesOnTheWindow) {
  Open(input);
  EXPECT_EQ(app.List.GetCount(), 5);
  EXPECT_EQ(app.List.GetItem(3), "Fig");
  EXPECT_EQ(Caption(), "Lines - fruit.txt (5 lines)");
  // The count, then one numbered row per line.
  for (int row = 0; row <= 6; ++row) {
    SCOPED_TRACE(row);
    // Row 3 belongs to the blank line and still has ink, from its number.
    EXPECT_EQ(RowDrawn(row), row <= 5);
  }
  Choose("Lines|Remove blank lines");
  extest::Repaint(window);
  EXPECT_TRUE(RowDrawn(4));
  EXPECT_FALSE(RowDrawn(5));
}

TEST_F(LinesTest, EachCommandRearrangesTheLinesAndSaveWritesThem) {
  // Plain Sort puts Fig before apple because capitals have lower codes; Remove duplicates keeps
  // the first apple.
  struct Case {
    const char* command;
    const char* saved;
    const char* caption;
  } cases[] = {
      {"Lines|Sort", "\r\nFig\r\napple\r\napple\r\npear\r\n", "(5 lines) *"},
      {"Lines|Sort ignoring case", "\r\napple\r\napple\r\nFig\r\npear\r\n", "(5 lines) *"},
      {"Lines|Reverse", "apple\r\nFig\r\n\r\napple\r\npear\r\n", "(5 lines) *"},
      {"Lines|Remove blank lines", "pear\r\napple\r\nFig\r\napple\r\n", "(4 lines) *"},
      {"Lines|Remove duplicates", "pear\r\napple\r\n\r\nFig\r\n", "(4 lines) *"},
  };
  Open(input);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Brings back the five input lines, so no case works on the result of the one before.
    Choose("File|Reload");
    Choose(c.command);
    EXPECT_EQ(Caption(), std::string("Lines - fruit.txt ") + c.caption);
    Choose("File|Save");
    EXPECT_EQ(fwtest::ReadFile(output), c.saved);
    EXPECT_EQ(Caption().back(), ')');  // saved: no mark
  }
  EXPECT_EQ(fwtest::ReadFile(input), kInput);  // the input is only read
}

// Failures keep the user's lines and the files as they were, and say so.
TEST_F(LinesTest, FailedReloadAndSaveKeepTheLinesAndTheFiles) {
  Open(input);
  Choose("Lines|Sort");
  DeleteFileA(input.c_str());
  Choose("File|Reload");
  EXPECT_FALSE(app.Readable);
  // In the file's own order, item 1 would be apple.
  EXPECT_EQ(app.List.GetItem(1), "Fig");  // still sorted
  EXPECT_EQ(Caption(), "Lines - fruit.txt (5 lines) *");

  const std::string kept = "not to be lost\r\n";
  WriteText(output, kept);
  SetFileAttributesA(output.c_str(), FILE_ATTRIBUTE_READONLY);
  Choose("File|Save");
  // Lets the later save succeed and TearDown delete the file.
  SetFileAttributesA(output.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(app.SaveFailed);
  EXPECT_EQ(fwtest::ReadFile(output), kept);
  EXPECT_EQ(Caption(), "Lines - fruit.txt (5 lines) *");
  extest::Repaint(window);
  EXPECT_TRUE(RowDrawn(0));  // "cannot save ..."

  Choose("File|Save");
  EXPECT_FALSE(app.SaveFailed);
  EXPECT_EQ(fwtest::ReadFile(output), "\r\nFig\r\napple\r\napple\r\npear\r\n");
  EXPECT_EQ(Caption(), "Lines - fruit.txt (5 lines)");
}

TEST_F(LinesTest, AFileThatCannotBeReadSaysSo) {
  Open(dir + "\\missing.txt");
  EXPECT_FALSE(app.Readable);
  EXPECT_EQ(app.List.GetCount(), 0);
  EXPECT_EQ(Caption(), "Lines - missing.txt (0 lines)");
  EXPECT_TRUE(RowDrawn(0));  // "cannot read ..."
  EXPECT_FALSE(RowDrawn(1));
}

}  // namespace

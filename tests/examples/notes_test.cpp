#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "example_fixture.h"
#include "examples/notes/notes.h"
#include "forms/form_fixture.h"

namespace {

struct NotesTest : ::testing::Test {
  Notes app;
  std::string dir = fwtest::TempDir();
  std::string file = dir + "\\notes.txt";
  HWND window = nullptr;
  void SetUp() override {
    FILE* f = fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("first\r\nsecond\r\n", f);
    fclose(f);
    app.Create(file);
    window = extest::ShowAndPaint(app.Form);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    DeleteFileA(file.c_str());
    RemoveDirectoryA(dir.c_str());
  }
};

TEST_F(NotesTest, TheFileFillsTheMemoAndTheLayoutFillsTheForm) {
  EXPECT_EQ(app.Memo.GetText(), "first\r\nsecond");
  EXPECT_EQ(extest::WindowText(window), "Notes - notes.txt");
  EXPECT_EQ(app.Status.GetPanelText(0), "2 lines");
  EXPECT_EQ(app.Status.GetPanelText(1).size(), 8u);  // HH:MM:SS
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(app.Buttons.Top, 0);
  EXPECT_EQ(app.Memo.Top, app.Buttons.Height);
  EXPECT_EQ(app.Memo.Top + app.Memo.Height, app.Status.Top);
  EXPECT_EQ(app.Status.Top + app.Status.Height, client.bottom);
}

TEST_F(NotesTest, TypingMarksItChangedAndTheSaveButtonWritesTheFile) {
  app.Memo.SetSelStart(static_cast<int>(app.Memo.GetText().size()));
  for (char c : std::string("\rthird")) SendMessageA(app.Memo.Handle, WM_CHAR, c, 1);
  EXPECT_EQ(extest::WindowText(window), "Notes - notes.txt *");
  SendMessageA(app.SaveButton.Handle, BM_CLICK, 0, 0);
  EXPECT_EQ(fwtest::ReadFile(file), "first\r\nsecond\r\nthird\r\n");
  EXPECT_EQ(extest::WindowText(window), "Notes - notes.txt");
  EXPECT_EQ(app.Status.GetPanelText(0), "3 lines");
  // The context menu's Clear empties the memo; Reload brings the file back.
  extest::Command(window, CmdClear);
  EXPECT_EQ(app.Memo.GetText(), "");
  SendMessageA(app.ReloadButton.Handle, BM_CLICK, 0, 0);
  EXPECT_EQ(app.Memo.GetLines().Count, 3);
}

Notes* g_notes;

TEST_F(NotesTest, TheAboutBoxEndsWithTheButtonClicked) {
  g_notes = &app;
  for (const char* caption : {"OK", "Cancel"}) {
    static const char* g_caption;
    g_caption = caption;
    formtest::Later([] {
      HWND box = FindWindowA("TForm", "About Notes");
      SendMessageA(FindWindowExA(box, nullptr, "TButton", g_caption), BM_CLICK, 0, 0);
    });
    SendMessageA(app.AboutButton.Handle, BM_CLICK, 0, 0);
    EXPECT_EQ(app.LastAbout, caption[0] == 'O' ? mrOk : mrCancel);
    EXPECT_EQ(app.Status.GetPanelText(0), std::string("About: ") + caption);
    EXPECT_EQ(FindWindowA("TForm", "About Notes"), nullptr);
  }
}

}  // namespace

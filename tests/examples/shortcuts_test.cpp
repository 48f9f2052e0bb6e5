// The examples' shortcuts, pressed through the application's loop: Ctrl+S
// saves and Alt+F4 closes, as their entries say.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "example_fixture.h"
#include "examples/lines/lines.h"
#include "examples/scribble/scribble.h"
#include "testing/driver.h"
#include "testing/gtest.h"

namespace {

// Looks the entry up by position, counting from 0 with separators included. The buffer starts
// zeroed, so a failed lookup gives an empty string; a text over 63 characters is cut.
std::string EntryText(HMENU menu, int at) {
  char text[64] = {};
  GetMenuStringA(menu, at, text, sizeof text, MF_BYPOSITION);
  return text;
}

TEST(ExampleShortCuts, LinesSavesOnCtrlSAndClosesOnAltF4) {
  std::string dir = fwtest::TempDir(), input = dir + "\\in.txt", output = dir + "\\out.txt";
  // Binary mode keeps the \r\n pairs as they stand; text mode would write \r\r\n.
  FILE* f = fopen(input.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputs("b\r\na\r\n", f);
  fclose(f);
  {
    // The inner block destroys the app before the files and their directory are deleted.
    Lines app;
    app.Create(input, output);
    HWND window = extest::ShowAndPaint(app.Form);
    ASSERT_NE(window, nullptr);
    FW_ASSERT(fwtest::BringToFront(window));
    HMENU file = GetSubMenu(GetMenu(window), 0);
    // The text after the tab is only display, so the key press below has to show that the shortcut
    // works.
    EXPECT_EQ(EntryText(file, 0), "&Save\tCtrl+S");
    EXPECT_EQ(EntryText(file, 3), "E&xit\tAlt+F4");
    FW_EXPECT(fwtest::Press("Ctrl+S"));
    EXPECT_EQ(fwtest::ReadFile(output), "b\r\na\r\n");
    // Exit's own click closes (the system's Alt+F4 would as well) and ends
    // the loop.
    FW_EXPECT(fwtest::Press("Alt+F4"));
    EXPECT_FALSE(IsWindowVisible(window));
    MSG quit;
    // PM_REMOVE also takes WM_QUIT off this thread's queue, where it would end the next test's
    // message loop.
    EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  }
  DeleteFileA(input.c_str());
  DeleteFileA(output.c_str());
  RemoveDirectoryA(dir.c_str());
}

TEST(ExampleShortCuts, ScribbleSavesOnCtrlS) {
  Scribble app;
  app.FileName = fwtest::TempDir() + "\\shortcut.bmp";
  app.Create();
  HWND window = extest::ShowAndPaint(app.Form);
  ASSERT_NE(window, nullptr);
  // Simulated keys go to the foreground window, so this must come before the press.
  FW_ASSERT(fwtest::BringToFront(window));
  EXPECT_EQ(EntryText(GetSubMenu(GetMenu(window), 0), 1), "&Save as BMP\tCtrl+S");
  FW_EXPECT(fwtest::Press("Ctrl+S"));
  EXPECT_TRUE(extest::Bmp(app.FileName).Valid);
  DeleteFileA(app.FileName.c_str());
}

}  // namespace

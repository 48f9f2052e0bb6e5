// The examples' shortcuts, pressed through the application's loop: Ctrl+S
// saves and Alt+F4 closes, as their entries say.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/application.h"
#include "example_fixture.h"
#include "examples/lines/lines.h"
#include "examples/scribble/scribble.h"

namespace {

// Posted messages leave the thread's key state alone, so the held modifiers are put there first,
// for code that asks with GetKeyState. For Alt, the caller also sets bit 29 of l, the context code
// of a WM_SYSKEYDOWN.
void Press(HWND window, std::vector<int> held, UINT message, WPARAM key, LPARAM l = 0) {
  BYTE keys[256] = {};
  for (int k : held) keys[k] = 0x80;
  SetKeyboardState(keys);
  PostMessageA(window, message, key, l);
  // Peeks without removing, so that each message is still there for the application's loop to
  // take.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) Application.ProcessMessages();
  // Left as it was, a modifier would still count as held in the next press.
  BYTE none[256] = {};
  SetKeyboardState(none);
}

// Entries count from 0 by position, separators included; a position with no entry gives an empty
// string.
std::string EntryText(HMENU menu, int at) {
  char text[64] = {};
  GetMenuStringA(menu, at, text, sizeof text, MF_BYPOSITION);
  return text;
}

TEST(ExampleShortCuts, LinesSavesOnCtrlSAndClosesOnAltF4) {
  std::string dir = fwtest::TempDir(), input = dir + "\\in.txt", output = dir + "\\out.txt";
  FILE* f = fopen(input.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // Out of alphabetical order, so the check after Ctrl+S also shows that saving keeps the order.
  fputs("b\r\na\r\n", f);
  fclose(f);
  {
    Lines app;
    app.Create(input, output);
    HWND window = extest::ShowAndPaint(app.Form);
    ASSERT_NE(window, nullptr);
    SetActiveWindow(window);
    HMENU file = GetSubMenu(GetMenu(window), 0);
    EXPECT_EQ(EntryText(file, 0), "&Save\tCtrl+S");
    EXPECT_EQ(EntryText(file, 3), "E&xit\tAlt+F4");
    Press(window, {VK_CONTROL}, WM_KEYDOWN, 'S');
    // Press returns once the queue is empty, so the file can be read at once.
    EXPECT_EQ(fwtest::ReadFile(output), "b\r\na\r\n");
    // Exit's own click closes (the system's Alt+F4 would as well).
    Press(window, {VK_MENU}, WM_SYSKEYDOWN, VK_F4, 1 << 29);
    EXPECT_FALSE(IsWindowVisible(window));
  }
  DeleteFileA(input.c_str());
  DeleteFileA(output.c_str());
  // Removes only an empty folder, hence after both files.
  RemoveDirectoryA(dir.c_str());
}

TEST(ExampleShortCuts, ScribbleSavesOnCtrlS) {
  Scribble app;
  app.FileName = fwtest::TempDir() + "\\shortcut.bmp";
  app.Create();
  HWND window = extest::ShowAndPaint(app.Form);
  ASSERT_NE(window, nullptr);
  SetActiveWindow(window);
  EXPECT_EQ(EntryText(GetSubMenu(GetMenu(window), 0), 1), "&Save as BMP\tCtrl+S");
  Press(window, {VK_CONTROL}, WM_KEYDOWN, 'S');
  EXPECT_TRUE(extest::Bmp(app.FileName).Valid);
  DeleteFileA(app.FileName.c_str());
}

}  // namespace

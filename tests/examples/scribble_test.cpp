#include <gtest/gtest.h>

#include <windows.h>

#include "examples/scribble/scribble.h"
#include "example_fixture.h"
#include "forms/form_fixture.h"

using extest::Command;
using extest::WindowPixel;

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

struct ScribbleTest : ::testing::Test {
  Scribble app;
  HWND window = nullptr;
  void SetUp() override {
    app.Create();
    window = extest::ShowAndPaint(app.Form);
    ASSERT_NE(window, nullptr);
  }
  // A horizontal stroke from (x1, y) to (x2, y) through its middle.
  void Stroke(int x1, int x2, int y) {
    POINT points[] = {{x1, y}, {(x1 + x2) / 2, y}, {x2, y}};
    extest::Drag(window, points, 3);
  }
};

TEST_F(ScribbleTest, DraggingDrawsWithThePenAndRepaintKeepsIt) {
  Stroke(40, 200, 60);
  EXPECT_EQ(WindowPixel(window, 120, 60), RGB(0, 0, 0));
  EXPECT_EQ(WindowPixel(window, 120, 70), kWhite);
  extest::Repaint(window);  // the window forgets; the strokes come back from OnPaint
  EXPECT_EQ(WindowPixel(window, 120, 60), RGB(0, 0, 0));
  EXPECT_EQ(WindowPixel(window, 30, 60), kWhite);
  ASSERT_EQ(app.Strokes.size(), 1u);
  EXPECT_EQ(app.Strokes[0].Points.size(), 3u);
}

// With the real mouse: the press captures it, so the stroke follows it out of
// the window, where its points are left of and above the client area.
TEST_F(ScribbleTest, AStrokeDraggedOutOfTheWindowHasNegativePoints) {
  SetWindowPos(window, nullptr, 300, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SetForegroundWindow(window);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  auto mouse = [](int x, int y, DWORD button) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | button;
    SendInput(1, &in, sizeof in);
    for (DWORD end = GetTickCount() + 100; GetTickCount() < end; Sleep(5)) fwtest::PumpMessages();
  };
  mouse(origin.x + 50, origin.y + 50, 0);
  mouse(origin.x + 50, origin.y + 50, MOUSEEVENTF_LEFTDOWN);
  mouse(origin.x - 20, origin.y - 10, 0);
  mouse(origin.x - 20, origin.y - 10, MOUSEEVENTF_LEFTUP);
  ASSERT_EQ(app.Strokes.size(), 1u);
  ASSERT_FALSE(app.Strokes[0].Points.empty());
  EXPECT_EQ(app.Strokes[0].Points.back().x, -20);
  EXPECT_EQ(app.Strokes[0].Points.back().y, -10);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScribbleTest, MenuCommandsChooseThePenAndCheckIt) {
  Command(window, CmdColour + 1);  // red
  Command(window, CmdWidth + 2);   // thick: 8 units
  Stroke(40, 200, 100);
  EXPECT_EQ(WindowPixel(window, 120, 100), kPenColours[1]);
  EXPECT_EQ(WindowPixel(window, 120, 103), kPenColours[1]);  // wide enough
  EXPECT_EQ(WindowPixel(window, 120, 110), kWhite);
  HMENU pen = GetSubMenu(GetMenu(window), 1);
  EXPECT_TRUE(GetMenuState(pen, CmdColour + 1, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(GetMenuState(pen, CmdColour, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_TRUE(GetMenuState(pen, CmdWidth + 2, MF_BYCOMMAND) & MF_CHECKED);
}

HWND g_owner = nullptr;
void ChooseThirdEntry() {  // green, the third colour
  for (int i = 0; i < 3; ++i) PostMessageA(g_owner, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(g_owner, WM_KEYDOWN, VK_RETURN, 0);
}

TEST_F(ScribbleTest, TheContextMenuChoosesTheColour) {
  g_owner = window;
  formtest::Later(ChooseThirdEntry, 50);
  SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 100));  // until the menu closes
  SendMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(100, 100));
  fwtest::PumpMessages();  // the chosen command is posted
  Stroke(40, 200, 140);
  EXPECT_EQ(WindowPixel(window, 120, 140), kPenColours[2]);
  EXPECT_TRUE(GetMenuState(GetSubMenu(GetMenu(window), 1), CmdColour + 2, MF_BYCOMMAND) &
              MF_CHECKED);
}

TEST_F(ScribbleTest, SaveWritesTheDrawingOnWhitePaper) {
  app.FileName = fwtest::TempDir() + "\\drawing.bmp";
  Stroke(40, 200, 60);
  Command(window, CmdColour + 3);  // blue
  Stroke(40, 200, 120);
  Command(window, CmdSave);
  extest::Bmp bmp(app.FileName);
  ASSERT_TRUE(bmp.Valid);
  EXPECT_EQ(bmp.Width, app.Form.GetClientWidth());
  EXPECT_EQ(bmp.Height, app.Form.GetClientHeight());
  EXPECT_EQ(bmp.Pixel(120, 60), RGB(0, 0, 0));
  EXPECT_EQ(bmp.Pixel(120, 120), kPenColours[3]);
  // The paper stays white in the file (a mask build would have blackened it).
  EXPECT_EQ(bmp.Pixel(0, 0), kWhite);
  EXPECT_EQ(bmp.Pixel(120, 90), kWhite);
  EXPECT_EQ(extest::WindowText(window), "Scribble - " + app.FileName);
  DeleteFileA(app.FileName.c_str());
}

TEST_F(ScribbleTest, ClearEmptiesTheDrawing) {
  Stroke(40, 200, 60);
  Command(window, CmdClear);
  extest::Repaint(window);
  EXPECT_TRUE(app.Strokes.empty());
  EXPECT_EQ(WindowPixel(window, 120, 60), kWhite);
}

// What the timer saw inside the modal loop.
HWND g_main = nullptr;
bool g_found_about = false;
bool g_main_disabled = false;
std::string g_about_text;

void AnswerAbout() {
  HWND about = FindWindowA("TForm", "About Scribble");
  g_found_about = about != nullptr;
  g_main_disabled = !IsWindowEnabled(g_main);
  HWND text = FindWindowExA(about, nullptr, "TLabel", nullptr);
  g_about_text = extest::WindowText(text);
  SendMessageA(FindWindowExA(about, nullptr, "TButton", "OK"), BM_CLICK, 0, 0);
}

TEST_F(ScribbleTest, AboutIsModalAndItsButtonEndsIt) {
  g_main = window;
  formtest::Later(AnswerAbout, 50);
  Command(window, CmdAbout);  // returns when the box is closed
  EXPECT_TRUE(g_found_about);
  EXPECT_TRUE(g_main_disabled);
  EXPECT_NE(g_about_text.find("Scribble"), std::string::npos);
  EXPECT_EQ(app.AboutResult, IDOK);
  EXPECT_TRUE(IsWindowEnabled(window));
  EXPECT_EQ(FindWindowA("TForm", "About Scribble"), nullptr);
  // A second time works as well: the box is built afresh.
  formtest::Later(AnswerAbout, 50);
  app.AboutResult = 0;
  Command(window, CmdAbout);
  EXPECT_EQ(app.AboutResult, IDOK);
}

// Keys posted to the focused window, as typing them would: Enter presses OK,
// Escape cancels.
TEST_F(ScribbleTest, AboutAnswersEnterAndEscape) {
  static WPARAM s_key;
  for (WPARAM key : {WPARAM(VK_RETURN), WPARAM(VK_ESCAPE)}) {
    s_key = key;
    formtest::Later([] { PostMessageA(GetFocus(), WM_KEYDOWN, s_key, 1); }, 50);
    app.AboutResult = 0;
    Command(window, CmdAbout);
    EXPECT_EQ(app.AboutResult, key == VK_RETURN ? IDOK : IDCANCEL);
  }
}

TEST_F(ScribbleTest, ExitClosesTheWindowAndEndsTheLoop) {
  SendMessageA(window, WM_COMMAND, CmdExit, 0);
  EXPECT_FALSE(IsWindow(window));
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace

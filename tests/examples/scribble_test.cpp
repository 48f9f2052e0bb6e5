#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "examples/scribble/scribble.h"
#include "example_fixture.h"
#include "testing/driver.h"
#include "testing/gtest.h"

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
    FW_ASSERT(fwtest::WaitForIdle());
  }
  // A horizontal stroke from (x1, y) to (x2, y) through its middle.
  void Stroke(int x1, int x2, int y) {
    FW_EXPECT(fwtest::Drag(app.Form, {{x1, y}, {(x1 + x2) / 2, y}, {x2, y}}));
  }
  void Choose(const char* path) { FW_EXPECT(fwtest::ChooseMenu(app.Form, path)); }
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

// The press captures the mouse, so the stroke follows it out of the window,
// where its points are left of and above the client area.
TEST_F(ScribbleTest, AStrokeDraggedOutOfTheWindowHasNegativePoints) {
  SetWindowPos(window, nullptr, 300, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  FW_EXPECT(fwtest::Drag(app.Form, {{50, 50}, {-20, -10}}));
  ASSERT_EQ(app.Strokes.size(), 1u);
  ASSERT_FALSE(app.Strokes[0].Points.empty());
  EXPECT_EQ(app.Strokes[0].Points.back().x, -20);
  EXPECT_EQ(app.Strokes[0].Points.back().y, -10);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScribbleTest, MenuCommandsChooseThePenAndCheckIt) {
  Choose("Pen|Red");
  Choose("Pen|Thick");  // 8 units
  Stroke(40, 200, 100);
  EXPECT_EQ(WindowPixel(window, 120, 100), kPenColours[1]);
  EXPECT_EQ(WindowPixel(window, 120, 103), kPenColours[1]);  // wide enough
  EXPECT_EQ(WindowPixel(window, 120, 110), kWhite);
  HMENU pen = GetSubMenu(GetMenu(window), 1);
  EXPECT_TRUE(GetMenuState(pen, CmdColour + 1, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(GetMenuState(pen, CmdColour, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_TRUE(GetMenuState(pen, CmdWidth + 2, MF_BYCOMMAND) & MF_CHECKED);
}

bool g_chose = false;

TEST_F(ScribbleTest, TheContextMenuChoosesTheColour) {
  g_chose = false;
  fwtest::WhenShown("#32768", [](void*) { g_chose = fwtest::ChoosePopup("Green").Ok; });
  FW_EXPECT(fwtest::RightClick(app.Form, 100, 100));  // returns once the menu has closed
  EXPECT_TRUE(g_chose);
  Stroke(40, 200, 140);
  EXPECT_EQ(WindowPixel(window, 120, 140), kPenColours[2]);
  EXPECT_TRUE(GetMenuState(GetSubMenu(GetMenu(window), 1), CmdColour + 2, MF_BYCOMMAND) &
              MF_CHECKED);
}

TEST_F(ScribbleTest, SaveWritesTheDrawingOnWhitePaper) {
  app.FileName = fwtest::TempDir() + "\\drawing.bmp";
  Stroke(40, 200, 60);
  Choose("Pen|Blue");
  Stroke(40, 200, 120);
  Choose("File|Save as BMP");
  extest::Bmp bmp(app.FileName);
  ASSERT_TRUE(bmp.Valid);
  EXPECT_EQ(bmp.Width, app.Form.GetClientWidth());
  EXPECT_EQ(bmp.Height, app.Form.GetClientHeight());
  EXPECT_EQ(bmp.Pixel(120, 60), RGB(0, 0, 0));
  EXPECT_EQ(bmp.Pixel(120, 120), kPenColours[3]);
  // The paper stays white in the file (a mask build would have blackened it).
  EXPECT_EQ(bmp.Pixel(0, 0), kWhite);
  EXPECT_EQ(bmp.Pixel(120, 90), kWhite);
  EXPECT_EQ(fwtest::WindowText(window), "Scribble - " + app.FileName);
  DeleteFileA(app.FileName.c_str());
}

TEST_F(ScribbleTest, ClearEmptiesTheDrawing) {
  Stroke(40, 200, 60);
  Choose("File|Clear");
  extest::Repaint(window);
  EXPECT_TRUE(app.Strokes.empty());
  EXPECT_EQ(WindowPixel(window, 120, 60), kWhite);
}

// What the timer saw inside the modal loop.
HWND g_main = nullptr;
bool g_found_about = false;
bool g_main_disabled = false;
bool g_clicked = false;
std::string g_about_text;

void AnswerAbout(void*) {
  HWND about = FindWindowA("TForm", "About Scribble");
  g_found_about = about != nullptr;
  g_main_disabled = !IsWindowEnabled(g_main);
  g_about_text = fwtest::WindowText(fwtest::FindChild(about, "TLabel"));
  g_clicked = fwtest::Click(fwtest::FindChild(about, "OK")).Ok;
}

TEST_F(ScribbleTest, AboutIsModalAndItsButtonEndsIt) {
  g_main = window;
  fwtest::WhenShown("About Scribble", AnswerAbout);
  Choose("Help|About Scribble...");  // returns when the box is closed
  EXPECT_TRUE(g_found_about);
  EXPECT_TRUE(g_clicked);
  EXPECT_TRUE(g_main_disabled);
  EXPECT_NE(g_about_text.find("Scribble"), std::string::npos);
  EXPECT_EQ(app.AboutResult, IDOK);
  EXPECT_TRUE(IsWindowEnabled(window));
  EXPECT_EQ(FindWindowA("TForm", "About Scribble"), nullptr);
  // A second time works as well: the box is built afresh.
  fwtest::WhenShown("About Scribble", AnswerAbout);
  app.AboutResult = 0;
  Choose("Help|About Scribble...");
  EXPECT_EQ(app.AboutResult, IDOK);
}

// Keys pressed in the box: Enter presses OK, Escape cancels.
TEST_F(ScribbleTest, AboutAnswersEnterAndEscape) {
  static const char* s_key;
  for (const char* key : {"Enter", "Esc"}) {
    s_key = key;
    fwtest::WhenShown("About Scribble", [](void*) { FW_EXPECT(fwtest::Press(s_key)); });
    app.AboutResult = 0;
    Choose("Help|About Scribble...");
    EXPECT_EQ(app.AboutResult, key == std::string("Enter") ? IDOK : IDCANCEL) << key;
  }
}

TEST_F(ScribbleTest, ExitClosesTheWindowAndEndsTheLoop) {
  Choose("File|Exit");
  EXPECT_FALSE(IsWindow(window));
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace

// The test kit driving a form of control records with real input: a form with
// a button, a check box, an edit, a memo and a list box, and a menu bar with
// File > Recent > Last and a disabled File > Print.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "controls/button.h"
#include "controls/edit.h"
#include "controls/list_box.h"
#include "forms/form.h"
#include "menus/menu.h"
#include "testing/driver.h"
#include "testing/gtest.h"

namespace {

struct Counts {
  int clicks = 0, checks = 0, selects = 0, doubles = 0, mouseDowns = 0, lastMenu = 0;
  int downX = -1, downY = -1, downButton = -1, upX = -1, upY = -1;
  std::vector<POINT> moves;  // while the left button is down
};
Counts g;

struct DriverTest : ::testing::Test {
  TForm form;
  TButton button{nullptr, "Go", 10, 10};
  TCheckBox check{nullptr, "Check", 10, 40};
  TEdit edit{nullptr, "", 10, 70};
  TMemo memo{nullptr, "", 150, 10, 150, 80};
  TListBox list{nullptr, 150, 100, 150, 60};
  TMenuItem file, recent, last, print, separator;

  void SetUp() override {
    g = Counts{};
    form.SetParent(nullptr);
    form.SetLeft(100);
    form.SetTop(100);
    form.SetWidth(420);
    form.SetHeight(300);
    for (TControl* c : {static_cast<TControl*>(&button), static_cast<TControl*>(&check),
                        static_cast<TControl*>(&edit), static_cast<TControl*>(&memo),
                        static_cast<TControl*>(&list)})
      c->SetParent(&form);
    button.OnClick = [](TButton*) { ++g.clicks; };
    check.OnClick = [](TCheckBox*) { ++g.checks; };
    list.OnSelect = [](TListBox*) { ++g.selects; };
    list.OnDblClick = [](TListBox*) { ++g.doubles; };
    for (int i = 0; i < 40; ++i) list.Add("item " + std::to_string(i));
    form.OnMouseDown = [](TForm*, int button, int x, int y, int) {
      ++g.mouseDowns;
      g.downButton = button;
      g.downX = x;
      g.downY = y;
    };
    form.OnMouseUp = [](TForm*, int, int x, int y, int) {
      g.upX = x;
      g.upY = y;
    };
    form.OnMouseMove = [](TForm*, int x, int y, int keys) {
      if (keys & MK_LBUTTON) g.moves.push_back({x, y});
    };
    file.SetCaption("&File");
    recent.SetCaption("&Recent");
    last.SetCaption("&Last\tCtrl+L");
    last.OnClick = [](TMenuItem*) { g.lastMenu = 1; };
    print.SetCaption("&Print");
    print.SetEnabled(FALSE);
    separator.SetCaption("-");
    file.Add(&print);
    file.Add(&separator);
    file.Add(&recent);
    recent.Add(&last);
    form.MainMenu.Add(&file);
    form.SetVisible(TRUE);
    FW_ASSERT(fwtest::WaitForIdle());
  }
};

TEST_F(DriverTest, ClicksReachTheRecordsSlots) {
  FW_EXPECT(fwtest::Click(button));
  FW_EXPECT(fwtest::Click(check));
  FW_EXPECT(fwtest::Click(check));
  FW_EXPECT(fwtest::Click(check));
  EXPECT_EQ(g.clicks, 1);
  EXPECT_EQ(g.checks, 3);
  EXPECT_TRUE(check.GetChecked());
  FW_EXPECT(fwtest::Click(form, 300, 230));
  EXPECT_EQ(g.mouseDowns, 1);
  EXPECT_EQ(g.downButton, ButtonLeft);
  EXPECT_EQ(g.downX, 300);
  EXPECT_EQ(g.downY, 230);
  FW_EXPECT(fwtest::RightClick(form, 20, 200));
  EXPECT_EQ(g.downButton, ButtonRight);
  EXPECT_EQ(g.downX, 20);
  EXPECT_EQ(g.downY, 200);
  FW_EXPECT(fwtest::Drag(form, 20, 150, 120, 210));
  EXPECT_EQ(g.downX, 20);
  EXPECT_EQ(g.upX, 120);
  EXPECT_EQ(g.upY, 210);
  // Through points, one move each.
  g.moves.clear();
  FW_EXPECT(fwtest::Drag(form, {{20, 150}, {60, 180}, {100, 120}}));
  EXPECT_EQ(g.downY, 150);
  ASSERT_EQ(g.moves.size(), 2u);
  EXPECT_EQ(g.moves[0].x, 60);
  EXPECT_EQ(g.moves[0].y, 180);
  EXPECT_EQ(g.upX, 100);
  EXPECT_EQ(g.upY, 120);
  EXPECT_FALSE(fwtest::Drag(form, std::vector<POINT>{}));
}

// A second click at the same place is a click of its own, not the second half
// of a double click; DoubleClick is one.
TEST_F(DriverTest, ClicksAtOnePlaceStayClicks) {
  FW_EXPECT(fwtest::Select(list, 2));
  FW_EXPECT(fwtest::Select(list, 2));
  FW_EXPECT(fwtest::Click(list, 20, 5));
  EXPECT_EQ(g.doubles, 0);
  FW_EXPECT(fwtest::DoubleClick(list, 20, 5));
  EXPECT_EQ(g.doubles, 1);
}

TEST_F(DriverTest, TypingGivesTheFocusAndSendsEveryCharacter) {
  FW_EXPECT(fwtest::Type(edit, "Grüße, 世界 😀"));
  EXPECT_EQ(edit.GetText(), "Grüße, 世界 😀");
  HWND system = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 100, 120,
                                24, form.Handle, nullptr, nullptr, nullptr);
  FW_EXPECT(fwtest::Type(system, "Grüße, 世界 😀"));
  EXPECT_EQ(fwtest::WindowText(system), "Grüße, 世界 😀");
  FW_EXPECT(fwtest::Type(memo, "one\ntwo\bo"));
  EXPECT_EQ(memo.GetText(), "one\r\ntwo");
  FW_EXPECT(fwtest::Press("Ctrl+A"));
  FW_EXPECT(fwtest::Press("Del"));
  EXPECT_EQ(memo.GetText(), "");
  EXPECT_FALSE(fwtest::Press("Ctrl+Nothing"));
}

TEST_F(DriverTest, SelectScrollsToTheItemAndClicksIt) {
  FW_EXPECT(fwtest::Select(list, 3));
  EXPECT_EQ(list.GetItemIndex(), 3);
  FW_EXPECT(fwtest::Select(list, 37));
  EXPECT_EQ(list.GetItemIndex(), 37);
  EXPECT_EQ(g.selects, 2);
  fwtest::TCheck out = fwtest::Select(list, 40);
  EXPECT_FALSE(out);
  EXPECT_NE(out.Message.find("no item 40"), std::string::npos) << out.Message;
  FW_EXPECT(fwtest::DoubleClick(list));
  EXPECT_EQ(g.doubles, 1);
}

TEST_F(DriverTest, MenusAreChosenThroughTheMenuItself) {
  FW_EXPECT(fwtest::ChooseMenu(form, "File|Recent|Last"));
  EXPECT_EQ(g.lastMenu, 1);
  fwtest::TCheck disabled = fwtest::ChooseMenu(form, "File|Print");
  EXPECT_FALSE(disabled);
  EXPECT_NE(disabled.Message.find("disabled"), std::string::npos) << disabled.Message;
  fwtest::TCheck missing = fwtest::ChooseMenu(form, "File|Open");
  EXPECT_NE(missing.Message.find("no entry \"Open\""), std::string::npos) << missing.Message;
}

// A context menu is answered from inside its own loop; the chosen command
// arrives in the step that opened the menu.
bool g_popup_chose = false;
std::string g_popup_error;

TEST_F(DriverTest, AContextMenuIsChosenFromInsideItsLoop) {
  TMenuItem one, two, separator, more, deep, off;
  one.SetCaption("&One");
  two.SetCaption("&Two");
  separator.SetCaption("-");
  more.SetCaption("&More");
  deep.SetCaption("&Deep");
  off.SetCaption("Off");
  off.SetEnabled(FALSE);
  two.OnClick = [](TMenuItem*) { g.lastMenu = 2; };
  deep.OnClick = [](TMenuItem*) { g.lastMenu = 3; };
  for (TMenuItem* i : {&one, &two, &separator, &more, &off}) form.PopupMenu.Add(i);
  more.Add(&deep);
  const struct {
    const char* path;
    int chosen;
  } cases[] = {{"Two", 2}, {"More|Deep", 3}};
  for (const auto& c : cases) {
    static const char* s_path;
    s_path = c.path;
    g.lastMenu = 0;
    g_popup_chose = false;
    fwtest::WhenShown("#32768", [](void*) { g_popup_chose = fwtest::ChoosePopup(s_path).Ok; });
    FW_EXPECT(fwtest::RightClick(form, 300, 230)) << c.path;  // returns once the menu closed
    EXPECT_TRUE(g_popup_chose) << c.path;
    EXPECT_EQ(g.lastMenu, c.chosen) << c.path;
  }
  // A disabled or missing entry is named; a step that would wait for the
  // keys it sent says that the menu takes them.
  fwtest::WhenShown("#32768", [](void*) {
    g_popup_error = fwtest::ChoosePopup("Off").Message + " / " +
                    fwtest::ChoosePopup("Three").Message + " / " + fwtest::Press("Esc").Message;
    g_popup_chose = fwtest::ChoosePopup("One").Ok;
  });
  g_popup_chose = false;
  FW_EXPECT(fwtest::RightClick(form, 300, 230));
  EXPECT_TRUE(g_popup_chose);
  EXPECT_NE(g_popup_error.find("\"Off\" is disabled"), std::string::npos) << g_popup_error;
  EXPECT_NE(g_popup_error.find("no entry \"Three\""), std::string::npos) << g_popup_error;
  EXPECT_NE(g_popup_error.find("Press: a menu is open"), std::string::npos) << g_popup_error;
  EXPECT_EQ(fwtest::ChoosePopup("One").Message, "ChoosePopup: no context menu is open");
}

// A slot that ends the loop leaves the quit message where the loop would
// have met it; a step after it fails rather than send input no loop handles.
TEST_F(DriverTest, AQuitMessageEndsTheStepAndStaysInTheQueue) {
  button.OnClick = [](TButton*) { PostQuitMessage(7); };
  FW_EXPECT(fwtest::Click(button));
  fwtest::TCheck after = fwtest::Click(check);
  EXPECT_NE(after.Message.find("loop has ended"), std::string::npos) << after.Message;
  EXPECT_FALSE(fwtest::Press("Enter"));
  EXPECT_EQ(g.checks, 0);
  MSG quit;
  ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(quit.wParam, 7u);
  FW_EXPECT(fwtest::Click(check));
  EXPECT_EQ(g.checks, 1);
}

TEST_F(DriverTest, StepsOnHiddenOrCoveredControlsSayWhy) {
  button.SetVisible(FALSE);
  fwtest::TCheck hidden = fwtest::Click(button);
  EXPECT_FALSE(hidden);
  EXPECT_NE(hidden.Message.find("not visible"), std::string::npos) << hidden.Message;
  button.SetVisible(TRUE);
  // A sibling laid over the button, above it in the order.
  HWND cover = CreateWindowExA(0, "EDIT", "cover", WS_CHILD | WS_VISIBLE, 0, 0, 100, 60,
                               form.Handle, nullptr, nullptr, nullptr);
  SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  fwtest::TCheck covered = fwtest::Click(button);
  EXPECT_FALSE(covered);
  EXPECT_NE(covered.Message.find("covered"), std::string::npos) << covered.Message;
  EXPECT_EQ(g.clicks, 0);
}

// A slot that keeps posting to itself keeps the queue busy: the wait ends at
// its bound with a message; a timer alone does not count as work.
TEST_F(DriverTest, WaitsEndWhenIdleAndFailAtTheirBound) {
  SetTimer(form.Handle, 77, 1, nullptr);
  DWORD start = GetTickCount();
  FW_EXPECT(fwtest::WaitForIdle(2000));
  EXPECT_LT(GetTickCount() - start, 1000u);
  KillTimer(form.Handle, 77);
  form.OnMouseDown = [](TForm* f, int, int, int, int) {
    PostMessageA(f->Handle, WM_LBUTTONUP, 0, 0);
  };
  form.OnMouseUp = [](TForm* f, int, int, int, int) {
    PostMessageA(f->Handle, WM_LBUTTONDOWN, 0, 0);
  };
  PostMessageA(form.Handle, WM_LBUTTONDOWN, 0, 0);
  fwtest::TCheck busy = fwtest::WaitForIdle(300);
  EXPECT_FALSE(busy);
  EXPECT_NE(busy.Message.find("still busy after 300 ms"), std::string::npos) << busy.Message;
  form.OnMouseDown = nullptr;
  form.OnMouseUp = nullptr;
  FW_EXPECT(fwtest::WaitForIdle());
  bool never = false;
  fwtest::TCheck late = fwtest::WaitUntil([&] { return never; }, "the flag", 100);
  EXPECT_NE(late.Message.find("the flag did not happen within 100 ms"), std::string::npos)
      << late.Message;
}

// A modal form opened by a click is found and answered from inside its loop,
// by a time or once it is shown; a watch for a window that never comes runs
// nothing.
struct ModalAnswer {
  HWND found = nullptr;
  bool clicked = false;
};
ModalAnswer g_answer;

void AnswerQuestion(void*) {
  g_answer.found = fwtest::WaitForWindow("Question ✓");
  g_answer.clicked = fwtest::Click(fwtest::FindChild(g_answer.found, "Yes")).Ok;
}

TEST_F(DriverTest, AModalFormIsFoundAndAnsweredFromItsLoop) {
  button.OnClick = [](TButton*) {
    TForm box;
    box.SetParent(nullptr);
    box.SetCaption("Question ✓");
    TButton yes(&box, "&Yes", 10, 10);
    yes.SetModalResult(mrYes);
    g.clicks = box.ShowModal();
  };
  for (bool shown : {false, true}) {
    g_answer = ModalAnswer{};
    g.clicks = 0;
    if (shown)
      fwtest::WhenShown("Question ✓", AnswerQuestion);
    else
      fwtest::Later(AnswerQuestion);
    FW_EXPECT(fwtest::Click(button)) << shown;
    EXPECT_NE(g_answer.found, nullptr) << shown;
    EXPECT_TRUE(g_answer.clicked) << shown;
    EXPECT_EQ(g.clicks, mrYes) << shown;
    EXPECT_EQ(fwtest::WaitForWindow("Question ✓", 100), nullptr) << shown;
  }
  static bool s_ran;
  s_ran = false;
  fwtest::WhenShown(
      "Never shown", [](void*) { s_ran = true; }, nullptr, 50);
  EXPECT_FALSE(fwtest::WaitUntil([] { return s_ran; }, "the watch", 200));
}

}  // namespace

// The test kit driving a form of control records with real input: a form with
// a button, a check box, an edit, a memo and a list box, and a menu bar with
// File > Recent > Last and a disabled File > Print.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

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

// A modal form opened by a click is found and answered from inside its loop.
struct ModalAnswer {
  HWND found = nullptr;
  bool clicked = false;
};
ModalAnswer g_answer;

TEST_F(DriverTest, AModalFormIsFoundAndAnsweredFromLater) {
  g_answer = ModalAnswer{};
  button.OnClick = [](TButton*) {
    TForm box;
    box.SetParent(nullptr);
    box.SetCaption("Question ✓");
    TButton yes(&box, "&Yes", 10, 10);
    yes.SetModalResult(mrYes);
    g.clicks = box.ShowModal();
  };
  fwtest::Later([](void*) {
    g_answer.found = fwtest::WaitForWindow("Question ✓");
    g_answer.clicked = fwtest::Click(fwtest::FindChild(g_answer.found, "Yes")).Ok;
  });
  FW_EXPECT(fwtest::Click(button));
  EXPECT_NE(g_answer.found, nullptr);
  EXPECT_TRUE(g_answer.clicked);
  EXPECT_EQ(g.clicks, mrYes);
  EXPECT_EQ(fwtest::WaitForWindow("Question ✓", 100), nullptr);
}

}  // namespace

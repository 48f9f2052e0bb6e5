// A splitter dragged and a page control clicked, with the real mouse and
// keyboard (SendInput) through the framework's loop.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "controls/button.h"
#include "controls/date_time_picker.h"
#include "controls/edit.h"
#include "controls/page_control.h"
#include "controls/panel.h"
#include "controls/splitter.h"
#include "controls/tool_bar.h"
#include "controls/common.h"
#include "forms/form.h"
#include "tests/forms/form_fixture.h"
#include "menus/menu.h"
#include "menus/menu_item.h"

namespace {

using formtest::PumpUntil;

// Until the thread's queue has stayed empty for two looks 20 ms apart (input
// reaches it late on a busy machine), or a second has passed.
void Settle() {
  int quiet = 0;
  DWORD end = GetTickCount() + 1000;
  while (quiet < 2 && GetTickCount() < end) {
    Application.ProcessMessages();
    if (GetQueueStatus(QS_ALLINPUT) == 0) {
      ++quiet;
      Sleep(20);
    } else {
      quiet = 0;
    }
  }
}

void Mouse(POINT at, DWORD button = 0) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dx = at.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  in.mi.dy = at.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | button;
  SendInput(1, &in, sizeof in);
  Settle();
}

void Chord(std::initializer_list<WORD> keys) {
  formtest::Chord(keys);
  Settle();
}

POINT ScreenPoint(HWND window, int x, int y) {
  POINT p = {x, y};
  ClientToScreen(window, &p);
  return p;
}

void Drag(HWND window, POINT from, int dx, int dy) {
  POINT start = ScreenPoint(window, from.x, from.y);
  Mouse(start);
  Mouse(start, MOUSEEVENTF_LEFTDOWN);
  Mouse({start.x + dx / 2, start.y + dy / 2});
  Mouse({start.x + dx, start.y + dy});
  Mouse({start.x + dx, start.y + dy}, MOUSEEVENTF_LEFTUP);
}

int g_moved = 0;
void CountMoved(TSplitter*) { ++g_moved; }

// The world: a shown form at (50, 50) whose client area holds a left panel
// L 100 wide, a splitter S beside it and a client panel C filling the rest.
struct SplitterInput : ::testing::Test {
  TForm form;
  std::unique_ptr<TPanel> left, client;
  std::unique_ptr<TSplitter> splitter;
  int clientWidth = 0;
  void SetUp() override {
    form.SetParent(nullptr);
    form.SetBounds(50, 50, 420, 300);
    left = std::make_unique<TPanel>(&form, "", 0, 0, 100, 10);
    left->SetAlign(AlignLeft);
    splitter = std::make_unique<TSplitter>(&form);
    splitter->OnMoved = CountMoved;
    client = std::make_unique<TPanel>(&form);
    client->SetAlign(AlignClient);
    form.SetVisible(TRUE);
    SetForegroundWindow(form.Handle);
    Settle();
    clientWidth = form.GetClientWidth();
    g_moved = 0;
  }
};

TEST_F(SplitterInput, DraggingResizesTheControlOnItsSideWithinMinSize) {
  ASSERT_EQ(splitter->Left, 100);
  Drag(form.Handle, {101, 50}, 60, 15);
  PumpUntil([&] { return left->Width == 160 && g_moved == 1; });
  EXPECT_EQ(left->Width, 160);
  EXPECT_EQ(splitter->Left, 160);
  EXPECT_EQ(client->Left, 163);
  EXPECT_EQ(client->Width, clientWidth - 163);
  EXPECT_EQ(g_moved, 1);
  EXPECT_EQ(GetCapture(), nullptr);
  // Past either end it stops at MinSize, for the control and for the rest.
  Drag(form.Handle, {161, 50}, -300, 0);
  PumpUntil([&] { return left->Width == 30 && g_moved == 2; });
  EXPECT_EQ(left->Width, 30);
  Drag(form.Handle, {31, 50}, 600, 0);
  PumpUntil([&] { return left->Width == clientWidth - 3 - 30 && g_moved == 3; });
  EXPECT_EQ(left->Width, clientWidth - 3 - 30);
  EXPECT_EQ(client->Width, 30);
  EXPECT_EQ(g_moved, 3);
}

TEST_F(SplitterInput, ArrowKeysMoveItOnceItHasTheFocus) {
  Drag(form.Handle, {101, 50}, 0, 0);  // a click: focus, no move
  EXPECT_EQ(g_moved, 0);
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == splitter->Handle; }));
  Chord({VK_RIGHT});
  Chord({VK_RIGHT});
  PumpUntil([&] { return left->Width == 102; });
  EXPECT_EQ(left->Width, 102);
  Chord({VK_CONTROL, VK_LEFT});
  PumpUntil([&] { return left->Width == 92; });
  EXPECT_EQ(left->Width, 92);
  EXPECT_EQ(splitter->Left, 92);
  EXPECT_EQ(g_moved, 3);
}

TEST_F(SplitterInput, EscDuringADragPutsItBack) {
  POINT start = ScreenPoint(form.Handle, 101, 50);
  Mouse(start);
  Mouse(start, MOUSEEVENTF_LEFTDOWN);
  Mouse({start.x + 40, start.y});
  EXPECT_EQ(left->Width, 140);  // live while dragging
  Chord({VK_ESCAPE});
  Mouse({start.x + 40, start.y}, MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(left->Width, 100);
  EXPECT_EQ(g_moved, 0);
  EXPECT_EQ(GetCapture(), nullptr);
}

std::vector<std::string> g_page_events;
BOOL g_refuse = FALSE;
void Changing(TPageControl* pc, BOOL& allow) {
  g_page_events.push_back("changing from " + std::to_string(pc->GetActivePageIndex()));
  if (g_refuse) allow = FALSE;
}
void Changed(TPageControl* pc) {
  g_page_events.push_back("change to " + std::to_string(pc->GetActivePageIndex()));
}

// The world: a shown form filled by a page control P with three pages, each
// holding an edit and a button, in that tab order.
struct PageInput : ::testing::Test {
  TForm form;
  std::unique_ptr<TPageControl> pages;
  std::vector<std::unique_ptr<TTabSheet>> sheets;
  std::vector<std::unique_ptr<TEdit>> edits;
  std::vector<std::unique_ptr<TButton>> buttons;
  void SetUp() override {
    form.SetParent(nullptr);
    form.SetBounds(50, 50, 420, 300);
    pages = std::make_unique<TPageControl>(&form);
    pages->SetAlign(AlignClient);
    pages->OnChanging = Changing;
    pages->OnChange = Changed;
    for (const char* name : {"One", "Two", "Three"}) {
      sheets.push_back(std::make_unique<TTabSheet>(pages.get(), name));
      edits.push_back(std::make_unique<TEdit>(sheets.back().get(), name, 10, 10, 100, 22));
      buttons.push_back(std::make_unique<TButton>(sheets.back().get(), name, 10, 40, 75, 25));
    }
    form.SetVisible(TRUE);
    SetForegroundWindow(form.Handle);
    Settle();
    g_page_events.clear();
    g_refuse = FALSE;
  }
  void ClickTab(int index) {
    RECT r = {};
    SendMessageA(pages->Handle, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    POINT at = ScreenPoint(pages->Handle, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Mouse(at);
    Mouse(at, MOUSEEVENTF_LEFTDOWN);
    Mouse(at, MOUSEEVENTF_LEFTUP);
  }
  void ExpectShown(int index) {
    // Input arrives when it arrives: on a busy machine later than a settle.
    PumpUntil([&] { return pages->GetActivePageIndex() == index; });
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(IsWindowVisible(sheets[i]->Handle) != 0, i == index) << "page " << i;
    EXPECT_EQ(pages->GetActivePageIndex(), index);
    EXPECT_EQ(SendMessageA(pages->Handle, TCM_GETCURSEL, 0, 0), index);
  }
};

TEST_F(PageInput, ClickingATabShowsItsPageInTheDisplayArea) {
  ExpectShown(0);
  ClickTab(1);
  ExpectShown(1);
  EXPECT_EQ(g_page_events, (std::vector<std::string>{"changing from 0", "change to 1"}));
  // The page fills the tab's display area.
  RECT item = {}, client;
  SendMessageA(pages->Handle, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
  GetClientRect(pages->Handle, &client);
  EXPECT_EQ(sheets[1]->Left, 4);
  EXPECT_EQ(sheets[1]->Top, item.bottom + 2);
  EXPECT_EQ(sheets[1]->Width, client.right - 10);
  EXPECT_EQ(sheets[1]->Height, client.bottom - 4 - (item.bottom + 2));
  // The form's resize reaches the page.
  form.SetBounds(50, 50, 500, 350);
  GetClientRect(pages->Handle, &client);
  EXPECT_EQ(sheets[1]->Width, client.right - 10);
  // OnChanging can refuse.
  g_page_events.clear();
  g_refuse = TRUE;
  ClickTab(2);
  ExpectShown(1);
  EXPECT_EQ(g_page_events, (std::vector<std::string>{"changing from 1"}));
}

TEST_F(PageInput, CtrlTabMovesBetweenPagesAndTabStaysOnTheShownPage) {
  edits[0]->SetFocus();
  Chord({VK_CONTROL, VK_TAB});
  ExpectShown(1);
  Chord({VK_CONTROL, VK_TAB});
  Chord({VK_CONTROL, VK_TAB});  // wraps
  ExpectShown(0);
  Chord({VK_CONTROL, VK_SHIFT, VK_TAB});
  ExpectShown(2);
  EXPECT_EQ(g_page_events.size(), 8u);
  // Tab goes round the tabs and the shown page's controls only.
  edits[2]->SetFocus();
  std::vector<HWND> seen;
  for (int i = 0; i < 6; ++i) {
    HWND before = GetFocus();
    Chord({VK_TAB});
    PumpUntil([&] { return GetFocus() != before; });
    seen.push_back(GetFocus());
  }
  for (HWND w : seen) {
    bool allowed = w == pages->Handle || w == edits[2]->Handle || w == buttons[2]->Handle;
    EXPECT_TRUE(allowed) << "focus went to a hidden page's control";
  }
  EXPECT_NE(std::find(seen.begin(), seen.end(), buttons[2]->Handle), seen.end());
}

}  // namespace

namespace {

std::vector<std::string> g_tool_events;
void ToolClicked(TToolButton* b) { g_tool_events.push_back("click " + b->Caption); }
void ActionRan(TAction*) { g_tool_events.push_back("action"); }

// The world: a shown form with a tool bar T of a button "Go", two grouped
// check buttons "A" and "B", a separator and a button "Save" that shares the
// action "save" with a menu item.
struct ToolBarInput : ::testing::Test {
  TForm form;
  std::unique_ptr<TToolBar> bar;
  TToolButton go, a, b, gap, save;
  TMenuItem item;
  TAction action;
  void SetUp() override {
    form.SetParent(nullptr);
    form.SetBounds(50, 50, 420, 300);
    bar = std::make_unique<TToolBar>(&form);
    go.Caption = "Go";
    go.Hint = "Go there";
    go.OnClick = ToolClicked;
    a.Caption = "A";
    b.Caption = "B";
    a.Style = b.Style = ButtonCheck;
    a.Grouped = b.Grouped = TRUE;
    a.OnClick = b.OnClick = ToolClicked;
    gap.Style = ButtonSeparator;
    save.Caption = "Save";
    for (TToolButton* t : {&go, &a, &b, &gap, &save}) bar->AddButton(t);
    action.OnExecute = ActionRan;
    action.Link(&item);
    action.Link(&save);
    form.SetVisible(TRUE);
    SetForegroundWindow(form.Handle);
    Settle();
    g_tool_events.clear();
  }
  void Press(TToolButton& t) {
    RECT r = {};
    SendMessageA(bar->Handle, TB_GETRECT, t.CommandId, reinterpret_cast<LPARAM>(&r));
    POINT at = ScreenPoint(bar->Handle, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Mouse(at);
    Mouse(at, MOUSEEVENTF_LEFTDOWN);
    Mouse(at, MOUSEEVENTF_LEFTUP);
  }
};

TEST_F(ToolBarInput, ButtonsClickCheckInGroupsAndShareAnActionWithAMenuItem) {
  // Aligned at the top, across the form, as high as its buttons.
  RECT client;
  GetClientRect(form.Handle, &client);
  EXPECT_EQ(bar->Top, 0);
  EXPECT_EQ(bar->Width, client.right);
  RECT r = {};
  SendMessageA(bar->Handle, TB_GETRECT, go.CommandId, reinterpret_cast<LPARAM>(&r));
  EXPECT_GE(bar->Height, r.bottom);
  Press(go);
  PumpUntil([] { return !g_tool_events.empty(); });
  EXPECT_EQ(g_tool_events, (std::vector<std::string>{"click Go"}));
  Press(a);
  PumpUntil([&] { return a.GetDown(); });
  EXPECT_TRUE(a.GetDown());
  Press(b);
  PumpUntil([&] { return b.Down != 0; });
  EXPECT_TRUE(b.Down);
  EXPECT_FALSE(a.Down);  // one of the group is down
  g_tool_events.clear();
  Press(save);
  PumpUntil([] { return !g_tool_events.empty(); });
  item.Click();  // the menu's way
  EXPECT_EQ(g_tool_events, (std::vector<std::string>{"action", "action"}));
  // Disabled in one place, disabled in both: a press does nothing.
  action.SetEnabled(FALSE);
  EXPECT_FALSE(item.Enabled);
  EXPECT_FALSE(SendMessageA(bar->Handle, TB_ISBUTTONENABLED, save.CommandId, 0));
  g_tool_events.clear();
  Press(save);
  EXPECT_TRUE(g_tool_events.empty());
  // The hint is the tip the bar asks its parent for.
  NMTBGETINFOTIPA tip = {};
  char text[80] = {};
  tip.hdr = {bar->Handle, static_cast<UINT_PTR>(bar->ControlId),
             static_cast<UINT>(TBN_GETINFOTIPA)};
  tip.pszText = text;
  tip.cchTextMax = sizeof text;
  tip.iItem = go.CommandId;
  SendMessageA(form.Handle, WM_NOTIFY, bar->ControlId, reinterpret_cast<LPARAM>(&tip));
  EXPECT_STREQ(text, "Go there");
}

}  // namespace

namespace {

int g_spins = 0;
void Spun(TUpDown*) { ++g_spins; }
int g_dates = 0;
void DateChanged(TDateTimePicker*) { ++g_dates; }

// The world: a shown form with an edit E bound to an up-down U (0 to 10,
// step 3, at 4), and a date picker D.
struct SpinInput : ::testing::Test {
  TForm form;
  std::unique_ptr<TEdit> edit;
  std::unique_ptr<TUpDown> spin;
  std::unique_ptr<TDateTimePicker> date;
  void SetUp() override {
    form.SetParent(nullptr);
    form.SetBounds(50, 50, 420, 300);
    edit = std::make_unique<TEdit>(&form, "", 10, 10, 60, 23);
    // Bound before its window is made (the buddy is attached then), at the
    // edit's right.
    spin = std::make_unique<TUpDown>(nullptr, 70, 10, 17, 23);
    spin->SetAssociate(edit.get());
    spin->SetMax(10);
    spin->SetIncrement(3);
    spin->SetPosition(4);
    spin->OnChange = Spun;
    spin->SetParent(&form);
    date = std::make_unique<TDateTimePicker>(&form, 10, 60);
    TDateTime d;
    d.Year = 2026;
    d.Month = 12;
    d.Day = 30;
    date->SetDateTime(d);
    date->OnChange = DateChanged;
    form.SetVisible(TRUE);
    SetForegroundWindow(form.Handle);
    Settle();
    g_spins = g_dates = 0;
  }
};

TEST_F(SpinInput, ArrowsAndKeysStepThePositionWithinItsRange) {
  PumpUntil([&] { return edit->GetText() == "4"; });
  EXPECT_EQ(edit->GetText(), "4");
  // The upper arrow, clicked.
  RECT r;
  GetClientRect(spin->Handle, &r);
  POINT up = ScreenPoint(spin->Handle, r.right / 2, r.bottom / 4);
  Mouse(up);
  Mouse(up, MOUSEEVENTF_LEFTDOWN);
  Mouse(up, MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(spin->GetPosition(), 7);
  EXPECT_EQ(edit->GetText(), "7");
  EXPECT_EQ(g_spins, 1);
  // The Up key in the edit steps too, and stops at Max.
  edit->SetFocus();
  Chord({VK_UP});
  Chord({VK_UP});
  EXPECT_EQ(spin->GetPosition(), 10);
  EXPECT_EQ(edit->GetText(), "10");
  Chord({VK_DOWN});
  EXPECT_EQ(spin->GetPosition(), 7);
}

TEST_F(SpinInput, TheDatePickerTakesKeysAndTellsOfTheChange) {
  POINT field = ScreenPoint(date->Handle, 8, 10);  // the first field, clicked
  Mouse(field);
  Mouse(field, MOUSEEVENTF_LEFTDOWN);
  Mouse(field, MOUSEEVENTF_LEFTUP);
  Chord({VK_UP});  // goes up by one
  EXPECT_EQ(g_dates, 1);
  TDateTime d = date->GetDateTime();
  EXPECT_FALSE(d.Year == 2026 && d.Month == 12 && d.Day == 30);
  EXPECT_EQ(date->DateTime, d);
}

}  // namespace

namespace {

HWND g_menu_owner = nullptr;
void ChooseFirstEntry() {
  PostMessageA(g_menu_owner, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(g_menu_owner, WM_KEYDOWN, VK_RETURN, 0);
}
void ItemChosen(TMenuItem* item) { g_tool_events.push_back("item " + item->Caption); }

TEST_F(ToolBarInput, ADropDownButtonShowsItsMenuAndTheChoiceClicksTheItem) {
  TPopupMenu menu;
  TMenuItem recent;
  recent.SetCaption("Recent");
  recent.OnClick = ItemChosen;
  menu.Add(&recent);
  TToolButton open(nullptr, "Open", -1, ButtonDropDown);
  open.DropdownMenu = &menu;
  open.OnClick = ToolClicked;
  bar->AddButton(&open);
  Settle();
  // The arrow is the right end of the button.
  RECT r = {};
  SendMessageA(bar->Handle, TB_GETRECT, open.CommandId, reinterpret_cast<LPARAM>(&r));
  POINT arrow = ScreenPoint(bar->Handle, r.right - 4, (r.top + r.bottom) / 2);
  g_menu_owner = bar->Handle;
  formtest::Later(ChooseFirstEntry, 200);
  Mouse(arrow);
  Mouse(arrow, MOUSEEVENTF_LEFTDOWN);  // returns once the menu has closed
  Mouse(arrow, MOUSEEVENTF_LEFTUP);
  PumpUntil([] { return !g_tool_events.empty(); });
  EXPECT_EQ(g_tool_events, (std::vector<std::string>{"item Recent"}));
  menu.Remove(&recent);
}

}  // namespace

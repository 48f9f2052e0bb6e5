/*
 * Checks a menu bar and a popup menu against the native menus behind them. The typed fixture runs
 * its tests for both menu classes: it changes the container, then compares its records with what
 * Windows holds for its Handle. Bar tests attach to a real window and measure what is drawn. Popup
 * tests run the modal menu loop, with LoopDriver closing the menu or sending keys from a timer.
 * Results are read from the message log shared by the tests' windows, so it must be cleared before
 * a run whose messages count.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

#include "menus/menu.h"
#include "tests/menus/native_menu.h"
#include "tests/support/win32_test.h"

namespace {

// A visible owner window of the tests' logging class.
HWND MakeOwner() {
  HWND w = CreateWindowExA(0, fwtest::LoggingClass(), "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50,
                           50, 300, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  EXPECT_NE(w, nullptr);
  return w;
}

// The menu commands the window got (WM_COMMAND with lParam 0).
std::vector<WPARAM> Commands(HWND w) {
  // A control's WM_COMMAND carries its window handle in lParam, so zero leaves those out.
  std::vector<WPARAM> commands;
  for (const fwtest::LoggedMessage& m : fwtest::Log())
    if (m.window == w && m.message == WM_COMMAND && m.lParam == 0) commands.push_back(m.wParam);
  return commands;
}

// The choices the window got from framework menus (WM_MENUCOMMAND).
std::vector<std::pair<WPARAM, LPARAM>> Chosen(HWND w) {
  // Each pair is the zero-based position of the chosen entry and the handle of the menu holding
  // it; the entry's CommandId is not in the message.
  std::vector<std::pair<WPARAM, LPARAM>> chosen;
  for (const fwtest::LoggedMessage& m : fwtest::Log())
    if (m.window == w && m.message == WM_MENUCOMMAND) chosen.push_back({m.wParam, m.lParam});
  return chosen;
}

// The items are declared after the menu and so are destroyed before it, while it may still list
// them.
template <typename Menu>
struct MenuTest : ::testing::Test {
  Menu menu;
  TMenuItem a, b, c;
  void SetUp() override { a.CommandId = 1, b.CommandId = 2, c.CommandId = 3; }
  // Holds while all entries are visible, because the native side is compared with the whole record
  // block. Direct entries of a menu have no Parent; OwnerMenu is their link.
  void ExpectInStep() {
    for (int i = 0; i < menu.Count; ++i) {
      EXPECT_EQ(menu.Items[i]->Position, i);
      EXPECT_EQ(menu.Items[i]->Parent, nullptr);
      EXPECT_EQ(menu.Items[i]->OwnerMenu, menu.Handle);
    }
    EXPECT_EQ(NativeItems(menu.Handle), Records(menu.Items, menu.Count));
  }
};

using Menus = ::testing::Types<TMainMenu, TPopupMenu>;
TYPED_TEST_SUITE(MenuTest, Menus);

TYPED_TEST(MenuTest, ConstructionMakesAnEmptyNativeMenu) {
  EXPECT_TRUE(IsMenu(this->menu.Handle));
  EXPECT_EQ(GetMenuItemCount(this->menu.Handle), 0);
  EXPECT_EQ(this->menu.Count, 0);
  EXPECT_EQ(this->menu.Items, nullptr);
  EXPECT_EQ(this->menu.Window, nullptr);
  EXPECT_EQ(this->menu.Self(), &this->menu);
}

TYPED_TEST(MenuTest, AddInsertRemoveKeepRecordsAndNativeInStep) {
  auto& m = this->menu;
  TMenuItem& a = this->a;
  TMenuItem& b = this->b;
  TMenuItem& c = this->c;
  m.Insert(0, &a);  // empty menu: nothing
  EXPECT_EQ(m.Count, 0);
  m.Add(&a), m.Add(&b);
  m.Add(&a);        // already there
  m.Insert(2, &c);  // at Count: nothing
  EXPECT_EQ(m.Count, 2);
  // Turns a, b into c, a, b, so both older entries must have their Position raised.
  m.Insert(0, &c);
  EXPECT_EQ(Records(m.Items, m.Count), (std::vector<const TMenuItem*>{&c, &a, &b}));
  this->ExpectInStep();
  EXPECT_EQ(m.IndexOf(&b), 2);
  EXPECT_EQ(m.GetItem(3), nullptr);

  m.Remove(&a);
  EXPECT_EQ(Records(m.Items, m.Count), (std::vector<const TMenuItem*>{&c, &b}));
  this->ExpectInStep();
  EXPECT_EQ(m.IndexOf(&a), -1);
  // Removing a moved b from position 2 to 1; a stale position would send the new text to the wrong
  // place.
  b.SetCaption("B");
  EXPECT_EQ(ReadEntry(m.Handle, 1).text, "B");

  m.SetItem(0, &a);  // a takes c's place; c leaves
  EXPECT_EQ(Records(m.Items, m.Count), (std::vector<const TMenuItem*>{&a, &b}));
  EXPECT_EQ(c.OwnerMenu, nullptr);
  this->ExpectInStep();
}

// Entries are looked up sixteen at a time; menus around and across that
// stride find each entry at its own place, the first of two copies, and no
// stranger.
TYPED_TEST(MenuTest, IndexOfFindsEveryEntryOfALongMenu) {
  for (int count : {1, 15, 16, 17, 31, 32, 33, 70}) {
    TypeParam menu;
    // Made at full size at once: the menu keeps pointers to the items, and a growing vector would
    // move them.
    std::vector<TMenuItem> items(count);
    for (TMenuItem& item : items) menu.Add(&item);
    menu.Add(&items[count / 2]);  // already there
    ASSERT_EQ(menu.Count, count);
    for (int i = 0; i < count; ++i) EXPECT_EQ(menu.IndexOf(&items[i]), i) << count;
    TMenuItem stranger;
    EXPECT_EQ(menu.IndexOf(&stranger), -1) << count;
    // A single entry has no other entry whose place it could take.
    if (count == 1) continue;
    // The first entry takes the last one's place: everything moves down.
    menu.SetItem(count - 1, &items[0]);
    // For count 17, items[0] replaces items[16] and its old slot closes up: 16 entries remain,
    // items[1] is at 0 and items[0] at 15, which is count - 2.
    ASSERT_EQ(menu.Count, count - 1);
    EXPECT_EQ(menu.IndexOf(&items[0]), count - 2) << count;
    EXPECT_EQ(menu.IndexOf(&items[count - 1]), -1) << count;
    for (int i = 1; i < count - 1; ++i) EXPECT_EQ(menu.IndexOf(&items[i]), i - 1) << count;
  }
}

TYPED_TEST(MenuTest, FindItemSearchesEveryLevelDepthFirst) {
  auto& m = this->menu;
  TMenuItem deep, twin, leaf;
  deep.CommandId = 50;
  twin.CommandId = 50;
  leaf.CommandId = 3;  // same as c, the next top-level entry
  // The order a, c, b matters: leaf (3) below a must be found before c (3), and deep (50), two
  // levels below a, before twin (50), one level below b. A search level by level would return c
  // and twin instead.
  m.Add(&this->a), m.Add(&this->c), m.Add(&this->b);
  this->a.Add(&leaf);
  leaf.Add(&deep);
  this->b.Add(&twin);
  EXPECT_EQ(m.FindItem(50), &deep);
  EXPECT_EQ(m.FindItem(3), &leaf);
  EXPECT_EQ(m.FindItem(1), &this->a);
  EXPECT_EQ(m.FindItem(77), nullptr);
}

TYPED_TEST(MenuTest, DestructionLeavesTheItemsWhole) {
  auto menu = std::make_unique<TypeParam>();
  TMenuItem top, leaf;
  top.Add(&leaf);
  menu->Add(&top);
  // Both handles are saved first, as the menu object is gone after the reset. DestroyMenu also
  // destroys drop-downs still attached, so sub survives only if top is detached before the native
  // menu goes.
  HMENU handle = menu->Handle, sub = top.SubMenu;
  menu.reset();
  EXPECT_FALSE(IsMenu(handle));
  // The drop-down belongs to the item and still works.
  EXPECT_TRUE(IsMenu(sub));
  EXPECT_EQ(NativeItems(sub), (std::vector<const TMenuItem*>{&leaf}));
  EXPECT_EQ(top.Visible, 0);
}

TEST(MainMenu, EveryTopLevelEntryOpensADropDown) {
  TMainMenu bar;
  TMenuItem empty, full, leaf;
  empty.CommandId = 9;
  empty.Caption = "Empty";
  full.Add(&leaf);
  // full already has a drop-down from adding leaf; the bar must keep that one, while empty is
  // given a new one on being added.
  HMENU fullSub = full.SubMenu;
  bar.Add(&empty), bar.Add(&full);
  ASSERT_NE(empty.SubMenu, nullptr);
  EXPECT_EQ(GetSubMenu(bar.Handle, 0), empty.SubMenu);
  EXPECT_EQ(GetMenuItemCount(empty.SubMenu), 0);
  EXPECT_EQ(GetMenuItemID(bar.Handle, 0), UINT(-1));  // no command of its own
  EXPECT_EQ(full.SubMenu, fullSub);
  EXPECT_EQ(GetSubMenu(bar.Handle, 1), fullSub);
}

TEST(MainMenu, AttachingShowsTheBar) {
  HWND w = MakeOwner();
  TMainMenu bar;
  TMenuItem file, edit;
  file.Caption = "File";
  edit.Caption = "Edit";
  bar.Add(&file);
  EXPECT_EQ(GetMenu(w), nullptr);
  bar.SetWindow(w);
  EXPECT_EQ(bar.GetWindow(), w);
  EXPECT_EQ(GetMenu(w), bar.Handle);
  RECT r = {};
  EXPECT_TRUE(GetMenuItemRect(w, bar.Handle, 0, &r));
  EXPECT_GT(r.right - r.left, 0);
  // Added after attaching, so the bar on the window must be laid out again without another
  // SetWindow.
  bar.Add(&edit);
  RECT r2 = {};
  EXPECT_TRUE(GetMenuItemRect(w, bar.Handle, 1, &r2));
  // Expects both entries in one row, which the window's width of 300 allows for these short
  // captions.
  EXPECT_GE(r2.left, r.right);
  // The client area shrank by the bar.
  RECT client, window;
  GetClientRect(w, &client);
  GetWindowRect(w, &window);
  EXPECT_LT(client.bottom, window.bottom - window.top - GetSystemMetrics(SM_CYCAPTION));
  // DestroyWindow destroys the menu attached to the window as well, so the bar is taken off first
  // and its handle is left to its own destructor.
  SetMenu(w, nullptr);
  DestroyWindow(w);
}

TEST(PopupMenu, EntryOpensItsSubItemsWhenEverTheyCame) {
  TPopupMenu menu;
  TMenuItem before, after, leaf1, leaf2;
  before.Add(&leaf1);
  menu.Add(&before), menu.Add(&after);
  // Unlike a bar entry, a popup entry without sub-items has no drop-down. Adding leaf2 later must
  // therefore update an entry that is already in the native menu.
  EXPECT_EQ(GetSubMenu(menu.Handle, 1), nullptr);
  after.Add(&leaf2);
  EXPECT_EQ(GetSubMenu(menu.Handle, 0), before.SubMenu);
  ASSERT_NE(after.SubMenu, nullptr);
  EXPECT_EQ(GetSubMenu(menu.Handle, 1), after.SubMenu);
}

// Ends the menu loop from inside it: a thread timer runs in the loop.
struct LoopDriver {
  // Static because a timer procedure gets no context pointer; Run sets these afresh for each menu.
  static inline bool sawMenu = false;
  static inline HWND owner = nullptr;
  static inline std::vector<WPARAM> keys;
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    // Thread timers repeat, so the first tick stops its own timer and the keys are posted once.
    KillTimer(nullptr, id);
    // "#32768" is the system's window class for menus.
    HWND shown = FindWindowA("#32768", nullptr);
    sawMenu = shown && IsWindowVisible(shown);
    if (keys.empty()) {
      EndMenu();
      return;
    }
    // The menu loop takes its keys from this thread's queue, so keys posted to the owner steer the
    // open menu.
    for (WPARAM k : keys) PostMessageA(owner, WM_KEYDOWN, k, 0);
  }
  static void CALLBACK Guard(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    EndMenu();
  }
  static void Run(TPopupMenu& menu, std::vector<WPARAM> k) {
    sawMenu = false;
    owner = menu.Window;
    keys = std::move(k);
    UINT_PTR timer = SetTimer(nullptr, 0, 50, Tick);
    // A safety net: the menu loop never outlives the test.
    UINT_PTR guard = SetTimer(nullptr, 0, 5000, Guard);
    // Blocks until the menu closes; both timers fire from the message loop inside it.
    menu.Popup(100, 100);
    KillTimer(nullptr, timer);
    KillTimer(nullptr, guard);
    // Delivers what is still queued, so that the caller finds it in the log.
    fwtest::PumpMessages();
  }
};

TEST(PopupMenu, ChosenEntrySendsItsCommandToTheOwner) {
  HWND w = MakeOwner();
  TPopupMenu menu;
  TMenuItem first, second;
  first.Caption = "First";
  first.CommandId = 101;
  second.Caption = "Second";
  second.CommandId = 102;
  menu.Add(&first), menu.Add(&second);
  menu.Window = w;
  fwtest::Log().clear();
  // The first Down selects First, the second moves on to Second, and Return chooses it, hence
  // position 1 below.
  LoopDriver::Run(menu, {VK_DOWN, VK_DOWN, VK_RETURN});
  EXPECT_TRUE(LoopDriver::sawMenu);
  // The choice names its entry: position 1 of the popup menu.
  std::vector<std::pair<WPARAM, LPARAM>> chosen = Chosen(w);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].first, 1u);
  EXPECT_EQ(chosen[0].second, reinterpret_cast<LPARAM>(menu.Handle));
  EXPECT_TRUE(Commands(w).empty());

  fwtest::Log().clear();
  // With no keys, Tick calls EndMenu.
  LoopDriver::Run(menu, {});  // closed without a choice
  EXPECT_TRUE(LoopDriver::sawMenu);
  EXPECT_TRUE(Chosen(w).empty());
  DestroyWindow(w);
}

TEST(PopupMenu, WithoutOwnerShowsNothing) {
  TPopupMenu menu;
  TMenuItem item;
  item.Caption = "Item";
  menu.Add(&item);
  UINT_PTR timer = SetTimer(nullptr, 0, 10, LoopDriver::Tick);
  // Setting this after SetTimer is early enough, since Tick cannot run until this thread
  // dispatches messages.
  LoopDriver::sawMenu = false;
  // Keys left from another test would make Tick post them instead of closing a menu that did open.
  LoopDriver::keys.clear();
  menu.Popup(100, 100);  // returns at once: the timer never runs inside it
  KillTimer(nullptr, timer);
  EXPECT_FALSE(LoopDriver::sawMenu);
}

}  // namespace

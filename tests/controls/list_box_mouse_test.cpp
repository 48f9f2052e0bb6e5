// The list records' mouse slots, item geometry past 16-bit indexes, held
// redrawing and the form's OnContextPopup, with real mouse input.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "controls/list_box.h"
#include "support/list_input.h"
#include "menus/menu.h"
#include "record_fixture.h"

namespace {

using listtest::Click;
using listtest::PumpUntil;
using recordtest::RecordTest;

// One log for the mouse slots below. It lives as long as the process, so a test that reads it has
// to clear it first.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// A template, so the same body fits the mouse slot of whichever record type it is instantiated
// for. A left press at x 20, y 24 is noted as "down 0 20,24".
template <typename T>
void NoteDown(T*, int button, int x, int y, int) {
  Log().push_back("down " + std::to_string(button) + " " + std::to_string(x) + "," +
                  std::to_string(y));
}
template <typename T>
void NoteUp(T*, int button, int x, int y, int) {
  Log().push_back("up " + std::to_string(button) + " " + std::to_string(x) + "," +
                  std::to_string(y));
}

// LB_ITEMFROMPOINT holds the index in 16 bits: item 70,005 comes back as 4,469.
TEST_F(RecordTest, ItemAtPosAndItemRectPastTheSixteenBitIndexes) {
  TListBox list(form.AsControl(), 10, 10, 200, 200);
  // Holds redrawing while the 70,010 items go in.
  list.BeginUpdate();
  for (int i = 0; i < 70010; ++i) list.Add("item " + std::to_string(i));
  list.EndUpdate();
  SendMessageA(list.Handle, LB_SETTOPINDEX, 70000, 0);
  int top = static_cast<int>(SendMessageA(list.Handle, LB_GETTOPINDEX, 0, 0));
  // The control stops scrolling once its last page is full, so the top row can lie a little before
  // 70000. It must still be past 65535: below that the 16-bit answer would equal the index and the
  // comparison in the loop would fail.
  ASSERT_GE(top, 65536);
  for (int index : {top, top + 2, top + 5}) {
    RECT r = list.ItemRect(index);
    ASSERT_LT(r.top, r.bottom);
    // The middle of the row, so rounding at a border can't pick a neighbour.
    int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    EXPECT_EQ(list.ItemAtPos(x, y), index);
    LRESULT system = SendMessageA(list.Handle, LB_ITEMFROMPOINT, 0, MAKELPARAM(x, y));
    EXPECT_NE(static_cast<int>(LOWORD(system)), index);  // what the fix is for
  }
  // One point left of the client area and one below the 200 high list.
  EXPECT_EQ(list.ItemAtPos(-5, 5), -1);
  EXPECT_EQ(list.ItemAtPos(5, 500), -1);
  // The items run from 0 to 70009, so 70010 is the first index without a row and its rectangle
  // comes back empty.
  RECT none = list.ItemRect(70010);
  EXPECT_EQ(none.bottom, 0);
  // Past the last item, inside the client area: no item.
  list.Clear();
  list.Add("only");
  EXPECT_EQ(list.ItemAtPos(5, 150), -1);
  EXPECT_EQ(list.ItemAtPos(5, 2), 0);

  TComboBox combo(form.AsControl(), 220, 10, 150, 150);
  combo.SetComboStyle(ComboSimple);  // its list always shown
  for (const char* s : {"a", "b", "c"}) combo.Add(s);
  // The rectangle and the hit test must share one coordinate system: a point taken from item 2's
  // rectangle has to lead back to item 2.
  RECT r = combo.ItemRect(2);
  EXPECT_EQ(combo.ItemAtPos(r.left + 2, (r.top + r.bottom) / 2), 2);
}

TEST_F(RecordTest, BeginUpdateHoldsRedrawingUntilTheLastEndUpdate) {
  TListBox list(form.AsControl(), 10, 10, 200, 200);
  TComboBox combo(form.AsControl(), 220, 10, 150, 150);
  // Both windows write to one message log, which is why the helper below filters by handle.
  // Clearing the log afterwards leaves just the messages of the steps under test.
  fwtest::Subclass(list.Handle);
  fwtest::Subclass(combo.Handle);
  fwtest::Log().clear();
  // What each window was told, in order: 0 holds, 1 lets it draw again.
  auto told = [](TControl& c) {
    std::string s;
    for (const auto& m : fwtest::Log())
      if (m.window == c.Handle && m.message == WM_SETREDRAW) s += m.wParam ? '1' : '0';
    return s;
  };
  list.BeginUpdate();
  list.BeginUpdate();
  combo.BeginUpdate();
  EXPECT_EQ(told(list), "0");
  list.EndUpdate();
  EXPECT_EQ(told(list), "0");  // one still holds
  list.EndUpdate();
  combo.EndUpdate();
  list.EndUpdate();  // one too many changes nothing
  EXPECT_EQ(told(list), "01");
  EXPECT_EQ(told(combo), "01");
}

TEST_F(RecordTest, MouseSlotsAndTheFormsContextPopupFromRealClicks) {
  Log().clear();
  TListBox list(form.AsControl(), 10, 10, 200, 200);
  for (const char* s : {"zero", "one", "two"}) list.Add(s);
  list.OnMouseDown = NoteDown<TListBox>;
  list.OnMouseUp = NoteUp<TListBox>;
  TMenuItem item;
  item.SetCaption("Item");
  form.PopupMenu.Add(&item);
  // The popup handler captures nothing, so it reaches the list and the counter through statics.
  // They are set anew below because statics keep their values if the test runs again in the same
  // process.
  static TListBox* target;
  static int popups;
  target = &list;
  popups = 0;
  form.OnContextPopup = [](TControl* sender, POINT at, BOOL& handled) {
    ++popups;
    EXPECT_EQ(sender, static_cast<TControl*>(target));
    target->SetItemIndex(target->ItemAtPos(at.x, at.y));  // the row under the mouse
    handled = TRUE;                                       // and no menu
  };
  // Real input goes to the window the user would hit, so the form is brought to the front first.
  SetForegroundWindow(form.Handle);
  RECT r = list.ItemRect(1);
  Click(list.Handle, {20, (r.top + r.bottom) / 2});
  // Real clicks arrive through the message queue; nothing is logged until messages are pumped.
  ASSERT_TRUE(PumpUntil([&] { return Log().size() >= 2; }));
  std::string at = " 20," + std::to_string((r.top + r.bottom) / 2);
  EXPECT_EQ(Log(), (std::vector<std::string>{"down 0" + at, "up 0" + at}));
  r = list.ItemRect(2);
  Click(list.Handle, {20, (r.top + r.bottom) / 2}, true);
  ASSERT_TRUE(PumpUntil([&] { return popups > 0; }));
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(list.GetItemIndex(), 2);
  // The right button is 1. Its release must already be in the log by the time the popup handler
  // has run.
  EXPECT_EQ(Log().back().substr(0, 4), "up 1");
  // The item is a local, while the form belongs to the fixture and outlives this body, so the menu
  // must let go of the item here.
  form.PopupMenu.Remove(&item);
}

}  // namespace

/*
 * Runs list boxes and combo boxes through adding, inserting, deleting, sorting, selecting and
 * notifying, and checks what the records report. Much of it is done by comparison: random
 * operations go to a record and to a plain vector, or to a record without a window and one with a
 * window, and both sides are compared after each step. Notifications are checked through the
 * fixture's Slots(), which the handlers fill. The typed tests run once for TListBox and once for
 * TComboBox, choosing LB_ or CB_ messages where the native controls differ.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <random>
#include <type_traits>
#include <string>
#include <vector>

#include "controls/list_box.h"
#include "record_fixture.h"

namespace {

using recordtest::Fired;
using recordtest::NoteSelect;
using recordtest::RecordTest;
using recordtest::Slots;

// The typed tests reach the fixture's members through this->, because their base class depends on
// the type parameter and plain names would not be looked up there.
template <typename T>
struct ItemsTest : RecordTest {};

using Lists = ::testing::Types<TListBox, TComboBox>;
TYPED_TEST_SUITE(ItemsTest, Lists);

// Reads the items back one by one through the record's own calls, so a wrong count shows up as
// well as a wrong text.
template <typename T>
std::vector<std::string> ItemsOf(T& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.GetCount(); ++i) items.push_back(list.GetItem(i));
  return items;
}

// The items live twice, in a model and in the native control: after each of
// many random operations the two must agree, out-of-range positions included.
TYPED_TEST(ItemsTest, RandomOperationsKeepTheControlInStepWithAModel) {
  TypeParam list(this->form.AsControl());
  std::vector<std::string> model;
  // A fixed seed, so a failure comes back at the same step.
  std::mt19937 random(15);
  for (int step = 0; step < 300; ++step) {
    int op = static_cast<int>(random() % 10);
    // With 4 items the remainder is 0 to 6 and the position -1 to 5, which covers both ends and
    // one place beyond the append position.
    int at = static_cast<int>(random() % (model.size() + 3)) - 1;  // -1 .. Count + 1
    std::string text = "item " + std::to_string(random() % 50);
    if (op < 4) {
      EXPECT_EQ(list.Add(text), static_cast<int>(model.size()));
      model.push_back(text);
    } else if (op < 7) {
      list.Insert(at, text);
      // Inserting at Count appends, so it is valid here but not for the deletion below. Position
      // -1 must change nothing, although the native insert message takes -1 as "at the end".
      if (at >= 0 && at <= static_cast<int>(model.size())) model.insert(model.begin() + at, text);
    } else if (op < 9) {
      list.Delete(at);
      // Of ten operations four add, three insert, two delete, and the last clears one time in
      // four, so the list has room to grow between clears.
      if (at >= 0 && at < static_cast<int>(model.size())) model.erase(model.begin() + at);
    } else if (random() % 4 == 0) {
      list.Clear();
      model.clear();
    }
    ASSERT_EQ(ItemsOf(list), model) << "step " << step;
  }
  EXPECT_EQ(list.GetItem(-1), "");
  EXPECT_EQ(list.GetItem(list.GetCount()), "");
}

TYPED_TEST(ItemsTest, ItemIndexSortingAndASelectionNotification) {
  TypeParam list(this->form.AsControl());
  list.OnSelect = NoteSelect<TypeParam>;
  for (const char* s : {"pear", "apple", "fig"}) list.Add(s);
  EXPECT_EQ(list.GetItemIndex(), -1);
  list.SetItemIndex(2);
  EXPECT_EQ(list.GetItemIndex(), 2);
  EXPECT_EQ(list.IndexOf("APPLE"), 1);  // without regard to case, as the system finds
  EXPECT_EQ(list.IndexOf("plum"), -1);
  EXPECT_TRUE(Slots().empty());  // the program's change is no selection by the user
  // The user picks: the control sets the selection and tells its parent.
  bool combo = lstrcmpA(list.ClassName.c_str(), "TComboBox") == 0;
  // Setting the selection by message makes the native control send no notification, so the test
  // sends the parent's notification itself.
  SendMessageA(list.Handle, combo ? CB_SETCURSEL : LB_SETCURSEL, 0, 0);
  this->Notify(list, combo ? CBN_SELCHANGE : LBN_SELCHANGE);
  EXPECT_EQ(Slots(), (std::vector<Fired>{{"select", &list}}));
  // Sorting makes the window again and keeps the items and the picked one.
  list.SetSorted(TRUE);
  EXPECT_TRUE(list.GetSorted());
  EXPECT_EQ(ItemsOf(list), (std::vector<std::string>{"apple", "fig", "pear"}));
  // "pear" was picked at index 0 and sits at 2 after sorting, so the selection is compared by text
  // and not by index.
  EXPECT_EQ(list.GetItem(list.GetItemIndex()), "pear");
  // A sorted list returns the place the item took, here between "apple" and "fig", not the end.
  EXPECT_EQ(list.Add("banana"), 1);
  EXPECT_EQ(GetParent(list.Handle), this->form.Handle);
  SendMessageA(list.Handle, combo ? CB_SETCURSEL : LB_SETCURSEL, 0, 0);
  this->Notify(list, combo ? CBN_SELCHANGE : LBN_SELCHANGE);
  EXPECT_EQ(Slots().size(), 2u);  // the new window is linked to the record too
  TStringList copy = list.GetItems();
  EXPECT_EQ(copy.Count, 4);
  list.SetItems(TStringList());
  EXPECT_EQ(list.GetCount(), 0);
}

// Lines the record hands straight to the system's procedure must read as a
// sent message would, long or not, and a procedure a program put in front of
// the list must still see every line.
int g_linesSeen = 0;
// The procedure that was in front before CountLines; each message is passed on to it, so the list
// keeps working while lines are counted.
WNDPROC g_listProc = nullptr;

LRESULT CALLBACK CountLines(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == LB_ADDSTRING || m == CB_ADDSTRING) ++g_linesSeen;
  return CallWindowProcW(g_listProc, h, m, w, l);
}

TYPED_TEST(ItemsTest, LinesOfAnyLengthReadAsSentAndPassAProcedureInFront) {
  TypeParam list(this->form.AsControl());
  // Three hundred letters followed by UTF-8 characters of two and three bytes, so both the length
  // and the conversion are tried in one line.
  const std::string longLine = std::string(300, 'x') + "\xC3\xA4\xE4\xB8\x96";
  EXPECT_EQ(list.Add(longLine), 0);
  EXPECT_EQ(list.Add(""), 1);
  EXPECT_EQ(list.Add("\xC3\xA9t\xC3\xA9"), 2);
  EXPECT_EQ(ItemsOf(list), (std::vector<std::string>{longLine, "", "\xC3\xA9t\xC3\xA9"}));
  TStringList lines;
  lines.Add("\xC3\xA4");
  lines.Add(longLine);
  list.SetItems(lines);
  EXPECT_EQ(ItemsOf(list), (std::vector<std::string>{"\xC3\xA4", longLine}));

  g_linesSeen = 0;
  g_listProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(list.Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountLines)));
  list.Add("one");
  list.SetItems(lines);
  // One line from Add and two from SetItems, which replaces the "one" added just before.
  EXPECT_EQ(g_linesSeen, 3);
  EXPECT_EQ(ItemsOf(list), (std::vector<std::string>{"\xC3\xA4", longLine}));
  // Puts the earlier procedure back while the list's window still exists.
  SetWindowLongPtrW(list.Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_listProc));
}

using ListBoxTest = RecordTest;

TEST_F(ListBoxTest, MultiSelectKeepsSeveralSelected) {
  TListBox list(form.AsControl());
  list.OnDblClick = [](TListBox* l) { recordtest::Note("dblclick", l); };
  for (const char* s : {"a", "b", "c", "d"}) list.Add(s);
  list.SetItemIndex(1);
  list.SetMultiSelect(TRUE);
  EXPECT_TRUE(GetWindowLongA(list.Handle, GWL_STYLE) & LBS_EXTENDEDSEL);
  EXPECT_EQ(list.GetItemIndex(), 1);
  list.SetSelected(3, TRUE);
  // The native message takes -1 as "all items". Here it must count as out of range, leaving items
  // 1 and 3 selected.
  list.SetSelected(-1, TRUE);  // not every item
  EXPECT_EQ(list.GetSelCount(), 2);
  EXPECT_TRUE(list.GetSelected(1));
  EXPECT_TRUE(list.GetSelected(3));
  EXPECT_FALSE(list.GetSelected(0));
  list.SetSelected(1, FALSE);
  EXPECT_EQ(list.GetSelCount(), 1);
  Notify(list, LBN_DBLCLK);
  EXPECT_EQ(Slots(), (std::vector<Fired>{{"dblclick", &list}}));
}

TEST_F(ListBoxTest, TypingIntoAComboBoxFiresOnChange) {
  TComboBox combo(form.AsControl());
  combo.OnChange = recordtest::NoteChange<TComboBox>;
  // The combo's text field is a child window of class Edit. A character sent there takes the path
  // of typing: the field changes, and the combo tells its parent.
  HWND field = FindWindowExA(combo.Handle, nullptr, "Edit", nullptr);
  ASSERT_NE(field, nullptr);
  SendMessageA(field, WM_CHAR, 'q', 1);
  EXPECT_EQ(combo.GetText(), "q");
  EXPECT_EQ(Slots(), (std::vector<Fired>{{"change", &combo}}));
  combo.SetComboStyle(ComboDropDownList);
  EXPECT_EQ(combo.GetComboStyle(), ComboDropDownList);
  // A drop-down list has no text field, so the child window must be gone after the change of
  // style.
  EXPECT_EQ(FindWindowExA(combo.Handle, nullptr, "Edit", nullptr), nullptr);
}

}  // namespace

namespace {

// Without a window a list answers as its native control would: the same
// random operations on a record that has no window and on one that has, with
// both compared after each step, in every kind of list. Then the windowless
// one gets its window and must show what it answered.
struct Kind {
  const char* name;
  BOOL sorted, multi;
};

// Also asks one position before the first item and one after the last. A failed ASSERT leaves just
// this helper, so callers have to check for a fatal failure themselves.
template <typename T>
void ExpectSame(T& kept, T& shown, const std::string& where) {
  ASSERT_EQ(kept.GetCount(), shown.GetCount()) << where;
  for (int i = -1; i <= shown.GetCount(); ++i) {
    ASSERT_EQ(kept.GetItem(i), shown.GetItem(i)) << where << " item " << i;
    ASSERT_EQ(kept.GetItemData(i), shown.GetItemData(i)) << where << " data " << i;
  }
  ASSERT_EQ(kept.GetItemIndex(), shown.GetItemIndex()) << where;
}

void ExpectSameSelection(TListBox& kept, TListBox& shown, const std::string& where) {
  ASSERT_EQ(kept.GetSelCount(), shown.GetSelCount()) << where;
  for (int i = 0; i < shown.GetCount(); ++i)
    ASSERT_EQ(kept.GetSelected(i), shown.GetSelected(i)) << where << " selected " << i;
}

// Applies each operation to both records, with kept having no window until the form it sits on,
// later, gets one at the end. Both must start out empty and with the same settings.
template <typename T>
void RunModel(T& kept, T& shown, TForm& later, bool multi, unsigned seed) {
  // Repeated picks give duplicates, and "B" with "b" and a non-ASCII text try the order and the
  // search where case and alphabet matter.
  const char* const texts[] = {"a", "B", "b", "c1", "C2", "\xC3\xA4", "z"};
  // Just the addresses are used, as eight distinct values to store; the integers themselves are
  // not read.
  int data[8];
  std::mt19937 random(seed);
  for (int step = 0; step < 200; ++step) {
    int op = static_cast<int>(random() % 9);
    // Taking the count from shown is enough, since the previous step proved both counts equal.
    // With 2 items the position runs from -1 to 3.
    int at = static_cast<int>(random() % (shown.GetCount() + 3)) - 1;
    const char* text = texts[random() % 7];
    std::string where = "step " + std::to_string(step) + " op " + std::to_string(op);
    switch (op) {
      case 0:
      case 1:
        ASSERT_EQ(kept.Add(text), shown.Add(text)) << where;
        break;
      case 2:
        // In a sorted list too, the native insert puts the text at the given position without
        // sorting, and the windowless record must do the same.
        kept.Insert(at, text);
        shown.Insert(at, text);
        break;
      case 3:
        kept.Delete(at);
        shown.Delete(at);
        break;
      case 4:
        kept.SetItemIndex(at);
        shown.SetItemIndex(at);
        break;
      case 5:
        kept.SetItemData(at, &data[step % 8]);
        shown.SetItemData(at, &data[step % 8]);
        break;
      case 6:
        ASSERT_EQ(kept.IndexOf(text), shown.IndexOf(text)) << where;
        break;
      case 7:
        if constexpr (std::is_same<T, TListBox>::value) {
          // Drawn once and used for both records; a second draw could give them different values.
          // For a combo box this operation does nothing.
          BOOL value = random() % 2 ? TRUE : FALSE;
          kept.SetSelected(at, value);
          shown.SetSelected(at, value);
        }
        break;
      case 8:
        if (random() % 10 == 0) {
          kept.Clear();
          shown.Clear();
        }
        break;
    }
    ExpectSame(kept, shown, where);
    if constexpr (std::is_same<T, TListBox>::value) {
      if (multi) ExpectSameSelection(kept, shown, where);
    }
    // Stops at the first difference, as later steps would just repeat it.
    if (::testing::Test::HasFatalFailure()) return;
  }
  later.SetParent(nullptr);  // the windowless record's window comes
  ASSERT_NE(kept.Handle, nullptr);
  ExpectSame(kept, shown, "with its window");
  if constexpr (std::is_same<T, TListBox>::value) {
    if (multi) ExpectSameSelection(kept, shown, "with its window");
  }
}

const Kind kKinds[] = {
    {"plain", FALSE, FALSE},
    {"sorted", TRUE, FALSE},
    {"multi-select", FALSE, TRUE},
    {"sorted multi-select", TRUE, TRUE},
};

TEST_F(RecordTest, AListWithoutAWindowAnswersAsItsControlWould) {
  for (const Kind& k : kKinds) {
    // A new form for each kind, declared before the list on it so that it is destroyed after that
    // list.
    TForm later;
    TListBox kept(&later), shown(form.AsControl());
    for (TListBox* l : {&kept, &shown}) {
      l->SetSorted(k.sorted);
      l->SetMultiSelect(k.multi);
    }
    RunModel(kept, shown, later, k.multi != FALSE, 23);
    if (HasFatalFailure()) {
      // The step text doesn't say which kind of list was running, so its name is added here.
      ADD_FAILURE() << k.name;
      return;
    }
  }
}

TEST_F(RecordTest, AComboWithoutAWindowAnswersAsItsControlWould) {
  // Combo boxes have no multiple selection, so sorted and unsorted are the two kinds to compare.
  for (BOOL sorted : {FALSE, TRUE}) {
    TForm later;
    TComboBox kept(&later), shown(form.AsControl());
    kept.SetSorted(sorted);
    shown.SetSorted(sorted);
    RunModel(kept, shown, later, false, 41);
    if (HasFatalFailure()) return;
  }
}

}  // namespace

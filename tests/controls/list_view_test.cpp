/*
 * Checks a TListView against the Win32 list view behind it: the control is read through raw window
 * messages, the record through its own methods, and a difference fails the test. The native
 * readers at the top supply one half, and ExpectSameAsControl joins both for the random test and
 * the window re-creation test. Later tests send input or call the list, then compare what the slot
 * functions wrote to a shared log. Tests with real mouse and key input pump the message loop until
 * the effect shows, because that input arrives through the queue.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "controls/list_view.h"
#include "support/list_input.h"
#include "graphics/image_list.h"
#include "menus/menu.h"
#include "record_fixture.h"

namespace {

using listtest::Click;
using listtest::PumpUntil;
using recordtest::RecordTest;

// What the control shows, asked of it as any program would.
std::string NativeText(HWND h, int index, int column) {
  wchar_t buffer[600] = {};
  // The row travels in wParam, so this message needs no mask and no iItem. The 600 units include
  // the terminator, so at most 599 come back; the long text test counts on that number.
  LVITEMW it = {};
  it.iSubItem = column;
  it.pszText = buffer;
  it.cchTextMax = 600;
  SendMessageW(h, LVM_GETITEMTEXTW, index, reinterpret_cast<LPARAM>(&it));
  return fwtest::Utf8(buffer);
}

int NativeCount(HWND h) { return static_cast<int>(SendMessageW(h, LVM_GETITEMCOUNT, 0, 0)); }

// The value the control keeps for a row, which ExpectSameAsControl compares with the record's Id.
// For a row that doesn't exist the message fails and the zeroed struct gives 0.
LPARAM NativeParam(HWND h, int index) {
  LVITEMW it = {};
  it.mask = LVIF_PARAM;
  it.iItem = index;
  SendMessageW(h, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
  return it.lParam;
}

// Only the bits named in mask come back, so callers can compare the result without clearing
// others.
UINT NativeState(HWND h, int index, UINT mask) {
  return static_cast<UINT>(SendMessageW(h, LVM_GETITEMSTATE, index, mask));
}

// The header is a window of its own inside the list; the column count and the sort arrows are
// asked of it, not of the list.
HWND Header(HWND h) { return reinterpret_cast<HWND>(SendMessageW(h, LVM_GETHEADER, 0, 0)); }

int NativeColumnCount(HWND h) {
  return static_cast<int>(SendMessageW(Header(h), HDM_GETITEMCOUNT, 0, 0));
}

// The returned pszText points into the caller's buffer, which must hold at least 100 units because
// that is the size told to the control.
LVCOLUMNW NativeColumn(HWND h, int index, wchar_t* buffer) {
  LVCOLUMNW c = {};
  c.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
  c.pszText = buffer;
  c.cchTextMax = 100;
  SendMessageW(h, LVM_GETCOLUMNW, index, reinterpret_cast<LPARAM>(&c));
  return c;
}

// The sort arrow is a flag of the header item (HDF_SORTUP, HDF_SORTDOWN), so it is read here and
// not from the LVCOLUMNW that NativeColumn returns.
int HeaderFormat(HWND h, int index) {
  HDITEMW hd = {};
  hd.mask = HDI_FORMAT;
  SendMessageW(Header(h), HDM_GETITEMW, index, reinterpret_cast<LPARAM>(&hd));
  return hd.fmt;
}

// Every row of the record against the control: count, texts in every
// column, the row's record behind the control's row, and the states.
void ExpectSameAsControl(TListView& v, int step) {
  HWND h = v.Handle;
  // The counts are compared first: a mismatch leaves the function before the loops below can index
  // past the shorter side.
  ASSERT_EQ(NativeCount(h), v.GetCount()) << "step " << step;
  ASSERT_EQ(NativeColumnCount(h), v.GetColumnCount()) << "step " << step;
  for (int c = 0; c < v.GetColumnCount(); ++c) {
    wchar_t buffer[100];
    NativeColumn(h, c, buffer);
    ASSERT_EQ(fwtest::Utf8(buffer), v.Columns[c].Caption) << "step " << step;
  }
  for (int i = 0; i < v.GetCount(); ++i) {
    // Rows are matched by Id as well as by text, since two rows with equal texts could trade
    // places without any text comparison noticing.
    ASSERT_EQ(NativeParam(h, i), v.Items[i]->Id) << "step " << step;
    // Column 0 is the caption and sub-texts start at column 1, so column 2 is compared with
    // GetSubItem(i, 1).
    for (int c = 0; c < v.GetColumnCount(); ++c)
      ASSERT_EQ(NativeText(h, i, c), c ? v.GetSubItem(i, c - 1) : v.GetCaption(i))
          << "step " << step << " row " << i << " column " << c;
    ASSERT_EQ((NativeState(h, i, LVIS_SELECTED) & LVIS_SELECTED) != 0, v.GetSelected(i) != 0);
    // The check box is a state image whose number sits in bits 12 to 15: 1 is an empty box, 2 a
    // ticked one, 0 no box at all. A ticked row gives 0x2000, and shifted by 12 that is 2.
    ASSERT_EQ((NativeState(h, i, LVIS_STATEIMAGEMASK) >> 12) == 2, v.GetChecked(i) != 0);
  }
}

// The list is built without a parent and joins the form only after the base SetUp has run. As a
// member of the derived fixture it is destroyed before the members of the base.
struct ListViewTest : RecordTest {
  TListView list{nullptr, 10, 10, 400, 250};
  void SetUp() override {
    RecordTest::SetUp();
    list.SetParent(form.AsControl());
  }
};

TEST_F(ListViewTest, PropertiesReadBackFromTheControl) {
  list.AddColumn("Name", 120);
  list.AddColumn(u8"Größe", 80, ColumnRight);
  list.AddColumn("Date", 90, ColumnCenter);
  HWND h = list.Handle;
  wchar_t buffer[100];
  LVCOLUMNW c = NativeColumn(h, 1, buffer);
  EXPECT_EQ(fwtest::Utf8(buffer), u8"Größe");
  EXPECT_EQ(c.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_RIGHT);
  EXPECT_EQ(c.cx, 80);  // 96 dpi: units are pixels
  EXPECT_EQ(NativeColumn(h, 2, buffer).fmt & LVCFMT_JUSTIFYMASK, LVCFMT_CENTER);
  // The user drags a column wider: the record reads the control.
  SendMessageW(h, LVM_SETCOLUMNWIDTH, 0, 150);
  EXPECT_EQ(list.GetColumnWidth(0), 150);
  list.SetColumnCaption(2, "Modified");
  EXPECT_EQ(list.GetColumnCaption(2), "Modified");
  // The comma operator lets NativeColumn fill the buffer before Utf8 reads it; the returned struct
  // is dropped.
  EXPECT_EQ(fwtest::Utf8((NativeColumn(h, 2, buffer), buffer)), "Modified");

  // One on/off property: how to set it through the record and how to see it in the window. The
  // lambdas capture nothing, which is what lets them convert to plain function pointers.
  struct Case {
    const char* name;
    void (*set)(TListView&, BOOL);
    bool (*native)(HWND);
  };
  // Each entry is phrased so that native(h) equals the value set. SetReadOnly and SetHideSelection
  // mean the opposite of their window styles, so those setters get !b; LVS_SINGLESEL is the
  // opposite of MultiSelect, so there the native test is negated.
  const Case cases[] = {
      {"GridLines", [](TListView& v, BOOL b) { v.SetGridLines(b); },
       [](HWND w) {
         return (SendMessageW(w, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_GRIDLINES) != 0;
       }},
      {"RowSelect", [](TListView& v, BOOL b) { v.SetRowSelect(b); },
       [](HWND w) {
         return (SendMessageW(w, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT) != 0;
       }},
      {"CheckBoxes", [](TListView& v, BOOL b) { v.SetCheckBoxes(b); },
       [](HWND w) {
         return (SendMessageW(w, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_CHECKBOXES) != 0;
       }},
      {"MultiSelect", [](TListView& v, BOOL b) { v.SetMultiSelect(b); },
       [](HWND w) { return !(GetWindowLongW(w, GWL_STYLE) & LVS_SINGLESEL); }},
      {"editable", [](TListView& v, BOOL b) { v.SetReadOnly(!b); },
       [](HWND w) { return (GetWindowLongW(w, GWL_STYLE) & LVS_EDITLABELS) != 0; }},
      {"shows selection unfocused", [](TListView& v, BOOL b) { v.SetHideSelection(!b); },
       [](HWND w) { return (GetWindowLongW(w, GWL_STYLE) & LVS_SHOWSELALWAYS) != 0; }},
  };
  for (const Case& k : cases) {
    // On first, then off, so each property is seen changing both ways. h was taken before the
    // loop, so the setters are also held to changing the living window instead of making another.
    for (BOOL b : {TRUE, FALSE}) {
      k.set(list, b);
      EXPECT_EQ(k.native(h), b != 0) << k.name << " " << b;
    }
  }
  // Indexed by the View constants themselves, so their values must run from 0 to 3 in this order:
  // icon, small icon, list, report. The loop below goes through them in another order and ends in
  // report view, which the check for an unknown style expects.
  const DWORD views[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
  for (int view : {ViewList, ViewIcon, ViewSmallIcon, ViewReport}) {
    list.SetViewStyle(view);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)) & LVS_TYPEMASK, views[view]);
    EXPECT_EQ(list.GetViewStyle(), view);
  }
  list.SetViewStyle(7);  // unknown: unchanged
  EXPECT_EQ(list.GetViewStyle(), ViewReport);
  TImageList small, large;
  list.SetSmallImages(&small);
  list.SetLargeImages(&large);
  list.RecreateHandle();  // and again in a new window
  // h named the window that is gone by now, so the handle is read from the list again.
  EXPECT_EQ(SendMessageW(list.Handle, LVM_GETIMAGELIST, LVSIL_SMALL, 0),
            reinterpret_cast<LRESULT>(small.Handle));
  EXPECT_EQ(SendMessageW(list.Handle, LVM_GETIMAGELIST, LVSIL_NORMAL, 0),
            reinterpret_cast<LRESULT>(large.Handle));
  EXPECT_EQ(list.GetColumnWidth(0), 150);
  EXPECT_EQ(list.GetColumnCaption(2), "Modified");
  // The image lists are locals and die before the fixture's list does, so they are detached while
  // they still exist.
  list.SetSmallImages(nullptr);
  list.SetLargeImages(nullptr);
}

// The record holds the rows, the control their places and states: after each
// of many random operations on rows, texts and columns the two agree.
TEST_F(ListViewTest, RandomOperationsKeepTheControlInStepWithTheRecord) {
  list.SetCheckBoxes(TRUE);
  list.SetMultiSelect(TRUE);
  list.AddColumn("c0");
  list.AddColumn("c1");
  // The seed is fixed, so with the same build the step number in a failure message leads to the
  // same operation on every run.
  std::mt19937 random(22);
  for (int step = 0; step < 400; ++step) {
    int n = list.GetCount();
    // One below the valid rows and up to one past Count, so bad indexes reach each method that
    // takes a row. With no rows the range is -1 to 1; with 5 rows it is -1 to 6. Whatever a method
    // does with a bad index, record and control must still agree.
    int at = static_cast<int>(random() % (n + 3)) - 1;  // -1 .. Count + 1
    // Stays between 1 and 5: it starts at 2, case 8 inserts only below 5 and case 9 deletes only
    // above 1. Without that lower bound the remainders by columns below could divide by zero.
    int columns = list.GetColumnCount();
    // Only 40 different texts, so duplicates are common and sorting meets ties; the é makes each
    // text pass through the UTF-8 conversion.
    std::string text = u8"é" + std::to_string(random() % 40);
    switch (random() % 12) {
      case 0:
      case 1:
        // Two sub-texts are passed whatever the number of columns, so calls with more and with
        // fewer texts than there are columns to show them both occur.
        list.Add(text, {text + "a", text + "b"});
        break;
      case 2:
        list.Insert(at, text);
        break;
      case 3:
        list.Delete(at);
        break;
      case 4:
        list.SetCaption(at, text);
        break;
      case 5:
        list.SetSubItem(at, static_cast<int>(random() % 3), text);
        break;
      case 6:
        list.SetSelected(at, random() % 2);
        break;
      case 7:
        list.SetChecked(at, random() % 2);
        break;
      case 8:
        // The position may equal the column count, which is the place after the last column; 0
        // puts a new column before the captions.
        if (columns < 5) list.InsertColumn(static_cast<int>(random() % (columns + 1)), text);
        break;
      case 9:
        if (columns > 1) list.DeleteColumn(static_cast<int>(random() % columns));
        break;
      case 10:
        list.SortByColumn(static_cast<int>(random() % columns), random() % 2,
                          random() % 2 ? SortBytes : SortNoCase);
        break;
      case 11:
        // The two conditions draw separately, so one step can clear the list and then re-create
        // its empty window. Case 11 comes up about once in 12 steps and each branch then once in
        // 8, roughly four times each in 400 steps.
        if (random() % 8 == 0) list.Clear();
        if (random() % 8 == 1) {  // a new window: nothing the old one showed is lost
          // Packs each row's three states into one number, so a ticked and focused but unselected
          // row gives 4 + 0 + 1 = 5. Focus is compared here because ExpectSameAsControl leaves it
          // out.
          auto states = [&] {
            std::vector<int> s;
            for (int i = 0; i < list.GetCount(); ++i)
              s.push_back(list.GetChecked(i) * 4 + list.GetSelected(i) * 2 + list.GetFocused(i));
            return s;
          };
          std::vector<int> before = states();
          list.RecreateHandle();
          ASSERT_EQ(states(), before) << "step " << step;
        }
        break;
    }
    ExpectSameAsControl(list, step);
    // A failed ASSERT returns only from the helper it stands in, so the loop has to stop by
    // itself; otherwise the first mismatch would be followed by more from the steps after it.
    if (HasFatalFailure()) return;
  }
}

TEST_F(ListViewTest, NothingIsLostWhenTheWindowIsMadeAgainOrGoes) {
  list.SetCheckBoxes(TRUE);
  list.SetMultiSelect(TRUE);
  list.AddColumn("Name", 100);
  list.AddColumn("Size", 60, ColumnRight);
  for (int i = 0; i < 5; ++i) list.Add("row " + std::to_string(i), {std::to_string(i * 10)});
  int data = 7;
  list.SetItemData(3, &data);
  list.SetChecked(1, TRUE);
  list.SetSelected(2, TRUE);
  list.SetSelected(4, TRUE);
  list.SetFocused(4, TRUE);
  list.SortByColumn(0, FALSE);                           // row 4 first
  SendMessageW(list.Handle, LVM_SETCOLUMNWIDTH, 1, 77);  // dragged by the user
  list.RecreateHandle();
  ASSERT_NE(list.Handle, nullptr) << GetLastError();
  ExpectSameAsControl(list, 0);
  EXPECT_EQ(list.GetColumnWidth(1), 77);
  // The descending sort put rows 4, 3, 2, 1, 0 at indexes 0 to 4. The selected rows 2 and 4 are
  // therefore at 2 and 0, the ticked row 1 is at 3, and the data of row 3 is at 1.
  EXPECT_EQ(list.GetSelectedItems(), (std::vector<int>{0, 2}));
  EXPECT_EQ(list.GetItemIndex(), 0);
  EXPECT_TRUE(list.GetChecked(3));
  EXPECT_EQ(list.GetItemData(1), &data);
  EXPECT_EQ(HeaderFormat(list.Handle, 0) & (HDF_SORTUP | HDF_SORTDOWN), HDF_SORTDOWN);
  // The form's window goes: the record keeps what the control knew.
  form.DestroyHandle();
  EXPECT_EQ(list.Handle, nullptr);
  EXPECT_EQ(list.GetSelectedItems(), (std::vector<int>{0, 2}));
  EXPECT_TRUE(list.GetChecked(3));
  EXPECT_EQ(list.GetCaption(0), "row 4");
  // Set while there is no window, so the record alone must hold it and hand it to the next window;
  // the selection expected below includes index 1 for this reason.
  list.SetSelected(1, TRUE);
  form.SetParent(nullptr);  // a new window, the controls' with it
  form.SetVisible(TRUE);
  ASSERT_NE(list.Handle, nullptr);
  EXPECT_EQ(list.GetSelectedItems(), (std::vector<int>{0, 1, 2}));
  ExpectSameAsControl(list, 1);
}

TEST_F(ListViewTest, SortingByColumnsKindsAndACompareSlot) {
  list.AddColumn("Name");
  list.AddColumn("Size");
  const char* names[] = {"beta", "Alpha", "alpha", "Gamma", u8"Ähre"};
  const char* sizes[] = {"2", "10", "1", "3", "2"};
  for (int i = 0; i < 5; ++i) list.Add(names[i], {sizes[i]});
  list.SetSelected(0, TRUE);  // "beta" stays selected wherever it goes
  struct Case {
    int column;
    BOOL ascending;
    int kind;
    std::vector<std::string> captions;
  };
  // Bytes put "A" before "a" and the two-byte Ä after all ASCII. Ties keep the order the case
  // before left, in descending sorts too: the third case still has "Alpha" before "alpha", and in
  // the fourth Ähre precedes beta, both of size 2, because the third case put them so.
  const Case cases[] = {
      {0, TRUE, SortBytes, {"Alpha", "Gamma", "alpha", "beta", u8"Ähre"}},
      {0, TRUE, SortNoCase, {"Alpha", "alpha", "beta", "Gamma", u8"Ähre"}},  // stable
      {0, FALSE, SortNoCase, {u8"Ähre", "Gamma", "beta", "Alpha", "alpha"}},
      {1, TRUE, SortBytes, {"alpha", "Alpha", u8"Ähre", "beta", "Gamma"}},  // "10" < "2"
  };
  for (const Case& c : cases) {
    list.SortByColumn(c.column, c.ascending, c.kind);
    std::vector<std::string> captions;
    for (int i = 0; i < list.GetCount(); ++i) captions.push_back(NativeText(list.Handle, i, 0));
    EXPECT_EQ(captions, c.captions) << c.column << " " << c.ascending << " " << c.kind;
    EXPECT_EQ(list.GetCaption(list.GetItemIndex()), "beta");
    // Only the sorted column may carry an arrow; the other must have lost the one an earlier case
    // gave it.
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(HeaderFormat(list.Handle, i) & (HDF_SORTUP | HDF_SORTDOWN),
                i == c.column ? (c.ascending ? HDF_SORTUP : HDF_SORTDOWN) : 0);
  }
  // Sizes as numbers, through the program's own comparison.
  list.OnCompare = [](TListView*, const TListViewItem& a, const TListViewItem& b, int column) {
    // column counts the caption as 0, so sub-text 0 belongs to column 1. This comparison therefore
    // works from column 1 up; with column 0 it would index at -1.
    return atoi(a.SubItems[column - 1].c_str()) - atoi(b.SubItems[column - 1].c_str());
  };
  list.Sort(1, TRUE);
  std::vector<std::string> sorted;
  for (int i = 0; i < list.GetCount(); ++i) sorted.push_back(list.GetSubItem(i, 0));
  EXPECT_EQ(sorted, (std::vector<std::string>{"1", "2", "2", "3", "10"}));
  list.SortByColumn(9, TRUE);  // no such column: nothing moves
  EXPECT_EQ(list.GetSubItem(4, 0), "10");
}

struct SlotLog {
  std::vector<std::string> lines;
};

// One log for the whole process, made at the first call. Lines stay in it from test to test, so a
// test clears it before comparing.
SlotLog& Log() {
  static SlotLog log;
  return log;
}

void NoteSelect(TListView*, int index, BOOL selected) {
  Log().lines.push_back("select " + std::to_string(index) + (selected ? " on" : " off"));
}
// Asks the list for the box's state from inside the slot, so the record must already hold the new
// value when the slot fires.
void NoteChecked(TListView* v, int index) {
  Log().lines.push_back("checked " + std::to_string(index) +
                        (v->GetChecked(index) ? " on" : " off"));
}
void NoteDblClick(TListView*, int index) {
  Log().lines.push_back("dblclick " + std::to_string(index));
}
void NoteColumn(TListView*, int column) {
  Log().lines.push_back("column " + std::to_string(column));
}
// Takes the text and the verdict by reference: "no" is refused and "shout" is replaced. The line
// is logged before the replacement, so the log holds the text as typed.
void NoteEdited(TListView*, int index, std::string& text, BOOL& accept) {
  Log().lines.push_back("edited " + std::to_string(index) + " " + text);
  accept = text != "no";
  if (text == "shout") text = "SHOUT";
}

TEST_F(ListViewTest, NotificationsOfTheControlFireTheSlots) {
  Log().lines.clear();
  list.OnSelect = NoteSelect;
  list.OnItemChecked = NoteChecked;
  list.SetCheckBoxes(TRUE);
  list.AddColumn("Name");
  for (const char* s : {"a", "b", "c"}) list.Add(s);
  EXPECT_TRUE(Log().lines.empty());  // new rows and their boxes are nobody's change
  list.SetItemIndex(1);
  list.SetChecked(2, TRUE);
  EXPECT_EQ(Log().lines, (std::vector<std::string>{"select 1 on", "checked 2 on"}));
  Log().lines.clear();
  list.SetItemIndex(0);
  // Moving the pick fires the slot twice, first for the row that loses the selection, then for the
  // one that gains it.
  EXPECT_EQ(Log().lines, (std::vector<std::string>{"select 1 off", "select 0 on"}));
  // Editing: the control's end of an edit goes through OnEdited.
  list.OnEdited = NoteEdited;
  list.SetReadOnly(FALSE);
  // One text the slot refuses, one it replaces and one it takes as it is. The caption checked
  // after the loop is the third; the log shows that "shout" reached the slot too.
  for (const char* typed : {"no", "shout", u8"Zoë"}) {
    list.EditCaption(0);
    // The edit window exists only while a caption is being edited, so its handle is asked for
    // again in each round.
    HWND edit = reinterpret_cast<HWND>(SendMessageW(list.Handle, LVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(edit, nullptr);
    SetWindowTextW(edit, fwtest::Wide(typed).c_str());
    // Enter goes straight to the edit window and ends the edit; the short pump lets posted
    // messages run before the next edit begins.
    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    listtest::Pump(20);
  }
  EXPECT_EQ(list.GetCaption(0), u8"Zoë");
  EXPECT_EQ(NativeText(list.Handle, 0, 0), u8"Zoë");
  EXPECT_EQ(Log().lines.back(), u8"edited 0 Zoë");
  EXPECT_NE(std::find(Log().lines.begin(), Log().lines.end(), "edited 0 shout"), Log().lines.end());
}

// Real mouse and keys on the shown form, through the framework's loop.
TEST_F(ListViewTest, HeaderClickSortsDoubleClickSpaceChecksF2Edits) {
  Log().lines.clear();
  list.OnColumnClick = NoteColumn;
  list.OnDblClick = NoteDblClick;
  list.OnItemChecked = NoteChecked;
  list.OnEdited = NoteEdited;
  list.AutoSort = TRUE;
  list.AddColumn("Name", 100);
  list.AddColumn("Size", 100);
  for (const char* s : {"pear", "apple", "fig"}) list.Add(s, {s});
  // Real input goes to the foreground window, and keys to the control with the focus, so both are
  // set before the first click.
  SetForegroundWindow(form.Handle);
  list.SetFocus();
  RECT r;
  GetWindowRect(Header(list.Handle), &r);
  // A RECT is two POINTs in a row, so one call with a count of 2 turns both corners from screen
  // into list coordinates, the ones Click is given.
  MapWindowPoints(nullptr, list.Handle, reinterpret_cast<POINT*>(&r), 2);
  Click(list.Handle, {r.left + 30, (r.top + r.bottom) / 2});
  ASSERT_TRUE(PumpUntil([&] { return list.SortColumn == 0; }));
  EXPECT_EQ(NativeText(list.Handle, 0, 0), "apple");
  listtest::Pump(GetDoubleClickTime() + 100);                 // not a double click
  Click(list.Handle, {r.left + 30, (r.top + r.bottom) / 2});  // again: the other way
  ASSERT_TRUE(PumpUntil([&] { return !list.SortAscending; }));
  EXPECT_EQ(NativeText(list.Handle, 0, 0), "pear");
  EXPECT_EQ(Log().lines, (std::vector<std::string>{"column 0", "column 0"}));

  // LVM_GETITEMRECT reads from left which part of the row is wanted, then overwrites the whole
  // RECT with the answer.
  RECT row = {LVIR_LABEL, 0, 0, 0};
  SendMessageW(list.Handle, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
  Click(list.Handle, {row.left + 10, (row.top + row.bottom) / 2}, false, 2);
  ASSERT_TRUE(
      PumpUntil([&] { return !Log().lines.empty() && Log().lines.back() == "dblclick 1"; }));

  list.SetCheckBoxes(TRUE);
  list.SetItemIndex(1);
  // Space ticks the row that has the focus, so row 1 is picked first.
  fwtest::PressKey(VK_SPACE);
  ASSERT_TRUE(PumpUntil([&] { return list.GetChecked(1); })) << Log().lines.back();
  EXPECT_EQ(Log().lines.back(), "checked 1 on");

  list.SetReadOnly(FALSE);
  fwtest::PressKey(VK_F2);
  HWND edit = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    // Keeps the handle and reports it in one expression: null, and so false, until the edit window
    // exists.
    return (edit = reinterpret_cast<HWND>(SendMessageW(list.Handle, LVM_GETEDITCONTROL, 0, 0)));
  }));
  // Selects the whole caption, so the typed text replaces it instead of being added to it.
  SendMessageW(edit, EM_SETSEL, 0, -1);
  fwtest::TypeText(L"Fl\u00fcgel");
  fwtest::PressKey(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return list.GetCaption(1) == u8"Flügel"; })) << list.GetCaption(1);
  EXPECT_EQ(NativeText(list.Handle, 1, 0), u8"Flügel");
}

TEST_F(ListViewTest, ARightClickAsksTheFormThenOpensTheRecordsMenu) {
  list.AddColumn("Name");
  for (const char* s : {"a", "b", "c"}) list.Add(s);
  TPopupMenu menu;
  TMenuItem open;
  open.SetCaption("Open");
  menu.Add(&open);
  list.SetPopupMenu(&menu);
  // The slot lambda captures nothing, so it reaches the list and hands back its result through
  // statics. They outlive the test and are set anew below on each run.
  static TListView* target;
  static int rowAtMouse;
  target = &list;
  // -2 means the slot hasn't fired yet. -1 would be ambiguous, being the list's own number for no
  // row in GetItemIndex.
  rowAtMouse = -2;
  form.OnContextPopup = [](TControl* sender, POINT at, BOOL& handled) {
    EXPECT_EQ(sender, static_cast<TControl*>(target));
    // The position is handed on unconverted, so the slot's point and ItemAtPos must use the same
    // coordinates.
    rowAtMouse = target->ItemAtPos(at.x, at.y);
    target->SetItemIndex(rowAtMouse);  // the row under the mouse first
    handled = TRUE;
  };
  RECT row = {LVIR_LABEL, 0, 0, 0};
  SendMessageW(list.Handle, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
  SetForegroundWindow(form.Handle);
  Click(list.Handle, {row.left + 5, (row.top + row.bottom) / 2}, true);
  ASSERT_TRUE(PumpUntil([&] { return rowAtMouse != -2; }));
  EXPECT_EQ(rowAtMouse, 2);
  EXPECT_EQ(list.GetItemIndex(), 2);
}

// Texts longer than any buffer the control hands out arrive cut to fit,
// whole characters, terminated; shown and edited without harm.
TEST_F(ListViewTest, LongTextsArriveCutToTheControlsBuffer) {
  list.AddColumn("Name", 200);
  std::string longText;
  for (int i = 0; i < 3000; ++i) longText += u8"é";
  list.Add(longText);
  list.Add("short");
  std::string shown = NativeText(list.Handle, 0, 0);  // a 600-unit buffer
  // Each é is one UTF-16 unit, so 599 of them and the terminator fill the 600 units NativeText
  // offers.
  std::string expected;
  for (int i = 0; i < 599; ++i) expected += u8"é";
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(NativeText(list.Handle, 1, 0), "short");
  list.Refresh();  // the control draws it with its own buffer
  // The cut touches only the copies given to the control; the record still has all 3000
  // characters.
  EXPECT_EQ(list.GetCaption(0), longText);
}

// A million rows that exist only in the program: the control asks OnData for
// the few it shows, and finding and selecting work on all of them.
TEST_F(ListViewTest, OwnerDataRowsComeFromTheSlot) {
  static int asked;
  asked = 0;
  list.AddColumn("Line", 120);
  list.AddColumn("Text", 200);
  list.SetOwnerData(TRUE);
  // push_back makes this sub-text 0, shown in column 1, so item has to arrive without sub-texts.
  // Row 999999 then shows 999999 * 2 = 1999998 in that column.
  list.OnData = [](TListView*, int index, TListViewItem& item) {
    ++asked;
    item.Caption = "line " + std::to_string(index);
    item.SubItems.push_back(u8"näme " + std::to_string(index * 2));
  };
  list.SetCount(1000000);
  EXPECT_EQ(NativeCount(list.Handle), 1000000);
  EXPECT_EQ(list.Add("x"), -1);  // rows are the program's
  EXPECT_EQ(NativeText(list.Handle, 999999, 1), u8"näme 1999998");
  EXPECT_EQ(list.GetCaption(500000), "line 500000");
  list.Refresh();
  EXPECT_GT(asked, 0);
  // The count includes the direct questions above, so the limit leaves room for them and for the
  // rows in a window 250 units high.
  EXPECT_LT(asked, 100);  // the rows shown, not the million
  list.SetItemIndex(765432);
  list.ScrollIntoView(765432);
  EXPECT_EQ(list.GetItemIndex(), 765432);
  // Only a rough bound, since how many rows fit above the picked one depends on the font.
  EXPECT_GT(list.GetTopIndex(), 765000);
  LVFINDINFOW find = {};
  find.flags = LVFI_STRING;
  find.psz = L"LINE 42";
  // A start of -1 searches from the first row. With owner data the control has no texts to search
  // and passes the question to its parent as LVN_ODFINDITEM; the capitals show that case is
  // ignored.
  EXPECT_EQ(SendMessageW(list.Handle, LVM_FINDITEMW, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(&find)),
            42);
  EXPECT_EQ(list.FindCaption(0, "line 99999", TRUE), 99999);
  list.RecreateHandle();  // the count and the picked row come back
  EXPECT_EQ(NativeCount(list.Handle), 1000000);
  EXPECT_EQ(list.GetItemIndex(), 765432);
  list.SetCount(10);  // fewer rows: the picked one went with them
  EXPECT_EQ(list.GetItemIndex(), -1);
}

}  // namespace

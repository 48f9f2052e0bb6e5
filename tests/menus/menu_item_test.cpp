#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "menus/menu.h"
#include "menus/menu_item.h"
#include "tests/menus/native_menu.h"

namespace {

// A parent item P with sub-items A, B, C (ids 1, 2, 3) held in a popup menu.
struct ThreeSubItems : ::testing::Test {
  TPopupMenu menu;
  TMenuItem p, a, b, c;
  void SetUp() override {
    menu.Add(&p);
    a.Caption = "A", a.CommandId = 1;
    b.Caption = "B", b.CommandId = 2;
    c.Caption = "C", c.CommandId = 3;
    p.Add(&a), p.Add(&b), p.Add(&c);
  }
  void ExpectInStep() {
    for (int i = 0; i < p.Count; ++i) {
      EXPECT_EQ(p.Items[i]->Position, i);
      EXPECT_EQ(p.Items[i]->Parent, &p);
    }
    std::vector<const TMenuItem*> shown;
    for (int i = 0; i < p.Count; ++i)
      if (p.Items[i]->Visible) shown.push_back(p.Items[i]);
    EXPECT_EQ(NativeItems(p.SubMenu), shown);
  }
};

TEST(MenuItem, ConstructionDefaults) {
  TMenuItem item;
  EXPECT_EQ(item.Enabled, 1);
  EXPECT_EQ(item.Parent, nullptr);
  EXPECT_EQ(item.Count, 0);
  EXPECT_EQ(item.Items, nullptr);
  EXPECT_EQ(item.SubMenu, nullptr);
  EXPECT_EQ(item.OwnerMenu, nullptr);
  EXPECT_EQ(item.Visible, 0);
  EXPECT_EQ(item.Self(), &item);
  item.SetCount(5);
  EXPECT_EQ(item.GetCount(), 0);
}

TEST(MenuItem, CaptionDecidesSeparator) {
  struct Case {
    const char* caption;
    BOOL separator;
  } cases[] = {{"-", TRUE}, {"--", FALSE}, {" -", FALSE}, {"- ", FALSE}, {"&Open", FALSE}};
  TMenuItem parent;
  std::vector<std::unique_ptr<TMenuItem>> items;
  for (const Case& k : cases) {
    items.push_back(std::make_unique<TMenuItem>());
    items.back()->Caption = k.caption;
    parent.Add(items.back().get());
  }
  for (int i = 0; i < int(items.size()); ++i) {
    NativeEntry e = ReadEntry(parent.SubMenu, i);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ((e.type & MFT_SEPARATOR) != 0, cases[i].separator != 0)
        << '"' << cases[i].caption << '"';
    if (!cases[i].separator) {
      EXPECT_EQ(e.text, cases[i].caption);
    }
  }
  // The setter rewrites the entry both ways.
  items[0]->SetCaption("Back");
  items[1]->SetCaption("-");
  EXPECT_EQ(ReadEntry(parent.SubMenu, 0).text, "Back");
  EXPECT_FALSE(ReadEntry(parent.SubMenu, 0).type & MFT_SEPARATOR);
  EXPECT_TRUE(ReadEntry(parent.SubMenu, 1).type & MFT_SEPARATOR);
}

TEST(MenuItem, AddWritesTheItemInformation) {
  TMenuItem parent, plain;
  plain.Caption = "Plain";
  plain.CommandId = 42;
  plain.Enabled = 0;
  plain.Checked = 1;
  parent.Add(&plain);
  ASSERT_NE(parent.SubMenu, nullptr);
  EXPECT_TRUE(IsMenu(parent.SubMenu));
  EXPECT_EQ(plain.Parent, &parent);
  EXPECT_EQ(plain.Visible, 1);
  NativeEntry e = ReadEntry(parent.SubMenu, 0);
  EXPECT_EQ(e.id, 42u);
  EXPECT_EQ(e.sub, nullptr);
  EXPECT_EQ(e.data, reinterpret_cast<ULONG_PTR>(&plain));
  EXPECT_EQ(e.text, "Plain");
  EXPECT_EQ(e.state & (MFS_GRAYED | MFS_CHECKED), UINT(MFS_GRAYED | MFS_CHECKED));

  parent.Add(&plain);  // already there
  EXPECT_EQ(parent.Count, 1);
  EXPECT_EQ(GetMenuItemCount(parent.SubMenu), 1);
}

TEST(MenuItem, NestedItemBecomesDropDownOnFirstSubItem) {
  TMenuItem top, mid, leaf1, leaf2;
  mid.CommandId = 7;
  top.Add(&mid);
  EXPECT_EQ(ReadEntry(top.SubMenu, 0).id, 7u);
  EXPECT_EQ(GetSubMenu(top.SubMenu, 0), nullptr);
  mid.Add(&leaf1);
  HMENU first = mid.SubMenu;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetSubMenu(top.SubMenu, 0), first);
  mid.Add(&leaf2);
  EXPECT_EQ(mid.SubMenu, first);
  EXPECT_EQ(GetMenuItemCount(first), 2);
  EXPECT_EQ(GetMenuItemCount(top.SubMenu), 1);
}

TEST_F(ThreeSubItems, InsertRules) {
  TMenuItem x, empty;
  p.Insert(3, &x);  // at Count
  p.Insert(-1, &x);
  empty.Insert(0, &x);  // no sub-items yet
  EXPECT_EQ(p.Count, 3);
  EXPECT_EQ(empty.Count, 0);
  EXPECT_EQ(empty.SubMenu, nullptr);
  p.Insert(1, &a);  // already there
  EXPECT_EQ(p.Count, 3);

  p.Insert(0, &x);
  EXPECT_EQ(Records(p.Items, p.Count), (std::vector<const TMenuItem*>{&x, &a, &b, &c}));
  ExpectInStep();
}

TEST_F(ThreeSubItems, RemoveTakesTheNativeEntryOut) {
  p.Remove(&b);
  EXPECT_EQ(Records(p.Items, p.Count), (std::vector<const TMenuItem*>{&a, &c}));
  EXPECT_EQ(b.Parent, nullptr);  // free again: a parent kept would outlive its record
  EXPECT_EQ(b.Visible, 0);
  ExpectInStep();
  // Later by-position updates reach the right entries.
  c.SetCaption("C2");
  EXPECT_EQ(ReadEntry(p.SubMenu, 1).text, "C2");
  EXPECT_EQ(ReadEntry(p.SubMenu, 0).text, "A");
  // A removed item is out of its menu for good: showing it does nothing.
  b.SetVisible(1);
  b.SetCaption("ghost");
  EXPECT_EQ(GetMenuItemCount(p.SubMenu), 2);
  p.Remove(&b);
  EXPECT_EQ(p.Count, 2);
  p.Remove(&a), p.Remove(&c);
  EXPECT_EQ(p.Items, nullptr);
  EXPECT_EQ(GetMenuItemCount(p.SubMenu), 0);
}

// UTF-8 captions, a shortcut after the tab among them, read back through
// GetMenuStringW as the characters they encode: given before the entry is
// added, and set on a living entry.
TEST_F(ThreeSubItems, Utf8CaptionsReachTheEntryAsTheirCharacters) {
  struct {
    const char* caption;
    const wchar_t* wide;
  } cases[] = {{"&\xC3\x96"
                "ffnen\tStrg+\xC3\x96",
                L"&\u00D6ffnen\tStrg+\u00D6"},
               {"\xE4\xB8\x96\xE7\x95\x8C", L"\u4E16\u754C"},
               {"\xF0\x9F\x98\x80 Smile", L"\U0001F600 Smile"}};
  for (const auto& c : cases) {
    TMenuItem added;
    added.Caption = c.caption;
    p.Add(&added);
    b.SetCaption(c.caption);
    for (int position : {added.Position, b.Position}) {
      wchar_t text[64] = {};
      GetMenuStringW(p.SubMenu, position, text, 64, MF_BYPOSITION);
      EXPECT_STREQ(text, c.wide) << c.caption << " at " << position;
    }
    EXPECT_EQ(ReadEntry(p.SubMenu, b.Position).text, c.caption);
    p.Remove(&added);
  }
}

TEST(MenuItem, FindItemIsDepthFirst) {
  TMenuItem root, a, a1, a2, b, b1, unset;
  a.CommandId = 10, a1.CommandId = 11, a2.CommandId = 5, b.CommandId = 5, b1.CommandId = 12;
  root.CommandId = 10;
  root.Add(&a), a.Add(&a1), a1.Add(&a2), root.Add(&b), b.Add(&b1);
  EXPECT_EQ(root.FindItem(5), &a2);  // below a, before b
  EXPECT_EQ(root.FindItem(10), &a);  // the item itself is not tested
  EXPECT_EQ(root.FindItem(12), &b1);
  EXPECT_EQ(root.FindItem(99), nullptr);
  EXPECT_EQ(root.FindItem(0), nullptr);
  b.Add(&unset);
  EXPECT_EQ(root.FindItem(0), &unset);
}

TEST(MenuItem, ItemAccessors) {
  TMenuItem p, a, b;
  p.Add(&a);
  EXPECT_EQ(p.GetItem(0), &a);
  EXPECT_EQ(p.GetItem(1), nullptr);
  EXPECT_EQ(p.GetItem(-1), nullptr);
  p.SetItem(1, &b);  // outside
  p.SetItem(0, nullptr);
  EXPECT_EQ(p.GetItem(0), &a);
  p.SetItem(0, &b);  // b takes a's place, entry and all; a is free
  EXPECT_EQ(p.GetItem(0), &b);
  EXPECT_EQ(b.Parent, &p);
  EXPECT_EQ(a.Parent, nullptr);
  EXPECT_EQ(p.Count, 1);
  EXPECT_EQ(NativeItems(p.SubMenu), (std::vector<const TMenuItem*>{&b}));
}

TEST_F(ThreeSubItems, EnabledAndCheckedTreatAnyNonZeroAsTrue) {
  struct Case {
    BOOL value;
    bool on;
  } cases[] = {{0, false}, {1, true}, {2, true}, {-1, true}, {7, true}};
  for (const Case& k : cases) {
    b.SetEnabled(k.value);
    b.SetChecked(k.value);
    EXPECT_EQ(b.GetEnabled(), k.value);
    UINT state = GetMenuState(p.SubMenu, 1, MF_BYPOSITION);
    EXPECT_EQ((state & MF_GRAYED) == 0, k.on) << k.value;
    EXPECT_EQ((state & MF_CHECKED) != 0, k.on) << k.value;
  }
}

TEST_F(ThreeSubItems, EnabledReachesOnlyItsOwnEntry) {
  // Identifiers that were never set are all 0; each item still has its own state.
  a.CommandId = b.CommandId = 0;
  b.SetEnabled(0);
  EXPECT_FALSE(GetMenuState(p.SubMenu, 0, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(p.SubMenu, 1, MF_BYPOSITION) & MF_GRAYED);
  // A drop-down entry too.
  TMenuItem leaf;
  c.Add(&leaf);
  c.SetEnabled(0);
  EXPECT_TRUE(GetMenuState(p.SubMenu, 2, MF_BYPOSITION) & MF_GRAYED);
  c.SetChecked(1);
  EXPECT_TRUE(GetMenuState(p.SubMenu, 2, MF_BYPOSITION) & MF_CHECKED);
}

// A popup menu's top-level entries show their marks like any other entry.
TEST(MenuItem, TopLevelPopupEntryShowsItsMarks) {
  TPopupMenu menu;
  TMenuItem top, second;
  menu.Add(&top), menu.Add(&second);
  top.SetChecked(1);
  NativeEntry e = ReadEntry(menu.Handle, 0);
  EXPECT_TRUE(e.state & MFS_CHECKED);
  EXPECT_FALSE(e.type & MFT_RADIOCHECK);
  second.SetRadioChecked(1);
  e = ReadEntry(menu.Handle, 1);
  EXPECT_TRUE((e.type & MFT_RADIOCHECK) && (e.state & MFS_CHECKED));
  second.SetEnabled(0);
  EXPECT_TRUE(GetMenuState(menu.Handle, 1, MF_BYPOSITION) & MF_GRAYED);
}

TEST_F(ThreeSubItems, RadioMarks) {
  auto radio = [&](int pos) {
    NativeEntry e = ReadEntry(p.SubMenu, pos);
    return (e.type & MFT_RADIOCHECK) && (e.state & MFS_CHECKED);
  };
  b.SetRadioChecked(1);
  EXPECT_TRUE(radio(1));
  c.SetRadioChecked(1);
  EXPECT_FALSE(radio(1));
  EXPECT_TRUE(radio(2));
  EXPECT_EQ(b.RadioChecked, 0);  // the record follows its entry
  // A caption change keeps the mark.
  c.SetCaption("C2");
  EXPECT_TRUE(radio(2));
  EXPECT_EQ(ReadEntry(p.SubMenu, 2).text, "C2");
  // Clearing takes this entry's mark away but keeps its check mark.
  c.SetChecked(1);
  c.SetRadioChecked(0);
  NativeEntry e = ReadEntry(p.SubMenu, 2);
  EXPECT_FALSE(e.type & MFT_RADIOCHECK);
  EXPECT_TRUE(e.state & MFS_CHECKED);
  c.SetChecked(0);
  EXPECT_FALSE(ReadEntry(p.SubMenu, 2).state & MFS_CHECKED);
}

TEST_F(ThreeSubItems, RadioGroupSkipsHiddenEntries) {
  a.SetVisible(0);
  c.SetRadioChecked(1);
  EXPECT_EQ(NativeItems(p.SubMenu), (std::vector<const TMenuItem*>{&b, &c}));
  NativeEntry e = ReadEntry(p.SubMenu, 1);
  EXPECT_TRUE((e.type & MFT_RADIOCHECK) && (e.state & MFS_CHECKED));
}

TEST_F(ThreeSubItems, VisibleFollowsTheShownState) {
  EXPECT_EQ(b.GetVisible(), 1);
  b.SetVisible(1);  // already shown: no second entry
  EXPECT_EQ(GetMenuItemCount(p.SubMenu), 3);
  b.SetVisible(0);
  b.SetVisible(0);  // already hidden: the neighbour stays
  EXPECT_EQ(b.GetVisible(), 0);
  ExpectInStep();
  EXPECT_EQ(GetMenuItemCount(p.SubMenu), 2);
  // Entries after a hidden one are still addressed correctly.
  c.SetCaption("C2");
  c.SetEnabled(0);
  EXPECT_EQ(ReadEntry(p.SubMenu, 1).text, "C2");
  EXPECT_TRUE(GetMenuState(p.SubMenu, 1, MF_BYPOSITION) & MF_GRAYED);
  a.SetVisible(0);
  c.SetVisible(0);
  EXPECT_EQ(GetMenuItemCount(p.SubMenu), 0);
  // Shown again in their own places, with what was set while hidden.
  b.SetCaption("B2");
  c.SetVisible(1), a.SetVisible(1), b.SetVisible(1);
  ExpectInStep();
  EXPECT_EQ(ReadEntry(p.SubMenu, 1).text, "B2");
  EXPECT_TRUE(GetMenuState(p.SubMenu, 2, MF_BYPOSITION) & MF_GRAYED);
  // Inserting among hidden entries keeps the native order.
  TMenuItem x;
  b.SetVisible(0);
  p.Insert(2, &x);
  ExpectInStep();
}

TEST(MenuItem, HiddenDropDownComesBackWithItsSubItems) {
  TMenuItem top, mid, leaf;
  top.Add(&mid);
  mid.Add(&leaf);
  HMENU sub = mid.SubMenu;
  mid.SetVisible(0);
  EXPECT_EQ(GetMenuItemCount(top.SubMenu), 0);
  EXPECT_TRUE(IsMenu(sub));
  mid.SetVisible(1);
  EXPECT_EQ(GetSubMenu(top.SubMenu, 0), sub);
  EXPECT_EQ(NativeItems(sub), (std::vector<const TMenuItem*>{&leaf}));
}

TEST(MenuItem, FreeItemIgnoresVisible) {
  TMenuItem item;
  item.SetVisible(1);
  EXPECT_EQ(item.GetVisible(), 0);
  TMenuItem parent;
  parent.Add(&item);
  EXPECT_EQ(item.GetVisible(), 1);
}

TEST(MenuItem, DestructionUnlinks) {
  TMenuItem p, a, c;
  auto b = std::make_unique<TMenuItem>();
  auto leafOwner = std::make_unique<TMenuItem>();
  TMenuItem leaf;
  p.Add(&a), p.Add(b.get()), p.Add(&c);
  b->Add(&leaf);
  HMENU sub = b->SubMenu;
  b.reset();
  EXPECT_FALSE(IsMenu(sub));
  EXPECT_EQ(Records(p.Items, p.Count), (std::vector<const TMenuItem*>{&a, &c}));
  EXPECT_EQ(NativeItems(p.SubMenu), (std::vector<const TMenuItem*>{&a, &c}));
  EXPECT_EQ(c.Position, 1);
  EXPECT_EQ(leaf.Parent, nullptr);
  EXPECT_EQ(leaf.Visible, 0);
  // A destroyed parent leaves no stale parent behind: the item is free again.
  leaf.SetCaption("safe");
  leafOwner->Add(&leaf);
  EXPECT_EQ(leaf.Parent, leafOwner.get());
}

}  // namespace

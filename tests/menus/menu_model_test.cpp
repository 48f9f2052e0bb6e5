// A randomized model test: many operations on a bar, its drop-downs and a
// popup menu, after each of which every record must agree with the native
// menus (GetMenuItemInfoA): which entries are shown, in what order, and each
// entry's text, type, state, identifier and drop-down.
//
// The world: a TMainMenu and a TPopupMenu, and a pool of items that the
// operations move between them and below one another.
#include <gtest/gtest.h>
#include <windows.h>

#include <random>
#include <string>
#include <vector>

#include "menus/menu.h"
#include "tests/menus/native_menu.h"

namespace {

struct Model {
  TMainMenu bar;
  TPopupMenu popup;
  std::vector<TMenuItem> pool = std::vector<TMenuItem>(14);
  std::mt19937 rng;
  explicit Model(unsigned seed) : rng(seed) {
    for (size_t i = 0; i < pool.size(); ++i) pool[i].CommandId = int(i % 5);  // shared on purpose
  }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  TMenuItem* Any() { return &pool[size_t(Pick(int(pool.size())))]; }

  // One operation; returns what it did, for the failure message.
  std::string Step() {
    TMenuItem* x = Any();
    TMenuItem* y = Any();
    static const char* const kCaptions[] = {"A", "-", "Longer text", "", "&Save"};
    switch (Pick(15)) {
      case 0:
        bar.Add(x);
        return "bar.Add";
      case 1:
        popup.Add(x);
        return "popup.Add";
      case 2:
        y->Add(x);
        return "item.Add";
      case 3:
        bar.Insert(Pick(bar.Count + 1), x);
        return "bar.Insert";
      case 4:
        y->Insert(Pick(y->Count + 1), x);
        return "item.Insert";
      case 5:
        popup.Remove(popup.GetItem(Pick(popup.Count + 1)));
        return "popup.Remove";
      case 6:
        if (y->Count) y->Remove(y->Items[Pick(y->Count)]);
        return "item.Remove";
      case 7:
        if (y->Count) y->SetItem(Pick(y->Count), x);
        return "item.SetItem";
      case 8:
        if (bar.Count) bar.SetItem(Pick(bar.Count), x);
        return "bar.SetItem";
      case 9:
        x->SetCaption(kCaptions[Pick(5)]);
        return "SetCaption";
      case 10:
        x->SetVisible(Pick(2));
        return "SetVisible";
      case 11:
        x->SetEnabled(Pick(3));
        return "SetEnabled";
      case 12:
        x->SetChecked(Pick(2));
        return "SetChecked";
      case 13:
        x->SetRadioChecked(Pick(2)), x->SetRadioItem(Pick(2));
        return "radio";
      default:
        x->SetShortCut(Pick(2) ? TShortCut(scCtrl | ('A' + Pick(3))) : 0);
        return "ShortCut";
    }
  }
};

// Every record in one block agrees with the native menu that holds it.
void ExpectBlock(HMENU native, TMenuItem* const* items, int count, const std::string& where) {
  std::vector<const TMenuItem*> shown;
  int radios = 0;
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(items[i]->Position, i) << where;
    if (items[i]->Visible) shown.push_back(items[i]);
    radios += items[i]->RadioChecked != 0;
  }
  EXPECT_LE(radios, 1) << where << ": one marked entry per group";
  ASSERT_EQ(NativeItems(native), shown) << where;
  for (int at = 0; at < int(shown.size()); ++at) {
    const TMenuItem& r = *shown[size_t(at)];
    NativeEntry e = ReadEntry(native, at);
    bool separator = r.Caption == "-";
    EXPECT_EQ((e.type & MFT_SEPARATOR) != 0, separator) << where;
    if (!separator) {
      std::string keys = ShortCutToText(r.ShortCut);
      EXPECT_EQ(e.text, r.Caption + (keys.empty() ? "" : "\t" + keys)) << where;
      EXPECT_EQ((e.type & MFT_RADIOCHECK) != 0, r.RadioItem || r.RadioChecked) << where;
    }
    EXPECT_EQ((e.state & MFS_GRAYED) != 0, !r.Enabled) << where;
    EXPECT_EQ((e.state & MFS_CHECKED) != 0, r.Checked || r.RadioChecked) << where;
    EXPECT_EQ(e.sub, r.SubMenu) << where;
    if (!r.SubMenu) {
      EXPECT_EQ(e.id, UINT(r.CommandId)) << where;
    }
  }
}

void ExpectInStep(Model& m, const std::string& where) {
  ExpectBlock(m.bar.Handle, m.bar.Items, m.bar.Count, where + " (bar)");
  ExpectBlock(m.popup.Handle, m.popup.Items, m.popup.Count, where + " (popup)");
  for (TMenuItem& item : m.pool) {
    for (int i = 0; i < m.bar.Count; ++i) EXPECT_NE(m.bar.Items[i]->SubMenu, nullptr) << where;
    // Each item has one container, and its links say which.
    int listed = m.bar.IndexOf(&item) >= 0 ? 1 : 0;
    listed += m.popup.IndexOf(&item) >= 0 ? 1 : 0;
    for (TMenuItem& other : m.pool) listed += other.IndexOf(&item) >= 0 ? 1 : 0;
    EXPECT_LE(listed, 1) << where;
    if (item.Parent) {
      EXPECT_GE(item.Parent->IndexOf(&item), 0) << where;
    }
    if (!listed) {
      EXPECT_EQ(item.Visible, 0) << where;
    }
    if (item.SubMenu) ExpectBlock(item.SubMenu, item.Items, item.Count, where + " (sub-items)");
  }
}

TEST(MenuModel, RecordsAndNativeMenusAgreeAfterEveryStep) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    Model m(seed);
    for (int step = 0; step < 600; ++step) {
      std::string what = m.Step();
      ExpectInStep(m,
                   "seed " + std::to_string(seed) + " step " + std::to_string(step) + " " + what);
      if (::testing::Test::HasFailure()) return;  // the first difference is the one to read
    }
  }
}

}  // namespace

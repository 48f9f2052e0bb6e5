// Which container an item is in, and what the bar shows: moving between
// containers, refused cycles, the Item setter, redrawing, shortcut texts.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "menus/menu.h"
#include "tests/menus/native_menu.h"
#include "tests/support/win32_test.h"

namespace {

using Items = std::vector<const TMenuItem*>;

// A bar with a drop-down File (Open, Save) and a popup menu with Pick.
struct Containers : ::testing::Test {
  TMainMenu bar;
  TPopupMenu popup;
  TMenuItem file, open, save, pick;
  void SetUp() override {
    bar.Add(&file);
    file.Add(&open), file.Add(&save);
    popup.Add(&pick);
  }
  void ExpectNative() {
    EXPECT_EQ(NativeItems(bar.Handle), Records(bar.Items, bar.Count));
    EXPECT_EQ(NativeItems(popup.Handle), Records(popup.Items, popup.Count));
    EXPECT_EQ(NativeItems(file.SubMenu), Records(file.Items, file.Count));
  }
};

TEST_F(Containers, AddingAnItemThatHasAContainerMovesIt) {
  popup.Add(&save);  // from File to the popup
  EXPECT_EQ(Records(file.Items, file.Count), (Items{&open}));
  EXPECT_EQ(Records(popup.Items, popup.Count), (Items{&pick, &save}));
  EXPECT_EQ(save.Parent, nullptr);
  EXPECT_EQ(save.OwnerMenu, popup.Handle);
  ExpectNative();

  pick.Add(&save);  // from the popup below one of its entries
  EXPECT_EQ(popup.IndexOf(&save), -1);
  EXPECT_EQ(save.Parent, &pick);
  EXPECT_EQ(save.OwnerMenu, nullptr);
  EXPECT_EQ(GetSubMenu(popup.Handle, 0), pick.SubMenu);

  file.Insert(0, &save);  // and back, at the front
  EXPECT_EQ(Records(file.Items, file.Count), (Items{&save, &open}));
  EXPECT_EQ(pick.Count, 0);
  bar.Add(&open);  // a drop-down entry becomes a bar entry with a drop-down of its own
  EXPECT_EQ(Records(bar.Items, bar.Count), (Items{&file, &open}));
  EXPECT_NE(open.SubMenu, nullptr);
  ExpectNative();
}

TEST_F(Containers, AnItemCannotGoBelowItself) {
  TMenuItem leaf;
  save.Add(&leaf);
  leaf.Add(&file);  // file is leaf's grandparent
  save.Add(&save);
  save.Add(&file);
  leaf.SetParent(&leaf);
  file.SetItem(0, &file);
  save.Insert(0, &file);
  EXPECT_EQ(leaf.Count, 0);
  EXPECT_EQ(save.Count, 1);
  EXPECT_EQ(file.Parent, nullptr);
  EXPECT_EQ(bar.IndexOf(&file), 0);
  EXPECT_EQ(bar.FindItem(12345), nullptr);  // a cycle would search for ever
}

TEST_F(Containers, ItemSetterPutsTheItemInThePlaceOfAnother) {
  file.SetItem(1, &pick);  // pick leaves the popup, save leaves File
  EXPECT_EQ(Records(file.Items, file.Count), (Items{&open, &pick}));
  EXPECT_EQ(popup.Count, 0);
  EXPECT_EQ(save.Parent, nullptr);
  EXPECT_EQ(save.Visible, 0);
  ExpectNative();
  // Every other entry's setters still reach their own entries.
  open.SetCaption("Open2");
  pick.SetCaption("Pick2");
  EXPECT_EQ(ReadEntry(file.SubMenu, 0).text, "Open2");
  EXPECT_EQ(ReadEntry(file.SubMenu, 1).text, "Pick2");
  // Within one block the item moves: the block shrinks by the one it replaced.
  file.SetItem(0, &pick);
  EXPECT_EQ(Records(file.Items, file.Count), (Items{&pick}));
  EXPECT_EQ(open.Parent, nullptr);
  ExpectNative();
}

TEST_F(Containers, ParentSetterMovesAndFrees) {
  pick.SetParent(&file);
  EXPECT_EQ(Records(file.Items, file.Count), (Items{&open, &save, &pick}));
  EXPECT_EQ(popup.Count, 0);
  open.SetParent(nullptr);
  EXPECT_EQ(Records(file.Items, file.Count), (Items{&save, &pick}));
  EXPECT_EQ(open.Visible, 0);
  ExpectNative();
}

TEST_F(Containers, DestroyedItemLeavesWhereverItWentLast) {
  auto* moving = new TMenuItem;
  file.Add(moving);
  popup.Add(moving);
  bar.Add(moving);
  file.SetItem(0, moving);
  delete moving;
  EXPECT_EQ(Records(file.Items, file.Count), (Items{&save}));
  EXPECT_EQ(Records(bar.Items, bar.Count), (Items{&file}));
  EXPECT_EQ(Records(popup.Items, popup.Count), (Items{&pick}));
  ExpectNative();
}

// Every change that shows on a bar redraws it (DrawMenuBar recalculates the
// frame: a WM_WINDOWPOSCHANGING with SWP_FRAMECHANGED); changes inside a
// drop-down don't have to.
TEST(MainMenu, EveryChangeThatShowsRedrawsTheBar) {
  HWND w = CreateWindowExA(0, fwtest::LoggingClass(), "bar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50,
                           50, 300, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  auto frameChanges = [w] {
    size_t n = 0;
    for (const fwtest::LoggedMessage& m : fwtest::Log())
      if (m.window == w && m.message == WM_WINDOWPOSCHANGING && (m.swpFlags & SWP_FRAMECHANGED))
        ++n;
    return n;
  };
  TMainMenu bar;
  TMenuItem file, edit;
  auto* gone = new TMenuItem;
  bar.Add(&file), bar.Add(&edit), bar.Add(gone);
  bar.SetWindow(w);
  struct Change {
    const char* what;
    std::function<void()> run;
  };
  const Change changes[] = {
      {"caption", [&] { file.SetCaption("&File"); }},
      {"enabled", [&] { edit.SetEnabled(FALSE); }},
      {"hidden", [&] { edit.SetVisible(FALSE); }},
      {"shown", [&] { edit.SetVisible(TRUE); }},
      {"shortcut", [&] { edit.SetShortCut(TextToShortCut("F2")); }},
      {"removed", [&] { bar.Remove(&edit); }},
      {"destroyed", [&] { delete gone; }},
  };
  for (const Change& c : changes) {
    size_t before = frameChanges();
    c.run();
    EXPECT_GT(frameChanges(), before) << c.what;
  }
  EXPECT_EQ(NativeItems(bar.Handle), (Items{&file}));
  SetMenu(w, nullptr);
  DestroyWindow(w);
}

TEST(ShortCut, TextsReadAndWritten) {
  struct Case {
    const char* text;
    TShortCut value;
    const char* shown;  // what ShortCutToText gives back
  };
  const Case cases[] = {
      {"Ctrl+S", TShortCut(scCtrl | 'S'), "Ctrl+S"},
      {"ctrl+shift+f5", TShortCut(scCtrl | scShift | VK_F5), "Ctrl+Shift+F5"},
      {"Shift+Ctrl+F5", TShortCut(scCtrl | scShift | VK_F5), "Ctrl+Shift+F5"},
      {"Del", VK_DELETE, "Del"},
      {"Delete", VK_DELETE, "Del"},
      {"Alt+F4", TShortCut(scAlt | VK_F4), "Alt+F4"},
      {" Ctrl + 1 ", TShortCut(scCtrl | '1'), "Ctrl+1"},
      {"Alt+Shift+Ctrl+PgDn", TShortCut(scCtrl | scShift | scAlt | VK_NEXT), "Ctrl+Shift+Alt+PgDn"},
      {"F24", VK_F24, "F24"},
      {"F25", 0, ""},
      {"F0", 0, ""},
      {"F1x", 0, ""},
      {"Ctrl+", 0, ""},
      {"Ctrl", 0, ""},
      {"Ctrl+Ctrl+S", 0, ""},
      {"Hyper+S", 0, ""},
      {"S+Ctrl", 0, ""},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextToShortCut(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ShortCutToText(c.value), c.shown) << '"' << c.text << '"';
  }
}

TEST(ShortCut, ShowsAfterATabAndChangesAtOnce) {
  TMenuItem file, save, separator;
  save.SetCaption("&Save");
  save.SetShortCut(TextToShortCut("Ctrl+S"));
  separator.SetCaption("-");
  separator.SetShortCut(TextToShortCut("Ctrl+D"));
  file.Add(&save), file.Add(&separator);
  EXPECT_EQ(ReadEntry(file.SubMenu, 0).text, "&Save\tCtrl+S");
  EXPECT_TRUE(ReadEntry(file.SubMenu, 1).type & MFT_SEPARATOR);
  save.SetShortCut(TextToShortCut("Ctrl+Shift+S"));
  EXPECT_EQ(ReadEntry(file.SubMenu, 0).text, "&Save\tCtrl+Shift+S");
  save.SetCaption("Save &as");
  EXPECT_EQ(ReadEntry(file.SubMenu, 0).text, "Save &as\tCtrl+Shift+S");
  save.SetShortCut(0);
  EXPECT_EQ(ReadEntry(file.SubMenu, 0).text, "Save &as");
}

}  // namespace

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "controls/tree_view.h"
#include "graphics/image_list.h"
#include "menus/menu.h"
#include "support/list_input.h"
#include "record_fixture.h"

namespace {

using listtest::Click;
using listtest::PumpUntil;
using recordtest::RecordTest;

HTREEITEM Next(HWND h, HTREEITEM item, UINT how) {
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(h, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}

TVITEMW NativeItem(HWND h, HTREEITEM item, wchar_t* buffer) {
  TVITEMW it = {};
  it.mask = TVIF_PARAM | TVIF_TEXT | TVIF_CHILDREN | TVIF_STATE | TVIF_IMAGE | TVIF_HANDLE;
  it.hItem = item;
  it.pszText = buffer;
  it.cchTextMax = 200;
  it.stateMask = TVIS_EXPANDED | TVIS_STATEIMAGEMASK;
  SendMessageW(h, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
  return it;
}

// The record's tree against the control's, node by node: order, the record
// behind each item, the text and image the control shows, the button, the
// states.
void ExpectSameTree(TTreeView& t, const std::vector<TTreeNode*>& nodes, HTREEITEM first, int step) {
  HWND h = t.Handle;
  HTREEITEM item = first;
  for (TTreeNode* node : nodes) {
    ASSERT_NE(item, nullptr) << "step " << step << " missing " << node->Text;
    wchar_t buffer[200];
    TVITEMW it = NativeItem(h, item, buffer);
    ASSERT_EQ(it.lParam, reinterpret_cast<LPARAM>(node)) << "step " << step;
    ASSERT_EQ(node->Handle, item) << "step " << step;
    ASSERT_EQ(fwtest::Utf8(buffer), node->Text) << "step " << step;
    ASSERT_EQ(it.iImage, node->ImageIndex) << "step " << step;
    ASSERT_EQ(it.cChildren != 0, node->GetHasChildren() != 0) << "step " << step;
    ASSERT_EQ((it.state & TVIS_EXPANDED) != 0, node->GetExpanded() != 0) << "step " << step;
    ASSERT_EQ((it.state >> 12) == 2, node->GetChecked() != 0) << "step " << step;
    ExpectSameTree(t, node->Children, Next(h, item, TVGN_CHILD), step);
    item = Next(h, item, TVGN_NEXT);
  }
  ASSERT_EQ(item, nullptr) << "step " << step << " an extra item";
}

void ExpectSameTree(TTreeView& t, int step) {
  ExpectSameTree(t, t.Root.Children, Next(t.Handle, nullptr, TVGN_ROOT), step);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_EQ(static_cast<int>(SendMessageW(t.Handle, TVM_GETCOUNT, 0, 0)), t.GetCount())
      << "step " << step;
}

std::vector<TTreeNode*> AllNodes(TTreeView& t) {
  std::vector<TTreeNode*> all;
  std::vector<TTreeNode*> pending(t.Root.Children.rbegin(), t.Root.Children.rend());
  while (!pending.empty()) {
    TTreeNode* n = pending.back();
    pending.pop_back();
    all.push_back(n);
    pending.insert(pending.end(), n->Children.rbegin(), n->Children.rend());
  }
  return all;
}

struct TreeViewTest : RecordTest {
  TTreeView tree{nullptr, 10, 10, 300, 300};
  void SetUp() override {
    RecordTest::SetUp();
    tree.SetParent(form.AsControl());
  }
};

// The nodes are the record's, the items and states the control's: after each
// of many random operations the two trees agree.
TEST_F(TreeViewTest, RandomOperationsKeepTheControlInStepWithTheNodes) {
  tree.SetCheckBoxes(TRUE);
  std::mt19937 random(22);
  for (int step = 0; step < 500; ++step) {
    std::vector<TTreeNode*> all = AllNodes(tree);
    TTreeNode* any = all.empty() || random() % 5 == 0 ? nullptr : all[random() % all.size()];
    TTreeNode* other = all.empty() || random() % 4 == 0 ? nullptr : all[random() % all.size()];
    std::string text = u8"ü" + std::to_string(random() % 50);
    switch (random() % 13) {
      case 0:
      case 1:
      case 2:
        tree.Add(any, text);
        break;
      case 3:
        tree.Insert(any, static_cast<int>(random() % 4) - 1, text);
        break;
      case 4:
        if (random() % 2) tree.Delete(any);
        break;
      case 5:
        tree.Move(any, other, static_cast<int>(random() % 4) - 1);
        break;
      case 6:
        if (any) any->SetText(text);
        if (any) any->SetImageIndex(static_cast<int>(random() % 3));
        break;
      case 7:
        if (any) any->SetExpanded(random() % 3 != 0);
        break;
      case 8:
        if (any) any->SetChecked(random() % 2);
        break;
      case 9:
        tree.SetSelected(any);
        break;
      case 10:
        tree.SortChildren(any, random() % 2);
        break;
      case 11:
        if (any) any->SetHasChildren(random() % 2);
        break;
      case 12:
        if (random() % 6 == 0) {  // a new window: nothing the old one showed is lost
          auto states = [&] {
            std::vector<int> s;
            for (TTreeNode* n : AllNodes(tree))
              s.push_back(n->GetChecked() * 4 + n->GetExpanded() * 2 + n->GetSelected());
            return s;
          };
          std::vector<int> before = states();
          tree.RecreateHandle();
          ASSERT_EQ(states(), before) << "step " << step;
        }
        if (random() % 12 == 1) tree.Clear();
        break;
    }
    ExpectSameTree(tree, step);
    if (HasFatalFailure()) return;
    TTreeNode* selected = tree.GetSelected();
    auto caret = Next(tree.Handle, nullptr, TVGN_CARET);
    ASSERT_EQ(selected ? selected->Handle : nullptr, caret) << "step " << step;
  }
}

TEST_F(TreeViewTest, PathsSortingAndStatesThroughAWindowThatGoes) {
  TTreeNode* c = tree.Add(nullptr, "C:");
  TTreeNode* users = tree.Add(c, "Users");
  TTreeNode* windows = tree.Add(c, "Windows");
  TTreeNode* zoe = tree.Add(users, u8"Zoë");
  TTreeNode* adam = tree.Add(users, "adam");
  EXPECT_EQ(tree.FindByPath(u8"C:/Users/Zoë"), zoe);
  EXPECT_EQ(tree.FindByPath("C:/Users/nobody"), nullptr);
  EXPECT_EQ(tree.FindByPath("C:"), c);
  EXPECT_EQ(tree.FindByPath(""), nullptr);
  EXPECT_EQ(zoe->GetPath(), u8"C:/Users/Zoë");
  EXPECT_EQ(zoe->GetLevel(), 2);
  tree.SortChildren(users);
  EXPECT_EQ(users->GetItem(0), adam);
  EXPECT_EQ(Next(tree.Handle, users->Handle, TVGN_CHILD), adam->Handle);
  tree.SetCheckBoxes(TRUE);
  windows->SetChecked(TRUE);
  users->SetExpanded(TRUE);
  tree.SetSelected(zoe);
  tree.FullExpand();
  EXPECT_TRUE(c->GetExpanded());
  EXPECT_TRUE(windows->GetChecked());
  form.DestroyHandle();  // the window goes under the nodes
  EXPECT_EQ(zoe->Handle, nullptr);
  EXPECT_TRUE(windows->GetChecked());
  EXPECT_TRUE(users->GetExpanded());
  EXPECT_EQ(tree.GetSelected(), zoe);
  zoe->SetText("Zoe");
  tree.Delete(adam);
  form.SetParent(nullptr);
  form.SetVisible(TRUE);
  ASSERT_NE(tree.Handle, nullptr);
  ExpectSameTree(tree, 0);
  EXPECT_EQ(tree.GetSelected(), zoe);
  EXPECT_TRUE(windows->GetChecked());
  EXPECT_TRUE(users->GetExpanded());
  tree.FullCollapse();
  EXPECT_FALSE(c->GetExpanded());
  const DWORD styles[] = {TVS_HASLINES, TVS_HASBUTTONS, TVS_LINESATROOT, TVS_CHECKBOXES};
  void (TTreeView::*setters[])(BOOL) = {&TTreeView::SetShowLines, &TTreeView::SetShowButtons,
                                        &TTreeView::SetShowRoot, &TTreeView::SetCheckBoxes};
  TImageList images;
  tree.SetImages(&images);
  EXPECT_EQ(SendMessageW(tree.Handle, TVM_GETIMAGELIST, TVSIL_NORMAL, 0),
            reinterpret_cast<LRESULT>(images.Handle));
  tree.SetImages(nullptr);
  for (int i = 0; i < 4; ++i)
    for (BOOL on : {FALSE, TRUE}) {
      (tree.*setters[i])(on);
      EXPECT_EQ((GetWindowLongW(tree.Handle, GWL_STYLE) & styles[i]) != 0, on != 0) << i;
    }
}

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// A folder fills itself when first opened: "empty" stays empty, "locked"
// refuses.
void FillFolder(TTreeView* t, TTreeNode* node, BOOL& allow) {
  Log().push_back("expanding " + node->Text);
  if (node->Text == "locked") allow = FALSE;
  if (node->Text == "full" && node->GetCount() == 0)
    for (const char* s : {"a", "b"}) t->Add(node, s)->SetHasChildren(TRUE);
}

TEST_F(TreeViewTest, NodesFilledWhenExpandedAndSlotsOfTheControl) {
  Log().clear();
  tree.OnExpanding = FillFolder;
  tree.OnExpanded = [](TTreeView*, TTreeNode* n) { Log().push_back("expanded " + n->Text); };
  tree.OnCollapsed = [](TTreeView*, TTreeNode* n) { Log().push_back("collapsed " + n->Text); };
  tree.OnChange = [](TTreeView*, TTreeNode* n) {
    Log().push_back("change " + (n ? n->Text : "-"));
  };
  TTreeNode* full = tree.Add(nullptr, "full");
  TTreeNode* empty = tree.Add(nullptr, "empty");
  TTreeNode* locked = tree.Add(nullptr, "locked");
  for (TTreeNode* n : {full, empty, locked}) n->SetHasChildren(TRUE);
  wchar_t buffer[200];
  EXPECT_EQ(NativeItem(tree.Handle, empty->Handle, buffer).cChildren, 1);  // a button, no child
  full->SetExpanded(TRUE);
  empty->SetExpanded(TRUE);
  locked->SetExpanded(TRUE);
  EXPECT_EQ(full->GetCount(), 2);
  EXPECT_TRUE(full->GetExpanded());
  EXPECT_FALSE(locked->GetExpanded());
  EXPECT_EQ(NativeItem(tree.Handle, empty->Handle, buffer).cChildren, 0);  // nothing in it
  EXPECT_TRUE(locked->GetHasChildren());
  full->SetExpanded(FALSE);
  tree.SetSelected(empty);
  EXPECT_EQ(Log(),
            (std::vector<std::string>{"expanding full", "expanded full", "expanding empty",
                                      "expanding locked", "collapsed full", "change empty"}));
  ExpectSameTree(tree, 0);

  tree.OnEdited = [](TTreeView*, TTreeNode* n, std::string& text, BOOL& accept) {
    Log().push_back("edited " + n->Text + " " + text);
    accept = text != "no";
  };
  tree.SetReadOnly(FALSE);
  for (const char* typed : {"no", u8"Ärger"}) {
    empty->EditText();
    HWND edit = reinterpret_cast<HWND>(SendMessageW(tree.Handle, TVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(edit, nullptr);
    SetWindowTextW(edit, fwtest::Wide(typed).c_str());
    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    listtest::Pump(20);
  }
  EXPECT_EQ(empty->Text, u8"Ärger");
  EXPECT_EQ(fwtest::Utf8((NativeItem(tree.Handle, empty->Handle, buffer), buffer)), u8"Ärger");
  EXPECT_EQ(Log().back(), u8"edited empty Ärger");
}

TEST_F(TreeViewTest, DoubleClickAndF2FromRealInput) {
  Log().clear();
  tree.OnDblClick = [](TTreeView*, TTreeNode* n) {
    Log().push_back("dblclick " + (n ? n->Text : "-"));
  };
  tree.Add(nullptr, "one");
  TTreeNode* two = tree.Add(nullptr, "two");
  SetForegroundWindow(form.Handle);
  tree.SetFocus();
  RECT r = {};
  HTREEITEM item = two->Handle;
  memcpy(&r, &item, sizeof item);
  SendMessageW(tree.Handle, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
  Click(tree.Handle, {r.left + 5, (r.top + r.bottom) / 2}, false, 2);
  ASSERT_TRUE(PumpUntil([&] { return !Log().empty(); }));
  EXPECT_EQ(Log().back(), "dblclick two");
  EXPECT_EQ(tree.GetSelected(), two);

  tree.SetReadOnly(FALSE);
  listtest::Pump(GetDoubleClickTime());
  fwtest::PressKey(VK_F2);
  HWND edit = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    return (edit = reinterpret_cast<HWND>(SendMessageW(tree.Handle, TVM_GETEDITCONTROL, 0, 0)));
  }));
  SendMessageW(edit, EM_SETSEL, 0, -1);
  fwtest::TypeText(L"zw\u00f6lf");
  fwtest::PressKey(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return two->Text == u8"zwölf"; })) << two->Text;
}

HWND g_menuOwner = nullptr;

// Inside the menu's loop: down to the second entry, and choose it.
void CALLBACK ChooseSecondEntry(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  for (WPARAM key : {VK_DOWN, VK_DOWN, VK_RETURN}) PostMessageA(g_menuOwner, WM_KEYDOWN, key, 0);
}

// A right click on a node: the form selects the node under the mouse first,
// then the tree's own menu opens, and its chosen entry clicks its item.
TEST_F(TreeViewTest, ARightClickOpensTheTreesOwnMenuAfterTheFormsSay) {
  tree.Add(nullptr, "one");
  TTreeNode* two = tree.Add(nullptr, "two");
  TPopupMenu menu;
  TMenuItem open, remove;
  open.SetCaption("Open");
  remove.SetCaption("Remove");
  static std::string* chosen;
  std::string picked;
  chosen = &picked;
  remove.OnClick = [](TMenuItem* item) { *chosen = item->GetCaption(); };
  menu.Add(&open);
  menu.Add(&remove);
  tree.SetPopupMenu(&menu);
  static TTreeView* target;
  target = &tree;
  form.OnContextPopup = [](TControl*, POINT at, BOOL&) {
    target->SetSelected(target->NodeAtPos(at.x, at.y));
  };
  // Inside the menu's loop: down to the second entry, and choose it.
  g_menuOwner = tree.Handle;
  SetTimer(nullptr, 0, 200, ChooseSecondEntry);
  SetForegroundWindow(form.Handle);
  RECT r = {};
  HTREEITEM item = two->Handle;
  memcpy(&r, &item, sizeof item);
  SendMessageW(tree.Handle, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
  Click(tree.Handle, {r.left + 4, (r.top + r.bottom) / 2}, true);
  ASSERT_TRUE(PumpUntil([&] { return !picked.empty(); }));
  EXPECT_EQ(picked, "Remove");
  EXPECT_EQ(tree.GetSelected(), two);
  form.OnContextPopup = nullptr;
}

}  // namespace

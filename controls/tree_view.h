// A tree of nodes: TTreeView, a window class of its own that behaves as the
// system's tree view, and TTreeNode, the records of its nodes.
//
// The tree owns its nodes. A node's texts, images, Data and children are the
// record's; the native control holds one item per node that asks the node
// for its text, images and whether it has children, and holds the states
// (expanded, checked, selected) while the window exists. Without a window the
// states are kept in the nodes and go into the next window with them.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "controls/control.h"
#include "controls/control_class.h"

struct TImageList;
struct TPopupMenu;
struct TTreeView;

struct TTreeNode {
  TTreeView* Owner = nullptr;
  TTreeNode* Parent = nullptr;  // null for a top-level node
  std::vector<TTreeNode*> Children;
  std::string Text;
  int ImageIndex = -1;
  int SelectedIndex = -1;      // the image while selected; -1: ImageIndex
  void* Data = nullptr;        // the program's own: the framework never reads it
  BOOL HasChildren = FALSE;    // an expand button before any child exists
  HTREEITEM Handle = nullptr;  // the native item while the window exists
  // The control's while the window exists; here only while it does not.
  BOOL Expanded = FALSE;
  BOOL Checked = FALSE;
  BOOL Deleted = FALSE;  // gone, waiting for the notification that runs to end
  int Rank = 0;          // the place a sort gave it

  TTreeNode() = default;
  TTreeNode(const TTreeNode&) = delete;
  TTreeNode& operator=(const TTreeNode&) = delete;

  std::string GetText() { return Text; }
  void SetText(const std::string& value);
  int GetImageIndex() { return ImageIndex; }
  void SetImageIndex(int value);
  int GetSelectedIndex() { return SelectedIndex; }
  void SetSelectedIndex(int value);
  void* GetData() { return Data; }
  void SetData(void* value) { Data = value; }
  TTreeNode* GetParent() { return Parent; }
  int GetCount() { return static_cast<int>(Children.size()); }
  TTreeNode* GetItem(int index);  // null outside 0 .. Count - 1
  int GetIndex();                 // among its siblings
  int GetLevel();                 // 0 for a top-level node
  BOOL GetHasChildren() { return HasChildren || !Children.empty(); }
  void SetHasChildren(BOOL value);
  BOOL GetExpanded();
  void SetExpanded(BOOL value);  // OnExpanding may refuse or fill the node
  BOOL GetChecked();
  void SetChecked(BOOL value);
  BOOL GetSelected();
  void SetSelected(BOOL value);
  // "Parent/Child" from the top: the texts joined with the separator.
  std::string GetPath(char separator = '/');
  void Delete();  // with its subtree
  void EditText();
  void MakeVisible();  // expands its parents and scrolls to it
  // Where the node shows, in units of the tree's client area (only its text
  // when TextOnly); empty while it is not shown (a parent collapsed).
  RECT DisplayRect(BOOL TextOnly = FALSE);
};

struct TTreeViewSlots {
  using Node = void (*)(TTreeView* Sender, TTreeNode* Node);  // Node may be null
  using Allow = void (*)(TTreeView* Sender, TTreeNode* Node, BOOL& Allow);
  // Accept = FALSE keeps the old text; Text may be changed.
  using Edited = void (*)(TTreeView* Sender, TTreeNode* Node, std::string& Text, BOOL& Accept);
  using Compare = int (*)(TTreeView* Sender, TTreeNode* A, TTreeNode* B);
};

struct TTreeView : TControl {
  TTreeNode Root;  // not shown: its children are the top-level nodes
  int NodeCount = 0;
  BOOL ReadOnly = TRUE;  // FALSE: texts can be edited (F2, a slow second click)
  BOOL CheckBoxes = FALSE;
  BOOL ShowLines = TRUE;
  BOOL ShowButtons = TRUE;
  BOOL ShowRoot = TRUE;  // lines and buttons at the top level too
  BOOL HideSelection = TRUE;
  BOOL RowSelect = FALSE;
  TImageList* Images = nullptr;        // not owned
  TPopupMenu* PopupMenu = nullptr;     // not owned; opened on a right click
  TTreeNode* SavedSelected = nullptr;  // while there is no window
  int UpdateCount = 0;
  // In units: how far a level's nodes stand in from their parent's; 0 is
  // the control's own (set with a window: the least it takes), which keeps
  // its units across moves to other DPIs too.
  int Indent = 0;
  int IndentDpi = 0;       // the DPI the control's indent is pixels of
  BOOL Restoring = FALSE;  // the nodes go into a new window: no slots
  int NotifyDepth = 0;     // slots running; deletions wait for their end
  int Expanding = 0;       // the program expands: the control's notices are quiet
  std::vector<TTreeNode*> Graveyard;

  TTreeViewSlots::Node OnChange = nullptr;  // the selection changed
  TTreeViewSlots::Allow OnExpanding = nullptr;
  TTreeViewSlots::Node OnExpanded = nullptr;
  TTreeViewSlots::Allow OnCollapsing = nullptr;
  TTreeViewSlots::Node OnCollapsed = nullptr;
  TTreeViewSlots::Edited OnEdited = nullptr;
  TTreeViewSlots::Node OnDblClick = nullptr;  // the node under the mouse, or null
  TTreeViewSlots::Compare OnCompare = nullptr;
  TSlots<TTreeView>::Notify OnEnter = nullptr;
  TSlots<TTreeView>::Notify OnExit = nullptr;
  TSlots<TTreeView>::Key OnKeyDown = nullptr;
  TSlots<TTreeView>::Key OnKeyUp = nullptr;
  TSlots<TTreeView>::KeyPress OnKeyPress = nullptr;

  explicit TTreeView(TControl* parent = nullptr, int left = 0, int top = 0, int width = 200,
                     int height = 250);
  ~TTreeView();
  TTreeView(const TTreeView&) = delete;
  TTreeView& operator=(const TTreeView&) = delete;

  // parent null: at the top level.
  TTreeNode* Add(TTreeNode* parent, const std::string& text);
  // At 0 .. the parent's Count; null outside.
  TTreeNode* Insert(TTreeNode* parent, int index, const std::string& text);
  void Delete(TTreeNode* node);  // with its subtree
  void Clear();
  // Under another parent (null: top level) at index (-1: last); not under itself.
  void Move(TTreeNode* node, TTreeNode* parent, int index = -1);
  int GetCount() { return NodeCount; }  // every node of the tree
  int GetTopCount() { return Root.GetCount(); }
  TTreeNode* GetTopItem(int index) { return Root.GetItem(index); }
  // "Parent/Child": the first node at each level with that text; null.
  TTreeNode* FindByPath(const std::string& path, char separator = '/');
  TTreeNode* GetSelected();
  void SetSelected(TTreeNode* node);
  TTreeNode* NodeAtPos(int x, int y);  // in units of the client area; null
  void FullExpand();
  void FullCollapse();
  // By OnCompare when set, else by text without regard to case (Unicode's folding).
  void SortChildren(TTreeNode* parent, BOOL recurse = FALSE);
  void BeginUpdate();
  void EndUpdate();

  BOOL GetReadOnly() { return ReadOnly; }
  void SetReadOnly(BOOL value);
  BOOL GetCheckBoxes();
  void SetCheckBoxes(BOOL value);
  BOOL GetShowLines();
  void SetShowLines(BOOL value);
  BOOL GetShowButtons();
  void SetShowButtons(BOOL value);
  BOOL GetShowRoot();
  void SetShowRoot(BOOL value);
  BOOL GetHideSelection() { return HideSelection; }
  void SetHideSelection(BOOL value);
  BOOL GetRowSelect() { return RowSelect; }
  void SetRowSelect(BOOL value);
  // The control may keep a least indent of its own (the width its buttons need).
  int GetIndent();
  void SetIndent(int value);
  TImageList* GetImages() { return Images; }
  void SetImages(TImageList* value);
  TPopupMenu* GetPopupMenu() { return PopupMenu; }
  void SetPopupMenu(TPopupMenu* value) { PopupMenu = value; }
  // The node of a native item of this tree's window, or null.
  TTreeNode* NodeOf(HTREEITEM item);
};

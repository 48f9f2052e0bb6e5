#include "app/platform.h"
#include "controls/tree_view.h"

#include <algorithm>
#include <cstring>

#include "app/dpi.h"
#include "app/text.h"
#include "collections/text_utf8.h"
#include "forms/form.h"
#include "graphics/image_list.h"
#include "menus/menu.h"

namespace {

LRESULT CALLBACK TreeViewProc(HWND, UINT, WPARAM, LPARAM);

TControlClass TreeViewClass("TTreeView", WC_TREEVIEWA, TreeViewProc);

constexpr DWORD kBaseStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kOwnStyles = TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_EDITLABELS |
                             TVS_SHOWSELALWAYS | TVS_CHECKBOXES | TVS_FULLROWSELECT;

LRESULT Send(HWND h, UINT m, WPARAM w = 0, LPARAM l = 0) {
  return h ? SendMessageW(h, m, w, l) : 0;
}
template <typename T>
LRESULT Send(HWND h, UINT m, WPARAM w, T* p) {
  return Send(h, m, w, reinterpret_cast<LPARAM>(p));
}
LRESULT Send(HWND h, UINT m, WPARAM w, HTREEITEM item) {
  return Send(h, m, w, reinterpret_cast<LPARAM>(item));
}

DWORD StyleOf(const TTreeView* t) {
  DWORD s = t->Style & ~kOwnStyles;
  if (t->ShowLines) s |= TVS_HASLINES;
  if (t->ShowButtons) s |= TVS_HASBUTTONS;
  if (t->ShowRoot) s |= TVS_LINESATROOT;
  if (!t->ReadOnly) s |= TVS_EDITLABELS;
  if (!t->HideSelection) s |= TVS_SHOWSELALWAYS;
  if (t->CheckBoxes) s |= TVS_CHECKBOXES;
  if (t->RowSelect) s |= TVS_FULLROWSELECT;
  return s;
}

bool Living(TTreeView* t) { return IsLivingControl(t); }

std::vector<TTreeNode*>& SiblingsOf(TTreeNode* node) {
  return node->Parent ? node->Parent->Children : node->Owner->Root.Children;
}

// Every node of a subtree, the node first.
template <typename F>
void Walk(TTreeNode* node, F&& f) {
  f(node);
  for (size_t i = 0; i < node->Children.size(); ++i) Walk(node->Children[i], f);
}

// TVM_GETITEMRECT takes the item in the rectangle's first bytes.
bool ItemRect(HWND h, HTREEITEM item, BOOL textOnly, RECT* r) {
  memcpy(r, &item, sizeof item);
  return item && Send(h, TVM_GETITEMRECT, textOnly, r) != 0;
}

UINT CheckState(BOOL checked) { return INDEXTOSTATEIMAGEMASK(checked ? 2 : 1); }

void SetNativeState(HWND h, HTREEITEM item, UINT state, UINT mask) {
  TVITEMW it = {};
  it.mask = TVIF_STATE | TVIF_HANDLE;
  it.hItem = item;
  it.state = state;
  it.stateMask = mask;
  Send(h, TVM_SETITEMW, 0, &it);
}

UINT NativeState(HWND h, HTREEITEM item, UINT mask) {
  return static_cast<UINT>(Send(h, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
}

// The control asks for the text, the images and the button (TVN_GETDISPINFO)
// and keeps none of them.
void InsertNative(TTreeView* t, TTreeNode* node, HTREEITEM after) {
  TVINSERTSTRUCTW is = {};
  is.hParent = node->Parent ? node->Parent->Handle : TVI_ROOT;
  is.hInsertAfter = after;
  is.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
  is.item.pszText = LPSTR_TEXTCALLBACKW;
  is.item.iImage = I_IMAGECALLBACK;
  is.item.iSelectedImage = I_IMAGECALLBACK;
  is.item.cChildren = I_CHILDRENCALLBACK;
  is.item.lParam = reinterpret_cast<LPARAM>(node);
  node->Handle = reinterpret_cast<HTREEITEM>(Send(t->Handle, TVM_INSERTITEMW, 0, &is));
}

HTREEITEM InsertAfter(TTreeNode* node) {
  auto& siblings = SiblingsOf(node);
  auto at = std::find(siblings.begin(), siblings.end(), node);
  if (at == siblings.begin()) return TVI_FIRST;
  HTREEITEM before = at == siblings.end() ? nullptr : (*(at - 1))->Handle;
  return before ? before : TVI_LAST;
}

// A subtree into the window: items, then the states the nodes kept.
void InsertSubtree(TTreeView* t, TTreeNode* node, HTREEITEM after) {
  InsertNative(t, node, after);
  for (TTreeNode* child : node->Children) InsertSubtree(t, child, TVI_LAST);
  if (t->CheckBoxes)
    SetNativeState(t->Handle, node->Handle, CheckState(node->Checked), TVIS_STATEIMAGEMASK);
  if (node->Expanded && !node->Children.empty())
    Send(t->Handle, TVM_EXPAND, TVE_EXPAND, node->Handle);
}

// The states of a subtree out of the window, into its nodes.
void SaveSubtree(TTreeView* t, TTreeNode* node) {
  Walk(node, [t](TTreeNode* n) {
    if (!n->Handle) return;
    UINT state = NativeState(t->Handle, n->Handle, TVIS_EXPANDED | TVIS_STATEIMAGEMASK);
    n->Expanded = (state & TVIS_EXPANDED) != 0;
    n->Checked = (state & TVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
  });
}

void ForgetHandles(TTreeNode* node) {
  Walk(node, [](TTreeNode* n) { n->Handle = nullptr; });
}

// The DPI of the window, once the control's indent is in pixels of it: after
// a move to another DPI the indent gets its units in the new pixels.
int IndentAtWindowDpi(TTreeView* t) {
  const int dpi = WindowDpi(t->Handle);
  if (t->IndentDpi > 0 && t->IndentDpi != dpi && t->Handle) {
    const int units = PixelsToUnits(static_cast<int>(Send(t->Handle, TVM_GETINDENT)), t->IndentDpi);
    Send(t->Handle, TVM_SETINDENT, UnitsToPixels(units, dpi));
  }
  t->IndentDpi = dpi;
  return dpi;
}

void Restore(TTreeView* t) {
  t->Restoring = TRUE;
  Send(t->Handle, TVM_SETUNICODEFORMAT, TRUE);  // UTF-16 texts in the notifications
  t->IndentDpi = WindowDpi(t->Handle);
  if (t->Indent > 0) Send(t->Handle, TVM_SETINDENT, UnitsToPixels(t->Indent, t->IndentDpi));
  if (t->UpdateCount) Send(t->Handle, WM_SETREDRAW, FALSE);
  if (t->Images) Send(t->Handle, TVM_SETIMAGELIST, TVSIL_NORMAL, t->Images->Handle);
  if (t->CheckBoxes) {
    // Made with check boxes, the control gives every item an empty box once
    // it has its state images, after the items came: it gets them first.
    SetWindowLongW(t->Handle, GWL_STYLE, static_cast<LONG>(t->Style & ~TVS_CHECKBOXES));
    SetWindowLongW(t->Handle, GWL_STYLE, static_cast<LONG>(t->Style));
  }
  for (TTreeNode* node : t->Root.Children) InsertSubtree(t, node, TVI_LAST);
  if (t->SavedSelected) Send(t->Handle, TVM_SELECTITEM, TVGN_CARET, t->SavedSelected->Handle);
  t->SavedSelected = nullptr;
  t->Restoring = FALSE;
}

void Save(TTreeView* t) {
  t->SavedSelected = t->GetSelected();
  for (TTreeNode* node : t->Root.Children) SaveSubtree(t, node);
  ForgetHandles(&t->Root);
  t->Root.Handle = TVI_ROOT;
}

void FreeSubtree(TTreeNode* node) {
  for (TTreeNode* child : node->Children) FreeSubtree(child);
  delete node;
}

// Deletions asked for inside a notification wait until it has run to its
// end: the control's code that sent it may still use the item.
void BuryGraveyard(TTreeView* t) {
  std::vector<TTreeNode*> dead;
  dead.swap(t->Graveyard);
  for (TTreeNode* node : dead) {
    if (node->Handle && t->Handle) Send(t->Handle, TVM_DELETEITEM, 0, node->Handle);
    FreeSubtree(node);
  }
}

TTreeNode* NodeOfNotification(TTreeView* t, const NMTREEVIEWW* n) {
  return t->NodeOf(n->itemNew.hItem);
}

void AnswerDisplayInfo(TTreeView* t, NMTVDISPINFOW* d) {
  TTreeNode* node = t->NodeOf(d->item.hItem);
  TVITEMW& it = d->item;
  if (!node || node->Deleted) {
    if ((it.mask & TVIF_TEXT) && it.pszText && it.cchTextMax > 0) it.pszText[0] = 0;
    if (it.mask & TVIF_CHILDREN) it.cChildren = 0;
    return;
  }
  if ((it.mask & TVIF_TEXT) && it.pszText) CopyWideText(node->Text, it.pszText, it.cchTextMax);
  if (it.mask & TVIF_IMAGE) it.iImage = node->ImageIndex;
  if (it.mask & TVIF_SELECTEDIMAGE)
    it.iSelectedImage = node->SelectedIndex >= 0 ? node->SelectedIndex : node->ImageIndex;
  if (it.mask & TVIF_CHILDREN) it.cChildren = node->GetHasChildren() ? 1 : 0;
}

void Redraw(TTreeNode* node) {
  TTreeView* t = node->Owner;
  if (!t || !t->Handle || !node->Handle) return;
  RECT r = {};
  if (ItemRect(t->Handle, node->Handle, FALSE, &r)) InvalidateRect(t->Handle, &r, TRUE);
}

// A node filled lazily with nothing loses its button.
void NoChildrenAfterAll(TTreeView* t, TTreeNode* node) {
  if (!node->Children.empty() || !node->HasChildren) return;
  node->HasChildren = FALSE;
  Redraw(node);
  (void)t;
}

LRESULT Expanding(TTreeView* t, const NMTREEVIEWW* n) {
  TTreeNode* node = NodeOfNotification(t, n);
  if (!node || node->Deleted || t->Restoring || t->Expanding) return FALSE;
  BOOL allow = TRUE;
  bool expand = (n->action & TVE_EXPAND) != 0;
  FireSlot(expand ? t->OnExpanding : t->OnCollapsing, t, node, allow);
  if (!Living(t)) return TRUE;
  if (allow && expand && !node->Deleted) NoChildrenAfterAll(t, node);
  return !allow;  // TRUE refuses
}

void Expanded(TTreeView* t, const NMTREEVIEWW* n) {
  TTreeNode* node = NodeOfNotification(t, n);
  if (!node || node->Deleted || t->Restoring || t->Expanding) return;
  FireSlot((n->action & TVE_EXPAND) ? t->OnExpanded : t->OnCollapsed, t, node);
}

void EndEdit(TTreeView* t, const NMTVDISPINFOW* d) {
  TTreeNode* node = t->NodeOf(d->item.hItem);
  if (!d->item.pszText || !node || node->Deleted) return;  // cancelled
  std::string text = NarrowText(d->item.pszText, lstrlenW(d->item.pszText));
  BOOL accept = TRUE;
  FireSlot(t->OnEdited, t, node, text, accept);
  if (accept && Living(t) && !node->Deleted) node->SetText(text);
}

TTreeNode* NodeUnderMouse(TTreeView* t) {
  DWORD pos = GetMessagePos();
  TVHITTESTINFO hit = {};
  hit.pt = {static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
  ScreenToClient(t->Handle, &hit.pt);
  HTREEITEM item = reinterpret_cast<HTREEITEM>(Send(t->Handle, TVM_HITTEST, 0, &hit));
  return item && (hit.flags & TVHT_ONITEM) ? t->NodeOf(item) : nullptr;
}

bool ShowOwnMenu(TTreeView* t, HWND h, LPARAM l) {
  RECT row = {};
  if (!ItemRect(h, reinterpret_cast<HTREEITEM>(Send(h, TVM_GETNEXTITEM, TVGN_CARET)), TRUE, &row))
    row = RECT{};
  return ShowControlMenu(t, t->PopupMenu, l, row);
}

LRESULT Notified(TTreeView* t, WPARAM code, LPARAM l) {
  switch (static_cast<UINT>(code)) {
    case TVN_GETDISPINFOW:
      AnswerDisplayInfo(t, reinterpret_cast<NMTVDISPINFOW*>(l));
      return 0;
    case TVN_SELCHANGEDW:
      if (!t->Restoring) {
        TTreeNode* node = NodeOfNotification(t, reinterpret_cast<NMTREEVIEWW*>(l));
        FireSlot(t->OnChange, t, node && !node->Deleted ? node : nullptr);
      }
      return 0;
    case TVN_ITEMEXPANDINGW:
      return Expanding(t, reinterpret_cast<NMTREEVIEWW*>(l));
    case TVN_ITEMEXPANDEDW:
      Expanded(t, reinterpret_cast<NMTREEVIEWW*>(l));
      return 0;
    case TVN_BEGINLABELEDITW:
      return t->ReadOnly;  // TRUE refuses
    case TVN_ENDLABELEDITW:
      EndEdit(t, reinterpret_cast<NMTVDISPINFOW*>(l));
      return FALSE;  // the control keeps asking for the text
    case NM_DBLCLK:
      FireSlot(t->OnDblClick, t, NodeUnderMouse(t));
      return 0;
    case NM_RCLICK:  // TRUE: the control sends no WM_CONTEXTMENU of its own
      return ShowOwnMenu(t, t->Handle, static_cast<LPARAM>(GetMessagePos()));
  }
  return 0;
}

constexpr UINT_PTR kBuryTimer = 0x4654;

// The slots that ran may have deleted nodes: they are freed once no code of
// the control that could still use their items runs. When the control's
// call has returned (nativeDone) that is now; a notification may come from
// deep inside the control's code (the edit box's Enter ends an edit
// directly), so then it is when the loop runs again.
void EndSlots(TTreeView* t, bool nativeDone) {
  if (--t->NotifyDepth > 0 || t->Graveyard.empty()) return;
  if (nativeDone || !t->Handle)
    BuryGraveyard(t);
  else
    SetTimer(t->Handle, kBuryTimer, 0, nullptr);
}

// The slots of a notification may delete nodes or the tree itself.
LRESULT RunNotification(TTreeView* t, WPARAM code, LPARAM l) {
  ++t->NotifyDepth;
  LRESULT result = Notified(t, code, l);
  if (Living(t)) EndSlots(t, false);
  return result;
}

LRESULT CALLBACK TreeViewProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (auto* t = static_cast<TTreeView*>(TreeViewClass.Record(h, m))) {
    switch (m) {
      case FM_CREATED:
        Restore(t);
        return 0;
      case FM_NOTIFY:
        return RunNotification(t, w, l);
      case WM_DESTROY:
        if (IsRealDestruction(h, m)) Save(t);
        break;
      case WM_DPICHANGED_AFTERPARENT:
        IndentAtWindowDpi(t);
        // A list the program built again for the new DPI: the rows are
        // measured for its images' new size.
        if (t->Images) Send(h, TVM_SETIMAGELIST, TVSIL_NORMAL, t->Images->Handle);
        break;
      case WM_CONTEXTMENU:
        if (ShowOwnMenu(t, h, l)) return 0;
        break;
      case WM_MENUCOMMAND:
        if (ControlMenuCommand(t->PopupMenu, w, l)) return 0;
        break;
      case WM_KEYDOWN:
        if (w == VK_F2 && !t->ReadOnly) {
          if (TTreeNode* node = t->GetSelected()) node->EditText();
          return 0;
        }
        if (FireFocusAndKeys(t, m, w)) return 0;
        break;
      case WM_TIMER:
        if (w != kBuryTimer) break;
        KillTimer(h, kBuryTimer);
        if (!t->NotifyDepth) BuryGraveyard(t);
        return 0;
      default:
        if (FireFocusAndKeys(t, m, w)) return 0;
    }
    // A key or focus slot may have freed the tree.
    t = static_cast<TTreeView*>(TreeViewClass.Record(h, m));
    if (!t) return TreeViewClass.CallBase(h, m, w, l);
    // The control's own code runs now, and may notify (so run slots) on the way.
    ++t->NotifyDepth;
    LRESULT result = TreeViewClass.CallBase(h, m, w, l);
    if (Living(t)) EndSlots(t, true);
    return result;
  }
  return TreeViewClass.CallBase(h, m, w, l);
}

int CALLBACK CompareRanks(LPARAM a, LPARAM b, LPARAM) {
  return reinterpret_cast<const TTreeNode*>(a)->Rank - reinterpret_cast<const TTreeNode*>(b)->Rank;
}

bool IsUnder(TTreeNode* node, TTreeNode* ancestor) {
  for (; node; node = node->Parent)
    if (node == ancestor) return true;
  return false;
}

}  // namespace

void TTreeNode::SetText(const std::string& value) {
  Text = value;
  if (Owner && Owner->Handle && Handle) {
    // The width of the item follows its text: the control measures again.
    TVITEMW it = {};
    it.mask = TVIF_TEXT | TVIF_HANDLE;
    it.hItem = Handle;
    it.pszText = LPSTR_TEXTCALLBACKW;
    Send(Owner->Handle, TVM_SETITEMW, 0, &it);
  }
  Redraw(this);
}

void TTreeNode::SetImageIndex(int value) {
  ImageIndex = value;
  Redraw(this);
}

void TTreeNode::SetSelectedIndex(int value) {
  SelectedIndex = value;
  Redraw(this);
}

TTreeNode* TTreeNode::GetItem(int index) {
  return index >= 0 && index < GetCount() ? Children[index] : nullptr;
}

int TTreeNode::GetIndex() {
  if (!Owner) return -1;
  auto& siblings = SiblingsOf(this);
  auto at = std::find(siblings.begin(), siblings.end(), this);
  return at == siblings.end() ? -1 : static_cast<int>(at - siblings.begin());
}

int TTreeNode::GetLevel() {
  int level = 0;
  for (TTreeNode* p = Parent; p; p = p->Parent) ++level;
  return level;
}

void TTreeNode::SetHasChildren(BOOL value) {
  HasChildren = value != 0;
  Redraw(this);
}

BOOL TTreeNode::GetExpanded() {
  if (Owner && Owner->Handle && Handle)
    return (NativeState(Owner->Handle, Handle, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
  return Expanded;
}

// The control tells of the program's expanding only the first time, and of
// its collapsing never: the slots run here for every change instead, with
// the control's own notifications quiet meanwhile.
void TTreeNode::SetExpanded(BOOL value) {
  TTreeView* t = Owner;
  if (!t || !t->Handle || !Handle) {
    Expanded = value != 0;
    return;
  }
  if (!GetExpanded() == !value) return;
  BOOL allow = TRUE;
  ++t->NotifyDepth;  // a slot may delete this node: it waits
  FireSlot(value ? t->OnExpanding : t->OnCollapsing, t, this, allow);
  if (!Living(t)) return;
  bool go = allow && !Deleted && t->Handle && Handle;
  if (go && value && Children.empty()) {
    NoChildrenAfterAll(t, this);
    go = false;
  }
  if (go) {
    ++t->Expanding;
    Send(t->Handle, TVM_EXPAND, value ? TVE_EXPAND : TVE_COLLAPSE, Handle);
    --t->Expanding;
    FireSlot(value ? t->OnExpanded : t->OnCollapsed, t, this);
    if (!Living(t)) return;
  }
  EndSlots(t, true);
}

BOOL TTreeNode::GetChecked() {
  if (!Owner || !Owner->Handle || !Handle) return Checked;
  return Owner->CheckBoxes && (NativeState(Owner->Handle, Handle, TVIS_STATEIMAGEMASK) &
                               TVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
}

void TTreeNode::SetChecked(BOOL value) {
  if (Owner && Owner->Handle && Handle) {
    if (Owner->CheckBoxes)
      SetNativeState(Owner->Handle, Handle, CheckState(value), TVIS_STATEIMAGEMASK);
  } else {
    Checked = value != 0;
  }
}

BOOL TTreeNode::GetSelected() { return Owner && Owner->GetSelected() == this; }

void TTreeNode::SetSelected(BOOL value) {
  if (!Owner) return;
  if (value)
    Owner->SetSelected(this);
  else if (GetSelected())
    Owner->SetSelected(nullptr);
}

std::string TTreeNode::GetPath(char separator) {
  std::string path = Text;
  for (TTreeNode* p = Parent; p; p = p->Parent) path = p->Text + separator + path;
  return path;
}

void TTreeNode::Delete() {
  if (Owner) Owner->Delete(this);
}

void TTreeNode::EditText() {
  if (!Owner || Owner->ReadOnly || !Owner->Handle || !Handle) return;
  ::SetFocus(Owner->Handle);  // the edit box goes when the tree loses the focus
  Send(Owner->Handle, TVM_EDITLABELW, 0, Handle);
}

void TTreeNode::MakeVisible() {
  if (Owner && Owner->Handle && Handle) Send(Owner->Handle, TVM_ENSUREVISIBLE, 0, Handle);
}

RECT TTreeNode::DisplayRect(BOOL TextOnly) {
  RECT r = {};
  if (!Owner || !Owner->Handle || Deleted || !ItemRect(Owner->Handle, Handle, TextOnly, &r))
    return RECT{};
  const int dpi = WindowDpi(Owner->Handle);
  return {PixelsToUnits(r.left, dpi), PixelsToUnits(r.top, dpi), PixelsToUnits(r.right, dpi),
          PixelsToUnits(r.bottom, dpi)};
}

TTreeView::TTreeView(TControl* parent, int left, int top, int width, int height)
    : TControl("TTreeView", WC_TREEVIEWA, "", left, top, width, height, kBaseStyle,
               WS_EX_CLIENTEDGE, nullptr) {
  Root.Owner = this;
  Root.Handle = TVI_ROOT;
  Style = StyleOf(this);
  TreeViewClass.Add(this);
  if (parent) SetParent(parent);
}

TTreeView::~TTreeView() {
  if (NotifyDepth > 0)
    TreeViewClass.ReleaseLater(this);
  else
    TreeViewClass.Release(this);
  for (TTreeNode* node : Root.Children) FreeSubtree(node);
  for (TTreeNode* node : Graveyard) FreeSubtree(node);
}

TTreeNode* TTreeView::Add(TTreeNode* parent, const std::string& text) {
  TTreeNode* under = parent ? parent : &Root;
  return Insert(parent, under->GetCount(), text);
}

TTreeNode* TTreeView::Insert(TTreeNode* parent, int index, const std::string& text) {
  TTreeNode* under = parent ? parent : &Root;
  if (under->Owner != this || under->Deleted || index < 0 || index > under->GetCount())
    return nullptr;
  auto* node = new TTreeNode;
  node->Owner = this;
  node->Parent = parent;
  node->Text = text;
  under->Children.insert(under->Children.begin() + index, node);
  ++NodeCount;
  if (Handle && under->Handle) {
    bool last = index + 1 == under->GetCount();
    InsertNative(this, node, last ? TVI_LAST : InsertAfter(node));
    if (CheckBoxes) SetNativeState(Handle, node->Handle, CheckState(FALSE), TVIS_STATEIMAGEMASK);
    // A parent that had no children shows its button now.
    if (under->Children.size() == 1 && parent) Redraw(parent);
  }
  return node;
}

void TTreeView::Delete(TTreeNode* node) {
  if (!node || node == &Root || node->Owner != this || node->Deleted) return;
  auto& siblings = SiblingsOf(node);
  auto at = std::find(siblings.begin(), siblings.end(), node);
  if (at == siblings.end()) return;
  int count = 0;
  Walk(node, [&count](TTreeNode* n) {
    n->Deleted = TRUE;
    ++count;
  });
  if (IsUnder(SavedSelected, node)) SavedSelected = nullptr;
  siblings.erase(at);
  NodeCount -= count;
  if (NotifyDepth > 0) {
    Graveyard.push_back(node);
    return;
  }
  // The control lets go first: a new selection it makes names a living node.
  if (Handle && node->Handle) Send(Handle, TVM_DELETEITEM, 0, node->Handle);
  FreeSubtree(node);
}

void TTreeView::Clear() {
  while (!Root.Children.empty()) Delete(Root.Children.back());
}

void TTreeView::Move(TTreeNode* node, TTreeNode* parent, int index) {
  TTreeNode* under = parent ? parent : &Root;
  if (!node || node == &Root || node->Owner != this || node->Deleted || under->Owner != this ||
      under->Deleted || IsUnder(under, node))
    return;
  auto& from = SiblingsOf(node);
  auto at = std::find(from.begin(), from.end(), node);
  if (at == from.end()) return;
  int size = under->GetCount() - (node->Parent == parent ? 1 : 0);
  if (index < 0 || index > size) index = size;
  bool selected = node->Owner->GetSelected() && IsUnder(GetSelected(), node);
  TTreeNode* keep = selected ? GetSelected() : nullptr;
  // The control has no move: the subtree goes out with its states and in again.
  if (Handle && node->Handle) {
    SaveSubtree(this, node);
    Restoring = TRUE;  // its selection moves with it: no slot sees the interval
    Send(Handle, TVM_DELETEITEM, 0, node->Handle);
    Restoring = FALSE;
    ForgetHandles(node);
  }
  from.erase(at);
  under->Children.insert(under->Children.begin() + index, node);
  node->Parent = parent;
  if (Handle && under->Handle) {
    Restoring = TRUE;
    InsertSubtree(this, node, index + 1 == under->GetCount() ? TVI_LAST : InsertAfter(node));
    if (keep) Send(Handle, TVM_SELECTITEM, TVGN_CARET, keep->Handle);
    Restoring = FALSE;
    if (parent) Redraw(parent);
  }
}

TTreeNode* TTreeView::FindByPath(const std::string& path, char separator) {
  TTreeNode* at = &Root;
  size_t start = 0;
  while (at && start <= path.size()) {
    size_t end = path.find(separator, start);
    std::string part =
        path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    TTreeNode* found = nullptr;
    for (TTreeNode* child : at->Children)
      if (child->Text == part) {
        found = child;
        break;
      }
    at = found;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return at == &Root ? nullptr : at;
}

TTreeNode* TTreeView::GetSelected() {
  if (!Handle) return SavedSelected;
  auto item = reinterpret_cast<HTREEITEM>(Send(Handle, TVM_GETNEXTITEM, TVGN_CARET));
  TTreeNode* node = item ? NodeOf(item) : nullptr;
  return node && !node->Deleted ? node : nullptr;
}

void TTreeView::SetSelected(TTreeNode* node) {
  if (node && (node->Owner != this || node->Deleted || node == &Root)) return;
  if (!Handle) {
    SavedSelected = node;
    return;
  }
  Send(Handle, TVM_SELECTITEM, TVGN_CARET, node ? node->Handle : nullptr);
}

TTreeNode* TTreeView::NodeAtPos(int x, int y) {
  if (!Handle) return nullptr;
  int dpi = WindowDpi(Handle);
  TVHITTESTINFO hit = {};
  hit.pt = {UnitsToPixels(x, dpi), UnitsToPixels(y, dpi)};
  auto item = reinterpret_cast<HTREEITEM>(Send(Handle, TVM_HITTEST, 0, &hit));
  return item && (hit.flags & TVHT_ONITEM) ? NodeOf(item) : nullptr;
}

void TTreeView::FullExpand() {
  // Expanding may fill nodes (OnExpanding): their new children expand too.
  std::vector<TTreeNode*> pending(Root.Children.rbegin(), Root.Children.rend());
  while (!pending.empty() && Living(this)) {
    TTreeNode* node = pending.back();
    pending.pop_back();
    if (node->Deleted) continue;
    if (node->GetHasChildren()) node->SetExpanded(TRUE);
    if (!Living(this)) return;
    if (!node->Deleted)
      pending.insert(pending.end(), node->Children.rbegin(), node->Children.rend());
  }
}

void TTreeView::FullCollapse() {
  for (TTreeNode* top : std::vector<TTreeNode*>(Root.Children))
    Walk(top, [](TTreeNode* n) {
      if (!n->Children.empty()) n->SetExpanded(FALSE);
    });
}

void TTreeView::SortChildren(TTreeNode* parent, BOOL recurse) {
  TTreeNode* under = parent ? parent : &Root;
  if (under->Owner != this || under->Deleted) return;
  auto compare = OnCompare;
  std::stable_sort(
      under->Children.begin(), under->Children.end(), [this, compare](TTreeNode* a, TTreeNode* b) {
        return compare ? compare(this, a, b) < 0 : CompareTextUtf8(a->Text, b->Text) < 0;
      });
  if (Handle && under->Handle) {
    for (size_t i = 0; i < under->Children.size(); ++i)
      under->Children[i]->Rank = static_cast<int>(i);
    TVSORTCB sort = {under->Handle, CompareRanks, 0};
    Send(Handle, TVM_SORTCHILDRENCB, 0, &sort);
  }
  if (recurse)
    for (TTreeNode* child : under->Children) SortChildren(child, TRUE);
}

void TTreeView::BeginUpdate() {
  if (UpdateCount++ == 0) Send(Handle, WM_SETREDRAW, FALSE);
}

void TTreeView::EndUpdate() {
  if (UpdateCount <= 0 || --UpdateCount) return;
  if (!Handle) return;
  Send(Handle, WM_SETREDRAW, TRUE);
  InvalidateRect(Handle, nullptr, TRUE);
}

void TTreeView::SetReadOnly(BOOL value) {
  ReadOnly = value != 0;
  SetStyle(StyleOf(this));
}

BOOL TTreeView::GetCheckBoxes() {
  if (Handle) CheckBoxes = (GetStyle() & TVS_CHECKBOXES) != 0;
  return CheckBoxes;
}

void TTreeView::SetCheckBoxes(BOOL value) {
  if (!CheckBoxes == !value) return;
  if (Handle && !value)  // the checks are the control's: keep them for a later return
    for (TTreeNode* top : Root.Children) SaveSubtree(this, top);
  CheckBoxes = value != 0;
  SetStyle(StyleOf(this));
  if (Handle && value)
    for (TTreeNode* top : Root.Children)
      Walk(top, [this](TTreeNode* n) {
        SetNativeState(Handle, n->Handle, CheckState(n->Checked), TVIS_STATEIMAGEMASK);
      });
}

namespace {

BOOL StyleFlag(TTreeView* t, DWORD flag, BOOL field) {
  return t->Handle ? (t->GetStyle() & flag) != 0 : field;
}

}  // namespace

BOOL TTreeView::GetShowLines() { return ShowLines = StyleFlag(this, TVS_HASLINES, ShowLines); }
void TTreeView::SetShowLines(BOOL value) {
  ShowLines = value != 0;
  SetStyle(StyleOf(this));
}
BOOL TTreeView::GetShowButtons() {
  return ShowButtons = StyleFlag(this, TVS_HASBUTTONS, ShowButtons);
}
void TTreeView::SetShowButtons(BOOL value) {
  ShowButtons = value != 0;
  SetStyle(StyleOf(this));
}
BOOL TTreeView::GetShowRoot() { return ShowRoot = StyleFlag(this, TVS_LINESATROOT, ShowRoot); }
void TTreeView::SetShowRoot(BOOL value) {
  ShowRoot = value != 0;
  SetStyle(StyleOf(this));
}
void TTreeView::SetHideSelection(BOOL value) {
  HideSelection = value != 0;
  SetStyle(StyleOf(this));
}
void TTreeView::SetRowSelect(BOOL value) {
  RowSelect = value != 0;
  SetStyle(StyleOf(this));
}

int TTreeView::GetIndent() {
  if (!Handle) return Indent;
  const int dpi = IndentAtWindowDpi(this);
  return PixelsToUnits(static_cast<int>(Send(Handle, TVM_GETINDENT)), dpi);
}

void TTreeView::SetIndent(int value) {
  if (value < 0) return;
  Indent = value;
  if (!Handle) return;
  const int dpi = IndentAtWindowDpi(this);
  Send(Handle, TVM_SETINDENT, UnitsToPixels(value, dpi));  // 0: the least the control takes
}

void TTreeView::SetImages(TImageList* value) {
  Images = value;
  Send(Handle, TVM_SETIMAGELIST, TVSIL_NORMAL, value ? value->Handle : nullptr);
}

TTreeNode* TTreeView::NodeOf(HTREEITEM item) {
  // The item's own record, as the control holds it: a notification's other
  // fields are only its sender's word.
  if (!Handle || !item) return nullptr;
  TVITEMW it = {};
  it.mask = TVIF_PARAM | TVIF_HANDLE;
  it.hItem = item;
  if (!Send(Handle, TVM_GETITEMW, 0, &it)) return nullptr;
  return reinterpret_cast<TTreeNode*>(it.lParam);
}

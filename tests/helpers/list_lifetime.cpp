// Child process: one lifetime case of the tree and list records per mode, run
// under the guarded heap, so that any use of a freed node, item or record is
// an access violation at once. Each case frees something inside a slot that
// the control's own notification (or key) fired, then lets the loop run.
// Status 0: clean; 1: a record disagreed with its window afterwards (the line
// goes to stderr); 2: unknown mode.
//
// The world: a shown form (on the heap) with a tree "top" > "mid" > "leaf",
// "top" expandable, "other" beside it; or a list view with rows a, b, c.
#include "tests/support/guarded_heap.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/application.h"
#include "controls/list_view.h"
#include "controls/tree_view.h"
#include "forms/form.h"

namespace {

#define CHECK(condition)                                      \
  do {                                                        \
    if (!(condition)) {                                       \
      fprintf(stderr, "line %d: %s\n", __LINE__, #condition); \
      return 1;                                               \
    }                                                         \
  } while (0)

void Pump(DWORD ms = 100) {
  for (DWORD start = GetTickCount(); GetTickCount() - start < ms;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

TForm* g_form = nullptr;
TTreeView* g_tree = nullptr;
TListView* g_list = nullptr;
TTreeNode* g_victim = nullptr;  // the node a "node" case deletes
bool g_freeTree = false;        // the case frees the whole record instead
bool g_fired = false;

void FreeInSlot(TTreeView* t, TTreeNode* node) {
  if (g_fired) return;
  g_fired = true;
  if (g_freeTree) {
    delete t;
    g_tree = nullptr;
  } else {
    t->Delete(node ? node : g_victim);
  }
}

void FreeInNodeSlot(TTreeView* t, TTreeNode* node) { FreeInSlot(t, node); }
void FreeInAllowSlot(TTreeView* t, TTreeNode* node, BOOL&) { FreeInSlot(t, node); }
void FreeInEdited(TTreeView* t, TTreeNode* node, std::string&, BOOL&) { FreeInSlot(t, node); }
void FreeInKey(TTreeView* t, WORD&) { FreeInSlot(t, t->GetSelected()); }

HTREEITEM Caret(HWND h) {
  return reinterpret_cast<HTREEITEM>(SendMessageW(h, TVM_GETNEXTITEM, TVGN_CARET, 0));
}

void EndEditWith(HWND control, UINT getEdit, const wchar_t* text) {
  HWND edit = reinterpret_cast<HWND>(SendMessageW(control, getEdit, 0, 0));
  if (!edit) return;
  SetWindowTextW(edit, text);
  SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
}

// The slot under test fires from the control's own notification.
void Trigger(const char* slot, TTreeNode* top, TTreeNode* leaf) {
  HWND h = g_tree->Handle;
  if (!strcmp(slot, "change")) {
    SendMessageW(h, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(leaf->Handle));
  } else if (!strcmp(slot, "expanding") || !strcmp(slot, "expanded")) {
    SendMessageW(h, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(top->Handle));
  } else if (!strcmp(slot, "collapsed")) {
    SendMessageW(h, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(top->Handle));
    SendMessageW(h, WM_KEYDOWN, VK_LEFT, 0);  // the user's collapse
  } else if (!strcmp(slot, "edited")) {
    top->EditText();
    EndEditWith(h, TVM_GETEDITCONTROL, L"new");
  } else if (!strcmp(slot, "dblclick")) {
    RECT r = {};
    HTREEITEM item = top->Handle;
    memcpy(&r, &item, sizeof item);
    SendMessageW(h, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
    LPARAM at = MAKELPARAM(r.left + 2, (r.top + r.bottom) / 2);
    // Posted: a press starts the control's own loop, which waits for the
    // release in the queue.
    PostMessageW(h, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageW(h, WM_LBUTTONUP, 0, at);
  } else if (!strcmp(slot, "keydown")) {
    SendMessageW(h, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(leaf->Handle));
    SendMessageW(h, WM_KEYDOWN, VK_UP, 0);
  }
}

// mode: "<slot>-node" deletes a node (the slot's own, or "top" with its
// subtree), "<slot>-tree" the tree, inside that slot.
int TreeCase(const char* slot, bool freeTree) {
  g_tree = new TTreeView(g_form->AsControl(), 0, 0, 200, 200);
  g_tree->SetReadOnly(FALSE);
  TTreeNode* top = g_tree->Add(nullptr, "top");
  TTreeNode* mid = g_tree->Add(top, "mid");
  TTreeNode* leaf = g_tree->Add(mid, "leaf");
  g_tree->Add(nullptr, "other");
  mid->SetExpanded(TRUE);
  if (!strcmp(slot, "collapsed")) top->SetExpanded(TRUE);
  g_victim = top;
  g_freeTree = freeTree;
  g_fired = false;
  HWND window = g_tree->Handle;
  if (!strcmp(slot, "change")) g_tree->OnChange = FreeInNodeSlot;
  if (!strcmp(slot, "expanding")) g_tree->OnExpanding = FreeInAllowSlot;
  if (!strcmp(slot, "expanded")) g_tree->OnExpanded = FreeInNodeSlot;
  if (!strcmp(slot, "collapsed")) g_tree->OnCollapsed = FreeInNodeSlot;
  if (!strcmp(slot, "edited")) g_tree->OnEdited = FreeInEdited;
  if (!strcmp(slot, "dblclick")) g_tree->OnDblClick = FreeInNodeSlot;
  if (!strcmp(slot, "keydown")) g_tree->OnKeyDown = FreeInKey;
  if (!strcmp(slot, "keydown")) g_victim = nullptr;
  Trigger(slot, top, leaf);
  Pump();
  CHECK(g_fired);
  if (freeTree) {
    CHECK(!IsWindow(window));  // the window followed its record
    return 0;
  }
  // The tree and its window agree on what is left.
  CHECK(SendMessageW(window, TVM_GETCOUNT, 0, 0) == g_tree->GetCount());
  TTreeNode* selected = g_tree->GetSelected();
  HTREEITEM caret = Caret(window);
  CHECK((selected ? selected->Handle : nullptr) == caret);
  g_tree->Add(nullptr, "after");
  g_tree->FullExpand();
  delete g_tree;
  return 0;
}

// The form's window goes under the nodes: they live on, take changes, and
// come back in a new window; then records go in every order.
int WindowGoes() {
  g_tree = new TTreeView(g_form->AsControl());
  TTreeNode* top = g_tree->Add(nullptr, "top");
  TTreeNode* mid = g_tree->Add(top, "mid");
  top->SetExpanded(TRUE);
  g_tree->SetSelected(mid);
  g_form->DestroyHandle();
  CHECK(g_tree->Handle == nullptr && mid->Handle == nullptr);
  mid->SetText("renamed");
  g_tree->Add(mid, "new");
  g_tree->Delete(g_tree->Add(nullptr, "gone"));
  CHECK(g_tree->GetSelected() == mid);
  g_form->SetParent(nullptr);
  g_form->SetVisible(TRUE);
  CHECK(g_tree->Handle != nullptr && mid->Handle != nullptr);
  CHECK(g_tree->GetSelected() == mid && top->GetExpanded());
  CHECK(SendMessageW(g_tree->Handle, TVM_GETCOUNT, 0, 0) == 3);
  delete g_form;  // the form first, the tree after
  g_form = nullptr;
  CHECK(g_tree->Handle == nullptr);
  top->SetExpanded(FALSE);
  delete g_tree;
  return 0;
}

void FreeListInSelect(TListView* v, int index, BOOL) {
  if (g_fired) return;
  g_fired = true;
  if (g_freeTree) {
    delete v;
    g_list = nullptr;
  } else {
    v->Delete(index);
  }
}
void FreeListInItem(TListView* v, int index) { FreeListInSelect(v, index, TRUE); }
void FreeListInEdited(TListView* v, int index, std::string&, BOOL&) {
  FreeListInSelect(v, index, TRUE);
}

// mode: "list-<slot>-item" deletes the slot's row, "list-<slot>-list" the list.
int ListCase(const char* slot, bool freeList) {
  g_list = new TListView(g_form->AsControl());
  g_list->SetReadOnly(FALSE);
  g_list->SetCheckBoxes(TRUE);
  g_list->AddColumn("name");
  for (const char* s : {"a", "b", "c"}) g_list->Add(s);
  g_freeTree = freeList;
  g_fired = false;
  HWND window = g_list->Handle;
  if (!strcmp(slot, "select")) g_list->OnSelect = FreeListInSelect;
  if (!strcmp(slot, "checked")) g_list->OnItemChecked = FreeListInItem;
  if (!strcmp(slot, "edited")) g_list->OnEdited = FreeListInEdited;
  if (!strcmp(slot, "column")) g_list->OnColumnClick = FreeListInItem;
  if (!strcmp(slot, "column")) g_list->AutoSort = TRUE;
  if (!strcmp(slot, "select")) g_list->SetItemIndex(1);
  if (!strcmp(slot, "checked")) g_list->SetChecked(1, TRUE);
  if (!strcmp(slot, "edited")) {
    g_list->EditCaption(1);
    EndEditWith(window, LVM_GETEDITCONTROL, L"new");
  }
  if (!strcmp(slot, "column")) {
    NMLISTVIEW n = {};
    n.hdr = {window, static_cast<UINT_PTR>(GetDlgCtrlID(window)), LVN_COLUMNCLICK};
    n.iItem = -1;
    n.iSubItem = freeList ? 0 : 1;  // the row case: column 1 is no row: row 1 goes
    SendMessageW(g_form->Handle, WM_NOTIFY, n.hdr.idFrom, reinterpret_cast<LPARAM>(&n));
  }
  Pump();
  CHECK(g_fired);
  if (freeList) {
    CHECK(!IsWindow(window));
    return 0;
  }
  CHECK(SendMessageW(window, LVM_GETITEMCOUNT, 0, 0) == g_list->GetCount());
  CHECK(g_list->GetCount() == 2);
  g_list->SortByColumn(0, FALSE);
  delete g_list;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string mode = argv[1];
  g_form = new TForm;
  g_form->SetParent(nullptr);
  g_form->SetVisible(TRUE);
  int status = 2;
  auto dash = mode.rfind('-');
  if (mode == "window-goes") {
    status = WindowGoes();
  } else if (mode.compare(0, 5, "list-") == 0 && dash != std::string::npos) {
    status = ListCase(mode.substr(5, dash - 5).c_str(), mode.substr(dash + 1) == "list");
  } else if (dash != std::string::npos) {
    status = TreeCase(mode.substr(0, dash).c_str(), mode.substr(dash + 1) == "tree");
  }
  delete g_form;
  return status;
}

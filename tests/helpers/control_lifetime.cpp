// Child process: one lifetime case of control records per mode, run under the
// guarded heap, so that any use of a freed record is an access violation at
// once. Each case has a slot free a record while the framework is still busy
// with it. Status 0: the case ran clean; 1: a record disagreed with what the
// case expects (the line goes to stderr); 2: no such case; 3: the case could
// not be set up here.
#include "tests/support/guarded_heap.h"
#include "tests/support/lifetime_cases.h"

#include "controls/edit.h"
#include "controls/list_box.h"
#include "controls/panel.h"
#include "forms/form.h"

namespace {

TForm* ShownForm() {
  auto* f = new TForm;
  f->SetParent(nullptr);
  f->SetVisible(TRUE);
  return f;
}

// The record a slot frees (deleted as what it is: the destructors are not
// virtual), once armed.
void (*g_free)() = nullptr;
void* g_victim = nullptr;

template <typename T>
void Arm(T* victim) {
  g_victim = victim;
  g_free = [] { delete static_cast<T*>(g_victim); };
}

void FreeVictim() {
  if (!g_free) return;
  auto free = g_free;
  g_free = nullptr;
  free();
}

void FreeVictimOnResize(TPanel*) { FreeVictim(); }
void FreeVictimOnExit(TEdit*) { FreeVictim(); }

// --- a panel freed by its own slots -----------------------------------------

int PanelFreedInOnMouseUp() {
  TForm* f = ShownForm();
  auto* p = new TPanel(f, "", 0, 0, 100, 50);
  Arm(p);
  p->OnMouseUp = [](TPanel*, int, int, int, int) { FreeVictim(); };
  p->OnClick = [](TPanel*) {};
  SendMessageA(p->Handle, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  CHECK(f->ChildCount == 0);
  delete f;
  return 0;
}

// The panel lays out its client-aligned child, whose OnResize frees the panel.
int PanelFreedByAChildsOnResize() {
  TForm* f = ShownForm();
  auto* p = new TPanel(f, "", 0, 0, 100, 50);
  auto* child = new TPanel(p, "", 0, 0, 10, 10);
  child->SetAlign(AlignClient);
  p->OnResize = [](TPanel*) {};
  child->OnResize = FreeVictimOnResize;
  Arm(p);
  p->SetWidth(150);
  CHECK(child->Parent == nullptr);
  delete child;
  delete f;
  return 0;
}

// --- freed while its window is being made -----------------------------------

// The window is made visible, and OnShow frees the form.
int FormFreedInOnShowWhileCreated() {
  auto* f = new TForm;
  f->SetVisible(TRUE);
  auto* button =
      new TControl("BUTTON", "BUTTON", "b", 5, 5, 60, 20, WS_CHILD | WS_VISIBLE, 0, nullptr);
  f->AddChild(button);  // listed before the form has a window
  button->Parent = f;
  Arm(f);
  f->OnShow = [](TForm*) { FreeVictim(); };
  f->SetParent(nullptr);
  CHECK(button->Parent == nullptr);
  delete button;
  return 0;
}

// A form closed and shown again gets a new window, and its listed children
// theirs inside it: the OnShow of an owned form frees the form before the
// rest of its children are made.
int FormFreedWhileItsChildrenAreRemade() {
  TForm* f = ShownForm();
  auto* owned = new TForm;
  owned->SetParent(f);
  owned->SetVisible(TRUE);
  auto* button =
      new TControl("BUTTON", "BUTTON", "b", 5, 5, 60, 20, WS_CHILD | WS_VISIBLE, 0, nullptr);
  button->SetParent(f);
  SendMessageA(f->Handle, WM_CLOSE, 0, 0);
  CHECK(f->Handle == nullptr && owned->Handle == nullptr && f->ChildCount == 2);
  owned->OnShow = [](TForm*) { FreeVictim(); };
  Arm(f);
  f->SetVisible(TRUE);
  CHECK(owned->Parent == nullptr && button->Parent == nullptr);
  delete owned;
  delete button;
  return 0;
}

// A hidden top-aligned panel gets a window again, shown: laying out its
// parent shrinks the client-aligned sibling, whose OnResize frees the panel
// before its own creation is done.
int ControlFreedByItsParentsLayoutWhileCreated() {
  TForm* f = ShownForm();
  auto* p = new TPanel(f, "", 0, 0, 10, 30);
  p->SetAlign(AlignTop);
  auto* sibling = new TPanel(f, "", 0, 0, 10, 10);
  sibling->SetAlign(AlignClient);
  p->SetVisible(FALSE);
  f->Realign();  // the sibling takes the whole client area
  p->DestroyHandle();
  p->SetVisible(TRUE);
  sibling->OnResize = FreeVictimOnResize;
  Arm(p);
  p->CreateHandle();
  CHECK(f->ChildCount == 1);
  delete f;
  return 0;
}

// A form made the child of another, whose OnCreate frees that other form
// before the new form is listed in it.
int OwnerFreedInAnOwnedFormsOnCreate() {
  TForm* owner = ShownForm();
  Arm(owner);
  auto* owned = new TForm;
  owned->OnCreate = [](TForm*) { FreeVictim(); };
  owned->SetParent(owner);
  CHECK(owned->Parent == nullptr);
  owned->SetWidth(200);
  delete owned;
  return 0;
}

// A panel moved into another container, where the client-aligned sibling it
// shrinks frees it in its OnResize.
int ControlFreedByASiblingsOnResizeWhileMoved() {
  TForm* f = ShownForm();
  auto* target = new TPanel(f, "", 0, 0, 200, 200);
  auto* sibling = new TPanel(target, "", 0, 0, 10, 10);
  sibling->SetAlign(AlignClient);
  auto* moved = new TPanel(f, "", 0, 0, 50, 40);
  moved->SetAlign(AlignTop);
  sibling->OnResize = FreeVictimOnResize;
  Arm(moved);
  moved->SetParent(target);
  CHECK(target->ChildCount == 1);
  delete f;
  return 0;
}

// A focused list remade with a new style: losing the focus with its old
// window runs OnExit, which frees the list.
template <typename T>
int ListFreedInOnExitWhileRemade(void (*restyle)(T*)) {
  TForm* f = ShownForm();
  auto* list = new T(f, 5, 5, 100, 100);
  list->Add("b");
  list->Add("a");
  list->SetItemIndex(1);
  list->SetFocus();
  if (GetFocus() != list->Handle && !IsChild(list->Handle, GetFocus())) return 3;
  Arm(list);
  list->OnExit = [](T*) { FreeVictim(); };
  restyle(list);
  CHECK(f->ChildCount == 0);
  delete f;
  return 0;
}

int ListBoxFreedInOnExitWhileSorted() {
  return ListFreedInOnExitWhileRemade<TListBox>([](TListBox* l) { l->SetSorted(TRUE); });
}

int ListBoxFreedInOnExitWhileMadeMultiSelect() {
  return ListFreedInOnExitWhileRemade<TListBox>([](TListBox* l) { l->SetMultiSelect(TRUE); });
}

// --- slots while a record is destroyed ---------------------------------------

// Deleting a focused edit: its OnExit must not run on the record being
// destroyed (here it would delete it a second time).
int EditFreeingItselfInOnExitWhileDeleted() {
  TForm* f = ShownForm();
  auto* e = new TEdit(f, "", 5, 5);
  e->SetFocus();
  if (GetFocus() != e->Handle) return 3;
  Arm(e);
  e->OnExit = FreeVictimOnExit;
  delete e;
  CHECK(f->ChildCount == 0);
  delete f;
  return 0;
}

// Deleting a form whose focused edit frees the form in its OnExit.
int EditFreeingItsFormInOnExitWhileTheFormIsDeleted() {
  TForm* f = ShownForm();
  auto* e = new TEdit(f, "", 5, 5);
  e->SetFocus();
  if (GetFocus() != e->Handle) return 3;
  Arm(f);
  e->OnExit = FreeVictimOnExit;
  delete f;
  CHECK(e->Parent == nullptr && e->Handle == nullptr);
  delete e;
  return 0;
}

const fwtest::TCase kCases[] = {
    {"panel-freed-in-onmouseup", PanelFreedInOnMouseUp},
    {"panel-freed-by-a-childs-onresize", PanelFreedByAChildsOnResize},
    {"form-freed-in-onshow-while-created", FormFreedInOnShowWhileCreated},
    {"form-freed-while-its-children-are-remade", FormFreedWhileItsChildrenAreRemade},
    {"control-freed-by-its-parents-layout-while-created",
     ControlFreedByItsParentsLayoutWhileCreated},
    {"owner-freed-in-an-owned-forms-oncreate", OwnerFreedInAnOwnedFormsOnCreate},
    {"control-freed-by-a-siblings-onresize-while-moved", ControlFreedByASiblingsOnResizeWhileMoved},
    {"list-box-freed-in-onexit-while-sorted", ListBoxFreedInOnExitWhileSorted},
    {"list-box-freed-in-onexit-while-made-multi-select", ListBoxFreedInOnExitWhileMadeMultiSelect},
    {"edit-freeing-itself-in-onexit-while-deleted", EditFreeingItselfInOnExitWhileDeleted},
    {"edit-freeing-its-form-in-onexit-while-the-form-is-deleted",
     EditFreeingItsFormInOnExitWhileTheFormIsDeleted},
};

}  // namespace

int main(int argc, char** argv) { return fwtest::RunCasesThenPump(argc, argv, kCases); }

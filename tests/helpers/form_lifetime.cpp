// Child process: one lifetime case of forms, controls and menus per mode, run
// under the guarded heap, so that any use of a freed record is an access
// violation at once. Status 0: the case ran clean; 1: a record disagreed with
// its window afterwards (the line goes to stderr); 2: no such case.
#include "tests/support/guarded_heap.h"
#include "tests/support/lifetime_cases.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/application.h"
#include "controls/panel.h"
#include "forms/form.h"
#include "menus/menu.h"

namespace {

using fwtest::Pump;

// Pumps until the form is gone (or two seconds pass).
bool PumpUntilFreed(const TForm* form) {
  for (DWORD start = GetTickCount(); GetTickCount() - start < 2000;) {
    Pump();
    if (!IsLivingForm(form)) return true;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return false;
}

TForm* g_form = nullptr;  // the record the case frees
TForm* ShownForm() {
  g_form = new TForm;
  g_form->SetParent(nullptr);
  g_form->SetVisible(TRUE);
  return g_form;
}

TControl* NewButton(TControl* parent) {
  auto* c =
      new TControl("BUTTON", "BUTTON", "b", 10, 10, 60, 20, WS_CHILD | WS_VISIBLE, 0, nullptr);
  c->SetParent(parent);
  return c;
}

void Free(TForm* f) { delete f; }

// --- declared in either order, on the stack or the heap ---------------------

int StackFormThenControl() {
  TForm f;
  f.SetParent(nullptr);
  TControl c("BUTTON", "BUTTON", "b", 0, 0, 50, 20, WS_CHILD | WS_VISIBLE, 0, nullptr);
  c.SetParent(&f);
  CHECK(c.Handle && f.IndexOfChild(&c) == 0);
  return 0;  // the control goes first, then the form
}

int StackControlThenForm() {
  TControl c("BUTTON", "BUTTON", "b", 0, 0, 50, 20, WS_CHILD | WS_VISIBLE, 0, nullptr);
  TForm f;
  f.SetParent(nullptr);
  c.SetParent(&f);
  return 0;  // the form and its window go first, then the control
}

int HeapFormFreedFirst() {
  TForm* f = ShownForm();
  TControl* c = NewButton(f);
  delete f;
  CHECK(c->Handle == nullptr);  // its window went with the form's
  CHECK(c->Parent == nullptr);
  c->SetText("after");
  c->SetAlign(AlignClient);
  c->SetVisible(TRUE);
  delete c;
  return 0;
}

int HeapControlFreedFirst() {
  TForm* f = ShownForm();
  TControl* c = NewButton(f);
  c->SetAlign(AlignTop);
  delete c;
  CHECK(f->ChildCount == 0);
  f->SetWidth(420);  // realigns what is left
  delete f;
  return 0;
}

// The examples declare their menu items after the form.
int MenusDeclaredAfterForm() {
  TForm f;
  f.SetParent(nullptr);
  TMenuItem file, open;
  file.Caption = "File";
  open.Caption = "Open";
  open.CommandId = 10;
  f.MainMenu.Add(&file);
  file.Add(&open);
  SendMessageA(f.Handle, WM_CLOSE, 0, 0);
  CHECK(IsMenu(f.MainMenu.Handle));  // the records still own live menus
  CHECK(IsMenu(file.SubMenu));
  return 0;
}

int MenusDeclaredBeforeForm() {
  TMenuItem file, open;
  TForm* f = ShownForm();
  file.Caption = "File";
  open.Caption = "Open";
  f->MainMenu.Add(&file);
  file.Add(&open);
  delete f;
  CHECK(IsMenu(file.SubMenu));
  open.SetCaption("still mine");
  return 0;
}

// --- freed inside a slot ----------------------------------------------------

int FreedInOnCloseDefault() {
  TForm* f = ShownForm();
  f->OnClose = [](TForm* self, int&) { delete self; };
  PostMessageA(f->Handle, WM_CLOSE, 0, 0);
  CHECK(PumpUntilFreed(f));
  return 0;
}

int FreedInOnCloseHide() {
  TForm* f = ShownForm();
  f->OnClose = [](TForm* self, int& action) {
    delete self;
    action = CloseHide;
  };
  SendMessageA(f->Handle, WM_CLOSE, 0, 0);
  CHECK(!IsLivingForm(f));
  return 0;
}

int FreedInOnMouseDown() {
  TForm* f = ShownForm();
  f->OnMouseDown = [](TForm* self, int, int, int, int) { delete self; };
  PostMessageA(f->Handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  CHECK(PumpUntilFreed(f));
  return 0;
}

int FreedInOnPaint() {
  TForm* f = ShownForm();
  f->OnPaint = [](TForm* self, HDC) { delete self; };
  InvalidateRect(f->Handle, nullptr, TRUE);
  UpdateWindow(f->Handle);
  CHECK(!IsLivingForm(f));
  return 0;
}

int FreedInOnKeyDown() {
  TForm* f = ShownForm();
  f->OnKeyDown = [](TForm* self, WORD, DWORD) { delete self; };
  PostMessageA(f->Handle, WM_KEYDOWN, 'A', 1);
  CHECK(PumpUntilFreed(f));
  return 0;
}

int FreedInOnCreate() {
  auto* f = new TForm;
  f->OnCreate = Free;
  f->SetParent(nullptr);
  CHECK(!IsLivingForm(f));
  return 0;
}

// A form made the child of another form, freed while it is being created:
// the parent must not list it.
int ChildFreedInOnCreate() {
  TForm* parent = ShownForm();
  auto* child = new TForm;
  child->OnCreate = Free;
  child->SetParent(parent);
  CHECK(parent->ChildCount == 0);
  parent->SetWidth(350);
  delete parent;
  return 0;
}

int FreedInOnTimer() {
  TForm* f = ShownForm();
  f->OnTimer = [](TForm* self, WPARAM, LPARAM) { delete self; };
  SetTimer(f->Handle, 7, 10, nullptr);
  CHECK(PumpUntilFreed(f));
  return 0;
}

int FreedInOnShow() {
  auto* f = new TForm;
  f->SetParent(nullptr);
  f->OnShow = Free;
  f->SetVisible(TRUE);
  CHECK(!IsLivingForm(f));
  return 0;
}

int FreedInOnResize() {
  TForm* f = ShownForm();
  f->OnResize = Free;
  // From outside the record: the form copies the new rectangle into itself.
  SetWindowPos(f->Handle, nullptr, 20, 20, 410, 310, SWP_NOZORDER | SWP_NOACTIVATE);
  CHECK(!IsLivingForm(f));
  return 0;
}

int FreedInMenuClick() {
  static TMenuItem file, quit;
  TForm* f = ShownForm();
  file.Caption = "File";
  quit.Caption = "Quit";
  quit.CommandId = 5;
  quit.OnClick = [](TMenuItem*) { delete g_form; };
  f->MainMenu.Add(&file);
  file.Add(&quit);
  PostMessageA(f->Handle, WM_COMMAND, 5, 0);
  CHECK(PumpUntilFreed(f));
  return 0;
}

void CALLBACK FreeDuringPopup(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  EndMenu();
  delete g_form;
}

int FreedWhilePopupIsOpen() {
  TForm* f = ShownForm();
  static TMenuItem entry;
  entry.Caption = "Entry";
  entry.CommandId = 3;
  f->PopupMenu.Add(&entry);
  f->OnMouseDown = [](TForm* self, int, int, int, int) { self->UserValue = 1; };
  SetTimer(nullptr, 0, 50, FreeDuringPopup);
  PostMessageA(f->Handle, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
  CHECK(PumpUntilFreed(f));
  return 0;
}

// Real input through the framework's own loop: a right click opens the popup,
// the form is freed while the menu tracks, Escape closes the menu.
void SendKey(WORD key) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = key;
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof(INPUT));
}

void CALLBACK FreeThenEscape(HWND, UINT, UINT_PTR id, DWORD) {
  if (!FindWindowA("#32768", nullptr)) return;  // the menu is not up yet
  KillTimer(nullptr, id);
  delete g_form;
  SendKey(VK_ESCAPE);
}

int RealClickFreesWhilePopupIsOpen() {
  TForm* f = ShownForm();
  static TMenuItem entry;
  entry.Caption = "Entry";
  entry.CommandId = 3;
  f->PopupMenu.Add(&entry);
  f->OnMouseDown = [](TForm* self, int, int, int, int) { self->UserValue = 1; };
  SetForegroundWindow(f->Handle);
  POINT centre = {150, 100};
  ClientToScreen(f->Handle, &centre);
  SetCursorPos(centre.x, centre.y);
  INPUT click[2] = {};
  click[0].type = click[1].type = INPUT_MOUSE;
  click[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
  click[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
  SetTimer(nullptr, 0, 30, FreeThenEscape);
  SendInput(2, click, sizeof(INPUT));
  for (DWORD start = GetTickCount(); IsLivingForm(f) && GetTickCount() - start < 3000;) {
    Application.ProcessMessages();
    Sleep(1);
  }
  CHECK(!IsLivingForm(f));
  return 0;
}

int FreedInsideItsModalLoop() {
  auto* f = new TForm;
  f->OnTimer = [](TForm* self, WPARAM, LPARAM) { delete self; };
  f->SetParent(nullptr);
  SetTimer(f->Handle, 1, 10, nullptr);
  f->ShowModal();
  CHECK(!IsLivingForm(f));
  return 0;
}

// A child form C, client-aligned in P, frees P in its OnResize while P lays
// it out.
int ParentFreedWhileItLaysOutItsChild() {
  TForm* parent = ShownForm();
  static TForm* child;
  child = new TForm;
  child->SetParent(parent);
  child->SetVisible(TRUE);
  child->SetAlign(AlignClient);
  child->SetLeft(0);  // the next layout moves it again
  child->OnResize = [](TForm*) { delete g_form; };
  parent->SetWidth(410);
  CHECK(!IsLivingForm(parent));
  CHECK(child->Parent == nullptr);
  delete child;
  return 0;
}

// An icon file of one 16-pixel image, 32 bits a pixel, all opaque.
std::string WriteIconFile() {
  std::vector<BYTE> f;
  auto put = [&f](DWORD value, int bytes) {
    for (int i = 0; i < bytes; ++i) f.push_back(static_cast<BYTE>(value >> (8 * i)));
  };
  const DWORD image = 40 + 16 * 16 * 4 + 16 * 4;  // header, pixels, mask rows
  put(0, 2), put(1, 2), put(1, 2);                // an icon file of one image
  f.push_back(16), f.push_back(16), put(0, 2), put(1, 2), put(32, 2), put(image, 4), put(22, 4);
  put(40, 4), put(16, 4), put(32, 4), put(1, 2), put(32, 2);  // twice the height: with the mask
  for (int i = 0; i < 6; ++i) put(0, 4);
  for (int i = 0; i < 16 * 16; ++i) put(0xFF2080C0, 4);
  for (int i = 0; i < 16; ++i) put(0, 4);
  char dir[MAX_PATH];
  GetTempPathA(sizeof dir, dir);
  const std::string path =
      std::string(dir) + "formwork_lifetime_" + std::to_string(GetCurrentProcessId()) + ".ico";
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(h, f.data(), static_cast<DWORD>(f.size()), &written, nullptr);
  CloseHandle(h);
  return path;
}

// A move to a display of another DPI (the WM_DPICHANGED the system sends):
// the form freed by its own OnDpiChanged, then by a panel's OnResize while
// the move places the children at their units again, then by its icon's
// OnChange as the icon is loaded again at the new DPI's size.
void MoveToDpi(TForm* f, int dpi) {
  RECT r = {20, 20, 20 + MulDiv(300, dpi, 96), 20 + MulDiv(250, dpi, 96)};
  SendMessageA(f->Handle, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&r));
}

int FreedInAMoveBetweenDisplays() {
  TForm* f = ShownForm();
  f->OnDpiChanged = [](TForm* self, int, int) { delete self; };
  MoveToDpi(f, 144);
  CHECK(!IsLivingForm(f));
  TForm* parent = ShownForm();
  TPanel panel(parent, "", 10, 10, 100, 80);
  panel.OnResize = [](TPanel*) { delete g_form; };
  MoveToDpi(parent, 192);
  CHECK(!IsLivingForm(parent));
  CHECK(panel.Parent == nullptr);
  // The icon loaded again for the new DPI: its slot frees the form.
  const std::string icon = WriteIconFile();
  TForm* third = ShownForm();
  CHECK(third->Icon.LoadFromFile(icon));
  third->Icon.OnChange = [](TIcon*) { delete g_form; };
  MoveToDpi(third, 144);
  CHECK(!IsLivingForm(third));
  DeleteFileA(icon.c_str());
  return 0;
}

// Setters that move or restyle the window step by step; OnResize frees the
// form after the first step.
int FreedInASettersResize() {
  TForm* f = ShownForm();
  f->SetWidth(200);
  f->OnResize = Free;
  f->SetWidth(260);  // the move itself resizes
  CHECK(!IsLivingForm(f));
  f = ShownForm();
  f->OnResize = Free;
  f->SetBorderStyle(BorderDialog);
  return 0;
}

// A button freed while its own click is being handled: the modal button
// rule closes the form, whose OnClose frees the button.
int ButtonFreedInItsOwnClick() {
  static TControl* button;
  auto* f = new TForm;
  f->SetParent(nullptr);
  button = NewButton(f);
  SetPropA(button->Handle, "ModalResult", reinterpret_cast<HANDLE>(IDOK));
  f->OnClose = [](TForm*, int&) { delete button; };
  f->OnShow = [](TForm*) { PostMessageA(button->Handle, BM_CLICK, 0, 0); };
  CHECK(f->ShowModal() == IDOK);
  CHECK(f->ChildCount == 0);
  delete f;
  return 0;
}

// A control freed in a slot of its form, then the form goes on living.
int ControlFreedInFormSlot() {
  static TControl* button;
  TForm* f = ShownForm();
  button = NewButton(f);
  f->ActiveControl = button;
  f->OnKeyDown = [](TForm*, WORD, DWORD) { delete button; };
  PostMessageA(f->Handle, WM_KEYDOWN, 'B', 1);
  Pump();
  CHECK(f->ChildCount == 0);
  SendMessageA(f->Handle, WM_ACTIVATE, WA_ACTIVE, 0);  // focuses ActiveControl, if alive
  f->SetWidth(380);
  delete f;
  return 0;
}

// --- closed, destroyed, freed -------------------------------------------------

int ClosedThenFreed() {
  TForm* f = ShownForm();
  TControl* c = NewButton(f);
  SendMessageA(f->Handle, WM_CLOSE, 0, 0);
  CHECK(f->Handle == nullptr);  // a destroyed window's handle is never kept
  CHECK(c->Handle == nullptr);
  f->SetCaption("closed");
  delete f;
  delete c;
  return 0;
}

int FreedThenParentWindowDestroyed() {
  TForm* f = ShownForm();
  TControl* c = NewButton(f);
  delete c;
  DestroyWindow(f->Handle);
  CHECK(f->Handle == nullptr);
  delete f;
  return 0;
}

int OwnerDestroyedFirst() {
  TForm* owner = ShownForm();
  auto* owned = new TForm;
  owned->SetParent(owner);
  TControl* c = NewButton(owned);
  DestroyWindow(owner->Handle);
  CHECK(owner->Handle == nullptr);
  CHECK(owned->Handle == nullptr);
  CHECK(c->Handle == nullptr);
  owned->SetCaption("after");
  c->SetText("after");
  delete owner;
  delete c;
  delete owned;
  return 0;
}

int ParentRecordFreedFirst() {
  TForm* owner = ShownForm();
  auto* owned = new TForm;
  owned->SetParent(owner);
  delete owner;
  CHECK(owned->Parent == nullptr);
  CHECK(owned->Handle == nullptr);
  owned->SetAlign(AlignClient);
  delete owned;
  return 0;
}

// --- NewForm with the "TForm" property: freed exactly once by each path ----

TForm* PropertyForm() {
  TForm* f = NewForm();
  f->SetParent(nullptr);
  f->SetVisible(TRUE);
  f->SetFreeOnDestroy(TRUE);
  return f;
}

int NewFormDeleted() {
  TForm* f = PropertyForm();
  delete f;
  CHECK(!IsLivingForm(f));
  return 0;
}

int NewFormWindowDestroyed() {
  TForm* f = PropertyForm();
  DestroyWindow(f->Handle);
  CHECK(!IsLivingForm(f));
  return 0;
}

int NewFormClosed() {
  TForm* f = PropertyForm();
  SendMessageA(f->Handle, WM_CLOSE, 0, 0);
  CHECK(!IsLivingForm(f));
  return 0;
}

int NewFormDestroyHandle() {
  TForm* f = PropertyForm();
  f->DestroyHandle();
  CHECK(!IsLivingForm(f));
  return 0;
}

int NewFormOwnerDestroyed() {
  TForm* owner = ShownForm();
  TForm* f = NewForm();
  f->SetParent(owner);
  f->SetFreeOnDestroy(TRUE);
  delete owner;
  CHECK(!IsLivingForm(f));
  return 0;
}

// A new window for the same form is no reason to free it; the property goes
// along to the new window.
int NewFormRecreated() {
  TForm* f = PropertyForm();
  f->RecreateHandle();
  CHECK(IsLivingForm(f));
  CHECK(f->Handle && IsWindow(f->Handle));
  SendMessageA(f->Handle, WM_CLOSE, 0, 0);
  CHECK(!IsLivingForm(f));
  return 0;
}

int NewFormEndsItsModalLoop() {
  TForm* f = NewForm();
  f->SetParent(nullptr);
  f->SetFreeOnDestroy(TRUE);
  f->OnTimer = [](TForm* self, WPARAM, LPARAM) { SendMessageA(self->Handle, WM_CLOSE, 0, 0); };
  SetTimer(f->Handle, 1, 10, nullptr);
  f->ShowModal();
  CHECK(!IsLivingForm(f));
  return 0;
}

// --- a randomized model: many operations, every record checked ------------
//
// A pool of forms (some from NewForm with the "TForm" property, some owned by
// another form) and of controls inside them, under random operations; after
// each step every living record must agree with the native state.

struct Pool {
  std::vector<TForm*> forms;
  std::vector<TControl*> controls;
  unsigned seed;
  unsigned Next(unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  }
  void Prune() {  // NewForm forms go with their windows
    forms.erase(
        std::remove_if(forms.begin(), forms.end(), [](TForm* f) { return !IsLivingForm(f); }),
        forms.end());
  }
};

// The record and its window agree, and so do the tree and the menus.
bool Agrees(TControl* c, const char** why) {
  *why = nullptr;
  if (c->Handle && !IsWindow(c->Handle))
    *why = "Handle names no window";
  else if (c->Handle && ControlFromWindow(c->Handle) != c)
    *why = "window not this record's";
  else if (c->Parent && c->Parent->IndexOfChild(c) < 0)
    *why = "parent does not list it";
  else if (c->Parent && !IsLivingControl(c->Parent))
    *why = "parent is dead";
  for (TControl* child : c->Children)
    if (!*why && (!IsLivingControl(child) || child->Parent != c)) *why = "lists a stranger";
  if (!*why && c->Handle && c->Parent && c->Parent->Handle && (c->Style & WS_CHILD) &&
      GetParent(c->Handle) != c->Parent->Handle)
    *why = "window inside another parent";
  return !*why;
}

bool FormAgrees(TForm* f, const char** why) {
  if (!Agrees(f, why)) return false;
  if (!IsMenu(f->MainMenu.Handle))
    *why = "bar destroyed";
  else if (f->MainMenu.Window != f->Handle)
    *why = "bar on another window";
  else if (f->PopupMenu.Window != f->Handle)
    *why = "popup owned by another window";
  else if (f->Handle && GetMenuItemCount(f->MainMenu.Handle) > 0 &&
           GetMenu(f->Handle) != f->MainMenu.Handle)
    *why = "window shows no bar";
  else if (f->Handle && GetMenuItemCount(f->MainMenu.Handle) == 0 && GetMenu(f->Handle))
    *why = "window shows an empty bar";
  return !*why;
}

void AddMenus(TForm* f) {
  auto* file = new TMenuItem;  // freed with the process: items are not the subject here
  auto* open = new TMenuItem;
  file->Caption = "File";
  open->Caption = "Open";
  f->MainMenu.Add(file);
  file->Add(open);
}

void Step(Pool& p) {
  TForm* f = p.forms.empty() ? nullptr : p.forms[p.Next(unsigned(p.forms.size()))];
  TControl* c = p.controls.empty() ? nullptr : p.controls[p.Next(unsigned(p.controls.size()))];
  switch (p.Next(12)) {
    case 0: {  // a new form, maybe NewForm with the property, maybe owned
      if (p.forms.size() >= 5) break;
      bool heap = p.Next(2);
      TForm* g = heap ? NewForm() : new TForm;
      AddMenus(g);
      g->SetParent(f && f->Handle && p.Next(2) ? f : nullptr);
      if (heap && g->Handle) g->SetFreeOnDestroy(TRUE);
      g->SetVisible(TRUE);
      p.forms.push_back(g);
      break;
    }
    case 1:  // a new control in a form with a window
      if (f && f->Handle && p.controls.size() < 8) p.controls.push_back(NewButton(f));
      break;
    case 2:
      if (f && f->Handle) SendMessageA(f->Handle, WM_CLOSE, 0, 0);
      break;
    case 3:
      if (f) f->SetVisible(TRUE);  // shows a closed form again
      break;
    case 4:
      if (f && f->Handle) f->RecreateHandle();
      break;
    case 5:
      if (c && c->Handle) c->RecreateHandle();
      break;
    case 6:
      if (f) f->DestroyHandle();
      break;
    case 7:
      if (c && c->Handle) DestroyWindow(c->Handle);
      break;
    case 8:
      if (f) {
        p.forms.erase(std::find(p.forms.begin(), p.forms.end(), f));
        delete f;
      }
      break;
    case 9:
      if (c) {
        p.controls.erase(std::find(p.controls.begin(), p.controls.end(), c));
        delete c;
      }
      break;
    case 10:
      if (c) {
        c->SetText("t");
        c->SetWidth(40 + int(p.Next(40)));
        c->SetAlign(int(p.Next(6)));
      }
      break;
    case 11:
      if (f) f->SetWidth(200 + int(p.Next(200)));
      break;
  }
  p.Prune();
}

int RandomOperations() {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    Pool p{{}, {}, seed};
    for (int step = 0; step < 150; ++step) {
      Step(p);
      Pump();
      p.Prune();
      const char* why = nullptr;
      for (TForm* f : p.forms)
        if (!FormAgrees(f, &why)) break;
      for (TControl* c : p.controls)
        if (!why && !Agrees(c, &why)) break;
      if (why) {
        fprintf(stderr, "seed %u step %d: %s\n", seed, step, why);
        return 1;
      }
    }
    for (TForm* f : p.forms) delete f;
    for (TControl* c : p.controls) delete c;
  }
  return 0;
}

const fwtest::TCase kCases[] = {
    {"stack-form-then-control", StackFormThenControl},
    {"stack-control-then-form", StackControlThenForm},
    {"heap-form-freed-first", HeapFormFreedFirst},
    {"heap-control-freed-first", HeapControlFreedFirst},
    {"menus-declared-after-form", MenusDeclaredAfterForm},
    {"menus-declared-before-form", MenusDeclaredBeforeForm},
    {"freed-in-onclose-default", FreedInOnCloseDefault},
    {"freed-in-onclose-hide", FreedInOnCloseHide},
    {"freed-in-onmousedown", FreedInOnMouseDown},
    {"freed-in-onpaint", FreedInOnPaint},
    {"freed-in-onkeydown", FreedInOnKeyDown},
    {"freed-in-oncreate", FreedInOnCreate},
    {"child-freed-in-oncreate", ChildFreedInOnCreate},
    {"freed-in-ontimer", FreedInOnTimer},
    {"freed-in-onshow", FreedInOnShow},
    {"freed-in-onresize", FreedInOnResize},
    {"freed-in-menu-click", FreedInMenuClick},
    {"freed-while-popup-open", FreedWhilePopupIsOpen},
    {"real-click-frees-while-popup-open", RealClickFreesWhilePopupIsOpen},
    {"freed-inside-modal-loop", FreedInsideItsModalLoop},
    {"control-freed-in-form-slot", ControlFreedInFormSlot},
    {"parent-freed-while-laying-out-child", ParentFreedWhileItLaysOutItsChild},
    {"freed-in-a-setters-resize", FreedInASettersResize},
    {"freed-in-a-move-between-displays", FreedInAMoveBetweenDisplays},
    {"button-freed-in-its-own-click", ButtonFreedInItsOwnClick},
    {"closed-then-freed", ClosedThenFreed},
    {"freed-then-parent-window-destroyed", FreedThenParentWindowDestroyed},
    {"owner-destroyed-first", OwnerDestroyedFirst},
    {"parent-record-freed-first", ParentRecordFreedFirst},
    {"newform-deleted", NewFormDeleted},
    {"newform-window-destroyed", NewFormWindowDestroyed},
    {"newform-closed", NewFormClosed},
    {"newform-destroyhandle", NewFormDestroyHandle},
    {"newform-owner-destroyed", NewFormOwnerDestroyed},
    {"newform-recreated", NewFormRecreated},
    {"newform-ends-modal-loop", NewFormEndsItsModalLoop},
    {"random-operations", RandomOperations},
};

}  // namespace

int main(int argc, char** argv) { return fwtest::RunCasesThenPump(argc, argv, kCases); }

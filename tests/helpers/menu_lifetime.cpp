// Child process: one order of destroying a form, its menus and their items
// per mode, under the guarded heap, so that any use of a freed record faults
// (exit status 5). Exits 0 when every step after each free ran clean.
//
// The world: a form F (on the heap) with a shown window; in its bar a drop-down
// File holding Open and Save, and an entry Edit; in its popup menu an entry
// Pick. All items are on the heap. After every free, the survivors are used:
// each living menu is searched and every living item's setters run.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/application.h"
#include "forms/form.h"
#include "menus/menu.h"
#include "tests/support/guarded_heap.h"

namespace {

struct World {
  TForm* form = new TForm;
  TMenuItem* file = new TMenuItem;
  TMenuItem* open = new TMenuItem;
  TMenuItem* save = new TMenuItem;
  TMenuItem* edit = new TMenuItem;
  TMenuItem* pick = new TMenuItem;
  World() {
    open->CommandId = 11, save->CommandId = 12, pick->CommandId = 21;
    file->SetCaption("File"), open->SetCaption("Open"), save->SetCaption("Save");
    edit->SetCaption("Edit"), pick->SetCaption("Pick");
    save->SetShortCut(TextToShortCut("Ctrl+S"));
    form->MainMenu.Add(file);
    file->Add(open), file->Add(save);
    form->MainMenu.Add(edit);
    form->PopupMenu.Add(pick);
    form->SetParent(nullptr);
    form->SetVisible(TRUE);
  }
  std::vector<TMenuItem**> Items() { return {&file, &open, &save, &edit, &pick}; }
  // Runs everything that reads or writes the records still alive.
  void Use() {
    if (form) {
      for (int id : {0, 11, 12, 21, 99}) {
        form->MainMenu.FindItem(id);
        form->PopupMenu.FindItem(id);
        FindCommandItem(form->MainMenu, form->PopupMenu, id);
      }
      SendMessageA(form->Handle, WM_COMMAND, 11, 0);
      SendMessageA(form->Handle, WM_COMMAND, 21, 0);
    }
    for (TMenuItem** p : Items())
      if (*p) {
        (*p)->SetCaption("x");
        (*p)->SetEnabled(FALSE), (*p)->SetEnabled(TRUE);
        (*p)->SetChecked(TRUE);
        (*p)->SetVisible(FALSE), (*p)->SetVisible(TRUE);
        (*p)->FindItem(12);
      }
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  void Free(TMenuItem*& item) {
    delete item;
    item = nullptr;
    Use();
  }
  void FreeForm() {
    delete form;
    form = nullptr;
    Use();
  }
  void FreeAll() {
    for (TMenuItem** p : Items())
      if (*p) Free(*p);
    if (form) FreeForm();
  }
};

using Steps = void (*)(World&);

World* g_world = nullptr;

// Ctrl+S, taken by the loop's shortcut translation.
void PressCtrlS(HWND window) {
  BYTE keys[256] = {};
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  SetActiveWindow(window);
  MSG msg = {window, WM_KEYDOWN, 'S', 0, 0, {}};
  TranslateShortCut(msg);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
}

struct Mode {
  const char* name;
  Steps steps;
};

const Mode kModes[] = {
    {"items-then-form",
     [](World& w) {
       w.Free(w.open), w.Free(w.save), w.Free(w.file), w.Free(w.edit), w.Free(w.pick);
     }},
    {"form-then-items", [](World& w) { w.FreeForm(); }},
    {"parent-before-children", [](World& w) { w.Free(w.file), w.FreeForm(); }},
    {"window-closed-then-items",
     [](World& w) {
       SendMessageA(w.form->Handle, WM_CLOSE, 0, 0);  // the default action destroys it
       w.Use();
     }},
    {"window-destroyed-then-form",
     [](World& w) {
       w.form->DestroyHandle();
       w.Use();
       w.FreeForm();
     }},
    {"removed-child-outlives-parent",
     [](World& w) {
       w.file->Remove(w.open);
       w.Free(w.file);
       w.open->SetCaption("still mine");
     }},
    {"moved-between-bar-and-popup",
     [](World& w) {
       w.form->PopupMenu.Add(w.save);  // leaves File
       w.Use();
       w.Free(w.save);
       w.file->Add(w.pick);  // leaves the popup
       w.Free(w.pick);
     }},
    {"item-setter-slot",
     [](World& w) {
       w.file->SetItem(0, w.pick);  // Pick takes Open's place
       w.form->PopupMenu.SetItem(0, w.open);
       w.Free(w.pick);
       w.Free(w.open);
       w.form->MainMenu.SetItem(1, w.save);
       w.Free(w.save);
     }},
    {"menus-without-form",
     [](World& w) {
       auto* bar = new TMainMenu;
       auto* popup = new TPopupMenu;
       bar->Add(w.edit);  // moves from the form's bar
       popup->Add(w.pick);
       delete bar;
       w.Use();
       popup->Add(w.edit);
       w.Free(w.edit);
       delete popup;
       w.Use();
     }},
    {"examples-struct",
     [](World& w) {
       // As the examples declare them: the form first, its items after.
       struct App {
         TForm Form;
         TMenuItem File, Open;
       };
       auto* app = new App;
       app->File.SetCaption("File");
       app->Form.MainMenu.Add(&app->File);
       app->File.Add(&app->Open);
       app->Form.SetParent(nullptr);
       SendMessageA(app->Form.Handle, WM_CLOSE, 0, 0);
       delete app;
       w.Use();
     }},
    {"click-frees-its-item",
     [](World& w) {
       // By number, by the chosen entry and by shortcut.
       w.open->OnClick = [](TMenuItem* i) { delete i, g_world->open = nullptr; };
       w.pick->OnClick = [](TMenuItem* i) { delete i, g_world->pick = nullptr; };
       w.save->OnClick = [](TMenuItem* i) { delete i, g_world->save = nullptr; };
       SendMessageA(w.form->Handle, WM_COMMAND, 11, 0);
       SendMessageA(w.form->Handle, WM_MENUCOMMAND, 0,
                    reinterpret_cast<LPARAM>(w.form->PopupMenu.Handle));
       PressCtrlS(w.form->Handle);
       if (w.open || w.pick || w.save) ExitProcess(3);  // a click did not arrive
       w.Use();
     }},
    {"click-frees-the-form",
     [](World& w) {
       w.save->OnClick = [](TMenuItem*) { delete g_world->form, g_world->form = nullptr; };
       PressCtrlS(w.form->Handle);
       if (w.form) ExitProcess(3);
       w.Use();
     }},
    {"stack-items-after-form",
     [](World& w) {
       TForm form;
       TMenuItem file, open;  // destroyed before the form
       form.MainMenu.Add(&file);
       file.Add(&open);
       form.PopupMenu.Add(w.pick);  // a heap item moves into the stack form
       form.SetParent(nullptr);
       w.Use();
     }},
    {"stack-items-before-form",
     [](World& w) {
       TMenuItem file, open;  // destroyed after the form
       TForm form;
       form.MainMenu.Add(&file);
       file.Add(&open);
       form.MainMenu.Add(w.edit);
       form.SetParent(nullptr);
       SendMessageA(form.Handle, WM_CLOSE, 0, 0);
       w.Use();
     }},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  for (const Mode& m : kModes)
    if (!strcmp(argv[1], m.name)) {
      World w;
      g_world = &w;
      w.Use();
      m.steps(w);
      w.FreeAll();
      return 0;
    }
  if (!strcmp(argv[1], "list")) {
    for (const Mode& m : kModes) printf("%s\n", m.name);
    return 0;
  }
  return 2;
}

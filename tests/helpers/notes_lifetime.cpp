// Child process: the Notes tool freed in each order a program may free it,
// under the allocator that faults on any use of freed memory. Exit status 0
// when nothing touched freed memory and the windows are gone.
#include <cstring>

#include "app/application.h"
#include "examples/notes/notes.cpp"
#include "testing/driver.h"
#include "tests/support/guarded_heap.h"

namespace {

Notes* g_notes = nullptr;
HWND g_window = nullptr;
const char* g_mode = "";

void Pump() { fwtest::WaitForIdle(); }

void PressAboutOk(void*) {
  fwtest::Click(fwtest::FindChild(fwtest::WaitForWindow("About Notes"), "OK"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  g_mode = argv[1];
  g_notes = new Notes;
  g_notes->Create();
  g_notes->Form.SetVisible(TRUE);
  g_window = g_notes->Form.Handle;
  g_notes->Memo.SetText("some text");
  Pump();

  if (!strcmp(g_mode, "destroy")) {
    // The record first, its window still shown.
  } else if (!strcmp(g_mode, "window-first")) {
    DestroyWindow(g_window);
    Pump();
  } else if (!strcmp(g_mode, "closed")) {
    // The system's close, as the caption's close button sends it (the kit has
    // no step for the frame's buttons); unmodified, it closes at once.
    SendMessageA(g_window, WM_CLOSE, 0, 0);
    Pump();
    if (IsWindow(g_window)) return 10;
  } else if (!strcmp(g_mode, "after-about")) {
    fwtest::WhenShown("About Notes", PressAboutOk);
    fwtest::Click(g_notes->AboutButton);
    if (g_notes->AboutResult != IDOK) return 11;
  } else if (!strcmp(g_mode, "in-close")) {
    // Freed inside its own form's OnClose, with every control and menu.
    g_notes->Form.OnClose = [](TForm* f, int&) {
      delete static_cast<Notes*>(f->Data);
      g_notes = nullptr;
    };
    SendMessageA(g_window, WM_CLOSE, 0, 0);  // the system's close, as above
    Pump();
  } else if (!strcmp(g_mode, "in-menu")) {
    // Freed by a menu item's click, chosen by its shortcut through the loop.
    g_notes->NewItem.OnClick = [](TMenuItem*) {
      delete g_notes;
      g_notes = nullptr;
    };
    if (!fwtest::BringToFront(g_window) || !fwtest::Press("Ctrl+N")) return 14;
    if (g_notes) return 12;
  } else if (!strcmp(g_mode, "in-button")) {
    // Freed by a button's click: the button goes inside its own slot.
    g_notes->NewButton.OnClick = [](TButton*) {
      delete g_notes;
      g_notes = nullptr;
    };
    if (!fwtest::Click(g_notes->NewButton)) return 14;
    if (g_notes) return 12;
  } else {
    return 2;
  }
  delete g_notes;
  Pump();
  return IsWindow(g_window) ? 13 : 0;
}

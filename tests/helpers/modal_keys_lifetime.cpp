// Child process: heap forms (freed with their windows, through the "TForm"
// property) that keys, a quit or EndModal end while they are modal, under the
// allocator that faults on any use of freed memory. Exit status 0 when
// ShowModal gave the expected result and nothing touched freed memory.
#include <cstring>

#include "app/application.h"
#include "forms/form.h"
#include "tests/support/guarded_heap.h"

namespace {

const char* g_mode = "";
HWND g_form = nullptr;

void CALLBACK Act(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (!strcmp(g_mode, "escape")) PostMessageA(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
  if (!strcmp(g_mode, "quit")) PostQuitMessage(4);
  if (!strcmp(g_mode, "end-modal")) PostMessageA(g_form, WM_KEYDOWN, 'X', 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  g_mode = argv[1];
  TForm* form = NewForm();
  form->SetParent(nullptr);
  g_form = form->Handle;
  form->SetFreeOnDestroy(TRUE);
  // A plain child window for the focus: no framework record outlives the form.
  if (!strcmp(g_mode, "escape"))
    CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 80, 20, form->Handle,
                    nullptr, GetModuleHandleA(nullptr), nullptr);
  form->OnKeyDown = [](TForm* f, WORD key, DWORD) {
    if (key == 'X') f->EndModal(7);
  };
  SetTimer(nullptr, 0, 30, Act);
  int result = form->ShowModal();  // the form is gone when this returns
  if (IsWindow(g_form)) return 10;
  if (!strcmp(g_mode, "quit")) {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) || msg.wParam != 4) return 11;
    return result == IDCANCEL ? 0 : 12;
  }
  if (!strcmp(g_mode, "end-modal")) return result == 7 ? 0 : 12;
  return 0;  // a form freed by its own close leaves no result to read
}

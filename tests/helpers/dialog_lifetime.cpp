// Child process: a common dialog's record, on the heap, freed by a slot (a
// timer inside the dialog's loop) while its Execute runs; the dialog is then
// confirmed, so the system has something to hand back. Under the allocator
// that faults on any use of freed memory. Exit status 0 when Execute
// answered FALSE and nothing touched the freed record.
#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <cstring>

#include "forms/dialogs.h"
#include "tests/support/guarded_heap.h"

namespace {

const char* g_kind = "";
void* g_record = nullptr;

BOOL CALLBACK FindDialog(HWND w, LPARAM found) {
  char name[16] = {};
  GetClassNameA(w, name, sizeof name);
  if (!strcmp(name, "#32770") && IsWindowVisible(w)) *reinterpret_cast<HWND*>(found) = w;
  return TRUE;
}

void Free() {
  if (!strcmp(g_kind, "colour")) delete static_cast<TColorDialog*>(g_record);
  if (!strcmp(g_kind, "font")) delete static_cast<TFontDialog*>(g_record);
  if (!strcmp(g_kind, "open")) delete static_cast<TOpenDialog*>(g_record);
  if (!strcmp(g_kind, "save")) delete static_cast<TSaveDialog*>(g_record);
}

void CALLBACK Act(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
  if (!dialog) return;  // not shown yet: the next tick
  KillTimer(nullptr, id);
  Free();
  // A name without its extension, so that the dialog reads the default one.
  HWND box = GetDlgItem(dialog, cmb13);
  if (!box) box = GetDlgItem(dialog, edt1);
  if (box) SetWindowTextA(box, "freed");
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  g_kind = argv[1];
  char folder[MAX_PATH];
  GetTempPathA(sizeof folder, folder);
  BOOL confirmed = TRUE;
  SetTimer(nullptr, 0, 50, Act);
  // Every text field longer than a string keeps in itself: on the heap.
  const std::string long_text(40, 'x');
  if (!strcmp(g_kind, "colour")) {
    auto* d = new TColorDialog;
    g_record = d;
    d->SetOptions(CC_FULLOPEN);
    confirmed = d->Execute();
  } else if (!strcmp(g_kind, "font")) {
    auto* d = new TFontDialog;
    g_record = d;
    confirmed = d->Execute();
  } else {
    TOpenDialog* d = !strcmp(g_kind, "save") ? new TSaveDialog : new TOpenDialog;
    g_record = d;
    d->SetInitialDir(folder);
    d->SetTitle("Freed " + long_text);
    d->SetDefaultExt(long_text);
    d->SetFilter("All files " + long_text + "|*.*");
    d->SetOptions(d->GetOptions() & ~static_cast<DWORD>(OFN_FILEMUSTEXIST | OFN_OVERWRITEPROMPT));
    confirmed = !strcmp(g_kind, "save") ? static_cast<TSaveDialog*>(d)->Execute() : d->Execute();
  }
  return confirmed ? 3 : 0;
}

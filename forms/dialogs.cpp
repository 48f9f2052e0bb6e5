#include "app/platform.h"
#include "forms/dialogs.h"

#include "controls/button.h"
#include "controls/edit.h"
#include "controls/label.h"
#include "forms/form.h"
#include "graphics/color.h"
#include "graphics/notify.h"

#include <commdlg.h>

#include <algorithm>
#include <cstring>

namespace {

// Room for the chosen names: a multiple selection comes back in this one
// buffer, and a name of 260 UTF-16 characters takes up to 780 bytes in UTF-8.
constexpr DWORD kNamesSize = 256 * 1024;

HWND OwnerOr(HWND Owner) { return Owner ? Owner : GetActiveWindow(); }

// "Text|*.txt|All|*.*" becomes "Text\0*.txt\0All\0*.*\0\0".
std::string NativeFilter(const std::string& Filter) {
  std::string native = Filter;
  for (char& c : native)
    if (c == '|') c = '\0';
  native.append(2, '\0');
  return native;
}

// After a multiple selection the buffer holds the folder, then each name,
// each ending in NUL, and an empty one last, and the first name's offset
// follows a NUL; a single choice is one full path. What follows a single
// path is whatever the buffer held before (the rest of a longer proposal).
std::vector<std::string> ChosenFiles(const char* Names, const OPENFILENAMEA& Ofn) {
  std::vector<std::string> files;
  std::string first = Names;
  const bool several = (Ofn.Flags & OFN_ALLOWMULTISELECT) && Ofn.nFileOffset > 0 &&
                       Ofn.nFileOffset <= first.size() + 1 && Names[Ofn.nFileOffset - 1] == '\0';
  const char* next = Names + first.size() + 1;
  if (!several || !*next) {
    files.push_back(first);
    return files;
  }
  if (first.empty() || first.back() != '\\') first += '\\';  // "C:\" already has one
  for (; *next; next += strlen(next) + 1) files.push_back(first + next);
  return files;
}

// A dialog's modal loop ends when a WM_QUIT arrives, and the system's
// dialogs then answer as if confirmed (Wine's with TRUE and no error) with
// nothing chosen. The run watches the thread's messages for the quit, so
// that the call can answer FALSE, and makes sure the quit is still queued
// for the program's own loop after the dialog (the system's dialog manager
// posts it again; should it not, the run does).
struct TDialogRun {
  HHOOK Hook = nullptr;
  bool Quit = false;
  WPARAM ExitCode = 0;
  TDialogRun* Outer;

  static TDialogRun*& Top() {
    static thread_local TDialogRun* top = nullptr;
    return top;
  }
  static LRESULT CALLBACK Watch(int Code, WPARAM W, LPARAM L) {
    const MSG* msg = reinterpret_cast<const MSG*>(L);
    // A quit ends every dialog loop it passes through, the nested ones too.
    if (Code == HC_ACTION && msg->message == WM_QUIT)
      for (TDialogRun* r = Top(); r; r = r->Outer) r->Quit = true, r->ExitCode = msg->wParam;
    return CallNextHookEx(nullptr, Code, W, L);
  }
  TDialogRun() : Outer(Top()) {
    Top() = this;
    Hook = SetWindowsHookExA(WH_GETMESSAGE, Watch, nullptr, GetCurrentThreadId());
  }
  ~TDialogRun() {
    if (Hook) UnhookWindowsHookEx(Hook);
    Top() = Outer;
    MSG msg;
    if (Quit && !PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE))
      PostQuitMessage(static_cast<int>(ExitCode));
  }
  TDialogRun(const TDialogRun&) = delete;
  TDialogRun& operator=(const TDialogRun&) = delete;

  // Confirmed: the system said so, with no error and no quit meanwhile.
  bool Confirmed(BOOL Shown) const { return Shown && !Quit && CommDlgExtendedError() == 0; }
};

BOOL RunFileDialog(TOpenDialog* Dialog, HWND Owner, BOOL(WINAPI* Show)(OPENFILENAMEA*)) {
  // Everything the system reads while the dialog runs belongs to this call:
  // a slot may free the record meanwhile (the record is not read again then).
  std::vector<char> names(kNamesSize, '\0');
  memcpy(names.data(), Dialog->FileName.data(),
         std::min<size_t>(Dialog->FileName.size(), kNamesSize - 1));
  const std::string filter = NativeFilter(Dialog->Filter);
  const std::string title = Dialog->Title, folder = Dialog->InitialDir;
  // The system wants the extension without its dot.
  const std::string ext = Dialog->DefaultExt.substr(Dialog->DefaultExt.compare(0, 1, ".") ? 0 : 1);

  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = OwnerOr(Owner);
  ofn.lpstrFilter = Dialog->Filter.empty() ? nullptr : filter.c_str();
  ofn.nFilterIndex = Dialog->FilterIndex;
  ofn.lpstrFile = names.data();
  ofn.nMaxFile = kNamesSize;
  ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
  ofn.lpstrDefExt = ext.empty() ? nullptr : ext.c_str();
  // Explorer style always: without it a multiple selection comes back
  // separated by spaces, which file names may contain.
  ofn.Flags = Dialog->Options | OFN_EXPLORER;
  TRecordWatch watch(Dialog);
  TDialogRun run;
  // A selection too long for the buffer also ends in FALSE: the record keeps
  // its old names rather than take a truncated list.
  if (!run.Confirmed(Show(&ofn)) || watch.Freed || !names[0]) return FALSE;
  Dialog->Files = ChosenFiles(names.data(), ofn);
  Dialog->FileName = Dialog->Files.front();
  Dialog->FilterIndex = static_cast<int>(ofn.nFilterIndex);
  return TRUE;
}

}  // namespace

void TOpenDialog::SetMultiSelect(BOOL Value) {
  Options = Value ? Options | OFN_ALLOWMULTISELECT : Options & ~DWORD(OFN_ALLOWMULTISELECT);
}

BOOL TOpenDialog::Execute(HWND Owner) { return RunFileDialog(this, Owner, GetOpenFileNameA); }

void TSaveDialog::SetOverwritePrompt(BOOL Value) {
  Options = Value ? Options | OFN_OVERWRITEPROMPT : Options & ~DWORD(OFN_OVERWRITEPROMPT);
}

BOOL TSaveDialog::Execute(HWND Owner) { return RunFileDialog(this, Owner, GetSaveFileNameA); }

TOpenDialog::~TOpenDialog() { TRecordWatch::Freeing(this); }

TColorDialog::~TColorDialog() { TRecordWatch::Freeing(this); }

BOOL TColorDialog::Execute(HWND Owner) {
  CHOOSECOLORA cc = {};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = OwnerOr(Owner);
  // A system colour's name means nothing to the dialog: offer its value.
  cc.rgbResult = ResolveColor(Color);
  // The system writes the custom colours while the dialog runs: into a copy
  // of this call's, since a slot may free the record meanwhile.
  COLORREF custom[16];
  memcpy(custom, CustomColors, sizeof custom);
  cc.lpCustColors = custom;
  cc.Flags = Options | CC_RGBINIT;
  TRecordWatch watch(this);
  TDialogRun run;
  const bool confirmed = run.Confirmed(ChooseColorA(&cc));
  if (watch.Freed) return FALSE;
  // Custom colours the user made stay, confirmed or not, as the system keeps them.
  memcpy(CustomColors, custom, sizeof custom);
  if (!confirmed) return FALSE;
  Color = cc.rgbResult;
  return TRUE;
}

TFontDialog::~TFontDialog() { TRecordWatch::Freeing(this); }

BOOL TFontDialog::Execute(HWND Owner) {
  LOGFONTA lf = {};
  GetObjectA(Font.Handle, sizeof lf, &lf);
  CHOOSEFONTA cf = {};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = OwnerOr(Owner);
  cf.lpLogFont = &lf;
  cf.Flags = Options | CF_INITTOLOGFONTSTRUCT;
  cf.rgbColors = ResolveColor(Font.Color);
  TRecordWatch watch(this);
  TDialogRun run;
  if (!run.Confirmed(ChooseFontA(&cf)) || watch.Freed) return FALSE;
  HFONT chosen = CreateFontIndirectA(&lf);
  if (!chosen) return FALSE;
  // The colour first, as a plain field: AssignHandle then rebuilds once.
  if (Options & CF_EFFECTS) Font.Color = cf.rgbColors;
  Font.AssignHandle(chosen);
  DeleteObject(chosen);
  return TRUE;
}

BOOL InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  // In the form's units: a row for the prompt, one for the edit, one for the
  // buttons at the right.
  constexpr int kMargin = 12, kWidth = 320, kButtonWidth = 75, kButtonHeight = 25;
  constexpr int kClientHeight = 12 + 17 + 4 + 22 + 12 + kButtonHeight + 12;
  TForm form;
  form.SetBorderStyle(BorderDialog);
  form.SetCaption(caption);
  TLabel label(&form, prompt, kMargin, kMargin, kWidth - 2 * kMargin, 17);
  TEdit edit(&form, value, kMargin, kMargin + 17 + 4, kWidth - 2 * kMargin, 22);
  const int buttonTop = kMargin + 17 + 4 + 22 + kMargin;
  TButton ok(&form, "OK", kWidth - 2 * (kButtonWidth + kMargin) + kMargin / 2, buttonTop,
             kButtonWidth, kButtonHeight);
  TButton cancel(&form, "Cancel", kWidth - kButtonWidth - kMargin, buttonTop, kButtonWidth,
                 kButtonHeight);
  ok.SetDefault(TRUE);
  ok.SetModalResult(mrOk);
  cancel.SetCancel(TRUE);
  cancel.SetModalResult(mrCancel);
  form.ActiveControl = &edit;  // the field only: focusing now would activate the hidden form
  TControl* active = ControlFromWindow(GetActiveWindow());
  form.SetParent(IsLivingForm(active) ? active : nullptr);  // owned by the active form
  // The frame is the system's: the window is sized so that its client area
  // holds the rows.
  form.SetWidth(kWidth + form.GetWidth() - form.GetClientWidth());
  form.SetHeight(kClientHeight + form.GetHeight() - form.GetClientHeight());
  form.SetCenter(TRUE);
  if (form.ShowModal() != mrOk) return FALSE;
  value = edit.GetText();  // the record kept it when the window went
  return TRUE;
}

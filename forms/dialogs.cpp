#include "app/platform.h"
#include "forms/dialogs.h"

#include "controls/button.h"
#include "controls/edit.h"
#include "controls/label.h"
#include "forms/form.h"
#include "graphics/color.h"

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
// each ending in NUL, and an empty one last; a single choice is one full path.
std::vector<std::string> ChosenFiles(const char* Names) {
  std::vector<std::string> files;
  std::string first = Names;
  const char* next = Names + first.size() + 1;
  if (!*next) {
    files.push_back(first);
    return files;
  }
  if (first.empty() || first.back() != '\\') first += '\\';  // "C:\" already has one
  for (; *next; next += strlen(next) + 1) files.push_back(first + next);
  return files;
}

BOOL RunFileDialog(TOpenDialog* Dialog, HWND Owner, BOOL(WINAPI* Show)(OPENFILENAMEA*)) {
  std::vector<char> names(kNamesSize, '\0');
  memcpy(names.data(), Dialog->FileName.data(),
         std::min<size_t>(Dialog->FileName.size(), kNamesSize - 1));
  std::string filter = NativeFilter(Dialog->Filter);
  // The system wants the extension without its dot.
  const char* ext = Dialog->DefaultExt.c_str();
  if (*ext == '.') ++ext;

  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = OwnerOr(Owner);
  ofn.lpstrFilter = Dialog->Filter.empty() ? nullptr : filter.c_str();
  ofn.nFilterIndex = Dialog->FilterIndex;
  ofn.lpstrFile = names.data();
  ofn.nMaxFile = kNamesSize;
  ofn.lpstrInitialDir = Dialog->InitialDir.empty() ? nullptr : Dialog->InitialDir.c_str();
  ofn.lpstrTitle = Dialog->Title.empty() ? nullptr : Dialog->Title.c_str();
  ofn.lpstrDefExt = *ext ? ext : nullptr;
  // Explorer style always: without it a multiple selection comes back
  // separated by spaces, which file names may contain.
  ofn.Flags = Dialog->Options | OFN_EXPLORER;
  // A selection too long for the buffer also ends in FALSE: the record keeps
  // its old names rather than take a truncated list.
  if (!Show(&ofn)) return FALSE;
  Dialog->Files = ChosenFiles(names.data());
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

BOOL TColorDialog::Execute(HWND Owner) {
  CHOOSECOLORA cc = {};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = OwnerOr(Owner);
  // A system colour's name means nothing to the dialog: offer its value.
  cc.rgbResult = ResolveColor(Color);
  cc.lpCustColors = CustomColors;
  cc.Flags = Options | CC_RGBINIT;
  if (!ChooseColorA(&cc)) return FALSE;
  Color = cc.rgbResult;
  return TRUE;
}

BOOL TFontDialog::Execute(HWND Owner) {
  LOGFONTA lf = {};
  GetObjectA(Font.Handle, sizeof lf, &lf);
  CHOOSEFONTA cf = {};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = OwnerOr(Owner);
  cf.lpLogFont = &lf;
  cf.Flags = Options | CF_INITTOLOGFONTSTRUCT;
  cf.rgbColors = ResolveColor(Font.Color);
  if (!ChooseFontA(&cf)) return FALSE;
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

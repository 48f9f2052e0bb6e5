#include "app/platform.h"
#include "forms/message_box.h"

#include <vector>

#include "app/application.h"
#include "app/text.h"
#include "controls/button.h"

namespace {

// In the order they show, with the result each gives.
struct ButtonKind {
  int button;
  int result;
  TASKDIALOG_COMMON_BUTTON_FLAGS common;  // 0: not one of the task dialog's own
  const wchar_t* text;                    // for the task dialog's buttons of our own
};

const ButtonKind kButtons[] = {
    {mbYes, mrYes, TDCBF_YES_BUTTON, nullptr}, {mbNo, mrNo, TDCBF_NO_BUTTON, nullptr},
    {mbOK, mrOk, TDCBF_OK_BUTTON, nullptr},    {mbCancel, mrCancel, TDCBF_CANCEL_BUTTON, nullptr},
    {mbAbort, mrAbort, 0, L"&Abort"},          {mbRetry, mrRetry, TDCBF_RETRY_BUTTON, nullptr},
    {mbIgnore, mrIgnore, 0, L"&Ignore"},
};

struct TypeKind {
  WORD icon;  // a system icon (IDI_), or 0
  const wchar_t* caption;
};

const TypeKind kTypes[] = {
    {32515, L"Warning"},       // mtWarning: IDI_WARNING
    {32513, L"Error"},         // mtError: IDI_ERROR
    {32516, L"Information"},   // mtInformation: IDI_INFORMATION
    {32514, L"Confirmation"},  // mtConfirmation: IDI_QUESTION
    {0, nullptr},              // mtCustom
};

std::wstring ProgramTitle() {
  std::string title = Application.GetTitle();
  return WideText(title.empty() ? Application.ExeName() : title);
}

// The thread's active window, when it can own a box (a disabled one is
// behind a modal form of its own).
HWND Owner() {
  HWND active = GetActiveWindow();
  return active && IsWindowEnabled(active) ? active : nullptr;
}

using TaskDialogIndirectProc = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

// Only common controls 6 has it; the library is already loaded (the records
// register their classes with it).
TaskDialogIndirectProc TaskDialogFunction() {
  HMODULE comctl = GetModuleHandleA("comctl32.dll");
  if (!comctl) return nullptr;
  return reinterpret_cast<TaskDialogIndirectProc>(
      reinterpret_cast<void*>(GetProcAddress(comctl, "TaskDialogIndirect")));
}

bool Cancellable(int buttons) { return (buttons & mbCancel) || buttons == mbOK; }

int Result(int pressed, int buttons) {
  if (pressed == IDCANCEL && !(buttons & mbCancel)) return mrOk;  // Escape on a lone OK
  return pressed;
}

bool ByTaskDialog(const std::wstring& text, const std::wstring& caption, const TypeKind& type,
                  int buttons, int* result) {
  TaskDialogIndirectProc taskDialog = TaskDialogFunction();
  if (!taskDialog) return false;
  TASKDIALOGCONFIG config = {};
  config.cbSize = sizeof config;
  config.hwndParent = Owner();
  config.dwFlags = TDF_POSITION_RELATIVE_TO_WINDOW;
  if (Cancellable(buttons)) config.dwFlags |= TDF_ALLOW_DIALOG_CANCELLATION;
  const int asked = buttons;
  config.pszWindowTitle = caption.c_str();
  config.pszContent = text.c_str();
  if (type.icon) {
    config.dwFlags |= TDF_USE_HICON_MAIN;
    config.hMainIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(type.icon));
  }
  std::vector<TASKDIALOG_BUTTON> own;
  // Wine's task dialog closes on Escape only through a button numbered
  // IDCANCEL: a lone OK is one of those (Result reads it as mrOk).
  if (buttons == mbOK) {
    own.push_back({IDCANCEL, L"OK"});
    config.nDefaultButton = IDCANCEL;
    buttons = 0;
  }
  for (const ButtonKind& b : kButtons) {
    if (!(buttons & b.button)) continue;
    if (b.common)
      config.dwCommonButtons |= b.common;
    else
      own.push_back({b.result, b.text});
    if (!config.nDefaultButton) config.nDefaultButton = b.result;
  }
  config.pButtons = own.empty() ? nullptr : own.data();
  config.cButtons = static_cast<UINT>(own.size());
  int pressed = 0;
  if (FAILED(taskDialog(&config, &pressed, nullptr, nullptr))) return false;
  *result = Result(pressed, asked);
  return true;
}

// The message box's sets of buttons; any other set gets the smallest one
// that holds all of them.
UINT BoxButtons(int buttons) {
  const struct {
    int buttons;
    UINT style;
  } sets[] = {
      {mbOK, MB_OK},
      {mbOKCancel, MB_OKCANCEL},
      {mbYesNo, MB_YESNO},
      {mbRetryCancel, MB_RETRYCANCEL},
      {mbYesNoCancel, MB_YESNOCANCEL},
      {mbAbortRetryIgnore, MB_ABORTRETRYIGNORE},
  };
  for (const auto& set : sets)
    if ((buttons & ~set.buttons) == 0) return set.style;
  return MB_YESNOCANCEL;
}

UINT BoxIcon(int type) {
  const UINT icons[] = {MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION, MB_ICONQUESTION, 0};
  return icons[type];
}

}  // namespace

int MessageDlg(const std::string& text, int type, int buttons) {
  if (type < mtWarning || type > mtCustom) type = mtCustom;
  buttons &= mbYes | mbNo | mbOK | mbCancel | mbAbort | mbRetry | mbIgnore;
  if (!buttons) buttons = mbOK;
  std::wstring wide = WideText(text);
  std::wstring caption = kTypes[type].caption ? kTypes[type].caption : ProgramTitle();
  int result = 0;
  if (ByTaskDialog(wide, caption, kTypes[type], buttons, &result)) return result;
  UINT style = BoxButtons(buttons) | BoxIcon(type) | (Owner() ? MB_APPLMODAL : MB_TASKMODAL);
  return Result(MessageBoxW(Owner(), wide.c_str(), caption.c_str(), style), buttons);
}

void ShowMessage(const std::string& text) {
  std::wstring wide = WideText(text), caption = ProgramTitle();
  int result = 0;
  if (ByTaskDialog(wide, caption, kTypes[mtCustom], mbOK, &result)) return;
  MessageBoxW(Owner(), wide.c_str(), caption.c_str(), MB_OK | (Owner() ? 0 : MB_TASKMODAL));
}

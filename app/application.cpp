#include "app/platform.h"
#include "app/application.h"
#include "app/messages.h"
#include "app/text.h"

#include <cstdlib>
#include <cstring>

TApplication Application;

std::string TApplication::GetHelpFile() { return HelpFile ? std::string(HelpFile) : std::string(); }

void TApplication::SetHelpFile(const std::string& value) {
  char* copy = static_cast<char*>(calloc(value.size() + 1, 1));
  if (!copy) return;  // keep the old name rather than lose it
  memcpy(copy, value.data(), value.size());
  free(HelpFile);
  HelpFile = copy;
}

void TApplication::HelpCommand(UINT command, ULONG_PTR data) {
  if (MainWindow) WinHelpA(MainWindow, HelpFile, command, data);
}

void TApplication::HelpContext(UINT context) {
  if (MainWindow) WinHelpA(MainWindow, HelpFile, HELP_CONTEXT, context);
}

void TApplication::HelpJump(const std::string& topic) {
  // A quote or backslash could close the macro's string and append macros of
  // the caller's choosing (help macros can start programs): such topics are
  // refused outright.
  if (topic.find_first_of("\"\\") != std::string::npos) return;
  std::string macro = "JumpID(\"\",\"" + topic + "\")";
  if (!MainWindow) return;
  if (!WinHelpA(MainWindow, HelpFile, HELP_COMMAND, reinterpret_cast<ULONG_PTR>(macro.c_str())))
    WinHelpA(MainWindow, HelpFile, HELP_CONTENTS, 0);
}

std::string TApplication::GetTitle() { return MainWindow ? WindowText(MainWindow) : std::string(); }

void TApplication::SetTitle(const std::string& value) {
  if (MainWindow) SetWindowTextA(MainWindow, value.c_str());
}

std::string TApplication::ExeName() {
  char path[255];
  DWORD n = GetModuleFileNameA(GetModuleHandleA(nullptr), path, sizeof path);
  std::string name(path, n > sizeof path ? sizeof path : n);
  size_t slash = name.rfind('\\');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  size_t dot = name.find('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

void TApplication::ProcessMessages() {
  MSG msg;
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return;
  if (IsForgedPost(msg)) return;
  // The quit rule comes first: IsDialogMessageA takes every message addressed
  // to the window it is given, a quit message too, and would swallow it.
  if (msg.message == WM_QUIT) {
    if (GetWindowLongA(msg.hwnd, GWL_EXSTYLE) & WS_EX_APPWINDOW) ExitProcess(static_cast<UINT>(-1));
    return;  // any other quit message is dropped
  }
  if (IsDialogMessageA(msg.hwnd, &msg)) return;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}

void TApplication::Run() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (IsForgedPost(msg)) continue;
    if (!IsDialogMessageA(msg.hwnd, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

void TApplication::Terminate() {
  PostQuitMessage(0);
  exit(1);  // the runtime's exit path flushes buffered output
}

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

namespace {

// The help viewer is a program of its own that reads the name in the
// system's code page, not in this process's UTF-8: a name outside ASCII goes
// as the file's short name, which is ASCII, where the file system has one.
// A ">window" suffix stays as it is.
const char* ViewerFileName(const char* file, std::string* holder) {
  if (!file) return file;
  const char* end = file;
  bool ascii = true;
  for (; *end && *end != '>'; ++end) ascii = ascii && static_cast<unsigned char>(*end) < 0x80;
  if (ascii) return file;
  std::wstring wide = WideText(std::string(file, end));
  std::wstring brief(GetShortPathNameW(wide.c_str(), nullptr, 0), L'\0');
  if (brief.empty()) return file;
  brief.resize(GetShortPathNameW(wide.c_str(), &brief[0], DWORD(brief.size())));
  holder->clear();
  for (wchar_t c : brief) {
    if (c >= 0x80) return file;
    *holder += static_cast<char>(c);
  }
  *holder += end;
  return holder->c_str();
}

}  // namespace

void TApplication::HelpCommand(UINT command, ULONG_PTR data) {
  std::string name;
  if (MainWindow) WinHelpA(MainWindow, ViewerFileName(HelpFile, &name), command, data);
}

void TApplication::HelpContext(UINT context) {
  std::string name;
  if (MainWindow) WinHelpA(MainWindow, ViewerFileName(HelpFile, &name), HELP_CONTEXT, context);
}

void TApplication::HelpJump(const std::string& topic) {
  // A quote or backslash could close the macro's string and append macros of
  // the caller's choosing (help macros can start programs): such topics are
  // refused outright.
  if (topic.find_first_of("\"\\") != std::string::npos) return;
  std::string macro = "JumpID(\"\",\"" + topic + "\")";
  if (!MainWindow) return;
  std::string holder;
  const char* name = ViewerFileName(HelpFile, &holder);
  if (!WinHelpA(MainWindow, name, HELP_COMMAND, reinterpret_cast<ULONG_PTR>(macro.c_str())))
    WinHelpA(MainWindow, name, HELP_CONTENTS, 0);
}

std::string TApplication::GetTitle() { return MainWindow ? WindowText(MainWindow) : std::string(); }

void TApplication::SetTitle(const std::string& value) {
  if (MainWindow) SetWindowTextA(MainWindow, value.c_str());
}

std::string TApplication::ExeName() {
  // A UTF-8 path takes up to three bytes a character: MAX_PATH bytes may not
  // hold it. A result that fills the buffer was cut, so the buffer grows.
  std::string name(MAX_PATH, '\0');
  DWORD n;
  while ((n = GetModuleFileNameA(GetModuleHandleA(nullptr), &name[0], DWORD(name.size()))) >=
             name.size() &&
         name.size() < 0x20000)
    name.resize(name.size() * 2);
  name.resize(n < name.size() ? n : name.size());
  size_t slash = name.rfind('\\');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  size_t dot = name.find('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

bool TApplication::IsKeyMessageHandled(MSG& msg) {
  if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
  // The steps first: the forms' drops a key for a window without the focus
  // before a character of it is delivered.
  return RunKeySteps(msg) || DeliverCharacter(msg);
}

void TApplication::ProcessMessages() {
  MSG msg;
  if (!TakeMessage(&msg, FALSE)) return;
  if (IsForgedPost(msg)) return;
  if (msg.message == WM_QUIT) {
    if (GetWindowLongA(msg.hwnd, GWL_EXSTYLE) & WS_EX_APPWINDOW) ExitProcess(static_cast<UINT>(-1));
    return;  // any other quit message is dropped
  }
  if (IsKeyMessageHandled(msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

void TApplication::Run() {
  MSG msg;
  while (TakeMessage(&msg, TRUE) > 0) {
    if (IsForgedPost(msg) || IsKeyMessageHandled(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void TApplication::Terminate() {
  PostQuitMessage(0);
  exit(1);  // the runtime's exit path flushes buffered output
}

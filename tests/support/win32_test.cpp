/*
 * Gives tests windows whose messages are recorded, synthetic keyboard input, child processes,
 * scratch files and UTF-8 conversion. Messages reach one shared log by two routes: windows of the
 * logging class record in their own procedure, while Subclass puts a recording procedure in front
 * of an existing window's. The log, the saved procedures, the class names and the menu rectangle
 * last as long as the process, so a test that counts messages should clear the log first. Keyboard
 * input is only queued here, and a message loop must run before its effect shows.
 */
#include "support/win32_test.h"

#include "app/dpi.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <vector>

namespace fwtest {
namespace {

std::map<HWND, WNDPROC>& OriginalProcs() {
  static std::map<HWND, WNDPROC> procs;
  return procs;
}

// Logs before passing the message on, so messages sent while handling it come later in the log.
// The flags are copied now because the WINDOWPOS that lParam points to need not outlive the call.
LRESULT CALLBACK LoggingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  UINT flags = m == WM_WINDOWPOSCHANGING ? reinterpret_cast<WINDOWPOS*>(l)->flags : 0;
  Log().push_back({h, m, w, l, flags});
  WNDPROC original = OriginalProcs()[h];
  return CallWindowProcA(original, h, m, w, l);
}

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return DefWindowProcA(h, m, w, l);
}

LRESULT CALLBACK LoggingClassProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // The hook runs before the message is logged, so it sees the log without the current entry.
  if (OnMessage) OnMessage(h, m, w, l);
  UINT flags = m == WM_WINDOWPOSCHANGING ? reinterpret_cast<WINDOWPOS*>(l)->flags : 0;
  Log().push_back({h, m, w, l, flags});
  return DefWindowProcA(h, m, w, l);
}

const char* RegisterNamed(char (&name)[32], const char* prefix, int extraBytes, WNDPROC proc) {
  // The name buffer doubles as the registered mark: while it is empty the class is new, afterwards
  // the same name is returned without registering again.
  if (!name[0]) {
    snprintf(name, sizeof name, "%s%d", prefix, extraBytes);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = name;
    wc.cbWndExtra = extraBytes;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    RegisterClassA(&wc);
  }
  return name;
}

// Maps 0, 4, ... 28 extra bytes to the eight name slots: 8 gives 2, 28 gives 7. Other sizes, such
// as 6 or 32, fall back to slot 0, a class without extra bytes.
int Slot(int extraBytes) {
  return extraBytes >= 0 && extraBytes < 32 && extraBytes % 4 == 0 ? extraBytes / 4 : 0;
}

const char* PlainClass(int extraBytes) {
  static char names[8][32];
  return RegisterNamed(names[Slot(extraBytes)], "FwTestWindow", Slot(extraBytes) * 4, PlainProc);
}

}  // namespace

void (*OnMessage)(HWND, UINT, WPARAM, LPARAM) = nullptr;

const char* LoggingClass(int extraBytes) {
  static char names[8][32];
  return RegisterNamed(names[Slot(extraBytes)], "FwLogWindow", Slot(extraBytes) * 4,
                       LoggingClassProc);
}

std::vector<LoggedMessage>& Log() {
  static std::vector<LoggedMessage> log;
  return log;
}

// Call it once per window: a second call would save LoggingProc as its own original, and it would
// then call itself without end.
void Subclass(HWND window) {
  OriginalProcs()[window] = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LoggingProc)));
}

size_t CountMessages(HWND window, UINT message) {
  size_t n = 0;
  for (const LoggedMessage& m : Log())
    if (m.window == window && m.message == message) ++n;
  return n;
}

HWND MakeWindow(HWND parent, DWORD style, int extraBytes) {
  return CreateWindowExA(0, PlainClass(extraBytes), "", style, 0, 0, 300, 200, parent, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

// Returns as soon as the queue is empty; it does not wait for input still on its way.
void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Returns ~0u both when the process cannot start and when it times out; the 99 given to a
// terminated process is not what the caller sees.
DWORD RunProcess(const std::string& commandLine, DWORD timeoutMs) {
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  // CreateProcessA takes a writable command line, hence the copy.
  std::string line = commandLine;
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return ~0u;
  DWORD status = ~0u;
  if (WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0)
    GetExitCodeProcess(pi.hProcess, &status);
  else
    TerminateProcess(pi.hProcess, 99);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return status;
}

std::string HelperPath(const char* name) {
  return std::string(FORMWORK_TEST_HELPERS) + "/" + name + ".exe";
}

std::string TempDir() {
  char dir[MAX_PATH];
  DWORD n = GetTempPathA(sizeof dir, dir);
  std::string path(dir, n);
  char unique[64];
  snprintf(unique, sizeof unique, "fwtest-%lu-%lu", GetCurrentProcessId(), GetTickCount());
  path += unique;
  CreateDirectoryA(path.c_str(), nullptr);
  return path;
}

// Binary mode keeps line ends as stored. A file that cannot be opened reads as empty.
std::string ReadFile(const std::string& path) {
  std::string data;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return data;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
  fclose(f);
  return data;
}

// The first call measures, the second converts. Malformed bytes turn into replacement characters,
// so text cut inside a character does not survive a round trip through Utf8.
std::wstring Wide(const std::string& utf8) {
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring wide(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), &wide[0], n);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  int n =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), &utf8[0], n, nullptr, nullptr);
  return utf8;
}

// Sends UTF-16 units instead of keys, so the keyboard layout does not matter; a character outside
// the basic plane goes as two units.
void TypeText(const std::wstring& text) {
  for (wchar_t c : text) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wScan = in[1].ki.wScan = c;
    in[0].ki.dwFlags = KEYEVENTF_UNICODE;
    in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
  }
}

void PressChord(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  for (WORD vk : keys) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    inputs.push_back(in);
  }
  // Releases in reverse order: Ctrl and S go Ctrl down, S down, S up, Ctrl up. A single SendInput
  // keeps other input from slipping in between.
  for (auto it = keys.end(); it != keys.begin();) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = *--it;
    in.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(in);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void PressKey(WORD key) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = key;
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof(INPUT));
}

// Dashes are dropped and the next letter is raised: "list-box" becomes "ListBox".
std::string CaseName(const char* dashed) {
  std::string name;
  bool upper = true;
  for (const char* p = dashed; *p; ++p) {
    if (*p == '-') {
      upper = true;
      continue;
    }
    name += upper ? char(toupper(static_cast<unsigned char>(*p))) : *p;
    upper = false;
  }
  return name;
}

// Only sends the message with a scaled rectangle; moving the window is left to its handler. From
// 96 to 144 dpi, a 300 by 200 window at 100, 100 is offered 450 by 300 at 150, 150.
void MoveToDisplayOf(HWND topLevel, int dpi) {
  RECT r = {};
  GetWindowRect(topLevel, &r);
  const int from = WindowDpi(topLevel);
  RECT suggested = {MulDiv(r.left, dpi, from), MulDiv(r.top, dpi, from), 0, 0};
  suggested.right = suggested.left + MulDiv(r.right - r.left, dpi, from);
  suggested.bottom = suggested.top + MulDiv(r.bottom - r.top, dpi, from);
  SendMessageA(topLevel, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

RECT& ShownMenuRect() {
  static RECT shown;
  return shown;
}

static void CALLBACK NoteShownMenuAndClose(HWND, UINT, UINT_PTR id, DWORD) {
  // Timers repeat, so this one is ended at its first tick.
  KillTimer(nullptr, id);
  if (HWND menu = FindWindowA("#32768", nullptr)) GetWindowRect(menu, &ShownMenuRect());
  EndMenu();
}

// Call it before opening the menu, whose own message loop then runs the timer. A rectangle still
// at -1 afterwards means no menu was found.
void NoteShownMenuAndCloseIn(UINT delayMs) {
  ShownMenuRect() = RECT{-1, -1, -1, -1};
  SetTimer(nullptr, 0, delayMs, NoteShownMenuAndClose);
}

}  // namespace fwtest

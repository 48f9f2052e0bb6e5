// Small fixtures for tests that drive real windows: a test window class, a
// message log fed by subclassing, and child processes.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace fwtest {

struct LoggedMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  UINT swpFlags;  // WINDOWPOS.flags for WM_WINDOWPOSCHANGING, else 0
};

// Every message that reaches a subclassed window, in order.
std::vector<LoggedMessage>& Log();
void Subclass(HWND window);
size_t CountMessages(HWND window, UINT message);

// A class the tests register whose windows log every message they get (and
// call OnMessage first, when set), with extraBytes of extra window memory.
const char* LoggingClass(int extraBytes = 0);
extern void (*OnMessage)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A top-level or child window of a plain class the tests register; extraBytes
// sizes its extra window memory.
HWND MakeWindow(HWND parent = nullptr, DWORD style = WS_OVERLAPPEDWINDOW, int extraBytes = 0);

void PumpMessages();

// Runs a program and returns its exit status (or ~0u when it did not start).
DWORD RunProcess(const std::string& commandLine, DWORD timeoutMs = 20000);
std::string HelperPath(const char* name);
std::string TempDir();
std::string ReadFile(const std::string& path);

// Types the text as key presses of its UTF-16 units (SendInput with
// KEYEVENTF_UNICODE): the focused window of the foreground thread gets them.
void TypeText(const std::wstring& text);
// Presses and releases one virtual key.
void PressKey(WORD key);
// Presses the keys in order and releases them in reverse (VK_MENU, VK_F4).
void PressChord(std::initializer_list<WORD> keys);

// Conversions for checks through the wide functions: the framework's texts
// are UTF-8, the system's own are UTF-16.
std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);

// "freed-in-onshow" as "FreedInOnshow": a mode of a helper program as the
// name of a test.
std::string CaseName(const char* dashed);

// A move of a top-level window to a display of that DPI, as the system tells
// it: WM_DPICHANGED from the window's own thread with the new DPI and the
// suggested rectangle (the window's own, scaled by the two DPIs' ratio).
void MoveToDisplayOf(HWND topLevel, int dpi);

// After delayMs, inside the menu loop a popup menu runs: notes the screen
// rectangle of the menu shown (ShownMenuRect) and closes it. The rectangle
// is {-1, -1, -1, -1} until then.
void NoteShownMenuAndCloseIn(UINT delayMs);
RECT& ShownMenuRect();

}  // namespace fwtest

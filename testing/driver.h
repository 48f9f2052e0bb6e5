// Driving a tool as a person would: real mouse and keyboard input through
// SendInput into the records' own windows, then a bounded wait until the
// framework's loop has handled it. Every step answers a TCheck (testing/check.h).
//
// Waiting. A step returns once the thread's queue has held no input, posted,
// sent or paint message for two looks 10 ms apart, all handled through
// Application.ProcessMessages (so shortcuts and dialog keys work as in the
// tool). Timer messages do not count as work: a caret or a clock would keep
// the queue busy for ever. A step fails with a message saying what kept the
// queue busy when it is not idle within kWaitMs (5 s). There are no sleeps to
// tune: a step that opens a modal form returns only when the form has closed,
// so act in the form from WhenShown(), which runs inside its loop. A quit
// message the tool posts is left in the queue, where its loop would have
// ended: the step is over, and the test can see it; a step that would send
// input while one waits fails, for no loop would handle it.
//
// A click is a click: when the kit's last press of that button was at the
// same place on the same window, one that takes double clicks, within the
// double-click time, the step first waits that time out, or the system would
// pair the two into a double click.
//
// Coordinates given to a step are the record's own units, relative to the
// control's client area, as its mouse slots receive them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "testing/check.h"

struct TControl;
struct TForm;
struct TListBox;

namespace fwtest {

constexpr DWORD kWaitMs = 5000;

TCheck WaitForIdle(DWORD timeoutMs = kWaitMs);

// Runs the framework's loop until condition() holds; fails, naming `what`,
// at the bound.
template <typename Condition>
TCheck WaitUntil(Condition condition, const char* what, DWORD timeoutMs = kWaitMs);

// Brings the control's top-level window to the front and makes it active, as
// a click on its caption would.
TCheck BringToFront(HWND window);

// Mouse. The point is the control's centre unless given.
TCheck Click(TControl& control);
TCheck Click(TControl& control, int x, int y);
TCheck Click(HWND window);  // a window without a record: a system dialog's button
TCheck DoubleClick(TControl& control);
TCheck DoubleClick(TControl& control, int x, int y);
TCheck RightClick(TControl& control, int x, int y);
// A left-button drag from the centre of one control to the centre of another
// (or between two points of one control), in steps a hand would make.
TCheck Drag(TControl& from, TControl& to);
TCheck Drag(TControl& control, int x1, int y1, int x2, int y2);
// A left-button drag through the points of the control, in order: pressed at
// the first, moved to each of the others, released at the last (a stroke
// drawn through them). The points may lie outside the control.
TCheck Drag(TControl& control, const std::vector<POINT>& points);

// Keyboard. Type gives the control the focus and types the UTF-8 text as
// characters ("\n" presses Enter, "\t" Tab, "\b" Backspace); Press presses one
// key with its modifiers, in the shortcut form menus use ("Ctrl+S",
// "Ctrl+Shift+F5", "Alt+F4", "Enter", "Esc", "F2"), into whatever has the focus.
TCheck Type(TControl& control, const std::string& text);
TCheck Type(HWND window, const std::string& text);
TCheck Press(const std::string& keys);

// Chooses a command of the form's menu bar by its captions, "File|Save as...",
// through the menu itself with the keyboard (captions compare without their
// "&" and the shortcut text after a tab). Fails when an entry is missing or
// disabled. A command that opens a modal form returns when it closes.
TCheck ChooseMenu(TForm& form, const std::string& path);

// Chooses an entry of the context menu that is open, by its captions
// ("Colour|Green"), with the keys a person presses. Run it from WhenShown
// ("#32768", ...), inside the menu's own loop: it sends the keys and returns
// without waiting, for that loop takes them. The chosen command arrives once
// the menu has closed, in the step that opened it.
TCheck ChoosePopup(const std::string& path);

// Clicks the item of a list box, scrolling it into view first as a user would.
TCheck Select(TListBox& list, int index);

// Runs fn(data) from the framework's loop after `ms`, whatever loop that is.
void Later(void (*fn)(void* data), void* data = nullptr, UINT ms = 50);
// Runs fn(data) once a visible top-level window of this process whose caption
// or class is text has appeared: from that window's own loop when it is modal.
// The way to act inside a modal form, a message box, a system dialog or a
// context menu (class "#32768") that a following step opens; unlike a time,
// it cannot run too early, in a loop the window has not started yet. Looks
// every 10 ms, and gives up with a line on standard error at the bound.
void WhenShown(const std::string& captionOrClass, void (*fn)(void* data), void* data = nullptr,
               DWORD timeoutMs = kWaitMs);

// The visible top-level window of this process whose caption or class is
// text, waiting for it (through the framework's loop) up to the bound; null
// when none appeared.
HWND WaitForWindow(const std::string& captionOrClass, DWORD timeoutMs = kWaitMs);
// A child window, at any depth, by caption (compared without "&") or class;
// null when there is none.
HWND FindChild(HWND parent, const std::string& captionOrClass);
// The file name box of an open or save dialog (the edit a user types into).
HWND FileNameBox(HWND dialog);
// The window's text through the wide functions, as UTF-8.
std::string WindowText(HWND window);

// --- details -----------------------------------------------------------------

TCheck WaitFailed(const char* what, DWORD timeoutMs);
bool PumpOnce();

template <typename Condition>
TCheck WaitUntil(Condition condition, const char* what, DWORD timeoutMs) {
  for (DWORD start = GetTickCount(); !condition();) {
    if (GetTickCount() - start > timeoutMs) return WaitFailed(what, timeoutMs);
    if (!PumpOnce()) MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  return Pass();
}

}  // namespace fwtest

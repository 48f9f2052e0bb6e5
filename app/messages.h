// What every message loop of the framework shares. Messages are taken as the
// wide functions give them, so that a character typed into a system control
// (an edit box is a Unicode window) arrives whole, and a character for an
// ANSI window, a form's, is handed over as its bytes in the process code
// page: UTF-8 under the framework's manifest. And any process on the desktop
// can post or send any message to the framework's windows. Internal: not
// installed.
#pragma once

#include <windows.h>

#include <cstddef>

// GetMessageW when Wait is set (its result: 0 for a quit message, -1 on
// failure), else PeekMessageW with PM_REMOVE.
BOOL TakeMessage(MSG* Msg, BOOL Wait);

// A WM_CHAR outside ASCII for an ANSI window: dispatches one WM_CHAR per
// byte of the character in the code page (none for the first half of a
// surrogate pair, which waits for its second) and answers TRUE. Any other
// message is left to the caller: FALSE.
BOOL DeliverCharacter(const MSG& Msg);

// The loops' key steps, handed in at start-up by the modules that translate
// keys (one registration each), so that this layer knows none of them:
// shortcuts first, as they come before the dialog manager, which would take
// the key. A step answers true when it used the message.
enum TKeyStage : int { KeyStageShortCuts = 0, KeyStageDialog = 1, KeyStageCount = 2 };
using TKeyStep = bool (*)(MSG& Msg);
void SetKeyStep(int Stage, TKeyStep Step);
// Runs the steps in their order; true when one of them used the message.
bool RunKeySteps(MSG& Msg);

// The bytes in the code page of the character one of whose UTF-16 units is
// Unit; *Pending holds a pair's first half until its second comes. Answers
// how many bytes it wrote: 0 for a first half, or a second without one.
int CharacterBytes(WCHAR Unit, WCHAR* Pending, UINT CodePage, char (&Bytes)[8]);

// The framework's control windows report the focus messages they get
// (WM_SETFOCUS, WM_KILLFOCUS, WM_NCDESTROY), so that a key step knows without
// a trip to the window server, on every key, whether a key's window has the
// focus. A gain counts only when the window really has the focus then.
void NoteFocusMessage(HWND Window, UINT Message);
// Whether the window has the focus: from the notes for a control window that
// reported its gain, else asked of the window server.
bool HasFocus(HWND Window);

// True for a posted message that only the system or this process's own
// SendMessage may carry: its parameters hold a pointer (which names nothing
// of this process when it comes from elsewhere) or it claims a window's end.
// The framework's loops drop these.
bool IsForgedPost(const MSG& msg);

// True when the size bytes at address are committed, readable memory of this
// process.
bool IsReadableMemory(const void* address, size_t size);

// The record a message's parameter points at, when it is committed, readable
// memory of this process for the whole record; else null. A message another
// process sends arrives with its parameters as they were written there.
template <typename T>
const T* Pointed(LPARAM address) {
  const auto* p = reinterpret_cast<const T*>(address);
  return p && IsReadableMemory(p, sizeof(T)) ? p : nullptr;
}

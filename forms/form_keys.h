// The keyboard side of forms: the dialog manager on the form that holds the
// focus, and the dialog's answers a form gives it. Internal to the framework.
#pragma once

#include <windows.h>

struct TForm;
struct MessageRecord;

// Hands a keyboard message to the dialog manager for the top-level form that
// holds the focus, when the focus is on one of its child windows; true when
// the dialog manager handled it (the message must not be dispatched then).
bool IsFormDialogMessage(MSG& msg);

// A command that the dialog manager sends for Enter or Escape, while it
// handles the key: not a menu command, whatever its number.
bool IsDialogKeyCommand(const MessageRecord& message);
// Enter or Escape that found no button to press (IDOK or IDCANCEL without a
// window, which would otherwise read as menu commands 1 and 2): true when the
// command was such a key and has been dealt with.
bool OnDialogKeyCommand(TForm* form, MessageRecord& message);
// WM_NEXTDLGCTL: Tab, Shift+Tab and the arrows move the focus through this.
void OnNextDialogControl(TForm* form, MessageRecord& message);
// DM_GETDEFID: the button that Enter presses.
void OnGetDefaultId(TForm* form, MessageRecord& message);

// Activation: the focus goes back to the child that had it, else to
// ActiveControl, else to the first tab stop. Deactivation remembers it.
void FocusOnActivation(TForm* form);
void RememberFocus(TForm* form);

// Message boxes in UTF-8: ShowMessage for a line to read, MessageDlg for a
// question with a choice of buttons. Both are modal to the thread's active
// window (the active form), answer to the keyboard (Enter for the first
// button, Escape for Cancel, or for OK when it is the only button, and each
// button's mnemonic), and are built on the system's task dialog where it has
// one (common controls 6), else on its message box.
#pragma once

#include <string>

// The kind of message: the box's icon and, for MessageDlg, its caption.
enum TMsgDlgType : int {
  mtWarning = 0,       // "Warning"
  mtError = 1,         // "Error"
  mtInformation = 2,   // "Information"
  mtConfirmation = 3,  // "Confirmation", a question mark
  mtCustom = 4,        // no icon; the program's title as caption
};

// The buttons, or-ed together; they show in this order. MessageDlg returns
// the TModalResult (controls/button.h) of the one chosen: mrYes, mrOk...
enum TMsgDlgButton : int {
  mbYes = 1,
  mbNo = 2,
  mbOK = 4,
  mbCancel = 8,
  mbAbort = 16,
  mbRetry = 32,
  mbIgnore = 64,
};
constexpr int mbYesNo = mbYes | mbNo;
constexpr int mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr int mbOKCancel = mbOK | mbCancel;
constexpr int mbAbortRetryIgnore = mbAbort | mbRetry | mbIgnore;
constexpr int mbRetryCancel = mbRetry | mbCancel;

// The text with an OK button, under the program's title (the main window's,
// else the executable's name).
void ShowMessage(const std::string& text);
// No buttons means mbOK. Escape, or closing the box, answers mrCancel when
// there is a Cancel button (mrOk for a lone OK); without either the box
// cannot be closed but by a button.
int MessageDlg(const std::string& text, int type, int buttons);

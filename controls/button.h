// Buttons: the push button, the check box and the radio button, each a
// window class of its own that behaves as the system's BUTTON and turns its
// notifications into slot calls.
#pragma once

#include <windows.h>

#include <string>

#include "controls/control.h"
#include "controls/control_class.h"

// What a button's click hands to the modal form it ends (ShowModal's result).
enum TModalResult : int {
  mrNone = 0,
  mrOk = IDOK,
  mrCancel = IDCANCEL,
  mrAbort = IDABORT,
  mrRetry = IDRETRY,
  mrIgnore = IDIGNORE,
  mrYes = IDYES,
  mrNo = IDNO,
};

struct TButton : TControl {
  BOOL Default = FALSE;  // Enter clicks it (BS_DEFPUSHBUTTON)
  BOOL Cancel = FALSE;   // Esc clicks it
  int ModalResult = mrNone;
  TSlots<TButton>::Notify OnClick = nullptr;
  TSlots<TButton>::Notify OnEnter = nullptr;
  TSlots<TButton>::Notify OnExit = nullptr;

  // Focusable, in creation order; a given parent makes the window at once.
  explicit TButton(TControl* parent = nullptr, const std::string& caption = "", int left = 0,
                   int top = 0, int width = 75, int height = 25);
  ~TButton();
  TButton(const TButton&) = delete;
  TButton& operator=(const TButton&) = delete;

  BOOL GetDefault() { return Default; }
  void SetDefault(BOOL value);
  BOOL GetCancel() { return Cancel; }
  void SetCancel(BOOL value) { Cancel = value; }
  int GetModalResult() { return ModalResult; }
  // What a click hands to the modal form it ends; a modal form reads it from
  // this record (ModalResultOf). Kept on the window as its "ModalResult"
  // property too, for code that reads windows.
  void SetModalResult(int value);
  // As a click by the user: the button notifies its parent (BM_CLICK).
  void Click();
};

// A check box: BS_AUTOCHECKBOX, so a click toggles it before OnClick runs.
struct TCheckBox : TControl {
  BOOL Checked = FALSE;  // kept while the box has no window; the native button's otherwise
  TSlots<TCheckBox>::Notify OnClick = nullptr;
  TSlots<TCheckBox>::Notify OnEnter = nullptr;
  TSlots<TCheckBox>::Notify OnExit = nullptr;

  explicit TCheckBox(TControl* parent = nullptr, const std::string& caption = "", int left = 0,
                     int top = 0, int width = 120, int height = 20);
  ~TCheckBox();
  TCheckBox(const TCheckBox&) = delete;
  TCheckBox& operator=(const TCheckBox&) = delete;

  // The native button's while it has a window; kept in Checked when it goes,
  // and given to the next window.
  BOOL GetChecked();
  void SetChecked(BOOL value);
  void Click();  // as the user's click: toggles, then OnClick
};

// A radio button: the radio buttons of one parent are one group, so checking
// one, by a click or by SetChecked, unchecks the others.
struct TRadioButton : TControl {
  BOOL Checked = FALSE;  // as TCheckBox's
  TSlots<TRadioButton>::Notify OnClick = nullptr;
  TSlots<TRadioButton>::Notify OnEnter = nullptr;
  TSlots<TRadioButton>::Notify OnExit = nullptr;

  explicit TRadioButton(TControl* parent = nullptr, const std::string& caption = "", int left = 0,
                        int top = 0, int width = 120, int height = 20);
  ~TRadioButton();
  TRadioButton(const TRadioButton&) = delete;
  TRadioButton& operator=(const TRadioButton&) = delete;

  BOOL GetChecked();
  void SetChecked(BOOL value);
  void Click();
};

// The enabled, visible button inside the control's tree (the control
// included) that Enter (Default) or Esc (Cancel) clicks, or null; a form's
// dialog-manager answers use them.
TButton* FindDefaultButton(TControl* root);
TButton* FindCancelButton(TControl* root);
// The button record of a window, or null.
TButton* ButtonFromWindow(HWND window);
// The result a click on the window hands to a modal form: a TButton's own
// ModalResult (whatever another process wrote on its window); the window's
// "ModalResult" property only for a window that has no button record.
int ModalResultOf(HWND window);

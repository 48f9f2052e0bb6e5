/*
 * Implements three controls over the system's BUTTON window class. A constructor enters the record
 * in its TControlClass, and the window procedure looks that record up by window, fires slots for
 * clicks and focus changes, and hands what it does not answer to CallBase. State has two homes:
 * the check mark lives in the window while there is one and in Checked otherwise, while a push
 * button's ModalResult stays in the record and is mirrored as a window property.
 */
#include "app/platform.h"
#include "controls/button.h"

#include <type_traits>

namespace {

// Declared ahead because the class objects below take the procedures' addresses, while the
// procedures in turn use the class objects.
LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK CheckBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK RadioButtonProc(HWND, UINT, WPARAM, LPARAM);

template <typename T>
void KeepCheck(TControl* c, HWND h) {
  static_cast<T*>(c)->Checked = SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

TControlClass ButtonClass("TButton", "BUTTON", ButtonProc);
TControlClass CheckBoxClass("TCheckBox", "BUTTON", CheckBoxProc, KeepCheck<TCheckBox>);
TControlClass RadioButtonClass("TRadioButton", "BUTTON", RadioButtonProc, KeepCheck<TRadioButton>);

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
const char kModalResultProperty[] = "ModalResult";

// Properties are kept by the window server: a button without a result
// makes no call for one.
void ApplyModalResult(TButton* b, bool had_result) {
  // Without a window the value just waits in the record; FM_CREATED calls this again once there is
  // one.
  if (!b->Handle) return;
  if (b->ModalResult)
    SetPropA(b->Handle, kModalResultProperty,
             reinterpret_cast<HANDLE>(static_cast<INT_PTR>(b->ModalResult)));
  else if (had_result)
    RemovePropA(b->Handle, kModalResultProperty);
}

// The gate for the record lookup in ButtonProc and CheckProc: a message given a case in their
// switches must be listed here too, or the record stays null and the case does not run.
// WM_NCCREATE has no case; it is listed so that Record is called for it.
bool IsButtonMessage(UINT m) {
  return m == FM_CREATED || m == FM_COMMAND || m == FM_CTLCOLOR || m == WM_SETFOCUS ||
         m == WM_KILLFOCUS || m == WM_NCCREATE;
}

LRESULT CALLBACK ButtonProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Most of a click's messages are the system's own: they go straight on.
  auto* b = IsButtonMessage(m) ? static_cast<TButton*>(ButtonClass.Record(h, m)) : nullptr;
  if (b) {
    switch (m) {
      case FM_CREATED:
        ApplyModalResult(b, false);
        break;
      case FM_COMMAND:
        // The answer is 0 whether or not the click is accepted, and b is not used again after the
        // slot returns.
        if (w == BN_CLICKED && AcceptsInput(h)) FireSlot(b->OnClick, b);
        return 0;
      case FM_CTLCOLOR:
        return ParentBackground(b, reinterpret_cast<HDC>(w));
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        FireFocus(b, m);
        break;
    }
  }
  // A property left on a window outlives it in the system's tables.
  if (m == WM_NCDESTROY)
    if (auto* gone = static_cast<TButton*>(ButtonClass.Record(h, m)))
      if (gone->ModalResult) RemovePropA(h, kModalResultProperty);
  return ButtonClass.CallBase(h, m, w, l);
}

// Check boxes and radio buttons share one shape of procedure.
template <typename T>
LRESULT CheckProc(TControlClass& cls, HWND h, UINT m, WPARAM w, LPARAM l) {
  if (auto* c = IsButtonMessage(m) ? static_cast<T*>(cls.Record(h, m)) : nullptr) {
    switch (m) {
      case FM_CREATED:
        // The mark moves from the record to the new window. From here on Checked no longer tells
        // the state, so callers must ask GetChecked, which reads the window.
        if (c->Checked) SendMessageA(h, BM_SETCHECK, BST_CHECKED, 0);
        c->Checked = FALSE;  // the window holds it now
        break;
      case FM_COMMAND:
        if (w != BN_CLICKED || !AcceptsInput(h)) return 0;
        // A radio button checks itself here, taking the mark from its own
        // siblings only: an automatic one would, with the common controls 6,
        // also clear the radios of every group box inside the same parent.
        if constexpr (std::is_same<T, TRadioButton>::value) c->SetChecked(TRUE);
        FireSlot(c->OnClick, c);
        return 0;
      case FM_CTLCOLOR:
        return ParentBackground(c, reinterpret_cast<HDC>(w));
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        FireFocus(c, m);
        break;
    }
  }
  return cls.CallBase(h, m, w, l);
}

LRESULT CALLBACK CheckBoxProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return CheckProc<TCheckBox>(CheckBoxClass, h, m, w, l);
}

LRESULT CALLBACK RadioButtonProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return CheckProc<TRadioButton>(RadioButtonClass, h, m, w, l);
}

void ClickWindow(HWND h) {
  if (h) SendMessageA(h, BM_CLICK, 0, 0);
}

BOOL IsChecked(HWND h) { return h && SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void Check(HWND h, BOOL value) {
  if (h) SendMessageA(h, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Searches depth first, the control before its children and the children in order, so the first
// match wins when several buttons qualify. The lookup in Records comes before the cast because the
// tree holds controls of other types too. IsWindowVisible also covers the ancestors: a button
// inside a hidden panel is passed over.
template <typename Test>
TButton* FindButton(TControl* c, Test wanted) {
  if (!IsLivingControl(c)) return nullptr;
  if (ButtonClass.Records.count(c)) {
    auto* b = static_cast<TButton*>(c);
    if (wanted(b) && b->Handle && IsWindowEnabled(b->Handle) && IsWindowVisible(b->Handle))
      return b;
  }
  for (int i = 0; i < c->ChildCount; ++i)
    if (TButton* b = FindButton(c->Children[i], wanted)) return b;
  return nullptr;
}

}  // namespace

TButton::TButton(TControl* parent, const std::string& caption, int left, int top, int width,
                 int height)
    : TControl("TButton", "BUTTON", caption, left, top, width, height, kChild | BS_PUSHBUTTON, 0,
               nullptr) {
  // The record must be registered before SetParent, which makes the window at once: the window
  // procedure finds the button through ButtonClass.
  ButtonClass.Add(this);
  if (parent) SetParent(parent);
}

TButton::~TButton() { ButtonClass.Release(this); }

// Replaces only the type bits of the style and keeps the rest. Other buttons keep their own
// Default, so with two of them set FindDefaultButton returns the first in tree order.
void TButton::SetDefault(BOOL value) {
  Default = value;
  DWORD style =
      (GetStyle() & ~static_cast<DWORD>(BS_TYPEMASK)) | (value ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
  Style = style;
  // BM_SETSTYLE changes the type and repaints; the style setter would not
  // tell the button.
  if (Handle) SendMessageA(Handle, BM_SETSTYLE, style & BS_TYPEMASK, TRUE);
}

void TButton::SetModalResult(int value) {
  // Taken before the field is overwritten: going from 1 to 0 must remove the property, while going
  // from 0 to 0 needs no call.
  bool had_result = ModalResult != 0;
  ModalResult = value;
  ApplyModalResult(this, had_result);
}

void TButton::Click() { ClickWindow(Handle); }

TCheckBox::TCheckBox(TControl* parent, const std::string& caption, int left, int top, int width,
                     int height)
    : TControl("TCheckBox", "BUTTON", caption, left, top, width, height, kChild | BS_AUTOCHECKBOX,
               0, nullptr) {
  CheckBoxClass.Add(this);
  if (parent) SetParent(parent);
}

TCheckBox::~TCheckBox() { CheckBoxClass.Release(this); }

BOOL TCheckBox::GetChecked() { return Handle ? IsChecked(Handle) : Checked; }

void TCheckBox::SetChecked(BOOL value) {
  if (Handle)
    Check(Handle, value);
  else
    Checked = value != FALSE;
}

void TCheckBox::Click() { ClickWindow(Handle); }

TRadioButton::TRadioButton(TControl* parent, const std::string& caption, int left, int top,
                           int width, int height)
    : TControl("TRadioButton", "BUTTON", caption, left, top, width, height, kChild | BS_RADIOBUTTON,
               0, nullptr) {
  RadioButtonClass.Add(this);
  if (parent) SetParent(parent);
}

TRadioButton::~TRadioButton() { RadioButtonClass.Release(this); }

BOOL TRadioButton::GetChecked() { return Handle ? IsChecked(Handle) : Checked; }

// Unchecks the siblings first, then marks this button. The nested calls pass FALSE and so skip the
// loop, which ends the recursion after one level. Each sibling picks window or field for itself,
// so the group stays consistent even when only some of its buttons have windows. Passing FALSE
// leaves the others alone, so a group may end up with nothing checked.
void TRadioButton::SetChecked(BOOL value) {
  // BM_SETCHECK alone leaves the rest of the group checked.
  if (value && Parent)
    for (TControl* sibling : Parent->Children)
      if (sibling != this && RadioButtonClass.Records.count(sibling))
        static_cast<TRadioButton*>(sibling)->SetChecked(FALSE);
  if (Handle)
    Check(Handle, value);
  else
    Checked = value != FALSE;
}

void TRadioButton::Click() { ClickWindow(Handle); }

TButton* FindDefaultButton(TControl* root) {
  return FindButton(root, [](TButton* b) { return b->Default != 0; });
}

TButton* FindCancelButton(TControl* root) {
  return FindButton(root, [](TButton* b) { return b->Cancel != 0; });
}

TButton* ButtonFromWindow(HWND window) {
  TControl* c = ControlFromWindow(window);
  return c && ButtonClass.Records.count(c) ? static_cast<TButton*>(c) : nullptr;
}

int ModalResultOf(HWND window) {
  // A window that leads to a button record without being that button's own Handle yields 0, and
  // its property is not consulted. With neither record nor property the result is also 0, which is
  // mrNone.
  if (TButton* b = ButtonFromWindow(window)) return b->Handle == window ? b->ModalResult : 0;
  // Any value may be there; it is read, never dereferenced.
  return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(window, kModalResultProperty)));
}

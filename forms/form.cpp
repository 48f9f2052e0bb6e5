#include "app/platform.h"
#include "forms/form.h"
#include "forms/form_registry.h"

#include "app/messages.h"
#include "collections/integer_list.h"

namespace {

struct BorderKind {
  DWORD exStyle;
  DWORD style;
};

const BorderKind kBorders[] = {
    {WS_EX_CONTROLPARENT, 0x86000000},                                           // BorderNone
    {WS_EX_CONTROLPARENT, 0x86C00000},                                           // BorderCaption
    {WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME, 0x86C80080},  // BorderDialog
    {WS_EX_CONTROLPARENT, 0x86CF0000},                                           // BorderSizeable
    {WS_EX_CONTROLPARENT | WS_EX_TOOLWINDOW, 0x86CC0000},  // BorderSizeToolWindow
    {WS_EX_CONTROLPARENT | WS_EX_TOOLWINDOW, 0x86C80000},  // BorderToolWindow
};

constexpr DWORD kConstructionStyle = 0x06CF0000;

BOOL CALLBACK CollectLinkedWindow(HWND window, LPARAM list) {
  if (TControl* control = ControlFromWindow(window))
    reinterpret_cast<TIntegerList*>(list)->Add(reinterpret_cast<int32_t>(control));
  return TRUE;
}

// Takes the form as an address only: ShowModal calls it after the form may
// have been freed with its window.
void EnableOthers(const TControl* self, BOOL enabled) {
  TIntegerList windows;
  EnumThreadWindows(GetCurrentThreadId(), CollectLinkedWindow, reinterpret_cast<LPARAM>(&windows));
  for (int32_t i = 0; i < windows.Count; ++i) {
    auto* control = reinterpret_cast<TControl*>(windows.Items[i]);
    // A slot run by an earlier Enabled change may have destroyed a record.
    if (control != self && IsLivingControl(control)) control->SetEnabled(enabled);
  }
}

}  // namespace

TForm::TForm() : TControl("TForm", "", "", 0, 0, 0, 0, 0, 0, nullptr), Canvas(nullptr) {
  RegisterLivingForm(this);
  SetExStyle(WS_EX_CONTROLPARENT);
  SetStyle(kConstructionStyle);
  SetWidth(300);
  SetHeight(250);
  SetEnabled(TRUE);
  SetColor(GetSysColor(COLOR_BTNFACE));
  Canvas.Owner = this;
}

TForm::~TForm() {
  HWND window = LinkedForm(Handle) == this ? Handle : nullptr;
  // From here the window's messages are not this form's: no slot runs on a
  // record being destroyed, and its "TForm" property frees nothing.
  ForgetForm(this);
  MainMenu.DetachFromWindow();  // the menus die with their records, not the window
  PopupMenu.Window = nullptr;
  if (window) DestroyWindow(window);
  ForgetWindow(window);  // the window procedure no longer knew this form
  Handle = nullptr;
  // The members go next (menus, canvas, caption, font, cursor, icon), then
  // the control part.
}

void TForm::SetParent(TControl* value) {
  TControl::SetParent(value);
  if (!IsLivingForm(this)) return;  // freed in OnCreate
  MainMenu.SetWindow(Handle);
  PopupMenu.Window = Handle;
}

void TForm::SetVisible(BOOL value) {
  if (value && !Handle && WasClosed(this)) {
    SetParent(Parent);
    if (!IsLivingForm(this)) return;
  }
  TControl::SetVisible(value);
}

void TForm::SetIcon(const TIcon& value) {
  Icon.SetHandle(value.Handle);
  if (Handle) SendMessageA(Handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Icon.Handle));
}

void TForm::SetCursor(const TCursor& value) { Cursor.SetHandle(value.Handle); }

std::string TForm::GetCaption() {
  Caption = GetText();
  return Caption;
}

void TForm::SetCaption(const std::string& value) {
  Caption = value;
  SetText(value);
}

void TForm::SetActiveControl(TControl* value) {
  ActiveControl = value;
  if (IsLivingControl(value)) value->SetFocus();
}

void TForm::SetCenter(BOOL value) {
  Center = value;
  if (!value) return;
  RECT work = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // Centred between 0 and the work area's right and bottom edges.
  SetLeft((work.right - Width) / 2);
  if (IsLivingForm(this)) SetTop((work.bottom - Height) / 2);  // OnResize may free it
}

void TForm::SetBorderStyle(int value) {
  BorderStyle = value;
  // Each style change can resize the window, and OnResize may free the form.
  if (value >= BorderNone && value <= BorderToolWindow) {
    SetExStyle(kBorders[value].exStyle);
    if (!IsLivingForm(this)) return;
    SetStyle(kBorders[value].style);
    if (!IsLivingForm(this)) return;
  }
  UpdateSystemMenu();
}

void TForm::SetWindowState(int value) {
  WindowState = value;
  if (Handle && IsWindowVisible(Handle)) ShowWindow(Handle, value);
}

void TForm::SetAlphaBlend(BOOL value) {
  AlphaBlend = value;
  DWORD ex = GetExStyle();
  SetExStyle(value ? (ex | WS_EX_LAYERED) : (ex & ~static_cast<DWORD>(WS_EX_LAYERED)));
}

void TForm::SetAlphaBlendValue(int value) {
  AlphaBlendValue = value;
  if (Handle) RedrawWindow(Handle, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE);
}

void TForm::UpdateSystemMenu() {
  if (BorderStyle != BorderDialog) {
    // Handing the window the big icon it already shows would only repeat
    // costly work (the system rebuilds the icon for the window manager).
    if (SendMessageA(Handle, WM_GETICON, ICON_BIG, 0) != reinterpret_cast<LRESULT>(Icon.Handle))
      SendMessageA(Handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Icon.Handle));
    return;
  }
  HMENU m = GetSystemMenu(Handle, FALSE);
  DeleteMenu(m, SC_TASKLIST, MF_BYCOMMAND);
  DeleteMenu(m, 7, MF_BYPOSITION);
  DeleteMenu(m, 5, MF_BYPOSITION);
  DeleteMenu(m, SC_MAXIMIZE, MF_BYCOMMAND);
  DeleteMenu(m, SC_MINIMIZE, MF_BYCOMMAND);
  DeleteMenu(m, SC_SIZE, MF_BYCOMMAND);
  DeleteMenu(m, SC_RESTORE, MF_BYCOMMAND);
  if (Handle)
    SetClassLongA(Handle, GCL_STYLE,
                  GetClassLongA(Handle, GCL_STYLE) | CS_BYTEALIGNWINDOW | CS_SAVEBITS);
  SendMessageA(Handle, WM_SETICON, ICON_BIG, 0);
}

void TForm::CancelModes(TControl* control) {
  int n = control->ChildCount;
  for (int i = 0; i < n && IsLivingControl(control); ++i) {
    TControl* child = control->GetChild(i);  // the list may shrink meanwhile
    if (!child) continue;
    SendMessageA(child->Handle, WM_CANCELMODE, 0, 0);
    if (IsLivingControl(child)) CancelModes(child);
  }
}

void TForm::DisableOtherWindows() { EnableOthers(this, FALSE); }

void TForm::EnableOtherWindows() { EnableOthers(this, TRUE); }

int TForm::ShowModal() {
  HWND previous = GetActiveWindow();
  if (GetVisible()) return 0;
  // Without a window the loop could never end: the window is made first (also
  // for a form closed before), and a form that still gets none is not shown.
  // OnCreate and OnShow may free the form.
  if (!Handle) SetParent(Parent);
  if (!IsLivingForm(this)) return 0;
  if (!Handle) return ModalResult;
  SetVisible(TRUE);
  if (!IsLivingForm(this)) return 0;
  DisableOtherWindows();
  Modal = TRUE;
  // Every message of the thread is dispatched here, a quit message too, and
  // the form is tested after each. An empty queue is waited on rather than
  // polled (the timeout only bounds how late a change made without any
  // message is noticed), so an idle modal form costs no processor time.
  MSG msg;
  int result = ModalResult;
  bool alive = true;
  while (Handle && GetVisible()) {
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (IsForgedPost(msg)) continue;
      DispatchMessageA(&msg);
      TranslateMessage(&msg);
      // A heap form may be freed with its window (its "TForm" property):
      // from then on only its address may be used.
      if (!(alive = IsLivingForm(this))) break;
      result = ModalResult;
    } else if (Handle && GetVisible()) {
      MsgWaitForMultipleObjectsEx(0, nullptr, 100, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
  }
  EnableOthers(this, TRUE);
  if (alive) Modal = FALSE;
  SetActiveWindow(previous);
  return alive ? ModalResult : result;
}

TForm* NewForm() {
  TForm* form = new (std::nothrow) TForm;
  if (form) RegisterHeapForm(form);
  return form;
}

#include "app/platform.h"
#include "forms/form.h"
#include "forms/form_registry.h"
#include "app/messages.h"

#include <vector>

#include "app/application.h"
#include "collections/integer_list.h"
#include "controls/button.h"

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

// The records of the thread's top-level windows. A TIntegerList of their
// addresses on 32-bit Windows; its 32-bit values cannot hold an address on
// 64-bit Windows, where the list holds the pointers themselves.
#ifdef _WIN64
struct LinkedWindows {
  std::vector<TControl*> Items;
  void Add(TControl* control) { Items.push_back(control); }
  int Count() const { return static_cast<int>(Items.size()); }
  TControl* At(int i) const { return Items[i]; }
};
#else
struct LinkedWindows {
  TIntegerList Items;
  void Add(TControl* control) { Items.Add(reinterpret_cast<int32_t>(control)); }
  int Count() const { return Items.Count; }
  TControl* At(int i) const { return reinterpret_cast<TControl*>(Items.Items[i]); }
};
#endif

BOOL CALLBACK CollectLinkedWindow(HWND window, LPARAM list) {
  if (TControl* control = ControlFromWindow(window))
    reinterpret_cast<LinkedWindows*>(list)->Add(control);
  return TRUE;
}

void CollectLinkedWindows(LinkedWindows& windows) {
  EnumThreadWindows(GetCurrentThreadId(), CollectLinkedWindow, reinterpret_cast<LPARAM>(&windows));
}

void EnableOthers(const TControl* self, BOOL enabled) {
  LinkedWindows windows;
  CollectLinkedWindows(windows);
  for (int i = 0; i < windows.Count(); ++i) {
    TControl* control = windows.At(i);
    // A slot run by an earlier Enabled change may have destroyed a record.
    if (control != self && IsLivingControl(control)) control->SetEnabled(enabled);
  }
}

// A window that a modal form disabled, with the handle it had then: the record
// may since have been freed or have made a new window.
struct DisabledWindow {
  TControl* control;
  HWND handle;
};

// Only windows that are enabled now: a modal form shown from a modal form must
// not enable, when it ends, the windows that the outer one keeps disabled.
std::vector<DisabledWindow> DisableEnabledOthers(const TControl* self) {
  LinkedWindows windows;
  CollectLinkedWindows(windows);
  std::vector<DisabledWindow> disabled;
  for (int i = 0; i < windows.Count(); ++i) {
    TControl* control = windows.At(i);
    if (control == self || !IsLivingControl(control) || !IsWindowEnabled(control->Handle)) continue;
    disabled.push_back({control, control->Handle});
    control->SetEnabled(FALSE);
  }
  return disabled;
}

void EnableAgain(const std::vector<DisabledWindow>& disabled) {
  for (const DisabledWindow& w : disabled)
    if (IsLivingControl(w.control) && w.control->Handle == w.handle) w.control->SetEnabled(TRUE);
}

// A centred modal form centres on the window it is shown from (its owner,
// else the window that was active), kept inside the work area; without one,
// or when that window is hidden or minimised, it stays centred on the screen.
void CenterOn(TForm* form, HWND owner) {
  RECT area = {}, around = {};
  if (!owner || !IsWindowVisible(owner) || IsIconic(owner) || !GetWindowRect(owner, &around))
    return;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  // Rectangles in pixels, the form's geometry in units.
  const int dpi = form->GetDpi();
  auto units = [dpi](LONG pixels) { return PixelsToUnits(pixels, dpi); };
  int left = (units(around.left) + units(around.right) - form->Width) / 2;
  int top = (units(around.top) + units(around.bottom) - form->Height) / 2;
  left = left + form->Width > units(area.right) ? units(area.right) - form->Width : left;
  top = top + form->Height > units(area.bottom) ? units(area.bottom) - form->Height : top;
  form->SetLeft(left < units(area.left) ? units(area.left) : left);
  if (IsLivingForm(form))  // OnResize may free it
    form->SetTop(top < units(area.top) ? units(area.top) : top);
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
  if (Application.MainForm == this) Application.MainForm = nullptr;
  BeginDestruction(this);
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
  // No window (refused, or its creation failed): nothing to attach, and the
  // last error still says why.
  if (!Handle) return;
  // The window is told of every rebuild of Font, and hands it to its
  // controls.
  if (Handle && Font.OwnerWindow != Handle) Font.SetOwnerWindow(Handle);
  MainMenu.SetWindow(Handle);
  PopupMenu.Window = Handle;
}

void TForm::SetVisible(BOOL value) {
  if (value && !Handle && WasClosed(this)) {
    SetParent(Parent);
    if (!IsLivingForm(this)) return;
  }
  // A form restored maximized while hidden shows maximized, once.
  if (value && Handle && PlacedMaximized && !IsWindowVisible(Handle)) {
    PlacedMaximized = FALSE;
    Visible = value;
    ShowWindow(Handle, SW_SHOWMAXIMIZED);
    return;
  }
  TControl::SetVisible(value);
}

void TForm::SetIcon(const TIcon& value) {
  // Held until the window has the new icon, so the window never shows one
  // that its last owner destroyed.
  TIcon previous(Icon);
  Icon.Assign(value);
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
  // Focusing a control activates its form: a form that is hidden or not the
  // active one only stores it, and its next activation focuses it.
  HWND top = Handle ? GetAncestor(Handle, GA_ROOT) : nullptr;
  if (!top || GetActiveWindow() != top || !IsWindowVisible(Handle)) {
    LastFocus = nullptr;
    return;
  }
  if (IsLivingControl(value) && value->Handle && IsChild(Handle, value->Handle)) value->SetFocus();
}

BOOL TForm::GetFreeOnDestroy() { return IsFreedWithWindow(this); }

void TForm::SetFreeOnDestroy(BOOL value) {
  if (value && !IsHeapForm(this)) return;
  SetFreedWithWindow(this, value != FALSE);
}

void TForm::SetCenter(BOOL value) {
  Center = value;
  if (!value) return;
  RECT work = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // Centred between 0 and the work area's right and bottom edges.
  const int dpi = GetDpi();
  SetLeft((PixelsToUnits(work.right, dpi) - Width) / 2);
  if (IsLivingForm(this))
    SetTop((PixelsToUnits(work.bottom, dpi) - Height) / 2);  // OnResize may free it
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
  // The box goes back to the window it was shown from; never to itself.
  if (previous == Handle || !IsWindow(previous)) previous = GetWindow(Handle, GW_OWNER);
  if (Center) CenterOn(this, previous);
  if (!IsLivingForm(this)) return 0;
  // Modal before showing: OnShow may end the showing already (EndModal).
  Modal = TRUE;
  SetVisible(TRUE);
  if (!IsLivingForm(this)) return 0;
  std::vector<DisabledWindow> disabled = DisableEnabledOthers(this);
  // Every message of the thread is dispatched here, and the form is tested
  // after each. An empty queue is waited on with no timeout: whatever ends the
  // loop happens inside a message or posts one (EndModal, ModalResult, a
  // quit), and a timeout woke an idle form ten times a second for nothing.
  MSG msg;
  int result = ModalResult;
  bool alive = true;
  MSG quit = {};
  while (Handle && GetVisible()) {
    if (!TakeMessage(&msg, FALSE)) {
      if (Handle && GetVisible())
        MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      continue;
    }
    if (IsForgedPost(msg)) continue;
    if (msg.message == WM_QUIT) {
      // The program is ending: the form closes as a close would, cancelled,
      // and the quit goes on to the loop outside.
      quit = msg;
      result = ModalResult = IDCANCEL;  // also the answer if closing frees the form
      SendMessageA(Handle, WM_CLOSE, 0, 0);
      if (!(alive = IsLivingForm(this))) break;
      if (!ModalResult) ModalResult = IDCANCEL;  // OnCloseQuery refused: cancelled all the same
      result = ModalResult;
      if (GetVisible()) SetVisible(FALSE);  // OnClose kept it: it ends all the same
      break;
    }
    if (!Application.IsKeyMessageHandled(msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    // A heap form may be freed with its window (its "TForm" property):
    // from then on only its address may be used.
    if (!(alive = IsLivingForm(this))) break;
    result = ModalResult;
  }
  EnableAgain(disabled);
  if (alive) Modal = FALSE;
  SetActiveWindow(previous);
  // Posted again as it came: the quit rule of ProcessMessages looks at the
  // window; a window that is gone by now leaves a plain quit.
  if (quit.message == WM_QUIT &&
      !(quit.hwnd && PostMessageA(quit.hwnd, WM_QUIT, quit.wParam, quit.lParam)))
    PostQuitMessage(static_cast<int>(quit.wParam));
  return alive ? ModalResult : result;
}

void TForm::Close() {
  if (Handle) SendMessageA(Handle, WM_CLOSE, 0, 0);
}

void TForm::SetModalResult(int value) {
  if (value != mrNone)
    EndModal(value);
  else
    ModalResult = value;
}

void TForm::EndModal(int result) {
  ModalResult = result;
  // Posted, so that the slot that calls this (OnClose included) has returned
  // before the close runs.
  if (Modal && Handle) PostMessageA(Handle, WM_CLOSE, 0, 0);
}

TForm* NewForm() {
  TForm* form = new (std::nothrow) TForm;
  if (form) RegisterHeapForm(form);
  return form;
}

void TApplication::SetMainForm(TForm* value) {
  MainForm = value;
  if (value && value->Handle) MainWindow = value->Handle;
}

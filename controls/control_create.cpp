// Creating a control's window and giving it a free identifier.
#include "app/platform.h"
#include "app/text.h"
#include "controls/control.h"

namespace {

// 1001 plus the parent's child count, as long as no sibling window or record
// holds it: a destroyed child's number may still be a sibling's.
// Asked of the parent's records, not of its windows: GetDlgItem lists every
// child window through the server, which made creating 1,000 buttons a
// quarter slower. Windows made outside the framework keep the numbers their
// maker gave them.
bool IdentifierTaken(const TControl* control, int candidate) {
  if (const TControl* parent = control->Parent)
    for (const TControl* sibling : parent->Children)
      if (sibling != control && sibling->ControlId == candidate) return true;
  return false;
}

int FreeIdentifier(const TControl* control) {
  int id = 1001 + (control->Parent ? control->Parent->ChildCount : 0);
  while (IdentifierTaken(control, id)) ++id;
  return id;
}

constexpr int kMdiClientMenuId = 0xCAC;

// The system's "place it yourself" is no length: it passes unconverted.
int Pixels(int units, int dpi) {
  return units == CW_USEDEFAULT ? units : UnitsToPixels(units, dpi);
}
constexpr UINT kMdiFirstChild = 0xFF00;

// The first thread to ask, for the life of the process.
LONG g_framework_thread = 0;

}  // namespace

bool IsFrameworkThread() {
  LONG self = static_cast<LONG>(GetCurrentThreadId());
  LONG first = InterlockedCompareExchange(&g_framework_thread, self, 0);
  return first == 0 || first == self;
}

void KeepIdentifierFree(TControl* control) {
  // A child still without a window takes its number when the window is made.
  if (!control->Handle) {
    if (control->ControlId && IdentifierTaken(control, control->ControlId)) control->ControlId = 0;
    return;
  }
  if (!(GetWindowLongA(control->Handle, GWL_STYLE) & WS_CHILD)) return;
  if (control->ControlId && !IdentifierTaken(control, control->ControlId)) return;
  control->ControlId = FreeIdentifier(control);
  SetWindowLongA(control->Handle, GWL_ID, control->ControlId);
}

void TControl::CreateHandle() {
  if (ClassName.empty()) return;
  if (!IsFrameworkThread()) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return;
  }
  HINSTANCE instance = GetModuleHandleA(nullptr);
  // A new window takes its parent's DPI; a top-level one the system's until
  // it is known on which display it landed.
  // A new row is made where its parent's next pass puts it: moving it there
  // afterwards (a resize) costs the system half of making it.
  if (Unlisted && Parent && Align != AlignNone) {
    int l, t, w, h;
    if (NextRowPlace(this, l, t, w, h)) {
      Left = l;
      Top = t;
      Width = w;
      Height = h;
    }
  }
  const int dpi = WindowDpi(ParentHandle);
  const int x = Pixels(Left, dpi), y = Pixels(Top, dpi);
  const int cx = Pixels(Width, dpi), cy = Pixels(Height, dpi);
  // A child gets its identifier from CreateWindowEx itself (its menu
  // argument): a SetWindowLong afterwards is one more server round trip.
  const bool child = (Style & WS_CHILD) != 0;
  const int id = child ? (ControlId ? ControlId : FreeIdentifier(this)) : 0;
  CreatingControl = this;
  if (EqualsIgnoringCase(BaseClassName, "MDICLIENT")) {
    CLIENTCREATESTRUCT ccs = {nullptr, kMdiFirstChild};
    Handle =
        CreateWindowExA(ExStyle, ClassName.c_str(), Text.c_str(), Style, x, y, cx, cy, ParentHandle,
                        reinterpret_cast<HMENU>(kMdiClientMenuId), instance, &ccs);
  } else {
    Handle =
        CreateWindowExA(ExStyle, ClassName.c_str(), Text.c_str(), Style, x, y, cx, cy, ParentHandle,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  }
  CreatingControl = nullptr;
  if (!Handle) return;
  NoteWindow(this);
  WatchWindow(Handle);
  if (!ParentHandle && Left != CW_USEDEFAULT && Width != CW_USEDEFAULT && GetDpi() != dpi) {
    ApplyBounds();
    if (!IsLivingControl(this)) return;  // freed in OnResize
  }
  // A top-level window keeps its menu where a child keeps its identifier.
  if (child) {
    ControlId = id;
    if (GetWindowLongA(Handle, GWL_ID) != id) SetWindowLongA(Handle, GWL_ID, id);
  }
  // A child shows its container's font (a form's Font): the system would give
  // it the System font.
  if ((Style & WS_CHILD) && ParentHandle)
    if (HFONT font = GetFontHandle())
      SendMessageA(Handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (TabOrder >= 0) SetTabOrder(TabOrder);
  SendMessageA(Handle, FM_CREATED, 0, 0);
  if (!IsLivingControl(this)) return;  // freed in OnCreate
  EnableWindow(Handle, Enabled);
  ShowWindow(Handle, Visible ? SW_SHOW : SW_HIDE);
  if (!IsLivingControl(this)) return;  // freed in OnShow
  // Children whose windows went with the old window (RecreateHandle, a form
  // shown again after closing) get theirs again, inside the new one. Making
  // each may run slots that free this record.
  for (size_t i = 0; IsLivingControl(this) && i < Children.size(); ++i) {
    TControl* child = Children[i];
    if (child->Handle) continue;
    child->ParentHandle = Handle;
    child->CreateHandle();
  }
  if (!IsLivingControl(this)) return;
  // A new child is laid out by its parent once listed (SetParent); a listed
  // aligned one made again takes its place now. The parent may be gone (an
  // OnCreate freed it); the layout may run an OnResize that frees this one.
  if (!Unlisted && Align != AlignNone && IsLivingControl(Parent)) {
    Parent->Realign();
    if (!IsLivingControl(this)) return;
  }
  Realign();
  if (!IsLivingControl(this)) return;
  CreateHint();
  // A child paints with its parent's next WM_PAINT, as one made raw does
  // (inside a hidden parent nothing shows): painting each at once made
  // filling a shown form a third dearer.
  if (!child) UpdateWindow(Handle);
}

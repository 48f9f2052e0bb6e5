#include "app/platform.h"
#include "app/application.h"
#include "app/text.h"
#include "controls/control.h"
#include "graphics/font.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

TControl* CreatingControl = nullptr;
TControl* RecreatingControl = nullptr;

namespace {

std::unordered_set<const TControl*>& LivingControls() {
  static std::unordered_set<const TControl*> living;
  return living;
}

// The records by the window they were given (made, wrapped or set), so that
// a destroyed window finds its records at once: a walk over every living
// record per window made destroying a form of N children quadratic. An entry
// counts only while its record is living and still names the window.
std::unordered_multimap<HWND, TControl*>& RecordsByWindow() {
  static std::unordered_multimap<HWND, TControl*> records;
  return records;
}

void ForgetEntry(HWND window, const TControl* control) {
  auto range = RecordsByWindow().equal_range(window);
  for (auto it = range.first; it != range.second; ++it)
    if (it->second == control) {
      RecordsByWindow().erase(it);
      return;
    }
}

std::unordered_set<const TControl*>& Destroying() {
  static std::unordered_set<const TControl*> destroying;
  return destroying;
}

constexpr UINT kStyleChangeFlags =
    SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER;

std::string Trimmed(const std::string& s) {
  const char* blanks = " \t\r\n";
  size_t first = s.find_first_not_of(blanks);
  if (first == std::string::npos) return std::string();
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

bool IsAncestorOrSelf(const TControl* candidate, const TControl* control) {
  for (const TControl* p = candidate; p; p = p->Parent)
    if (p == control) return true;
  return false;
}

}  // namespace

bool IsLivingControl(const TControl* control) {
  return control && LivingControls().count(control) != 0;
}

void BeginDestruction(const TControl* control) { Destroying().insert(control); }

bool SlotsMayRun(const TControl* control) {
  if (Destroying().empty()) return true;
  for (const TControl* c = control; c; c = c->Parent)
    if (Destroying().count(c)) return false;
  return true;
}

TControl* ControlFromWindow(HWND window) {
  if (!window) return nullptr;
  // The link first: it tells apart two records that wrap the same window.
  // A pointer-sized slot: the last 4 bytes on 32-bit Windows, the last 8 on 64-bit.
  const int extra = static_cast<int>(GetClassLongA(window, GCL_CBWNDEXTRA));
  const int link = static_cast<int>(sizeof(LONG_PTR));
  if (extra >= link) {
    auto* linked = reinterpret_cast<TControl*>(GetWindowLongPtrA(window, extra - link));
    if (IsLivingControl(linked) && linked->Handle == window) return linked;
  }
  // Windows of system classes keep their own data in their extra bytes, so
  // their control is found by its handle among the living records instead.
  auto range = RecordsByWindow().equal_range(window);
  for (auto it = range.first; it != range.second; ++it)
    if (IsLivingControl(it->second) && it->second->Handle == window) return it->second;
  return nullptr;
}

void NoteWindow(TControl* control) {
  if (!control->Handle) return;
  auto range = RecordsByWindow().equal_range(control->Handle);
  for (auto it = range.first; it != range.second; ++it)
    if (it->second == control) return;
  RecordsByWindow().emplace(control->Handle, control);
}

TControl::TControl(const std::string& className, const std::string& baseClassName,
                   const std::string& text, int left, int top, int width, int height, DWORD style,
                   DWORD exStyle, TControl* parent)
    : ClassName(className),
      BaseClassName(baseClassName),
      ExStyle(exStyle),
      Style(style),
      Text(text),
      Left(left),
      Top(top),
      Width(width),
      Height(height),
      Enabled((style & WS_DISABLED) ? FALSE : TRUE),
      Visible((style & WS_VISIBLE) ? -1 : 0) {
  LivingControls().insert(this);
  // Stored alone, a parent that never listed the control would be read
  // after it was destroyed (SetAlign realigns it).
  if (parent) SetParent(parent);
}

TControl::TControl(HWND handle) : Handle(handle) {
  LivingControls().insert(this);
  if (!handle) return;
  NoteWindow(this);
  WatchWindow(handle);
  char name[255];
  int n = ::GetClassNameA(handle, name, sizeof name);
  ClassName.assign(name, n > 0 ? n : 0);
  Text = Trimmed(WindowText(handle));
  ExStyle = static_cast<DWORD>(GetWindowLongA(handle, GWL_EXSTYLE));
  Style = static_cast<DWORD>(GetWindowLongA(handle, GWL_STYLE));
  ControlId = GetWindowLongA(handle, GWL_ID);
  RECT r;
  if (GetWindowRect(handle, &r)) {
    const int dpi = WindowDpi(handle);
    Width = PixelsToUnits(r.right - r.left, dpi);
    Height = PixelsToUnits(r.bottom - r.top, dpi);
    POINT corner = {r.left, r.top};
    if (Style & WS_CHILD) MapWindowPoints(HWND_DESKTOP, ::GetParent(handle), &corner, 1);
    Left = PixelsToUnits(corner.x, dpi);
    Top = PixelsToUnits(corner.y, dpi);
  }
  Enabled = IsWindowEnabled(handle);
  Visible = IsWindowVisible(handle);
}

TControl::~TControl() {
  BeginDestruction(this);
  ReleaseHint();
  if (Handle && IsWindow(Handle)) DestroyWindow(Handle);
  if (Brush) DeleteObject(Brush);
  delete OwnFont;
  delete Layout;
  // An aligned child leaves its place to its siblings.
  if (Align != AlignNone && IsLivingControl(Parent) && Parent->Handle) {
    Parent->RemoveChild(this);
    Parent->RequestAlign();
  }
  // Nothing may keep pointing at a destroyed record: leave the parent's list
  // and let go of the children still listed.
  if (IsLivingControl(Parent)) Parent->RemoveChild(this);
  for (TControl* child : Children)
    if (IsLivingControl(child) && child->Parent == this) child->Parent = nullptr;
  if (CreatingControl == this) CreatingControl = nullptr;
  if (RecreatingControl == this) RecreatingControl = nullptr;
  if (Handle) ForgetEntry(Handle, this);
  LivingControls().erase(this);
  Destroying().erase(this);
}

void ForgetWindow(HWND window) {
  if (!window) return;
  // The application's main window is named by handle too.
  if (Application.MainWindow == window) Application.MainWindow = nullptr;
  auto range = RecordsByWindow().equal_range(window);
  std::vector<TControl*> records;
  for (auto it = range.first; it != range.second; ++it) records.push_back(it->second);
  RecordsByWindow().erase(range.first, range.second);
  for (TControl* control : records) {
    if (!IsLivingControl(control)) continue;
    // The children name the window as their parent's: only theirs can.
    for (TControl* child : control->Children)
      if (IsLivingControl(child) && child->ParentHandle == window) child->ParentHandle = nullptr;
    if (control->Handle != window) continue;
    control->Handle = nullptr;
    // A tooltip owned by the window went before it.
    if (control->HintWindow && !IsWindow(control->HintWindow)) control->HintWindow = nullptr;
  }
}

void TControl::SetHandle(HWND value) {
  Handle = value;
  NoteWindow(this);
}

DWORD TControl::GetExStyle() {
  if (Handle) ExStyle = static_cast<DWORD>(GetWindowLongA(Handle, GWL_EXSTYLE));
  return ExStyle;
}

void TControl::SetExStyle(DWORD value) {
  if (value == ExStyle) return;
  ExStyle = value;
  if (!Handle) return;
  // The frame change resizes the client area, and OnResize may free a form:
  // the record is not read after it.
  HWND window = Handle;
  UINT show = Visible ? SWP_SHOWWINDOW : 0;
  SetWindowLongA(window, GWL_EXSTYLE, static_cast<LONG>(value));
  SetWindowPos(window, nullptr, 0, 0, 0, 0, kStyleChangeFlags | show);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

DWORD TControl::GetStyle() {
  if (Handle) Style = static_cast<DWORD>(GetWindowLongA(Handle, GWL_STYLE));
  return Style;
}

void TControl::SetStyle(DWORD value) {
  if (value == Style) return;
  Style = value;
  if (!Handle) return;
  // The frame change resizes the client area, and OnResize may free a form:
  // the record is not read after it.
  HWND window = Handle;
  UINT show = Visible ? SWP_SHOWWINDOW : 0;
  SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(value));
  SetWindowPos(window, nullptr, 0, 0, 0, 0, kStyleChangeFlags | show);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

std::string TControl::GetText() {
  if (Handle) Text = WindowText(Handle);
  return Text;
}

void TControl::SetText(const std::string& value) {
  Text = value;
  if (Handle) SetWindowTextA(Handle, Text.c_str());
  if (AutoSize && IsLivingControl(this)) AdjustSize();
}

void TControl::SetAlign(int value) {
  Align = value;
  // Unaligned, it keeps its distances from where the last pass put it.
  if (value == AlignNone) SetAnchors(Anchors);
  if (Parent) Parent->RequestAlign();
}

void TControl::SetLeft(int value) { SetBounds(value, Top, Width, Height); }

void TControl::SetTop(int value) { SetBounds(Left, value, Width, Height); }

void TControl::SetWidth(int value) { SetBounds(Left, Top, value, Height); }

void TControl::SetHeight(int value) { SetBounds(Left, Top, Width, value); }

RECT PlacementPixels(int left, int top, int width, int height, int dpi) {
  // Each number on its own: a window keeps the size its units give wherever
  // it is placed.
  return {UnitsToPixels(left, dpi), UnitsToPixels(top, dpi), UnitsToPixels(width, dpi),
          UnitsToPixels(height, dpi)};
}

void TControl::ApplyBounds() {
  RECT px = PlacementPixels(Left, Top, Width, Height, GetDpi());
  MoveWindow(Handle, px.left, px.top, px.right, px.bottom, TRUE);
}

int TControl::GetDpi() { return WindowDpi(Handle ? Handle : ParentHandle); }

int TControl::GetClientWidth() {
  RECT r;
  if (Handle && GetClientRect(Handle, &r)) ClientWidth = PixelsToUnits(r.right, GetDpi());
  return ClientWidth;
}

int TControl::GetClientHeight() {
  RECT r;
  if (Handle && GetClientRect(Handle, &r)) ClientHeight = PixelsToUnits(r.bottom, GetDpi());
  return ClientHeight;
}

namespace {

// A control disabled or hidden while the focus is in it would keep the focus
// and take no key: as in dialogs, the focus moves on to the next tab stop
// first (else to the top-level window). False when a slot (OnExit) freed the
// control meanwhile.
bool HandFocusOn(TControl* c) {
  HWND focus = GetFocus();
  if (!focus || (focus != c->Handle && !IsChild(c->Handle, focus)) || !(c->Style & WS_CHILD))
    return true;
  HWND root = GetAncestor(c->Handle, GA_ROOT);
  HWND next = GetNextDlgTabItem(root, c->Handle, FALSE);
  ::SetFocus(next && next != c->Handle && !IsChild(c->Handle, next) ? next : root);
  return IsLivingControl(c);
}

}  // namespace

void TControl::SetEnabled(BOOL value) {
  Enabled = value;
  if (!Handle || (!value && !HandFocusOn(this))) return;
  EnableWindow(Handle, value);
}

BOOL TControl::GetVisible() {
  // IsWindowVisible is false inside a hidden parent, so such children read
  // (and are laid out) as hidden. The field keeps the window's own flag: a
  // window made again inside a form that is still hidden is shown with it.
  if (!Handle) return Visible;
  Visible = (GetWindowLongA(Handle, GWL_STYLE) & WS_VISIBLE) ? -1 : 0;
  return IsWindowVisible(Handle);
}

void TControl::SetVisible(BOOL value) {
  Visible = value;
  // Laid out while still hidden: the children appear in place, in one pass.
  if (value) FlushAlignTree();
  if (Handle) {
    if (!value && !HandFocusOn(this)) return;  // OnExit freed it
    ShowWindow(Handle, value ? SW_SHOW : SW_HIDE);
  }
  // A shown or hidden aligned child takes or leaves its place (one without a
  // window at its creation).
  if (IsLivingControl(this) && Handle && Parent && Align != AlignNone) Parent->RequestAlign();
}

COLORREF TControl::GetColor() {
  LOGBRUSH lb = {};
  if (Brush && GetObjectA(Brush, sizeof lb, &lb)) return lb.lbColor;
  return 0;
}

void TControl::SetColor(COLORREF value) {
  if (Brush) DeleteObject(Brush);
  LOGBRUSH lb = {BS_SOLID, value, 0};
  Brush = CreateBrushIndirect(&lb);
  if (Handle) InvalidateRect(Handle, nullptr, TRUE);
}

void TControl::SetBrush(HBRUSH value) {
  // The previous brush is left alone: a caller that read it may still use it.
  Brush = value;
  if (Handle) InvalidateRect(Handle, nullptr, TRUE);
}

void TControl::SetParent(TControl* value) {
  // A control may not become its own ancestor: every recursive walk of the
  // tree would then run for ever.
  if (value && IsAncestorOrSelf(value, this)) return;
  TControl* previous = Parent;
  // A child window needs its parent's: under a parent that has none yet it is
  // listed and waits (its state kept in the record), and gets its window
  // when the parent does. A top-level window (a form) needs no owner's.
  if (value && !value->Handle && (Style & WS_CHILD)) {
    if (Handle) DestroyHandle();
    if (!IsLivingControl(this) || !IsLivingControl(value)) return;
    Parent = value;
    ParentHandle = nullptr;
    value->AddChild(this);
    if (previous && previous != value && IsLivingControl(previous)) previous->RemoveChild(this);
    if (previous != value) KeepIdentifierFree(this);
    return;
  }
  Parent = value;
  // No parent means a top-level window (the record and the window agree).
  ParentHandle = value ? value->Handle : nullptr;
  if (!Handle) {
    Unlisted = true;  // its parent lays it out once it lists it
    CreateHandle();
    if (IsLivingControl(this)) Unlisted = false;
    // OnCreate may have freed the record: a parent never lists a dead child.
    if (!IsLivingControl(this)) return;
    // A slot run meanwhile may have freed the parent (which did not list
    // the control yet) or the previous one.
    if (!IsLivingControl(Parent)) Parent = nullptr;
    if (!IsLivingControl(previous)) previous = nullptr;
    if (Parent && Handle) {
      Parent->AddChild(this);
      PlaceInParent();  // may run an OnResize that frees this record
      if (!IsLivingControl(this)) return;
    }
    // A parent that does not list the control is not kept: it could be
    // destroyed without telling the control.
    if (Parent && Parent->IndexOfChild(this) < 0) {
      Parent = previous && previous->IndexOfChild(this) >= 0 ? previous : nullptr;
      ParentHandle = Parent ? Parent->Handle : nullptr;
    }
    return;
  }
  // Listed where it goes before anything runs a slot: a slot that frees the
  // control then finds it in one list only. Re-assigning the current parent
  // keeps the control listed there.
  if (previous && previous != Parent) previous->RemoveChild(this);
  if (Parent) Parent->AddChild(this);
  ::SetParent(Handle, ParentHandle);
  if (!IsLivingControl(this)) return;
  if (Parent != previous) KeepIdentifierFree(this);
  // Each layout may run OnResize of a sibling or of the control, which may
  // free the control.
  if (Parent) PlaceInParent();
  if (!IsLivingControl(this)) return;
  Realign();
  if (!IsLivingControl(this)) return;
  // Moved to another top-level window: the tool moves to that one's tooltip.
  if (previous != Parent) CreateHint();
}

TControl* TControl::GetChild(int index) {
  return index >= 0 && index < ChildCount ? Children[index] : nullptr;
}

void TControl::SetIgnoreMouse(BOOL value) {
  IgnoreMouse = value;
  for (TControl* child : Children) child->SetIgnoreMouse(value);
}

void TControl::SetHint(const std::string& value) {
  Hint = value;
  if (!Handle || !HintWindow || !ShowHint) return;
  // The tooltip copies the registered text into lpszText: give it room of
  // its own, never the buffer of a string that may since have shrunk.
  char current[INFOTIPSIZE + 1] = {};
  ToolInfo.lpszText = current;
  SendMessageA(HintWindow, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&ToolInfo));
  ToolInfo.lpszText = Hint.empty() ? nullptr : &Hint[0];
  SendMessageA(HintWindow, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ToolInfo));
}

void TControl::SetShowHint(BOOL value) {
  // The tooltip is shared: a control without hints leaves it instead of
  // switching it off for all.
  if (!value && Handle) ReleaseHint();  // while it still counts as a tool
  ShowHint = value;
  if (value && Handle) CreateHint();
}

void TControl::SetTabStop(BOOL value) {
  DWORD style = GetStyle();
  SetStyle(value ? style | WS_TABSTOP : style & ~static_cast<DWORD>(WS_TABSTOP));
}

int TControl::GetTabOrder() {
  if (!Handle || !::GetParent(Handle)) return TabOrder;
  int index = 0;
  for (HWND w = GetWindow(Handle, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV)) ++index;
  TabOrder = index;
  return TabOrder;
}

void TControl::SetTabOrder(int value) {
  TabOrder = value;
  if (!Handle || value < 0) return;
  // The dialog manager walks siblings in z order: the control goes behind the
  // sibling now at value - 1 (the top for 0).
  HWND after = HWND_TOP;
  if (value > 0) {
    HWND w = GetWindow(Handle, GW_HWNDFIRST);
    for (int i = 0; w && i < value; w = GetWindow(w, GW_HWNDNEXT))
      if (w != Handle && ++i == value) after = w;
    if (after == HWND_TOP) after = HWND_BOTTOM;  // past the last sibling
  }
  SetWindowPos(Handle, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TControl::DestroyHandle() {
  if (!Handle) return;
  HWND window = Handle;
  ReleaseHint();
  DestroyWindow(window);
  // A form may go with its window (the "TForm" property): only the address is
  // used from here on.
  if (IsLivingControl(this) && Handle == window) Handle = nullptr;
}

void TControl::RecreateHandle() {
  TControl* outer = RecreatingControl;
  RecreatingControl = this;
  DestroyHandle();
  RecreatingControl = outer;
  if (IsLivingControl(this)) CreateHandle();
}

void TControl::Invalidate() {
  if (Handle) InvalidateRect(Handle, nullptr, TRUE);
}

void TControl::Refresh() {
  if (!Handle) return;
  RedrawWindow(Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
  UpdateWindow(Handle);
}

void TControl::Update() {
  if (Handle) UpdateWindow(Handle);
}

void TControl::SetFocus() {
  if (Handle) ::SetFocus(Handle);
}

void TControl::BringToFront() {
  if (!Handle) return;
  if (Parent) ZOrderIndex = Parent->IndexOfChild(this);
  BringWindowToTop(Handle);
}

void TControl::RestoreZOrder() {
  if (!Handle || !Parent || ZOrderIndex <= 0) return;
  if (TControl* sibling = Parent->GetChild(ZOrderIndex))
    SetWindowPos(Handle, sibling->Handle, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
}

// Both sides in units of the window's DPI, as every number a program sees.
void TControl::ClientToScreen(POINT* point) {
  if (!Handle) return;
  const int dpi = GetDpi();
  POINT p = {UnitsToPixels(point->x, dpi), UnitsToPixels(point->y, dpi)};
  if (::ClientToScreen(Handle, &p)) *point = {PixelsToUnits(p.x, dpi), PixelsToUnits(p.y, dpi)};
}

void TControl::ScreenToClient(POINT* point) {
  if (!Handle) return;
  const int dpi = GetDpi();
  POINT p = {UnitsToPixels(point->x, dpi), UnitsToPixels(point->y, dpi)};
  if (::ScreenToClient(Handle, &p)) *point = {PixelsToUnits(p.x, dpi), PixelsToUnits(p.y, dpi)};
}

int TControl::IndexOfChild(TControl* child) {
  // From both ends at once: children freed in creation order or in reverse
  // (a vector of records cleared, members destroyed) are found at once.
  for (size_t front = 0, back = Children.size(); front < back; ++front) {
    if (Children[front] == child) return static_cast<int>(front);
    if (Children[--back] == child) return static_cast<int>(back);
  }
  return -1;
}

void TControl::PlaceInParent() {
  // Only an aligned child (or one an auto-sized parent grows for) changes
  // the parent's layout; the others take their distances where they stand.
  if (Align != AlignNone || Parent->AutoSize)
    Parent->RequestAlign();
  else if (Anchors != (AnchorLeft | AnchorTop))
    SetAnchors(Anchors);
}

void TControl::AddChild(TControl* child) {
  if (IndexOfChild(child) >= 0) return;
  Children.push_back(child);
  ChildCount = static_cast<int>(Children.size());
}

void TControl::InsertChild(int index, TControl* child) {
  if (IndexOfChild(child) >= 0 || index < 0 || index >= ChildCount) return;
  Children.insert(Children.begin() + index, child);
  ChildCount = static_cast<int>(Children.size());
}

void TControl::RemoveChild(TControl* child) {
  int index = IndexOfChild(child);
  if (index < 0) return;
  Children.erase(Children.begin() + index);
  ChildCount = static_cast<int>(Children.size());
  if (Children.empty()) std::vector<TControl*>().swap(Children);
}

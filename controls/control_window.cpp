// Creating a control's window, laying out aligned children and the hint.
#include "app/platform.h"
#include "app/text.h"
#include "controls/control.h"

namespace {

constexpr int kMdiClientMenuId = 0xCAC;
constexpr UINT kMdiFirstChild = 0xFF00;

void Place(TControl* c, int x, int y, int width, int height) {
  MoveWindow(c->Handle, x, y, width, height, TRUE);
  c->Left = x;
  c->Top = y;
  c->Width = width;
  c->Height = height;
}

// Indexes, not iterators: a moved child may change the list while it handles
// its WM_SIZE.
template <typename F>
void EachVisible(TControl* parent, int align, bool backwards, F place) {
  int n = static_cast<int>(parent->Children.size());
  for (int k = 0; k < n && k < static_cast<int>(parent->Children.size()); ++k) {
    TControl* c = parent->Children[backwards ? parent->Children.size() - 1 - k : k];
    if (c->Align == align && c->GetVisible()) place(c);
  }
}

}  // namespace

void TControl::CreateHandle() {
  if (ClassName.empty()) return;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  CreatingControl = this;
  if (EqualsIgnoringCase(BaseClassName, "MDICLIENT")) {
    CLIENTCREATESTRUCT ccs = {nullptr, kMdiFirstChild};
    Handle =
        CreateWindowExA(ExStyle, ClassName.c_str(), Text.c_str(), Style, Left, Top, Width, Height,
                        ParentHandle, reinterpret_cast<HMENU>(kMdiClientMenuId), instance, &ccs);
  } else {
    Handle = CreateWindowExA(ExStyle, ClassName.c_str(), Text.c_str(), Style, Left, Top, Width,
                             Height, ParentHandle, nullptr, instance, nullptr);
  }
  CreatingControl = nullptr;
  if (!Handle) return;
  if (ControlId == 0) ControlId = 1001 + (Parent ? Parent->ChildCount : 0);
  SetWindowLongA(Handle, GWL_ID, ControlId);
  // A child shows its container's font (a form's Font): the system would give
  // it the System font.
  if ((Style & WS_CHILD) && ParentHandle)
    if (LRESULT font = SendMessageA(ParentHandle, WM_GETFONT, 0, 0))
      SendMessageA(Handle, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
  if (TabOrder >= 0) SetTabOrder(TabOrder);
  SendMessageA(Handle, FM_CREATED, 0, 0);
  EnableWindow(Handle, Enabled);
  ShowWindow(Handle, Visible ? SW_SHOW : SW_HIDE);
  if (Parent) Parent->Realign();
  Realign();
  CreateHint();
  UpdateWindow(Handle);
}

// Passes run top, bottom, left, right, client: rows take the full width, the
// columns fit between them and client children share what is left.
void TControl::Realign() {
  if (ChildCount <= 0) return;
  bool tab = EqualsIgnoringCase(BaseClassName, "systabcontrol32");
  RECT item = {};
  if (tab) SendMessageA(Handle, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
  int w = GetClientWidth();
  int h = GetClientHeight();
  int left = tab ? 4 : 0;
  int top = tab ? item.bottom + 2 : 0;
  EachVisible(this, AlignTop, false, [&](TControl* c) {
    top += c->Height;
    Place(c, 0, top - c->Height, w, c->Height);
  });
  int bottom = tab ? h - 4 : h;
  EachVisible(this, AlignBottom, false, [&](TControl* c) {
    bottom -= c->Height;
    Place(c, 0, bottom, w, c->Height);
  });
  EachVisible(this, AlignLeft, false, [&](TControl* c) {
    left += c->Width;
    Place(c, left - c->Width, top, c->Width, bottom - top);
  });
  // Backwards, so right-aligned children read left to right in list order.
  int right = tab ? w - 6 : w;
  EachVisible(this, AlignRight, true, [&](TControl* c) {
    right -= c->Width;
    Place(c, right, top, c->Width, bottom - top);
  });
  EachVisible(this, AlignClient, false,
              [&](TControl* c) { Place(c, left, top, right - left, bottom - top); });
}

namespace {

// The record whose top-level window holds the shared tooltip: the farthest
// ancestor reached through child windows.
TControl* HintHolder(TControl* c) {
  while (c->Parent && (c->Style & WS_CHILD)) c = c->Parent;
  return c;
}

bool IsTooltipOf(HWND tip, HWND owner) {
  char name[32];
  return tip && IsWindow(tip) && GetWindow(tip, GW_OWNER) == owner &&
         GetClassNameA(tip, name, sizeof name) && lstrcmpiA(name, TOOLTIPS_CLASSA) == 0;
}

}  // namespace

void TControl::CreateHint() {
  if (!Handle) return;
  TControl* holder = HintHolder(this);
  if (!holder->Handle) return;
  HWND owner = GetAncestor(holder->Handle, GA_ROOT);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  // A window handle outlives nothing: the holder's tooltip counts only while
  // it is a tooltip that its window still owns.
  if (!IsTooltipOf(holder->HintWindow, owner)) {
    holder->HintWindow = CreateWindowExA(0, TOOLTIPS_CLASSA, "", TTS_ALWAYSTIP, 0, 0, 0, 0, owner,
                                         nullptr, instance, nullptr);
    SendMessageA(holder->HintWindow, TTM_ACTIVATE, TRUE, 0);
  }
  if (HintWindow && HintWindow != holder->HintWindow) ReleaseHint();
  HintWindow = holder->HintWindow;
  ToolInfo.cbSize = TTTOOLINFOA_V2_SIZE;  // 44: the form without lpReserved
  ToolInfo.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  if (Parent) ToolInfo.hwnd = Parent->Handle;
  ToolInfo.uId = reinterpret_cast<UINT_PTR>(Handle);
  ToolInfo.hinst = instance;
  ToolInfo.lpszText = Hint.empty() ? nullptr : &Hint[0];
  // A control that shows no hint is no tool of the tooltip at all.
  if (ShowHint) SendMessageA(HintWindow, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ToolInfo));
}

void TControl::ReleaseHint() {
  if (!HintWindow) return;
  if (IsWindow(HintWindow)) {
    if (Handle && GetWindow(HintWindow, GW_OWNER) == Handle) {
      DestroyWindow(HintWindow);
    } else if (ShowHint && ToolInfo.uId) {  // only a control that shows hints is a tool
      TOOLINFOA ti = ToolInfo;
      ti.lpszText = nullptr;
      SendMessageA(HintWindow, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    }
  }
  HintWindow = nullptr;
}

// The shared tooltip of a top-level window and each control's tool in it.
#include "app/platform.h"
#include "app/text.h"
#include "controls/control.h"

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

// Takes the control's tool, as it was registered, out of its tooltip: a tool
// is known by its container's window and its own.
void DropTool(TControl* c) {
  if (!c->ShowHint || !c->ToolInfo.uId || !IsWindow(c->HintWindow)) return;
  TOOLINFOA ti = c->ToolInfo;
  ti.lpszText = nullptr;
  SendMessageA(c->HintWindow, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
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
  // Moved to another container of the same window: the tool registered
  // for the old one goes first.
  if (HintWindow && HintWindow != holder->HintWindow)
    ReleaseHint();
  else if (HintWindow)
    DropTool(this);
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
    } else {
      DropTool(this);  // only a control that shows hints is a tool
    }
  }
  HintWindow = nullptr;
}

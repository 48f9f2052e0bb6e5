#include "app/platform.h"
#include "app/dpi.h"
#include "app/text.h"
#include "controls/tool_bar.h"

#include <algorithm>
#include <unordered_map>

#include "graphics/image_list.h"
#include "menus/menu.h"
#include "menus/menu_item.h"

namespace {

LRESULT CALLBACK ToolBarProc(HWND, UINT, WPARAM, LPARAM);

TControlClass ToolBarClass("TToolBar", TOOLBARCLASSNAMEA, ToolBarProc);

// Our layout places the bar: the system's own placing and divider are off.
constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS |
                         CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER;

const BYTE kButtonStyle[] = {
    BTNS_BUTTON,    // ButtonNormal
    BTNS_CHECK,     // ButtonCheck
    BTNS_DROPDOWN,  // ButtonDropDown
    BTNS_SEP,       // ButtonSeparator
};

BYTE StyleOf(const TToolButton* b) {
  int s = b->Style >= ButtonNormal && b->Style <= ButtonSeparator ? b->Style : ButtonNormal;
  BYTE style = kButtonStyle[s];
  if (b->Style == ButtonCheck && b->Grouped) style |= BTNS_GROUP;
  if (!b->Caption.empty()) style |= BTNS_AUTOSIZE;
  return style;
}

BYTE StateOf(const TToolButton* b) {
  return static_cast<BYTE>((b->Enabled ? TBSTATE_ENABLED : 0) | (b->Down ? TBSTATE_CHECKED : 0));
}

int IndexOf(TToolBar* bar, const TToolButton* b) {
  auto it = std::find(bar->Buttons.begin(), bar->Buttons.end(), b);
  return it == bar->Buttons.end() ? -1 : static_cast<int>(it - bar->Buttons.begin());
}

void Insert(TToolBar* bar, TToolButton* b, int index) {
  if (!bar->Handle) return;
  TBBUTTON tb = {};
  tb.iBitmap = b->Style == ButtonSeparator ? 8 : (b->ImageIndex >= 0 ? b->ImageIndex : I_IMAGENONE);
  tb.idCommand = b->CommandId;
  tb.fsState = StateOf(b);
  tb.fsStyle = StyleOf(b);
  tb.iString = b->Caption.empty() ? -1 : reinterpret_cast<INT_PTR>(b->Caption.c_str());
  SendMessageA(bar->Handle, TB_INSERTBUTTONA, index, reinterpret_cast<LPARAM>(&tb));
}

// A fresh window gets the records' buttons again.
void Fill(TToolBar* bar) {
  SendMessageA(bar->Handle, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageA(bar->Handle, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  if (bar->Images)
    SendMessageA(bar->Handle, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(bar->Images->Handle));
  for (size_t i = 0; i < bar->Buttons.size(); ++i)
    Insert(bar, bar->Buttons[i], static_cast<int>(i));
  bar->AdjustHeight();
}

TToolButton* ButtonById(TToolBar* bar, int id) {
  for (TToolButton* b : bar->Buttons)
    if (b->CommandId == id) return b;
  return nullptr;
}

void ShowDropdown(TToolBar* bar, TToolButton* b) {
  if (!b->DropdownMenu) return;
  RECT r = {};
  SendMessageA(bar->Handle, TB_GETRECT, b->CommandId, reinterpret_cast<LPARAM>(&r));
  MapWindowPoints(bar->Handle, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
  // The choice comes back to the bar, which finds the item in this menu.
  b->DropdownMenu->Window = bar->Handle;
  b->DropdownMenu->PopupAtPixels(r.left, r.bottom);
}

const TMainMenu& NoMainMenu() {
  static TMainMenu none;
  return none;
}

// The tip text of a button, in the form the bar asked for.
LRESULT InfoTip(TToolBar* bar, UINT code, LPARAM l) {
  if (code == TBN_GETINFOTIPA) {
    auto* tip = reinterpret_cast<NMTBGETINFOTIPA*>(l);
    if (TToolButton* b = ButtonById(bar, tip->iItem))
      if (tip->pszText && tip->cchTextMax > 0)
        lstrcpynA(tip->pszText, b->Hint.c_str(), tip->cchTextMax);
  } else {
    auto* tip = reinterpret_cast<NMTBGETINFOTIPW*>(l);
    if (TToolButton* b = ButtonById(bar, tip->iItem))
      if (tip->pszText && tip->cchTextMax > 0)
        lstrcpynW(tip->pszText, WideText(b->Hint).c_str(), tip->cchTextMax);
  }
  return 0;
}

LRESULT CALLBACK ToolBarProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  auto* bar = static_cast<TToolBar*>(ToolBarClass.Record(h, m));
  if (!bar) return ToolBarClass.CallBase(h, m, w, l);
  switch (m) {
    case FM_CREATED:
      Fill(bar);
      return 0;
    case FM_COMMAND:  // a press, reflected by the form (code, id)
      if (TToolButton* b = ButtonById(bar, static_cast<int>(l))) {
        if (b->Style == ButtonCheck)
          for (TToolButton* other : bar->Buttons) other->Down = other->GetDown();
        b->Click();
      }
      return 0;
    case FM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NMHDR*>(l);
      if (!hdr || hdr->hwndFrom != h) return 0;
      if (hdr->code == static_cast<UINT>(TBN_DROPDOWN)) {
        auto* nm = reinterpret_cast<const NMTOOLBARA*>(l);
        if (TToolButton* b = ButtonById(bar, nm->iItem)) ShowDropdown(bar, b);
        return TBDDRET_DEFAULT;
      }
      if (hdr->code == static_cast<UINT>(TBN_GETINFOTIPA) ||
          hdr->code == static_cast<UINT>(TBN_GETINFOTIPW))
        return InfoTip(bar, hdr->code, l);
      return 0;
    }
    case WM_MENUCOMMAND:
      for (TToolButton* b : bar->Buttons)
        if (b->DropdownMenu)
          if (TMenuItem* item = FindChosenItem(NoMainMenu(), *b->DropdownMenu,
                                               reinterpret_cast<HMENU>(l), static_cast<int>(w))) {
            item->Click();
            return 0;
          }
      return 0;
    case FM_CTLCOLOR:
      return ParentBackground(bar, reinterpret_cast<HDC>(w));
  }
  return ToolBarClass.CallBase(h, m, w, l);
}

std::unordered_map<const TMenuItem*, TAction*>& ItemActions() {
  static std::unordered_map<const TMenuItem*, TAction*> actions;
  return actions;
}

void ExecuteItemAction(TMenuItem* item) {
  auto it = ItemActions().find(item);
  if (it != ItemActions().end()) it->second->Execute();
}

}  // namespace

TToolButton::TToolButton(TToolBar* toolBar, const std::string& caption, int imageIndex, int style)
    : Caption(caption), ImageIndex(imageIndex), Style(style) {
  if (toolBar) toolBar->AddButton(this);
}

TToolButton::~TToolButton() {
  if (Action) Action->Unlink(this);
  if (ToolBar) ToolBar->RemoveButton(this);
}

void TToolButton::SetCaption(const std::string& value) {
  Caption = value;
  // The text of a button is set at insertion: it goes in again.
  if (ToolBar && ToolBar->Handle) {
    TToolBar* bar = ToolBar;
    int index = IndexOf(bar, this);
    SendMessageA(bar->Handle, TB_DELETEBUTTON, index, 0);
    Insert(bar, this, index);
    bar->AdjustHeight();
  }
}

void TToolButton::SetImageIndex(int value) {
  ImageIndex = value;
  if (ToolBar && ToolBar->Handle)
    SendMessageA(ToolBar->Handle, TB_CHANGEBITMAP, CommandId, value >= 0 ? value : I_IMAGENONE);
}

BOOL TToolButton::GetDown() {
  if (ToolBar && ToolBar->Handle)
    Down = SendMessageA(ToolBar->Handle, TB_ISBUTTONCHECKED, CommandId, 0) != 0;
  return Down;
}

void TToolButton::SetDown(BOOL value) {
  Down = value;
  if (ToolBar && ToolBar->Handle) {
    SendMessageA(ToolBar->Handle, TB_CHECKBUTTON, CommandId, MAKELONG(value != 0, 0));
    if (value && Grouped)  // the group's other button comes up
      for (TToolButton* other : ToolBar->Buttons) other->Down = other->GetDown();
  }
}

void TToolButton::SetEnabled(BOOL value) {
  Enabled = value;
  if (ToolBar && ToolBar->Handle)
    SendMessageA(ToolBar->Handle, TB_ENABLEBUTTON, CommandId, MAKELONG(value != 0, 0));
}

void TToolButton::Click() {
  if (Action)
    Action->Execute();
  else if (OnClick)
    OnClick(this);
}

TToolBar::TToolBar(TControl* parent)
    : TControl("TToolBar", TOOLBARCLASSNAMEA, "", 0, 0, 100, 29, kStyle, 0, nullptr) {
  Align = AlignTop;
  ToolBarClass.Add(this);
  if (parent) SetParent(parent);
}

TToolBar::~TToolBar() {
  for (TToolButton* b : Buttons) b->ToolBar = nullptr;
  Buttons.clear();
  ToolBarClass.Release(this);
}

TToolButton* TToolBar::GetButton(int index) {
  return index >= 0 && index < GetButtonCount() ? Buttons[index] : nullptr;
}

void TToolBar::SetImages(TImageList* value) {
  Images = value;
  if (!Handle) return;
  SendMessageA(Handle, TB_SETIMAGELIST, 0,
               reinterpret_cast<LPARAM>(value ? value->Handle : nullptr));
  AdjustHeight();
}

void TToolBar::AddButton(TToolButton* button) {
  if (!button || button->ToolBar == this) return;
  if (button->ToolBar) button->ToolBar->RemoveButton(button);
  button->ToolBar = this;
  button->CommandId = NextCommandId++;
  Buttons.push_back(button);
  Insert(this, button, GetButtonCount() - 1);
  AdjustHeight();
}

void TToolBar::RemoveButton(TToolButton* button) {
  int index = IndexOf(this, button);
  if (index < 0) return;
  Buttons.erase(Buttons.begin() + index);
  button->ToolBar = nullptr;
  if (Handle) SendMessageA(Handle, TB_DELETEBUTTON, index, 0);
}

void TToolBar::AdjustHeight() {
  if (!Handle) return;
  DWORD size = static_cast<DWORD>(SendMessageA(Handle, TB_GETBUTTONSIZE, 0, 0));
  int height = PixelsToUnits(HIWORD(size) + 6, WindowDpi(Handle));
  if (height != Height) SetHeight(height);
}

TAction::~TAction() {
  for (TMenuItem* item : MenuItems) {
    ItemActions().erase(item);
    item->OnClick = nullptr;
  }
  for (TToolButton* b : ToolButtons) b->Action = nullptr;
}

void TAction::SetEnabled(BOOL value) {
  Enabled = value;
  for (TMenuItem* item : MenuItems) item->SetEnabled(value);
  for (TToolButton* b : ToolButtons) b->SetEnabled(value);
}

void TAction::Execute() {
  if (Enabled && OnExecute) OnExecute(this);
}

void TAction::Link(TMenuItem* item) {
  if (!item || std::find(MenuItems.begin(), MenuItems.end(), item) != MenuItems.end()) return;
  MenuItems.push_back(item);
  ItemActions()[item] = this;
  item->OnClick = ExecuteItemAction;
  item->SetEnabled(Enabled);
}

void TAction::Link(TToolButton* button) {
  if (!button || button->Action == this) return;
  if (button->Action) button->Action->Unlink(button);
  ToolButtons.push_back(button);
  button->Action = this;
  button->SetEnabled(Enabled);
}

void TAction::Unlink(TMenuItem* item) {
  auto it = std::find(MenuItems.begin(), MenuItems.end(), item);
  if (it == MenuItems.end()) return;
  MenuItems.erase(it);
  ItemActions().erase(item);
  item->OnClick = nullptr;
}

void TAction::Unlink(TToolButton* button) {
  auto it = std::find(ToolButtons.begin(), ToolButtons.end(), button);
  if (it == ToolButtons.end()) return;
  ToolButtons.erase(it);
  button->Action = nullptr;
}

// The form's say before a context menu opens.
#include "app/platform.h"
#include "forms/form.h"

#include "app/dpi.h"

bool ContextPopupHandled(TControl* control, POINT screen) {
  TControl* top = control;
  while (top && !IsLivingForm(top)) top = top->Parent;
  auto* form = static_cast<TForm*>(top);
  if (!form || !form->OnContextPopup || !control->Handle) return false;
  POINT pt = screen;
  if (screen.x == -1 && screen.y == -1) {  // from the keyboard: the control's centre
    RECT r;
    GetClientRect(control->Handle, &r);
    pt = {r.right / 2, r.bottom / 2};
  } else {
    ScreenToClient(control->Handle, &pt);
  }
  int dpi = WindowDpi(control->Handle);
  pt = {PixelsToUnits(pt.x, dpi), PixelsToUnits(pt.y, dpi)};
  BOOL handled = FALSE;
  form->OnContextPopup(control, pt, handled);
  return handled || !IsLivingControl(control);
}

bool ShowControlMenu(TControl* control, TPopupMenu* menu, LPARAM point, RECT row) {
  if (!menu || !menu->Count || !control->Handle) return false;
  POINT pt = {static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
  if (point == -1) {
    if (IsRectEmpty(&row)) GetClientRect(control->Handle, &row);
    pt = {row.left + 8, (row.top + row.bottom) / 2};
    ClientToScreen(control->Handle, &pt);
  }
  if (ContextPopupHandled(control, pt)) return true;
  menu->Window = control->Handle;  // the choice comes back to the control
  menu->PopupAtPixels(pt.x, pt.y);
  return true;
}

bool ControlMenuCommand(TPopupMenu* menu, WPARAM position, LPARAM nativeMenu) {
  static TMainMenu none;  // a control has no bar
  if (!menu) return false;
  TMenuItem* item =
      FindChosenItem(none, *menu, reinterpret_cast<HMENU>(nativeMenu), static_cast<int>(position));
  if (item) item->Click();  // the last thing done here: the slot may free anything
  return item != nullptr;
}

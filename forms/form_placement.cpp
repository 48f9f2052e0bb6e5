// Saving and restoring where a form was, through either kind of settings.
#include "app/platform.h"
#include "app/dpi.h"
#include "app/registry_ini_file.h"
#include "collections/ini_file.h"
#include "forms/form.h"

#include <algorithm>
#include <cstdint>

namespace {

// rcNormalPosition is in work-area coordinates of the window's monitor,
// which differ from the screen's where a task bar sits at the top or left.
POINT WorkAreaOffset(HMONITOR monitor) {
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoA(monitor, &info)) return POINT{0, 0};
  return POINT{info.rcWork.left - info.rcMonitor.left, info.rcWork.top - info.rcMonitor.top};
}

// The rectangle moved (and shrunk where needed) into a monitor's work area:
// the one it lies on, else the primary one, centred there.
RECT Fitted(RECT r) {
  HMONITOR monitor = MonitorFromRect(&r, MONITOR_DEFAULTTONULL);
  const bool lost = monitor == nullptr;
  if (lost) monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoA(monitor, &info)) return r;
  const RECT& work = info.rcWork;
  LONG width = std::min(r.right - r.left, work.right - work.left);
  LONG height = std::min(r.bottom - r.top, work.bottom - work.top);
  LONG left = r.left, top = r.top;
  if (lost) {
    left = work.left + (work.right - work.left - width) / 2;
    top = work.top + (work.bottom - work.top - height) / 2;
  }
  left = std::max(work.left, std::min(left, work.right - width));
  top = std::max(work.top, std::min(top, work.bottom - height));
  return RECT{left, top, left + width, top + height};
}

template <typename Settings>
bool Save(TForm* form, Settings& ini, const std::string& section) {
  // The fields are units; a window not made yet will take the system's DPI.
  const int dpi = SystemDpi();
  RECT r = {UnitsToPixels(form->Left, dpi), UnitsToPixels(form->Top, dpi),
            UnitsToPixels(form->Left + form->Width, dpi),
            UnitsToPixels(form->Top + form->Height, dpi)};
  bool maximized = form->PlacedMaximized != FALSE;
  if (form->Handle) {
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof wp;
    if (!GetWindowPlacement(form->Handle, &wp)) return false;
    POINT offset = WorkAreaOffset(MonitorFromWindow(form->Handle, MONITOR_DEFAULTTONEAREST));
    r = wp.rcNormalPosition;
    OffsetRect(&r, offset.x, offset.y);
    // Restored maximized but not shown yet counts as maximized too.
    maximized = IsZoomed(form->Handle) ||
                (IsIconic(form->Handle) && (wp.flags & WPF_RESTORETOMAXIMIZED)) ||
                (!IsWindowVisible(form->Handle) && form->PlacedMaximized);
  }
  return ini.WriteInteger(section, "Left", r.left) && ini.WriteInteger(section, "Top", r.top) &&
         ini.WriteInteger(section, "Width", r.right - r.left) &&
         ini.WriteInteger(section, "Height", r.bottom - r.top) &&
         ini.WriteBool(section, "Maximized", maximized);
}

template <typename Settings>
bool Restore(TForm* form, const Settings& ini, const std::string& section) {
  const int missing = INT32_MIN;
  int left = ini.ReadInteger(section, "Left", missing),
      top = ini.ReadInteger(section, "Top", missing);
  int width = ini.ReadInteger(section, "Width", missing);
  int height = ini.ReadInteger(section, "Height", missing);
  if (left == missing || top == missing || width <= 0 || height <= 0) return false;
  const bool maximized = ini.ReadBool(section, "Maximized", false);
  RECT r = Fitted(RECT{left, top, left + width, top + height});
  if (!form->Handle) {
    const int dpi = SystemDpi();
    form->Left = PixelsToUnits(r.left, dpi);
    form->Top = PixelsToUnits(r.top, dpi);
    form->Width = PixelsToUnits(r.right - r.left, dpi);
    form->Height = PixelsToUnits(r.bottom - r.top, dpi);
    form->PlacedMaximized = maximized;
    return true;
  }
  const bool visible = IsWindowVisible(form->Handle) != 0;
  WINDOWPLACEMENT wp = {};
  wp.length = sizeof wp;
  GetWindowPlacement(form->Handle, &wp);
  POINT offset = WorkAreaOffset(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST));
  OffsetRect(&r, -offset.x, -offset.y);
  wp.rcNormalPosition = r;
  wp.flags = 0;
  wp.showCmd = !visible ? SW_HIDE : maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  // Maximized while hidden: TForm::SetVisible shows it so.
  form->PlacedMaximized = maximized && !visible;
  // The dispatcher brings the record's fields along.
  return SetWindowPlacement(form->Handle, &wp) != FALSE;
}

}  // namespace

bool TForm::SavePlacement(TIniFile& ini, const std::string& section) {
  return Save(this, ini, section);
}
bool TForm::SavePlacement(TRegistryIniFile& ini, const std::string& section) {
  return Save(this, ini, section);
}
bool TForm::RestorePlacement(const TIniFile& ini, const std::string& section) {
  return Restore(this, ini, section);
}
bool TForm::RestorePlacement(const TRegistryIniFile& ini, const std::string& section) {
  return Restore(this, ini, section);
}

#include "testing/driver.h"

#include <cstdio>
#include <map>
#include <vector>

#include "app/application.h"
#include "app/dpi.h"
#include "controls/control.h"
#include "controls/list_box.h"
#include "forms/form.h"
#include "menus/menu_item.h"

namespace fwtest {
namespace {

// Work that keeps a step from being over. Timers do not count: a caret or a
// clock would keep the queue busy for ever.
constexpr UINT kWork = QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE | QS_PAINT | QS_HOTKEY;
constexpr UINT kSysTimer = 0x0118;
// How long a look at an empty queue waits for more before it counts as quiet.
constexpr DWORD kQuietMs = 4;

UINT g_last_message = 0;
HWND g_last_window = nullptr;

std::string Utf8(const wchar_t* text, int length) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n : 0, '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, &out[0], n, nullptr, nullptr);
  return out;
}

std::wstring Wide(const std::string& text) {
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring out(n > 0 ? n : 0, L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), &out[0], n);
  return out;
}

std::string ClassOf(HWND window) {
  wchar_t name[256];
  int n = GetClassNameW(window, name, 256);
  return Utf8(name, n > 0 ? n : 0);
}

// "&Save as...\tCtrl+Shift+S" reads "Save as...": "&&" is a plain "&".
std::string Caption(std::string text) {
  size_t tab = text.find('\t');
  if (tab != std::string::npos) text.erase(tab);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size())
      ++i;
    else if (text[i] == '&')
      continue;
    out += text[i];
  }
  return out;
}

const char* Describe(HWND window) {
  static char text[160];
  if (!window) return "nothing";
  snprintf(text, sizeof text, "a \"%s\" window captioned \"%s\"", ClassOf(window).c_str(),
           WindowText(window).c_str());
  return text;
}

TCheck Usable(HWND window, const char* step) {
  if (!window) return Failf("%s: the control has no window", step);
  if (!IsWindow(window)) return Failf("%s: the control's window is gone", step);
  if (!IsWindowVisible(window)) return Failf("%s: %s is not visible", step, Describe(window));
  return Pass();
}

bool IsSelfOrDescendant(HWND window, HWND of) {
  for (HWND w = window; w; w = GetParent(w))
    if (w == of) return true;
  return false;
}

void SendMouse(DWORD flags) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  SendInput(1, &in, sizeof in);
}

// A real move to a screen point: the cursor is put there, and a move of
// nothing makes the input the system delivers as any hand's.
void MoveTo(POINT p) {
  SetCursorPos(p.x, p.y);
  SendMouse(MOUSEEVENTF_MOVE);
}

// Brings the window's top level forward and checks that the point lands on
// the window itself, not on something above it.
TCheck Reach(HWND window, POINT screen, const char* step) {
  if (TCheck c = Usable(window, step); !c) return c;
  if (TCheck c = BringToFront(window); !c) return c;
  HWND hit = WindowFromPoint(screen);
  if (!IsSelfOrDescendant(hit, window)) {
    std::string what = Describe(window);
    return Failf("%s: the point (%ld, %ld) on %s is covered by %s", step, screen.x, screen.y,
                 what.c_str(), Describe(hit));
  }
  return Pass();
}

POINT ScreenPoint(HWND window, int x, int y) {
  int dpi = WindowDpi(window);
  POINT p = {UnitsToPixels(x, dpi), UnitsToPixels(y, dpi)};
  ClientToScreen(window, &p);
  return p;
}

POINT Centre(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(window, &p);
  return p;
}

TCheck ClickAtScreen(HWND window, POINT p, DWORD down, DWORD up, int times, const char* step) {
  if (TCheck c = Reach(window, p, step); !c) return c;
  MoveTo(p);
  for (int i = 0; i < times; ++i) {
    SendMouse(down);
    SendMouse(up);
  }
  return WaitForIdle();
}

void SendKey(WORD vk, bool up) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
  switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_INSERT:
    case VK_DELETE:
    case VK_APPS:
      in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
      break;
    default:
      break;
  }
  if (up) in.ki.dwFlags |= KEYEVENTF_KEYUP;
  SendInput(1, &in, sizeof in);
}

void Tap(WORD vk, int times = 1) {
  for (int i = 0; i < times; ++i) {
    SendKey(vk, false);
    SendKey(vk, true);
  }
}

void TypeCharacters(const std::wstring& text) {
  for (wchar_t c : text) {
    if (c == L'\n') {
      Tap(VK_RETURN);
    } else if (c == L'\t') {
      Tap(VK_TAB);
    } else if (c == L'\b') {
      Tap(VK_BACK);
    } else if (c != L'\r') {
      INPUT in[2] = {};
      in[0].type = in[1].type = INPUT_KEYBOARD;
      in[0].ki.wScan = in[1].ki.wScan = c;
      in[0].ki.dwFlags = KEYEVENTF_UNICODE;
      in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
      SendInput(2, in, sizeof(INPUT));
    }
  }
}

struct MenuEntry {
  std::string caption;
  bool separator, disabled;
  HMENU submenu;
};

std::vector<MenuEntry> EntriesOf(HMENU menu) {
  std::vector<MenuEntry> entries;
  int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    wchar_t text[512] = {};
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 511;
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    entries.push_back({Caption(Utf8(text, lstrlenW(text))), (info.fType & MFT_SEPARATOR) != 0,
                       (info.fState & MFS_DISABLED) != 0, info.hSubMenu});
  }
  return entries;
}

std::map<UINT_PTR, std::pair<void (*)(void*), void*>>& Pending() {
  static std::map<UINT_PTR, std::pair<void (*)(void*), void*>> pending;
  return pending;
}

void CALLBACK LaterProc(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  auto it = Pending().find(id);
  if (it == Pending().end()) return;
  auto call = it->second;
  Pending().erase(it);
  call.first(call.second);
}

}  // namespace

bool PumpOnce() {
  MSG msg;
  if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) return false;
  g_last_message = msg.message;
  g_last_window = msg.hwnd;
  // Inside a system dialog's own loop (a step run from Later), its keys need
  // the dialog manager that loop would have called: Enter presses its default
  // button, Tab moves between its controls.
  HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (root && ClassOf(root) == "#32770" && msg.message >= WM_KEYFIRST &&
      msg.message <= WM_KEYLAST) {
    if (!PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) return true;
    if (!IsDialogMessageW(root, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    return true;
  }
  Application.ProcessMessages();
  return true;
}

TCheck WaitFailed(const char* what, DWORD timeoutMs) {
  return Failf("%s did not happen within %lu ms (the last message handled was 0x%04x for %s)", what,
               static_cast<unsigned long>(timeoutMs), g_last_message,
               Describe(IsWindow(g_last_window) ? g_last_window : nullptr));
}

TCheck WaitForIdle(DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  int handled = 0;
  for (int quiet = 0; quiet < 2;) {
    if (GetTickCount() - start > timeoutMs)
      return Failf(
          "the queue was still busy after %lu ms: %d messages handled, the last 0x%04x for %s",
          static_cast<unsigned long>(timeoutMs), handled, g_last_message,
          Describe(IsWindow(g_last_window) ? g_last_window : nullptr));
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      const bool work = msg.message != WM_TIMER && msg.message != kSysTimer;
      PumpOnce();
      if (work) {
        ++handled;
        quiet = 0;
        continue;
      }
    }
    if (HIWORD(GetQueueStatus(kWork))) {
      quiet = 0;
      continue;
    }
    MsgWaitForMultipleObjectsEx(0, nullptr, kQuietMs, kWork, MWMO_INPUTAVAILABLE);
    ++quiet;
  }
  return Pass();
}

TCheck BringToFront(HWND window) {
  HWND root = GetAncestor(window, GA_ROOT);
  if (!root || !IsWindowVisible(root)) return Failf("the window to bring forward is not shown");
  if (GetForegroundWindow() == root) return Pass();
  SetForegroundWindow(root);
  SetActiveWindow(root);
  if (TCheck c = WaitForIdle(); !c) return c;
  if (GetForegroundWindow() != root) {
    std::string what = Describe(root);
    return Failf("%s could not be brought to the front: %s is", what.c_str(),
                 Describe(GetForegroundWindow()));
  }
  return Pass();
}

TCheck Click(TControl& control) {
  return ClickAtScreen(control.Handle, Centre(control.Handle), MOUSEEVENTF_LEFTDOWN,
                       MOUSEEVENTF_LEFTUP, 1, "Click");
}

TCheck Click(TControl& control, int x, int y) {
  return ClickAtScreen(control.Handle, ScreenPoint(control.Handle, x, y), MOUSEEVENTF_LEFTDOWN,
                       MOUSEEVENTF_LEFTUP, 1, "Click");
}

TCheck Click(HWND window) {
  return ClickAtScreen(window, Centre(window), MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 1,
                       "Click");
}

TCheck DoubleClick(TControl& control) {
  return ClickAtScreen(control.Handle, Centre(control.Handle), MOUSEEVENTF_LEFTDOWN,
                       MOUSEEVENTF_LEFTUP, 2, "DoubleClick");
}

TCheck DoubleClick(TControl& control, int x, int y) {
  return ClickAtScreen(control.Handle, ScreenPoint(control.Handle, x, y), MOUSEEVENTF_LEFTDOWN,
                       MOUSEEVENTF_LEFTUP, 2, "DoubleClick");
}

TCheck RightClick(TControl& control, int x, int y) {
  return ClickAtScreen(control.Handle, ScreenPoint(control.Handle, x, y), MOUSEEVENTF_RIGHTDOWN,
                       MOUSEEVENTF_RIGHTUP, 1, "RightClick");
}

namespace {

TCheck DragBetween(HWND from, POINT a, HWND to, POINT b) {
  if (TCheck c = Reach(from, a, "Drag"); !c) return c;
  if (TCheck c = Usable(to, "Drag"); !c) return c;
  MoveTo(a);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  if (TCheck c = WaitForIdle(); !c) return c;
  constexpr int kSteps = 8;
  for (int i = 1; i <= kSteps; ++i) {
    MoveTo({a.x + (b.x - a.x) * i / kSteps, a.y + (b.y - a.y) * i / kSteps});
    if (TCheck c = WaitForIdle(); !c) return c;
  }
  SendMouse(MOUSEEVENTF_LEFTUP);
  return WaitForIdle();
}

}  // namespace

TCheck Drag(TControl& from, TControl& to) {
  if (TCheck c = Usable(to.Handle, "Drag"); !c) return c;
  return DragBetween(from.Handle, Centre(from.Handle), to.Handle, Centre(to.Handle));
}

TCheck Drag(TControl& control, int x1, int y1, int x2, int y2) {
  return DragBetween(control.Handle, ScreenPoint(control.Handle, x1, y1), control.Handle,
                     ScreenPoint(control.Handle, x2, y2));
}

TCheck Type(HWND window, const std::string& text) {
  if (TCheck c = Usable(window, "Type"); !c) return c;
  if (TCheck c = BringToFront(window); !c) return c;
  if (!IsSelfOrDescendant(GetFocus(), window)) SetFocus(window);
  if (TCheck c = WaitForIdle(); !c) return c;
  if (!IsSelfOrDescendant(GetFocus(), window)) {
    std::string what = Describe(window);
    return Failf("Type: %s did not take the focus; %s has it", what.c_str(), Describe(GetFocus()));
  }
  TypeCharacters(Wide(text));
  return WaitForIdle();
}

TCheck Type(TControl& control, const std::string& text) { return Type(control.Handle, text); }

TCheck Press(const std::string& keys) {
  TShortCut shortcut = TextToShortCut(keys);
  WORD vk = shortcut & 0xFF;
  if (!vk) return Failf("Press: \"%s\" names no key", keys.c_str());
  const WORD modifiers[] = {VK_CONTROL, VK_SHIFT, VK_MENU};
  const bool held[] = {(shortcut & scCtrl) != 0, (shortcut & scShift) != 0,
                       (shortcut & scAlt) != 0};
  for (int i = 0; i < 3; ++i)
    if (held[i]) SendKey(modifiers[i], false);
  Tap(vk);
  for (int i = 2; i >= 0; --i)
    if (held[i]) SendKey(modifiers[i], true);
  return WaitForIdle();
}

TCheck ChooseMenu(TForm& form, const std::string& path) {
  HWND window = form.Handle;
  if (TCheck c = Usable(window, "ChooseMenu"); !c) return c;
  HMENU menu = GetMenu(window);
  if (!menu) return Failf("ChooseMenu: the form has no menu bar");
  // Keys a person presses: Alt selects the bar's first entry, Right moves
  // along it, Down opens an entry's menu on its first item, Down moves down
  // (separators are passed over), Right opens a submenu, Enter chooses.
  std::vector<WORD> keys = {VK_MENU};
  size_t from = 0;
  for (int level = 0; from <= path.size(); ++level) {
    size_t bar = path.find('|', from);
    std::string want = path.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
    from = bar == std::string::npos ? path.size() + 1 : bar + 1;
    std::vector<MenuEntry> entries = EntriesOf(menu);
    int steps = 0, found = -1;
    for (int i = 0; i < int(entries.size()); ++i) {
      if (entries[i].separator) continue;
      if (entries[i].caption == want) {
        found = i;
        break;
      }
      ++steps;
    }
    if (found < 0)
      return Failf("ChooseMenu: no entry \"%s\" in \"%s\"", want.c_str(), path.c_str());
    if (entries[found].disabled) return Failf("ChooseMenu: \"%s\" is disabled", want.c_str());
    const bool last = from > path.size();
    if (level == 0) {
      keys.insert(keys.end(), steps, VK_RIGHT);
      if (last) {
        keys.push_back(VK_RETURN);
        break;
      }
      keys.push_back(VK_DOWN);
    } else {
      keys.insert(keys.end(), steps, VK_DOWN);
      keys.push_back(last ? VK_RETURN : VK_RIGHT);
      if (last) break;
    }
    if (!entries[found].submenu)
      return Failf("ChooseMenu: \"%s\" has no menu under it", want.c_str());
    menu = entries[found].submenu;
  }
  if (TCheck c = BringToFront(window); !c) return c;
  for (WORD k : keys) Tap(k);
  return WaitForIdle();
}

TCheck Select(TListBox& list, int index) {
  HWND window = list.Handle;
  if (TCheck c = Usable(window, "Select"); !c) return c;
  LRESULT count = SendMessageW(window, LB_GETCOUNT, 0, 0);
  if (index < 0 || index >= count)
    return Failf("Select: no item %d in a list of %ld", index, static_cast<long>(count));
  RECT client, item;
  GetClientRect(window, &client);
  SendMessageW(window, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  if (item.top < client.top || item.bottom > client.bottom) {
    SendMessageW(window, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    SendMessageW(window, LB_GETITEMRECT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&item));
  }
  POINT p = {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  ClientToScreen(window, &p);
  return ClickAtScreen(window, p, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 1, "Select");
}

void Later(void (*fn)(void* data), void* data, UINT ms) {
  if (UINT_PTR id = SetTimer(nullptr, 0, ms, LaterProc)) Pending()[id] = {fn, data};
}

namespace {

struct Search {
  std::string text;
  HWND found;
};

bool Matches(HWND window, const std::string& text) {
  return ClassOf(window) == text || Caption(WindowText(window)) == Caption(text);
}

BOOL CALLBACK FindTopLevel(HWND window, LPARAM l) {
  auto* s = reinterpret_cast<Search*>(l);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
  if (!Matches(window, s->text)) return TRUE;
  s->found = window;
  return FALSE;
}

BOOL CALLBACK FindDescendant(HWND window, LPARAM l) {
  auto* s = reinterpret_cast<Search*>(l);
  if (!Matches(window, s->text)) return TRUE;
  s->found = window;
  return FALSE;
}

}  // namespace

HWND WaitForWindow(const std::string& captionOrClass, DWORD timeoutMs) {
  Search s{captionOrClass, nullptr};
  WaitUntil(
      [&] {
        EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&s));
        return s.found != nullptr;
      },
      "the window", timeoutMs);
  return s.found;
}

HWND FindChild(HWND parent, const std::string& captionOrClass) {
  Search s{captionOrClass, nullptr};
  if (parent) EnumChildWindows(parent, FindDescendant, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

HWND FileNameBox(HWND dialog) {
  // The explorer-style dialogs: a combo box (cmb13, 1148) with an edit inside,
  // or an edit of its own (edt1, 1152).
  if (HWND combo = GetDlgItem(dialog, 1148)) {
    if (HWND edit = FindChild(combo, "Edit")) return edit;
    return combo;
  }
  return GetDlgItem(dialog, 1152);
}

std::string WindowText(HWND window) {
  int n = GetWindowTextLengthW(window);
  if (n <= 0) return {};
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  n = GetWindowTextW(window, &text[0], n + 1);
  return Utf8(text.data(), n);
}

}  // namespace fwtest

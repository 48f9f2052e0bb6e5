/*
 * Sends mouse and keyboard input to the program's own windows and runs its message loop on the
 * same thread until the input has been handled. A mouse step goes through Reach, which checks the
 * target, then SendInput, which queues the input, then WaitForIdle, which has PumpOnce handle
 * messages until the queue stays quiet. Later and WhenShown work the other way round: their timers
 * call back from whichever loop is running, so a test can act while a step is still inside a modal
 * one. The last press, the last message and the waiting callbacks are unlocked statics, so one
 * thread must do all the driving.
 */
#include "testing/driver.h"

#include <cstdio>
#include <cstdlib>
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
    // The character after an "&" is copied as it stands, which turns "A && B" into "A & B"; a lone
    // "&" at the end is dropped.
    if (text[i] == '&' && i + 1 < text.size())
      ++i;
    else if (text[i] == '&')
      continue;
    out += text[i];
  }
  return out;
}

// The answer lives in one static buffer that the next call overwrites, so a message naming two
// windows must copy the first answer into a string before asking for the second. Longer text is
// cut at 159 characters.
const char* Describe(HWND window) {
  static char text[160];
  if (!window) return "nothing";
  snprintf(text, sizeof text, "a \"%s\" window captioned \"%s\"", ClassOf(window).c_str(),
           WindowText(window).c_str());
  return text;
}

// A visible menu of this thread: the menu bar's or a context menu.
BOOL CALLBACK FindPopup(HWND window, LPARAM l) {
  DWORD pid = 0;
  if (GetWindowThreadProcessId(window, &pid) != GetCurrentThreadId() || !IsWindowVisible(window) ||
      ClassOf(window) != "#32768")
    return TRUE;
  *reinterpret_cast<HWND*>(l) = window;
  return FALSE;
}

HWND OpenMenu() {
  HWND popup = nullptr;
  EnumWindows(FindPopup, reinterpret_cast<LPARAM>(&popup));
  return popup;
}

// A quit message waiting in the queue: the tool's loop has ended, and input
// sent now would never be handled.
TCheck Running(const char* step) {
  MSG msg;
  if (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE))
    return Failf("%s: the tool's loop has ended: a quit message (code %d) is waiting", step,
                 static_cast<int>(msg.wParam));
  return Pass();
}

TCheck Usable(HWND window, const char* step) {
  if (TCheck c = Running(step); !c) return c;
  if (!window) return Failf("%s: the control has no window", step);
  if (!IsWindow(window)) return Failf("%s: the control's window is gone", step);
  if (!IsWindowVisible(window)) return Failf("%s: %s is not visible", step, Describe(window));
  return Pass();
}

// Climbs from the window towards the top. GetParent answers the owner for an owned pop-up window,
// so such a window counts as a descendant of its owner. A null window gives false.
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
  // Looked up only after the window has come forward, since until then another one may lie over
  // the point. A child of the target counts as a hit.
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

// The kit's last press: the system pairs a press of the same button on the
// same window of a double-click class, at the same place within the
// double-click time, with it.
struct LastPress {
  DWORD button = 0, time = 0;
  POINT at = {};
  HWND window = nullptr;
} g_press;

// Waits out the double-click time when a press here would be paired with the
// last one.
TCheck NoPairing(POINT p, DWORD button) {
  HWND hit = WindowFromPoint(p);
  // No wait is needed when the button or the window differs, or when the window's class lacks
  // CS_DBLCLKS. Before the first press g_press.button is 0, which is no button flag, so nothing
  // matches it.
  if (g_press.button != button || hit != g_press.window ||
      !(GetClassLongPtrW(hit, GCL_STYLE) & CS_DBLCLKS))
    return Pass();
  // The system's rectangle is centred on the first press, so half its size counts each way: with a
  // width of 4, a press 3 pixels to the side needs no wait.
  if (std::abs(p.x - g_press.at.x) > GetSystemMetrics(SM_CXDOUBLECLK) / 2 ||
      std::abs(p.y - g_press.at.y) > GetSystemMetrics(SM_CYDOUBLECLK) / 2)
    return Pass();
  const DWORD limit = GetDoubleClickTime();
  // The unsigned difference stays right when the tick count wraps. The bound adds the usual wait
  // to the double-click time, 5500 ms for a time of 500, so waiting that time out cannot itself
  // reach the bound.
  return WaitUntil([&] { return GetTickCount() - g_press.time > limit; }, "the double-click time",
                   limit + kWaitMs);
}

void PressButton(DWORD button, POINT at) {
  SendMouse(button);
  // The window is looked up before this thread handles the press, so one that the press closes is
  // still the one remembered.
  g_press = {button, GetTickCount(), at, WindowFromPoint(at)};
}

TCheck ClickAtScreen(HWND window, POINT p, DWORD down, DWORD up, int times, const char* step) {
  if (TCheck c = Reach(window, p, step); !c) return c;
  // Done once, before the loop and not between its presses: with times at 2 they must follow each
  // other fast enough for the system to make a double click of them.
  if (TCheck c = NoPairing(p, down); !c) return c;
  MoveTo(p);
  for (int i = 0; i < times; ++i) {
    PressButton(down, p);
    SendMouse(up);
  }
  return WaitForIdle();
}

void SendKey(WORD vk, bool up) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
  // The arrow and editing keys share scan codes with the numeric keypad. The extended flag tells
  // them apart, so that VK_LEFT arrives as the arrow key and not as the keypad's 4.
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
      // A carriage return is dropped, so "\r\n" presses Enter once. Other characters go as UTF-16
      // units and not as keys, which makes them independent of the keyboard layout; one outside
      // the basic plane is sent as its two surrogates in turn.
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
  bool separator, disabled, lit;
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
    // One less than the zeroed buffer, so a longer caption is cut and still ends in a zero.
    info.cch = 511;
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    entries.push_back({Caption(Utf8(text, lstrlenW(text))), (info.fType & MFT_SEPARATOR) != 0,
                       (info.fState & MFS_DISABLED) != 0, (info.fState & MFS_HILITE) != 0,
                       info.hSubMenu});
  }
  return entries;
}

// Walks the path of captions from the menu down: for each level, the place of
// the entry among those the arrow keys stop at (separators are passed over).
TCheck WalkMenu(HMENU menu, const std::string& path, const char* step, std::vector<int>& places) {
  // Moves past the end of the path once the last caption is taken, which ends the loop:
  // "File|Save" gives "File" with from at 5, then "Save" with from at 10, beyond the size of 9. An
  // empty path still asks once for an empty caption, so success always leaves at least one place
  // for the callers to read.
  size_t from = 0;
  while (from <= path.size()) {
    size_t bar = path.find('|', from);
    std::string want = path.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
    from = bar == std::string::npos ? path.size() + 1 : bar + 1;
    std::vector<MenuEntry> entries = EntriesOf(menu);
    int place = 0, found = -1;
    for (int i = 0; i < int(entries.size()); ++i) {
      if (entries[i].separator) continue;
      if (entries[i].caption == want) {
        found = i;
        break;
      }
      // Disabled entries are counted, since the arrow keys stop at them too. With New, Open, a
      // separator and Save, Save has index 3 but place 2.
      ++place;
    }
    if (found < 0) return Failf("%s: no entry \"%s\" in \"%s\"", step, want.c_str(), path.c_str());
    if (entries[found].disabled) return Failf("%s: \"%s\" is disabled", step, want.c_str());
    if (from <= path.size() && !entries[found].submenu)
      return Failf("%s: \"%s\" has no menu under it", step, want.c_str());
    places.push_back(place);
    menu = entries[found].submenu;
  }
  return Pass();
}

// The keys below the first level: Right opens a submenu on its first entry,
// Down moves down, Enter chooses.
void SubmenuKeys(const std::vector<int>& places, std::vector<WORD>& keys) {
  // Level 0 is left to the callers, who reach it in different ways. Places {2, 1} give Right,
  // Down, Enter here.
  for (size_t level = 1; level < places.size(); ++level) {
    keys.push_back(VK_RIGHT);
    keys.insert(keys.end(), places[level], VK_DOWN);
  }
  keys.push_back(VK_RETURN);
}

std::map<UINT_PTR, std::pair<void (*)(void*), void*>>& Pending() {
  static std::map<UINT_PTR, std::pair<void (*)(void*), void*>> pending;
  return pending;
}

void CALLBACK LaterProc(HWND, UINT, UINT_PTR id, DWORD) {
  // The timer would repeat; stopping it first makes the call happen once, even when it runs a loop
  // of its own for longer than the interval.
  KillTimer(nullptr, id);
  auto it = Pending().find(id);
  if (it == Pending().end()) return;
  // Copied out and erased before the call, so the function may call Later again without touching
  // an entry still in use.
  auto call = it->second;
  Pending().erase(it);
  call.first(call.second);
}

}  // namespace

bool PumpOnce() {
  MSG msg;
  // A quit message ends the tool's loop: it stays for the test to see.
  if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) || msg.message == WM_QUIT) return false;
  // The look above left the message in the queue for ProcessMessages to take. It is noted before
  // it is handled, so a later timeout can name it.
  g_last_message = msg.message;
  g_last_window = msg.hwnd;
  // Inside a system dialog's own loop (a step run from Later), its keys need
  // the dialog manager that loop would have called: Enter presses its default
  // button, Tab moves between its controls.
  HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (root && ClassOf(root) == "#32770" && msg.message >= WM_KEYFIRST &&
      msg.message <= WM_KEYLAST) {
    if (!PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) return true;
    // IsDialogMessageW translates and dispatches what it accepts, so doing it again here would
    // deliver the key twice.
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

// Needs two quiet looks in a row. A work message sets the count back to 0, while a timer message
// is handled but leaves it alone, so callbacks from Later and WhenShown can run during the wait.
// The bound is tested between messages: it does not interrupt a handler, such as one that runs a
// modal form, yet the time spent there counts.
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
      // The quit message stays queued, and Running stops the next step that would send input.
      if (msg.message == WM_QUIT) return Pass();  // the tool's loop would end here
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
    // Ends early when work arrives. MWMO_INPUTAVAILABLE makes it notice input that an earlier peek
    // has seen but left in the queue.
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
  // SetForegroundWindow is a request the system may refuse, so the outcome is checked once the
  // activation messages have been handled.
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

// Pressed at the first screen point, moved through the others, released.
TCheck DragThrough(HWND from, const std::vector<POINT>& points) {
  // The list must hold at least one point; with just one, the drag is a press and a release in
  // place.
  if (TCheck c = Reach(from, points[0], "Drag"); !c) return c;
  if (TCheck c = NoPairing(points[0], MOUSEEVENTF_LEFTDOWN); !c) return c;
  MoveTo(points[0]);
  PressButton(MOUSEEVENTF_LEFTDOWN, points[0]);
  // The press is handled before the first move, so that the control can capture the mouse and
  // follow the drag outside its own area.
  if (TCheck c = WaitForIdle(); !c) return c;
  for (size_t i = 1; i < points.size(); ++i) {
    // Each move is waited for, because the system merges mouse moves that are still unread and the
    // control would see fewer points.
    MoveTo(points[i]);
    if (TCheck c = WaitForIdle(); !c) return c;
  }
  SendMouse(MOUSEEVENTF_LEFTUP);
  return WaitForIdle();
}

TCheck DragBetween(HWND from, POINT a, HWND to, POINT b) {
  if (TCheck c = Usable(to, "Drag"); !c) return c;
  // Eight moves after the press. Multiplying before dividing makes the last point exactly b: x
  // from 10 to 30 gives 12, 15, 17, 20, 22, 25, 27, 30.
  constexpr int kSteps = 8;
  std::vector<POINT> points = {a};
  for (int i = 1; i <= kSteps; ++i)
    points.push_back({a.x + (b.x - a.x) * i / kSteps, a.y + (b.y - a.y) * i / kSteps});
  return DragThrough(from, points);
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

TCheck Drag(TControl& control, const std::vector<POINT>& points) {
  if (points.empty()) return Failf("Drag: no points to drag through");
  if (TCheck c = Usable(control.Handle, "Drag"); !c) return c;
  std::vector<POINT> screen;
  // Converted before the press, so a control that moves during the drag does not shift the points
  // still to come.
  for (POINT p : points) screen.push_back(ScreenPoint(control.Handle, p.x, p.y));
  return DragThrough(control.Handle, screen);
}

TCheck Type(HWND window, const std::string& text) {
  if (TCheck c = Usable(window, "Type"); !c) return c;
  if (TCheck c = BringToFront(window); !c) return c;
  // Focus already inside the window is left where it is, so a child that has it, such as the edit
  // of a combo box, keeps it.
  if (!IsSelfOrDescendant(GetFocus(), window)) SetFocus(window);
  if (TCheck c = WaitForIdle(); !c) return c;
  // Asked again, because a handler run during the wait may have moved the focus on.
  if (!IsSelfOrDescendant(GetFocus(), window)) {
    std::string what = Describe(window);
    return Failf("Type: %s did not take the focus; %s has it", what.c_str(), Describe(GetFocus()));
  }
  TypeCharacters(Wide(text));
  return WaitForIdle();
}

TCheck Type(TControl& control, const std::string& text) { return Type(control.Handle, text); }

TCheck Press(const std::string& keys) {
  if (TCheck c = Running("Press"); !c) return c;
  // Waiting here would hand the keys to the window with the focus, past the
  // menu's own loop.
  if (OpenMenu())
    return Failf("Press: a menu is open and takes the keys itself: choose with ChoosePopup");
  TShortCut shortcut = TextToShortCut(keys);
  WORD vk = shortcut & 0xFF;
  // The low byte of the shortcut is the virtual key, and 0 there means no key.
  if (!vk) return Failf("Press: \"%s\" names no key", keys.c_str());
  const WORD modifiers[] = {VK_CONTROL, VK_SHIFT, VK_MENU};
  const bool held[] = {(shortcut & scCtrl) != 0, (shortcut & scShift) != 0,
                       (shortcut & scAlt) != 0};
  for (int i = 0; i < 3; ++i)
    if (held[i]) SendKey(modifiers[i], false);
  Tap(vk);
  // Let go in reverse order: "Ctrl+Shift+F5" is Ctrl down, Shift down, F5 down and up, Shift up,
  // Ctrl up.
  for (int i = 2; i >= 0; --i)
    if (held[i]) SendKey(modifiers[i], true);
  return WaitForIdle();
}

TCheck ChooseMenu(TForm& form, const std::string& path) {
  HWND window = form.Handle;
  if (TCheck c = Usable(window, "ChooseMenu"); !c) return c;
  HMENU menu = GetMenu(window);
  if (!menu) return Failf("ChooseMenu: the form has no menu bar");
  std::vector<int> places;
  // The whole path is checked before any key is sent, so a missing or disabled entry fails without
  // leaving a menu open.
  if (TCheck c = WalkMenu(menu, path, "ChooseMenu", places); !c) return c;
  // Keys a person presses: Alt selects the bar's first entry, Right moves
  // along it, Down opens an entry's menu on its first item.
  std::vector<WORD> keys = {VK_MENU};
  keys.insert(keys.end(), places[0], VK_RIGHT);
  if (places.size() > 1) {
    keys.push_back(VK_DOWN);
    keys.insert(keys.end(), places[1], VK_DOWN);
    // SubmenuKeys starts at index 1, so dropping the bar's place makes the item already reached
    // its level 0. Places {1, 3, 2} become Alt, Right, Down, three more Downs, Right, two Downs,
    // Enter.
    places.erase(places.begin());
  }
  SubmenuKeys(places, keys);
  if (TCheck c = BringToFront(window); !c) return c;
  // The keys are queued together before the wait handles them: once the menu opens, its own loop
  // reads the rest.
  for (WORD k : keys) Tap(k);
  return WaitForIdle();
}

TCheck ChoosePopup(const std::string& path) {
  if (TCheck c = Running("ChoosePopup"); !c) return c;
  HWND popup = OpenMenu();
  constexpr UINT kGetMenu = 0x01E1;  // MN_GETHMENU
  HMENU menu = popup ? reinterpret_cast<HMENU>(SendMessageW(popup, kGetMenu, 0, 0)) : nullptr;
  if (!menu) return Failf("ChoosePopup: no context menu is open");
  std::vector<int> places;
  if (TCheck c = WalkMenu(menu, path, "ChoosePopup", places); !c) return c;
  // Down selects the first entry when none is, else the next one, round the
  // end to the top.
  int stops = 0, lit = -1;
  for (const MenuEntry& e : EntriesOf(menu)) {
    if (e.separator) continue;
    if (e.lit) lit = stops;
    ++stops;
  }
  // With nothing lit the first Down lands on place 0, hence the + 1. Otherwise the distance goes
  // round the end: with 5 stops, place 3 lit and place 1 wanted, (1 - 3 + 5) % 5 is 3 Downs,
  // through 4 and 0 to 1. Adding stops keeps the remainder from being negative.
  std::vector<WORD> keys(lit < 0 ? places[0] + 1 : (places[0] - lit + stops) % stops, VK_DOWN);
  SubmenuKeys(places, keys);
  for (WORD k : keys) Tap(k);
  return Pass();
}

TCheck Select(TListBox& list, int index) {
  HWND window = list.Handle;
  if (TCheck c = Usable(window, "Select"); !c) return c;
  LRESULT count = SendMessageW(window, LB_GETCOUNT, 0, 0);
  // A failed count is LB_ERR, -1, so every index is refused then as well.
  if (index < 0 || index >= count)
    return Failf("Select: no item %d in a list of %ld", index, static_cast<long>(count));
  RECT client, item;
  GetClientRect(window, &client);
  SendMessageW(window, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  if (item.top < client.top || item.bottom > client.bottom) {
    SendMessageW(window, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    // Read again, because the scroll moved the item. Near the end of the list it cannot become the
    // top one, so its place is not assumed.
    SendMessageW(window, LB_GETITEMRECT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&item));
  }
  POINT p = {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  ClientToScreen(window, &p);
  return ClickAtScreen(window, p, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 1, "Select");
}

void Later(void (*fn)(void* data), void* data, UINT ms) {
  // The callback runs only when a loop dispatches the timer's message, so the entry is stored in
  // time even with ms at 0. When no timer can be had the id is 0 and nothing is scheduled.
  if (UINT_PTR id = SetTimer(nullptr, 0, ms, LaterProc)) Pending()[id] = {fn, data};
}

namespace {

struct Search {
  std::string text;
  HWND found;
};

bool Matches(HWND window, const std::string& text) {
  // The class must match exactly, while captions are stripped on both sides, so "OK" finds "&OK".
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

// Takes the first match and, unlike FindTopLevel, does not ask whether the window is visible.
BOOL CALLBACK FindDescendant(HWND window, LPARAM l) {
  auto* s = reinterpret_cast<Search*>(l);
  if (!Matches(window, s->text)) return TRUE;
  s->found = window;
  return FALSE;
}

}  // namespace

namespace {

struct Watch {
  std::string text;
  void (*fn)(void*);
  void* data;
  DWORD start, timeoutMs;
};

std::map<UINT_PTR, Watch>& Watches() {
  static std::map<UINT_PTR, Watch> watches;
  return watches;
}

// Only looks: pumping here would take messages from the loop that runs it.
void CALLBACK WatchProc(HWND, UINT, UINT_PTR id, DWORD) {
  auto it = Watches().find(id);
  if (it == Watches().end()) {
    KillTimer(nullptr, id);
    return;
  }
  Search s{it->second.text, nullptr};
  EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&s));
  // The time is asked only when nothing was found, so a window seen on a late look still gets its
  // call.
  if (!s.found && GetTickCount() - it->second.start <= it->second.timeoutMs) return;
  KillTimer(nullptr, id);
  // Copied because the erase destroys the entry. Timer and entry both go before the call, since
  // the function may run a loop of its own or call WhenShown again, and this watch must not fire
  // twice.
  Watch watch = it->second;
  Watches().erase(it);
  if (s.found)
    watch.fn(watch.data);
  else
    fprintf(stderr, "WhenShown: no window \"%s\" appeared within %lu ms\n", watch.text.c_str(),
            static_cast<unsigned long>(watch.timeoutMs));
}

}  // namespace

void WhenShown(const std::string& captionOrClass, void (*fn)(void* data), void* data,
               DWORD timeoutMs) {
  if (UINT_PTR id = SetTimer(nullptr, 0, 10, WatchProc))
    Watches()[id] = {captionOrClass, fn, data, GetTickCount(), timeoutMs};
}

HWND WaitForWindow(const std::string& captionOrClass, DWORD timeoutMs) {
  Search s{captionOrClass, nullptr};
  // The result is dropped, as s.found tells the same. The condition is tested before any pumping,
  // so a window already shown is found at once.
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
  // With a null parent EnumChildWindows would go through the top-level windows instead, so null is
  // kept out and finds nothing.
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
  // The length asked for above may be larger than the text, so the count really copied replaces
  // it; otherwise stray zeros would end up in the result.
  n = GetWindowTextW(window, &text[0], n + 1);
  return Utf8(text.data(), n);
}

}  // namespace fwtest

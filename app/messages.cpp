#include "app/platform.h"
#include "app/messages.h"

BOOL TakeMessage(MSG* Msg, BOOL Wait) {
  return Wait ? GetMessageW(Msg, nullptr, 0, 0) : PeekMessageW(Msg, nullptr, 0, 0, PM_REMOVE);
}

BOOL DeliverCharacter(const MSG& Msg) {
  // Only a character outside ASCII differs between the two forms; ASCII keeps
  // the usual path, with the dialog keys and mnemonics it brings.
  if (Msg.message != WM_CHAR || Msg.wParam < 0x80 || !Msg.hwnd || IsWindowUnicode(Msg.hwnd))
    return FALSE;
  // The system would convert with the keyboard layout's code page (Wine
  // does), not the process's, and a pair's halves one by one.
  static WCHAR pending = 0;  // a pair's first half; one thread runs the loops
  char bytes[8];
  int n = CharacterBytes(static_cast<WCHAR>(Msg.wParam), &pending, CP_ACP, bytes);
  for (int i = 0; i < n; ++i) {
    MSG byte = Msg;
    byte.wParam = static_cast<unsigned char>(bytes[i]);
    DispatchMessageA(&byte);
  }
  return TRUE;
}

int CharacterBytes(WCHAR unit, WCHAR* pending, UINT codePage, char (&bytes)[8]) {
  WCHAR text[2] = {unit, 0};
  int length = 1;
  if (IS_HIGH_SURROGATE(unit)) {
    *pending = unit;
    return 0;
  }
  if (IS_LOW_SURROGATE(unit)) {
    if (!*pending) return 0;  // half a pair is no character
    text[0] = *pending;
    text[1] = unit;
    length = 2;
  }
  *pending = 0;
  return WideCharToMultiByte(codePage, 0, text, length, bytes, sizeof bytes, nullptr, nullptr);
}

namespace {

// Constant-initialised: a module's static initialiser may register before
// this one's would run.
TKeyStep g_key_steps[KeyStageCount];

}  // namespace

namespace {

HWND g_focus = nullptr;  // one thread runs the windows

}  // namespace

void NoteFocusMessage(HWND window, UINT message) {
  switch (message) {
    case WM_SETFOCUS:
      // Anyone may send or post the message: the window server says whether
      // it is true (one trip for a change of focus, not one for every key).
      g_focus = GetFocus() == window ? window : nullptr;
      break;
    case WM_KILLFOCUS:
    case WM_NCDESTROY:
      if (g_focus == window) g_focus = nullptr;
      break;
  }
}

bool HasFocus(HWND window) { return window && (window == g_focus || window == GetFocus()); }

void SetKeyStep(int stage, TKeyStep step) {
  if (stage >= 0 && stage < KeyStageCount) g_key_steps[stage] = step;
}

bool RunKeySteps(MSG& msg) {
  for (TKeyStep step : g_key_steps)
    if (step && step(msg)) return true;
  return false;
}

bool IsForgedPost(const MSG& msg) {
  switch (msg.message) {
    case WM_CREATE:
    case WM_NCCREATE:
    case WM_DESTROY:
    case WM_NCDESTROY:
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETMINMAXINFO:
    case WM_NCCALCSIZE:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
    case WM_COPYDATA:
    case WM_HELP:
      return true;
  }
  return false;
}

bool IsReadableMemory(const void* address, size_t size) {
  constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                              PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  const char* p = static_cast<const char*>(address);
  if (!p) return false;
  // A record may straddle two regions of different protection.
  while (size > 0) {
    MEMORY_BASIC_INFORMATION info;
    if (!VirtualQuery(p, &info, sizeof info)) return false;
    if (info.State != MEM_COMMIT || (info.Protect & PAGE_GUARD) || !(info.Protect & kReadable))
      return false;
    size_t left =
        static_cast<size_t>(static_cast<const char*>(info.BaseAddress) + info.RegionSize - p);
    if (left >= size) return true;
    p += left;
    size -= left;
  }
  return true;
}

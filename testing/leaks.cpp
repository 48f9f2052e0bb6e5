#include "testing/leaks.h"

#include <windows.h>

namespace fwtest {
namespace {

bool IsIconOrCursor(HANDLE h) {
  ICONINFO info = {};
  if (!GetIconInfo(static_cast<HICON>(h), &info)) return false;
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  return true;
}

}  // namespace

TObjectCounts CountObjects() {
  TObjectCounts counts;
  counts.Gdi = static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
  counts.User = static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS));
  if (!counts.Gdi) {
    // GDI handles name a slot by their low word.
    for (ULONG_PTR i = 1; i < 0x10000; ++i)
      if (GetObjectType(reinterpret_cast<HGDIOBJ>(i))) ++counts.Gdi;
  }
  if (!counts.User) {
    // USER handles come in pairs of low words naming one slot: step by two.
    // Other processes' windows share the table: only this one's count.
    for (ULONG_PTR i = 0x20; i < 0x10000; i += 2) {
      HANDLE h = reinterpret_cast<HANDLE>(i);
      if (IsWindow(static_cast<HWND>(h))) {
        DWORD pid = 0;
        GetWindowThreadProcessId(static_cast<HWND>(h), &pid);
        if (pid == GetCurrentProcessId()) ++counts.User;
      } else if (IsMenu(static_cast<HMENU>(h)) || IsIconOrCursor(h)) {
        ++counts.User;
      }
    }
  }
  return counts;
}

TLeakCheck::TLeakCheck() : Before(CountObjects()) {}

TCheck TLeakCheck::Check() const {
  TObjectCounts now = CountObjects();
  if (now.Gdi <= Before.Gdi && now.User <= Before.User) return Pass();
  return Failf("objects not given back: %d GDI (%d before, %d now), %d USER (%d before, %d now)",
               now.Gdi - Before.Gdi, Before.Gdi, now.Gdi, now.User - Before.User, Before.User,
               now.User);
}

ExpectNoLeaks::~ExpectNoLeaks() {
  TCheck c = Counts.Check();
  if (!c) Report(File, Line, c.Message);
}

}  // namespace fwtest

#include "app/platform.h"
#include "app/messages.h"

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

// A test-only allocator under which every use of freed memory faults at once:
// opt in by including this header in one source of a test program.
//
// Include this header in exactly one source of a program (it replaces the
// global operator new and delete of that program). Each allocation gets pages
// of its own, carved from one reserved region, with the block placed at the
// end of its pages and an uncommitted page after it; delete makes the pages
// inaccessible and never hands them out again, so a second delete faults too. A read or write
// through a dangling pointer, or past the end of a block, is then an access violation (to the
// 16-byte alignment) at the faulting instruction, which ends the process with 0xC0000005 (exit
// status 5 under Wine) even where the system would swallow the fault, instead of a quiet
// corruption found later or never.
//
// Only operator new and delete are guarded: the C allocator (malloc, and the
// system's own heaps) is left as it is. The region holds about 64 K
// allocations (fewer where the address space is fragmented); a program that needs
// more stops with status 97.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace fwtest {
namespace guarded {

constexpr size_t kPage = 4096;
constexpr size_t kRegion = size_t(768) << 20;

struct Header {
  char* base;    // first committed page
  size_t pages;  // committed pages, the guard page not counted
  size_t size;
  unsigned magic;
};
constexpr unsigned kLive = 0x4c495645u, kFreed = 0x46524545u;

// The region is reserved at the first allocation, when a GUI program already
// has its DLLs spread over the address space: the largest free span may then
// be smaller than kRegion, so the reservation halves until it fits.
inline size_t& RegionSize() {
  static size_t size = kRegion;
  return size;
}

inline char* Region();

// Wine, like 64-bit Windows, swallows a fault inside a window procedure that
// the system called back from ShowWindow or SetWindowPos (WM_SHOWWINDOW,
// WM_SIZE...): the call just returns. A fault on the region's pages ends the
// process before any handler can swallow it.
inline LONG CALLBACK FaultInRegion(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD* e = info->ExceptionRecord;
  if (e->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || e->NumberParameters < 2)
    return EXCEPTION_CONTINUE_SEARCH;
  auto at = reinterpret_cast<char*>(e->ExceptionInformation[1]);
  if (at < Region() || at >= Region() + RegionSize()) return EXCEPTION_CONTINUE_SEARCH;
  // The instruction's address, for addr2line; no allocation in here.
  char why[] = "guarded heap: access to freed or unallocated memory by 0x00000000\n";
  auto pc = reinterpret_cast<size_t>(e->ExceptionAddress);
  for (int i = 0; i < 8; ++i) why[sizeof why - 3 - i] = "0123456789abcdef"[(pc >> (4 * i)) & 15];
  DWORD written;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), why, DWORD(sizeof why - 1), &written, nullptr);
  ExitProcess(EXCEPTION_ACCESS_VIOLATION);
}

inline char* Region() {
  static char* region = [] {
    for (size_t& size = RegionSize(); size >= (size_t(64) << 20); size /= 2) {
      if (void* p = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS)) {
        AddVectoredExceptionHandler(1, FaultInRegion);
        return static_cast<char*>(p);
      }
    }
    return static_cast<char*>(nullptr);
  }();
  return region;
}

inline volatile LONG& Cursor() {
  static volatile LONG cursor = 0;  // pages handed out so far
  return cursor;
}

inline void Stop(const char* why) {
  // No allocation here: this is the allocator.
  DWORD written;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), why, DWORD(strlen(why)), &written, nullptr);
  ExitProcess(97);
}

inline void* Allocate(size_t size, size_t align) {
  char* region = Region();
  if (!region) Stop("guarded heap: no address space for the region\n");
  if (align < 16) align = 16;
  if (align > kPage) Stop("guarded heap: alignment above a page\n");
  size_t body = (size + align - 1) & ~(align - 1);
  if (body < size) return nullptr;
  size_t pages = (body + sizeof(Header) + align + kPage - 1) / kPage;
  LONG first = InterlockedExchangeAdd(&Cursor(), LONG(pages + 1));
  if ((size_t(first) + pages + 1) * kPage > RegionSize()) Stop("guarded heap: region used up\n");
  char* base = region + size_t(first) * kPage;
  if (!VirtualAlloc(base, pages * kPage, MEM_COMMIT, PAGE_READWRITE)) return nullptr;
  // The block ends where the pages end (to the alignment): overruns fault too.
  char* block = base + pages * kPage - body;
  Header* h = reinterpret_cast<Header*>(block) - 1;
  h->base = base;
  h->pages = pages;
  h->size = size;
  h->magic = kLive;
  return block;
}

inline void Release(void* p) {
  if (!p) return;
  Header* h = static_cast<Header*>(p) - 1;
  if (h->magic != kLive) Stop("guarded heap: delete of a block it did not hand out, or twice\n");
  h->magic = kFreed;
  DWORD old;
  VirtualProtect(h->base, h->pages * kPage, PAGE_NOACCESS, &old);
}

inline void* AllocateOrThrow(size_t size, size_t align) {
  void* p = Allocate(size, align);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace guarded
}  // namespace fwtest

void* operator new(size_t n) { return fwtest::guarded::AllocateOrThrow(n, 16); }
void* operator new[](size_t n) { return fwtest::guarded::AllocateOrThrow(n, 16); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  return fwtest::guarded::Allocate(n, 16);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
  return fwtest::guarded::Allocate(n, 16);
}
void* operator new(size_t n, std::align_val_t a) {
  return fwtest::guarded::AllocateOrThrow(n, size_t(a));
}
void* operator new[](size_t n, std::align_val_t a) {
  return fwtest::guarded::AllocateOrThrow(n, size_t(a));
}
void operator delete(void* p) noexcept { fwtest::guarded::Release(p); }
void operator delete[](void* p) noexcept { fwtest::guarded::Release(p); }
void operator delete(void* p, size_t) noexcept { fwtest::guarded::Release(p); }
void operator delete[](void* p, size_t) noexcept { fwtest::guarded::Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { fwtest::guarded::Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { fwtest::guarded::Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { fwtest::guarded::Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { fwtest::guarded::Release(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { fwtest::guarded::Release(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { fwtest::guarded::Release(p); }

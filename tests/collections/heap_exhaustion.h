// Takes every block the C allocator can still give, then hands back a small
// reserve: the runtime's own little allocations (opening a file copies its
// name) work, and any allocation the size of a list's blocks fails. Only a
// 32-bit process runs out of address space quickly; elsewhere Available()
// is false.
#pragma once

#include <cstddef>
#include <cstdlib>
#ifdef _WIN32
#include <windows.h>
#endif

class HeapExhaustion {
 public:
  static bool Available() { return sizeof(void*) == 4; }

  HeapExhaustion() {
    if (!Available()) return;
    // The blocks chain through their first bytes: a container would need memory itself.
    for (size_t size = size_t{1} << 30; size >= 256; size /= 2) {
      while (void* p = std::malloc(size)) {
        Push(head_, p);
        static_cast<size_t*>(p)[1] = size;
      }
    }
#ifdef _WIN32
    // The system's own heap is separate, and how much room it still had once
    // the address space was gone differed from machine to machine. Fill it
    // too, then give it back a fixed reserve, so that system calls work
    // everywhere.
    HANDLE heap = GetProcessHeap();
    for (size_t size = size_t{1} << 20; size >= sizeof(void*); size /= 2) {
      while (void* p = HeapAlloc(heap, 0, size)) Push(system_head_, p);
    }
    for (size_t freed = 0; system_head_ && freed < kSystemReserve;) {
      freed += HeapSize(heap, 0, system_head_);
      HeapFree(heap, 0, Pop(system_head_));
    }
#endif
    // Last, so that filling the system heap cannot take it back. Without it,
    // whether opening a file still worked hung on the length of its name and
    // on how the heap was cut up. The smallest blocks came last.
    for (size_t freed = 0; head_ && freed < kRuntimeReserve;) {
      freed += static_cast<size_t*>(head_)[1];
      std::free(Pop(head_));
    }
  }
  ~HeapExhaustion() { Release(); }
  HeapExhaustion(const HeapExhaustion&) = delete;
  HeapExhaustion& operator=(const HeapExhaustion&) = delete;

  void Release() {
#ifdef _WIN32
    while (system_head_) HeapFree(GetProcessHeap(), 0, Pop(system_head_));
#endif
    while (head_) std::free(Pop(head_));
  }

 private:
  static constexpr size_t kRuntimeReserve = 64 * 1024;
  static constexpr size_t kSystemReserve = 256 * 1024;

  static void Push(void*& head, void* p) {
    *static_cast<void**>(p) = head;
    head = p;
  }
  static void* Pop(void*& head) {
    void* p = head;
    head = *static_cast<void**>(p);
    return p;
  }

  void* head_ = nullptr;
#ifdef _WIN32
  void* system_head_ = nullptr;
#endif
};

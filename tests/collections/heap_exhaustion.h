// Takes every block the C allocator can still give, so that the next
// allocation of more than a few hundred bytes fails. Only a 32-bit process
// runs out of address space quickly; elsewhere Available() is false.
#pragma once

#include <cstddef>
#include <cstdlib>

class HeapExhaustion {
 public:
  static bool Available() { return sizeof(void*) == 4; }

  HeapExhaustion() {
    if (!Available()) return;
    // The blocks chain through their first bytes: a container would need memory itself.
    for (size_t size = size_t{1} << 30; size >= 256; size /= 2) {
      while (void* p = std::malloc(size)) {
        *static_cast<void**>(p) = head_;
        head_ = p;
      }
    }
  }
  ~HeapExhaustion() { Release(); }
  HeapExhaustion(const HeapExhaustion&) = delete;
  HeapExhaustion& operator=(const HeapExhaustion&) = delete;

  void Release() {
    while (head_) {
      void* next = *static_cast<void**>(head_);
      std::free(head_);
      head_ = next;
    }
  }

 private:
  void* head_ = nullptr;
};

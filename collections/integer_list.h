// A growable array of 32-bit values. Callers read the values directly through
// Items[0] to Items[Count - 1]; the list never interprets them, so it also
// carries object addresses on the 32-bit target.
#pragma once

#include <cstdint>
#include <cstdlib>

struct TIntegerList {
  int32_t Count = 0;
  int32_t* Items = nullptr;

  TIntegerList() = default;
  // Copies get their own block, so a list can be passed and returned by value.
  TIntegerList(const TIntegerList& other);
  TIntegerList(TIntegerList&& other) noexcept;
  // A copy that cannot get memory leaves the target as it was.
  TIntegerList& operator=(const TIntegerList& other);
  TIntegerList& operator=(TIntegerList&& other) noexcept;
  // Inline, with Add, so that a list local to a function never has its address
  // taken and the compiler keeps Count and Items in registers while filling it.
  ~TIntegerList() { std::free(Items); }

  int32_t GetCount() const { return Count; }
  void SetCount(int32_t) {}

  // Ignores 0; every other value goes to position Count. The block has room
  // for one more unless Count is 0 or a power of two from 4 on (see
  // collections/block.h); that common case stays inline, as a call per value
  // cost more than the store itself. Clearing the lowest bit leaves more than
  // 4 for every such Count from 7 on (5 and 6 merely take the call): written
  // as a power-of-two test, clang made it a bit count, 15 instructions
  // without a popcount instruction. The growing call gets the block, not the
  // list, and the store indexes with an unsigned count: with the list's
  // address never passed on and no sign extension, a loop of Add is a test,
  // a store and an increment on registers, close to std::vector.
  void Add(int32_t value) {
    uint32_t n = static_cast<uint32_t>(Count);
    if (value == 0) return;
    if ((n & (n - 1)) <= 4u) {
      int32_t* grown = GrowForAdd(Items, Count);
      if (!grown) return;
      Items = grown;
    }
    Items[n] = value;
    Count = static_cast<int32_t>(n + 1);
  }
  // Only positions that already hold a value: Insert never appends.
  void Insert(int32_t index, int32_t value);
  void Remove(int32_t value);
  void Delete(int32_t index);
  int32_t IndexOf(int32_t value) const;
  void Exchange(int32_t index1, int32_t index2);
  void Clear();

  TIntegerList* Self() { return this; }

 private:
  // The block of a list of count entries, grown to hold one more if need be;
  // nullptr, the block untouched, when memory runs out or Count cannot grow.
  static int32_t* GrowForAdd(int32_t* items, int32_t count);
};

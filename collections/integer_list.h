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
  // taken and the compiler keeps its fields in registers while filling it.
  ~TIntegerList() { std::free(Items); }

  int32_t GetCount() const { return Count; }
  void SetCount(int32_t) {}

  // Ignores 0; every other value goes to position Count. While the block has
  // room, Add is a compare, a store and an increment: a call per value cost
  // more than the store itself. The growing call gets the block, not the
  // list, and the store indexes with an unsigned count, so a list local to a
  // function never has its address passed on and a loop of Add keeps Count,
  // Items and Room in registers, as std::vector does with its pointers.
  void Add(int32_t value) {
    uint32_t n = static_cast<uint32_t>(Count);
    if (value == 0) return;
    if (n >= Room) {
      Grown grown = GrowForAdd(Items, Count);
      if (!grown.Items) return;
      Items = grown.Items;
      Room = grown.Room;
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
  // Ascending as signed values.
  void Sort();

  TIntegerList* Self() { return this; }

 private:
  // Entries the block has room for, as far as Add knows: never more than it
  // holds. Whatever replaces or shrinks the block sets it to 0, and the next
  // Add asks again.
  uint32_t Room = 0;

  struct Grown {
    int32_t* Items;
    uint32_t Room;
  };
  // The block of a list of count entries, grown to hold one more if need be,
  // and the entries it has room for; Items nullptr, the block untouched, when
  // memory runs out or Count cannot grow.
  static Grown GrowForAdd(int32_t* items, int32_t count);
};

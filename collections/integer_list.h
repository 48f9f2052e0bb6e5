// A growable array of 32-bit values. Callers read the values directly through
// Items[0] to Items[Count - 1]; the list never interprets them, so it also
// carries object addresses on the 32-bit target.
#pragma once

#include <cstdint>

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
  ~TIntegerList();

  int32_t GetCount() const { return Count; }
  void SetCount(int32_t) {}

  // Ignores 0; every other value goes to position Count. The block has room
  // for one more unless Count is 0 or a power of two from 4 on (see
  // collections/block.h); that common case stays inline, as a call per value
  // cost more than the store itself. Clearing the lowest bit leaves more than
  // 4 for every such Count from 7 on (5 and 6 merely take the call): written
  // as a power-of-two test, clang made it a bit count, 15 instructions
  // without a popcount instruction.
  void Add(int32_t value) {
    if (value != 0 && (static_cast<uint32_t>(Count) & static_cast<uint32_t>(Count - 1)) > 4u)
      Items[Count++] = value;
    else
      AddGrowing(value);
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
  void AddGrowing(int32_t value);
};

/*
 * Keeps 32-bit integers in one malloc block whose size follows from Count through
 * fwblock::Capacity, so the block and Count have to change together. Growing happens before any
 * value moves or Count rises, while deleting closes the gap before the block may shrink. Calls
 * with an index out of range do nothing.
 */
#include "collections/integer_list.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "collections/block.h"

// Every change first gets the storage it needs, so running out of memory
// leaves the list as it was.
static bool Resize(TIntegerList& list, int32_t new_count) {
  void* block = list.Items;
  if (!fwblock::Resize(&block, list.Count, new_count, sizeof(int32_t))) return false;
  list.Items = static_cast<int32_t*>(block);
  return true;
}

static bool Grow(TIntegerList& list) {
  void* block = list.Items;
  if (!fwblock::Grow(&block, list.Count, sizeof(int32_t))) return false;
  list.Items = static_cast<int32_t*>(block);
  return true;
}

TIntegerList::TIntegerList(const TIntegerList& other) {
  bool ok;
  Items = static_cast<int32_t*>(fwblock::Allocate(other.Count, sizeof(int32_t), &ok));
  // Count is set only once the block exists, which is how copy assignment recognises a failed
  // copy.
  if (!ok) return;
  Count = other.Count;
  if (Count) std::memcpy(Items, other.Items, Count * sizeof(int32_t));
}

TIntegerList::TIntegerList(TIntegerList&& other) noexcept
    : Count(std::exchange(other.Count, 0)),
      Items(std::exchange(other.Items, nullptr)),
      Room(std::exchange(other.Room, 0)) {}

TIntegerList& TIntegerList::operator=(const TIntegerList& other) {
  if (this != &other) {
    TIntegerList copy(other);
    if (copy.Count == other.Count) *this = std::move(copy);
  }
  return *this;
}

TIntegerList& TIntegerList::operator=(TIntegerList&& other) noexcept {
  // Without this test, Clear would free the very block about to be taken over.
  if (this != &other) {
    Clear();
    Count = std::exchange(other.Count, 0);
    Items = std::exchange(other.Items, nullptr);
    Room = std::exchange(other.Room, 0);
  }
  return *this;
}

// Returns the block, possibly moved, with its capacity in entries, or a null block on failure.
// With count 4 a full block of 4 becomes one of 8; with count 5 it stays and 8 is returned again.
TIntegerList::Grown TIntegerList::GrowForAdd(int32_t* items, int32_t count) {
  void* block = items;
  if (count == INT32_MAX || !fwblock::Grow(&block, count, sizeof(int32_t))) return {nullptr, 0};
  return {static_cast<int32_t*>(block), static_cast<uint32_t>(fwblock::Capacity(count + 1))};
}

void TIntegerList::Insert(int32_t index, int32_t value) {
  // An index equal to Count is refused, so this cannot append or fill an empty list.
  if (index < 0 || index >= Count || Count == INT32_MAX || !Grow(*this)) return;
  std::memmove(Items + index + 1, Items + index, (Count - index) * sizeof(int32_t));
  Items[index] = value;
  ++Count;
}

// Removes the first match only; a missing value gives -1, which Delete ignores.
void TIntegerList::Remove(int32_t value) { Delete(IndexOf(value)); }

void TIntegerList::Delete(int32_t index) {
  if (index < 0 || index >= Count) return;
  std::memmove(Items + index, Items + index + 1, (Count - index - 1) * sizeof(int32_t));
  Resize(*this, Count - 1);  // a shrink cannot lose values
  // The block may just have shrunk, as from 8 entries to 4 when Count drops from 5 to 4, so the
  // remembered room no longer holds.
  Room = 0;
  --Count;
}

int32_t TIntegerList::IndexOf(int32_t value) const {
  for (int32_t i = 0; i < Count; ++i)
    if (Items[i] == value) return i;
  return -1;
}

void TIntegerList::Exchange(int32_t index1, int32_t index2) {
  if (index1 == index2 || index1 < 0 || index2 < 0 || index1 >= Count || index2 >= Count) return;
  std::swap(Items[index1], Items[index2]);
}

void TIntegerList::Clear() {
  std::free(Items);
  Items = nullptr;
  Count = 0;
  Room = 0;
}

void TIntegerList::Sort() { std::sort(Items, Items + Count); }

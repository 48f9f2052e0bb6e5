// Storage blocks shared by the two lists: a block of `count` entries of one
// size, allocated with the C allocator so that shrinking stays in place.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fwblock {

// Entries the block of a list of `count` entries has room for; 0 means no
// block. Room grows to the next power of two: one reallocation per change
// made runs of Add quadratic on this platform's allocator. Deriving the room
// from Count alone keeps the records to their public fields.
inline size_t Capacity(int32_t count) {
  if (count <= 0) return 0;
  uint32_t room = static_cast<uint32_t>(count - 1) | 3;
  room |= room >> 1;
  room |= room >> 2;
  room |= room >> 4;
  room |= room >> 8;
  room |= room >> 16;
  return size_t{room} + 1;
}

// Makes *block fit new_count entries of entry_size bytes, keeping the first
// min(old_count, new_count) of them. Returns false, with the block untouched,
// when memory runs out or the size cannot be represented.
bool Reallocate(void** block, int32_t old_count, int32_t new_count, size_t entry_size);
// Room for one more entry after count, the common case kept to one test:
// the room changes only past 0 and past each power of two from 4 on.
inline bool Grow(void** block, int32_t count, size_t entry_size) {
  if (*block && (count < 4 || (count & (count - 1)) != 0)) return true;
  return Reallocate(block, count, count + 1, entry_size);
}
inline bool Resize(void** block, int32_t old_count, int32_t new_count, size_t entry_size) {
  if (*block && new_count > 0 && Capacity(new_count) == Capacity(old_count)) return true;
  return Reallocate(block, old_count, new_count, entry_size);
}

// A new block for count entries (nullptr for 0); sets *ok to false when
// memory runs out.
void* Allocate(int32_t count, size_t entry_size, bool* ok);

}  // namespace fwblock

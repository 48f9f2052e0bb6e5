// Storage blocks shared by the two lists: a block of `count` entries of one
// size, allocated with the C allocator so that it can grow in place.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fwblock {

// Entries the block of a list of `count` entries has room for; 0 means no block.
size_t Capacity(int32_t count);

// Makes *block fit new_count entries of entry_size bytes, keeping the first
// min(old_count, new_count) of them. Returns false, with the block untouched,
// when memory runs out or the size cannot be represented.
bool Resize(void** block, int32_t old_count, int32_t new_count, size_t entry_size);

// A new block for count entries (nullptr for 0); sets *ok to false when
// memory runs out.
void* Allocate(int32_t count, size_t entry_size, bool* ok);

}  // namespace fwblock

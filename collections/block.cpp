#include "collections/block.h"

#include <cstdlib>
#include <cstring>

namespace fwblock {

static bool BytesFor(size_t entries, size_t entry_size, size_t* bytes) {
  if (entry_size != 0 && entries > SIZE_MAX / entry_size) return false;
  *bytes = entries * entry_size;
  return true;
}

bool Reallocate(void** block, int32_t old_count, int32_t new_count, size_t entry_size) {
  size_t want = Capacity(new_count);
  if (want == 0) {
    std::free(*block);
    *block = nullptr;
    return true;
  }
  size_t bytes;
  if (!BytesFor(want, entry_size, &bytes)) return false;
  void* grown;
  // Growing takes a fresh block and copies: under Wine, realloc of a large
  // block took twice as long as that.
  if (new_count > old_count && *block) {
    grown = std::malloc(bytes);
    if (grown) {
      std::memcpy(grown, *block, static_cast<size_t>(old_count) * entry_size);
      std::free(*block);
    }
  } else {
    grown = std::realloc(*block, bytes);
  }
  if (!grown) {
    // A shrink that fails keeps the larger block, which still holds everything.
    return new_count < old_count && *block;
  }
  *block = grown;
  return true;
}

void* Allocate(int32_t count, size_t entry_size, bool* ok) {
  *ok = true;
  size_t want = Capacity(count);
  if (want == 0) return nullptr;
  size_t bytes;
  void* p = BytesFor(want, entry_size, &bytes) ? std::malloc(bytes) : nullptr;
  if (!p) *ok = false;
  return p;
}

}  // namespace fwblock

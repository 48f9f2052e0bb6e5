#include "collections/block.h"

#include <cstdlib>

namespace fwblock {

// One reallocation per change, as the lists' block is sized exactly.
size_t Capacity(int32_t count) { return count > 0 ? static_cast<size_t>(count) : 0; }

static bool BytesFor(size_t entries, size_t entry_size, size_t* bytes) {
  if (entry_size != 0 && entries > SIZE_MAX / entry_size) return false;
  *bytes = entries * entry_size;
  return true;
}

bool Resize(void** block, int32_t old_count, int32_t new_count, size_t entry_size) {
  size_t want = Capacity(new_count);
  if (want == 0) {
    std::free(*block);
    *block = nullptr;
    return true;
  }
  if (*block && want == Capacity(old_count)) return true;
  size_t bytes;
  if (!BytesFor(want, entry_size, &bytes)) return false;
  void* grown = std::realloc(*block, bytes);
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

// Bytes a process's data holds now, for rows that compare memory rather than
// time: the blocks in use as the allocators count them, headers included, so
// that a row's figure does not depend on what ran before it in the process.
// Committed memory did: it grew by the heaps' own steps, or not at all where
// the row reused free blocks that earlier cases left (one fill of a list
// committed 83 MB in a fresh process, 16 MB after another, for the same 34 MB).
//
// On Windows: every heap's busy blocks, the ones it hands to the system whole
// (large ones) included; the C runtime's heap and the window system's are
// among them. On the host: the C library's bytes in use.
#pragma once

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#else
#include <malloc.h>
#endif

namespace fwbench {

inline double BytesInUse() {
#ifdef _WIN32
  HANDLE heaps[256];
  DWORD n = std::min<DWORD>(GetProcessHeaps(256, heaps), 256);
  double bytes = 0;
  for (DWORD i = 0; i < n; ++i) {
    PROCESS_HEAP_ENTRY entry = {};
    if (!HeapLock(heaps[i])) continue;
    while (HeapWalk(heaps[i], &entry))
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
        bytes += static_cast<double>(entry.cbData) + entry.cbOverhead;
    HeapUnlock(heaps[i]);
  }
  return bytes;
#else
  struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
#endif
}

}  // namespace fwbench

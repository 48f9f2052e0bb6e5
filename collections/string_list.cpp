#include "collections/string_list.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "collections/block.h"
#include "collections/file.h"

#if defined(__SSE2__) || defined(__i386__) || defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace {

// Saving hands chunks to a second thread, and each hand-over waits for a
// thread to wake, which is slow under Wine: at 256 KB the waits took longer
// than the write itself.
constexpr size_t kWriteChunk = size_t{1} << 20;
// Texts at least this large keep their lines in one shared block (see Pool);
// smaller ones give each line its own copy, so that many small texts do not
// grow the table of blocks. A loaded file always shares one: it replaces the
// whole list.
constexpr size_t kPoolMinimum = size_t{1} << 16;

#if defined(__SSE2__) || defined(__i386__) || defined(__x86_64__)
#define FW_SSE2 1
// Every processor that runs 32-bit Windows 8 or later has SSE2.
#define FW_SSE2_TARGET __attribute__((target("sse2")))
#else
#define FW_SSE2_TARGET
#endif

// The first LF or CR at or after p, or end. The scan reads 16 bytes at a
// time without looking where the end is: the block has fwfile::kSlack bytes
// past end, and whatever they hold is ignored. The runtime's memchr on
// Windows goes a byte at a time.
#ifdef FW_SSE2
// A bit for each of the 16 bytes at that is an LF or a CR.
FW_SSE2_TARGET inline unsigned LineEnds(const char* at) {
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  __m128i found = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')),
                               _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')));
  return static_cast<unsigned>(_mm_movemask_epi8(found));
}
#endif

FW_SSE2_TARGET char* FindLineEnd(char* p, char* end) {
#ifdef FW_SSE2
  // Short lines end in the first 16 bytes; long ones go 32 at a time, where
  // the loads outrun the loop's own cost.
  if (unsigned mask = LineEnds(p)) return std::min(p + __builtin_ctz(mask), end);
  for (p += 16; p < end; p += 32) {
    unsigned low = LineEnds(p), high = LineEnds(p + 16);
    if (low | high) return std::min(p + __builtin_ctz(low | high << 16), end);
  }
  return end;
#else
  for (; p < end; ++p)
    if (*p == '\n' || *p == '\r') return p;
  return end;
#endif
}

// The Windows runtime's strlen walks a byte at a time, which cost more than
// the copying when joining; there the terminator is looked for 16 bytes at a
// time. The reads are aligned, and an aligned read never reaches into another
// page, so none can fault past the terminator.
FW_SSE2_TARGET inline size_t LineLength(const char* text) {
#if defined(_WIN32) && defined(FW_SSE2)
  const uintptr_t start = reinterpret_cast<uintptr_t>(text);
  const char* p = reinterpret_cast<const char*>(start & ~uintptr_t{15});
  const __m128i zero = _mm_setzero_si128();
  unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(
                      _mm_cmpeq_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(p)), zero))) >>
                  (start & 15);
  if (mask) return static_cast<size_t>(__builtin_ctz(mask));
  for (;;) {
    p += 16;
    mask = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(p)), zero)));
    if (mask) return static_cast<size_t>(p + __builtin_ctz(mask) - text);
  }
#else
  return std::strlen(text);
#endif
}

char* CopyLine(const char* text, size_t length) {
  if (length == SIZE_MAX) return nullptr;
  char* line = static_cast<char*>(std::malloc(length + 1));
  if (!line) return nullptr;
  if (length) std::memcpy(line, text, length);
  line[length] = '\0';
  return line;
}

// Lines that arrive together, from a file or a large text, stay in the one
// block they were read or copied into, ended in place: one allocation
// instead of one per line, and no copy. A block is released with its last
// line. The table of blocks sits in a hidden header in front of Items, so the
// record keeps its fields; lines given one at a time are their own blocks.
struct Pool {
  char* begin;
  char* end;
  size_t live;  // lines of the list still in the block
};
struct PoolTable {
  size_t count;
  size_t room;
  Pool* At() { return reinterpret_cast<Pool*>(this + 1); }
};
struct Header {
  PoolTable* pools;
};
constexpr size_t kHeader = 2 * sizeof(void*);

char* BaseOf(char** items) { return reinterpret_cast<char*>(items) - kHeader; }
Header* HeaderOf(char** items) { return reinterpret_cast<Header*>(BaseOf(items)); }
PoolTable* PoolsOf(const TStringList& list) {
  return list.Items ? HeaderOf(list.Items)->pools : nullptr;
}

// The block holding line, or nullptr: the last whose start is at or before it.
Pool* FindPool(PoolTable* table, const char* line) {
  Pool* pools = table->At();
  size_t low = 0, high = table->count;
  while (low < high) {
    size_t mid = (low + high) / 2;
    if (pools[mid].begin <= line)
      low = mid + 1;
    else
      high = mid;
  }
  if (low == 0 || line >= pools[low - 1].end) return nullptr;
  return &pools[low - 1];
}

void FreePools(Header* header) {
  if (PoolTable* table = header->pools) {
    for (size_t i = 0; i < table->count; ++i) std::free(table->At()[i].begin);
    std::free(table);
    header->pools = nullptr;
  }
}

// Registers a block with no lines yet; the list must have its pointer block.
// The size counts the byte after the last line: an empty last line starts there.
Pool* AddPool(TStringList& list, char* begin, size_t size) {
  Header* header = HeaderOf(list.Items);
  PoolTable* table = header->pools;
  if (!table || table->count == table->room) {
    size_t room = table ? table->room * 2 : 4;
    if (room > (SIZE_MAX - sizeof(PoolTable)) / sizeof(Pool)) return nullptr;
    auto* grown = static_cast<PoolTable*>(std::malloc(sizeof(PoolTable) + room * sizeof(Pool)));
    if (!grown) return nullptr;
    grown->count = table ? table->count : 0;
    grown->room = room;
    if (table) std::memcpy(grown->At(), table->At(), table->count * sizeof(Pool));
    std::free(table);
    header->pools = table = grown;
  }
  Pool* pools = table->At();
  size_t at = table->count;
  while (at > 0 && pools[at - 1].begin > begin) --at;
  std::memmove(pools + at + 1, pools + at, (table->count - at) * sizeof(Pool));
  ++table->count;
  pools[at] = Pool{begin, begin + size, 0};
  return &pools[at];
}

void DropPool(TStringList& list, Pool* pool) {
  Header* header = HeaderOf(list.Items);
  PoolTable* table = header->pools;
  std::free(pool->begin);
  Pool* last = table->At() + table->count;
  std::memmove(pool, pool + 1, (last - pool - 1) * sizeof(Pool));
  if (--table->count == 0) {
    std::free(table);
    header->pools = nullptr;
  }
}

void ReleaseLine(TStringList& list, char* line) {
  if (PoolTable* table = PoolsOf(list)) {
    if (Pool* pool = FindPool(table, line)) {
      if (--pool->live == 0) DropPool(list, pool);
      return;
    }
  }
  std::free(line);
}

// Makes the pointer block fit new_count lines, keeping the first
// min(old_count, new_count) and the header. False, with the block
// untouched, when memory runs out. Room follows fwblock::Capacity.
bool SetRoom(TStringList& list, int32_t old_count, int32_t new_count) {
  const size_t want = fwblock::Capacity(new_count);
  if (list.Items && want == fwblock::Capacity(old_count) && want) return true;
  if (want == 0) {
    if (list.Items) {
      FreePools(HeaderOf(list.Items));
      std::free(BaseOf(list.Items));
    }
    list.Items = nullptr;
    return true;
  }
  if (want > (SIZE_MAX - kHeader) / sizeof(char*)) return false;
  const size_t bytes = kHeader + want * sizeof(char*);
  char* base;
  if (!list.Items) {
    base = static_cast<char*>(std::malloc(bytes));
    if (!base) return false;
    reinterpret_cast<Header*>(base)->pools = nullptr;
  } else if (new_count > old_count) {
    // A fresh block and a copy: under Wine, realloc of a large block took
    // twice as long as that.
    base = static_cast<char*>(std::malloc(bytes));
    if (!base) return false;
    std::memcpy(base, BaseOf(list.Items), kHeader + static_cast<size_t>(old_count) * sizeof(char*));
    std::free(BaseOf(list.Items));
  } else {
    base = static_cast<char*>(std::realloc(BaseOf(list.Items), bytes));
    // A shrink that fails keeps the larger block, which still holds everything.
    if (!base) return true;
  }
  list.Items = reinterpret_cast<char**>(base + kHeader);
  return true;
}

// Appends a copy of length bytes at text; false, with the list as it was,
// when memory runs out.
bool AddLine(TStringList& list, const char* text, size_t length) {
  if (list.Count == INT32_MAX) return false;
  char* line = CopyLine(text, length);
  if (!line) return false;
  if (!SetRoom(list, list.Count, list.Count + 1)) {
    std::free(line);
    return false;
  }
  list.Items[list.Count++] = line;
  return true;
}

// Drops the lines from position count on.
void Truncate(TStringList& list, int32_t count) {
  for (int32_t i = count; i < list.Count; ++i) ReleaseLine(list, list.Items[i]);
  SetRoom(list, list.Count, count);
  list.Count = count;
}

void FreeLines(TStringList& list) {
  if (!list.Items) return;
  Header* header = HeaderOf(list.Items);
  if (PoolTable* table = header->pools) {
    // Consecutive lines mostly share a block: try the last one found first.
    Pool* last = nullptr;
    for (int32_t i = 0; i < list.Count; ++i) {
      char* line = list.Items[i];
      if (last && line >= last->begin && line < last->end) continue;
      if (Pool* pool = FindPool(table, line))
        last = pool;
      else
        std::free(line);
    }
  } else {
    for (int32_t i = 0; i < list.Count; ++i) std::free(list.Items[i]);
  }
  FreePools(header);
  std::free(BaseOf(list.Items));
  list.Items = nullptr;
  list.Count = 0;
}

// Moves the lines of from into to, releasing the lines to held before.
void TakeLines(TStringList& to, TStringList& from) {
  to.Clear();
  to.Count = std::exchange(from.Count, 0);
  to.Items = std::exchange(from.Items, nullptr);
}

bool CopyLines(const TStringList& from, TStringList& to) {
  for (int32_t i = 0; i < from.Count; ++i) {
    if (!AddLine(to, from.Items[i], std::strlen(from.Items[i]))) {
      to.Clear();
      return false;
    }
  }
  return true;
}

// Adds the line at p, ended in place at stop, to a list whose lines from
// pool on live in one block.
inline bool AddPooled(TStringList& list, Pool* pool, char* p, char* stop) {
  if (list.Count == INT32_MAX || !SetRoom(list, list.Count, list.Count + 1)) return false;
  *stop = '\0';
  list.Items[list.Count++] = p;
  ++pool->live;
  return true;
}

// Copies size bytes of text into block and adds every line that an LF ends,
// in one pass: the 32 bytes read at a time are stored and searched alike, and
// the line ends among them are taken from the bit mask, with no call per
// line. Returns the offset of the piece after the last LF, or SIZE_MAX when
// memory runs out.
FW_SSE2_TARGET size_t CopyAndSplit(TStringList& list, Pool* pool, const char* text, char* block,
                                   size_t size) {
  size_t line = 0;  // where the line being copied starts
  size_t at = 0;
#ifdef FW_SSE2
  for (; at + 32 <= size; at += 32) {
    __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
    __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(block + at), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(block + at + 16), high);
    const __m128i lf = _mm_set1_epi8('\n');
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, lf))) |
                    static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, lf))) << 16;
    if (!mask) continue;
    // With room for 32 more lines, none of them needs a check.
    if (static_cast<size_t>(list.Count) + 32 <= fwblock::Capacity(list.Count) &&
        list.Count < INT32_MAX - 32) {
      do {
        size_t end = at + static_cast<size_t>(__builtin_ctz(mask));
        block[end] = '\0';
        list.Items[list.Count++] = block + line;
        ++pool->live;
        line = end + 1;
        mask &= mask - 1;
      } while (mask);
      continue;
    }
    do {
      size_t end = at + static_cast<size_t>(__builtin_ctz(mask));
      if (!AddPooled(list, pool, block + line, block + end)) return SIZE_MAX;
      line = end + 1;
      mask &= mask - 1;
    } while (mask);
  }
#endif
  std::memcpy(block + at, text + at, size - at);
  for (char* end = block + size;;) {
    char* lf = static_cast<char*>(std::memchr(block + at, '\n', size - at));
    if (!lf) break;
    if (!AddPooled(list, pool, block + line, lf)) return SIZE_MAX;
    line = at = static_cast<size_t>(lf + 1 - block);
    if (lf + 1 == end) break;
  }
  return line;
}

// The piece after the last LF, without the NULs at its ends (the end-of-text
// marker is a NUL), is one more line.
template <typename Char>
void TrimLastPiece(Char*& p, Char*& last) {
  while (p < last && *p == '\0') ++p;
  while (last > p && last[-1] == '\0') --last;
}

// Appends the lines of size bytes of text: each LF ends a line, and the
// piece after the last LF is one more. A text of kPoolMinimum bytes or more
// is copied whole into one block that its lines share. False, with the list
// as it was, when memory runs out.
bool AppendTextLines(TStringList& list, const char* text, size_t size) {
  const int32_t before = list.Count;
  bool ok = true;
  if (size < kPoolMinimum) {
    const char* p = text;
    const char* end = text + size;
    for (const char* lf; ok && (lf = static_cast<const char*>(std::memchr(p, '\n', end - p)));
         p = lf + 1)
      ok = AddLine(list, p, static_cast<size_t>(lf - p));
    if (ok) {
      const char* last = end;
      TrimLastPiece(p, last);
      ok = AddLine(list, p, static_cast<size_t>(last - p));
    }
    if (!ok) Truncate(list, before);
    return ok;
  }
  if (size > SIZE_MAX - fwfile::kSlack) return false;
  char* block = static_cast<char*>(std::malloc(size + fwfile::kSlack));
  if (!block) return false;
  std::memset(block + size, 0, fwfile::kSlack);
  Pool* pool = nullptr;
  if (!SetRoom(list, list.Count, list.Count + 1) || !(pool = AddPool(list, block, size + 1))) {
    if (list.Count == 0) SetRoom(list, 1, 0);
    std::free(block);
    return false;
  }
  size_t rest = CopyAndSplit(list, pool, text, block, size);
  ok = rest != SIZE_MAX;
  if (ok) {
    char* p = block + rest;
    char* last = block + size;  // a slack byte, writable
    TrimLastPiece(p, last);
    ok = AddPooled(list, pool, p, last);
  }
  if (pool->live == 0) DropPool(list, pool);  // the first line failed
  if (!ok) Truncate(list, before);
  if (list.Count == 0) SetRoom(list, 1, 0);  // an empty list has no pointer block
  return ok;
}

// Splits a file into an empty list while it is read, each part while it is
// still in the cache. A line ends at LF, CR LF or a lone CR, and is ended in
// place. Until the whole file is read the block may move, so Items holds
// offsets into it; Finish turns them into addresses and hands the block to
// the list.
class FileSplitter {
 public:
  explicit FileSplitter(TStringList& list) : list_(list) {}
  FileSplitter(const FileSplitter&) = delete;
  FileSplitter& operator=(const FileSplitter&) = delete;
  ~FileSplitter() {
    if (!finished_) Forget();
  }

  static bool Part(void* self, char* block, size_t held, bool at_end) {
    return static_cast<FileSplitter*>(self)->Split(block, held, at_end);
  }

  // False, with the list empty and the block released, when memory runs out.
  bool Finish(char* block, size_t size) {
    finished_ = true;
    if (list_.Count == 0) {
      std::free(block);
      return true;
    }
    Pool* pool = AddPool(list_, block, size + 1);
    if (!pool) {
      Forget();
      std::free(block);
      return false;
    }
    for (int32_t i = 0; i < list_.Count; ++i)
      list_.Items[i] = block + reinterpret_cast<uintptr_t>(list_.Items[i]);
    pool->live = static_cast<size_t>(list_.Count);
    return true;
  }

 private:
  bool Split(char* block, size_t held, bool at_end) {
    char* const end = block + held;
    char* p = block + line_;
    char* from = block + scanned_;
    while (p < end) {
      char* stop = FindLineEnd(from, end);
      if (stop == end && !at_end) {
        scanned_ = held;  // the line goes on in the next part
        break;
      }
      if (stop < end && *stop == '\r' && stop + 1 == end && !at_end) {
        scanned_ = static_cast<size_t>(stop - block);  // so may an LF after this CR
        break;
      }
      if (list_.Count == INT32_MAX || !SetRoom(list_, list_.Count, list_.Count + 1)) return false;
      list_.Items[list_.Count++] = reinterpret_cast<char*>(static_cast<uintptr_t>(p - block));
      char kind = *stop;
      *stop = '\0';  // at end: a slack byte
      p = stop + 1;
      if (kind == '\r' && p < end && *p == '\n') ++p;
      from = p;
      scanned_ = static_cast<size_t>(p - block);
    }
    line_ = static_cast<size_t>(p - block);
    return true;
  }

  // Drops the offsets without releasing them as lines.
  void Forget() {
    SetRoom(list_, list_.Count, 0);
    list_.Count = 0;
  }

  TStringList& list_;
  size_t line_ = 0;     // where the line being read starts
  size_t scanned_ = 0;  // where the search for its end goes on
  bool finished_ = false;
};

// Fills chunks while a second thread writes those filled before: gathering a
// million separately allocated lines costs half as much as the write itself,
// and done one after the other the two took 1.5 times as long as the write.
// The thread starts only once a first chunk is full, so short lists never pay
// for it, and without a thread everything is written here. Lines run on
// across chunk ends, so no line is ever copied twice. When memory for a chunk
// runs out, a small one inside the writer does the work.
class ChunkWriter {
 public:
  explicit ChunkWriter(fwfile::Replacement& out)
      : chunk_(static_cast<char*>(std::malloc(kWriteChunk))), out_(out) {
    if (chunk_) {
      capacity_ = kWriteChunk;
    } else {
      chunk_ = reserve_;
      capacity_ = sizeof reserve_;
      started_ = true;  // no thread either
    }
  }
  ChunkWriter(const ChunkWriter&) = delete;
  ChunkWriter& operator=(const ChunkWriter&) = delete;

  ~ChunkWriter() {
    Finish();
    if (chunk_ != reserve_) std::free(chunk_);
    for (size_t i = 0; i < free_count_; ++i) std::free(free_[i]);
  }

  // Writes what is gathered and waits for the thread; false when any write failed.
  bool Finish() {
    Flush();
    if (writer_.joinable()) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
      }
      changed_.notify_all();
      writer_.join();
    }
    return !out_.Failed();
  }

  // Appends each NUL-terminated line and CR LF.
  FW_SSE2_TARGET void Lines(char* const* items, int32_t count) {
    // The fill position lives in locals: through the members, every byte
    // stored would make the compiler reload them.
    char* out = chunk_ + held_;
    char* end = chunk_ + capacity_;
    auto room = [&](size_t bytes) {
      if (static_cast<size_t>(end - out) >= bytes) return;
      held_ = static_cast<size_t>(out - chunk_);
      Flush();
      out = chunk_;
      end = chunk_ + capacity_;
    };
    for (int32_t i = 0; i < count; ++i) {
      const char* p = items[i];
#ifdef _WIN32
      // The runtime's strlen and memcpy cost more per short line than the
      // write did; one pass copies 16 bytes at a time up to the terminator.
      // A 16-byte read never leaves the page it starts in, so it cannot
      // fault past the terminator; near a page end the bytes go one by one.
      // Each store writes all 16 bytes, those past the terminator land in
      // room already made and are overwritten by what follows.
      for (;;) {
        if ((reinterpret_cast<uintptr_t>(p) & 4095) > 4096 - 16) {
          if (!*p) break;
          room(1);
          *out++ = *p++;
          continue;
        }
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        unsigned zeros =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())));
        room(16);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
        if (zeros) {
          out += __builtin_ctz(zeros);
          break;
        }
        out += 16;
        p += 16;
      }
#else
      for (size_t length = std::strlen(p); length;) {
        room(1);
        size_t part = std::min(length, static_cast<size_t>(end - out));
        std::memcpy(out, p, part);
        out += part;
        p += part;
        length -= part;
      }
#endif
      room(2);
      *out++ = '\r';
      *out++ = '\n';
    }
    held_ = static_cast<size_t>(out - chunk_);
  }

 private:
  // Up to this many chunks wait for the thread, so that filling goes on
  // while a slow write holds the thread up.
  static constexpr size_t kInFlight = 8;

  // Hands the gathered bytes on and leaves an empty chunk to fill.
  void Flush() {
    if (!held_) return;
    if (!started_) Start();
    if (!writer_.joinable()) {
      out_.Write(chunk_, held_);
      held_ = 0;
      return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    size_t last = (first_ + queued_count_) % kInFlight;
    queued_[last] = chunk_;
    queued_size_[last] = held_;
    ++queued_count_;
    char* next = nullptr;
    if (free_count_) {
      next = free_[--free_count_];
    } else if (allocated_ < kInFlight && (next = static_cast<char*>(std::malloc(kWriteChunk)))) {
      ++allocated_;
    } else {
      changed_.wait(lock, [this] { return free_count_ > 0; });
      next = free_[--free_count_];
    }
    lock.unlock();
    changed_.notify_all();
    chunk_ = next;
    held_ = 0;
  }

  void Start() {
    started_ = true;
    try {
      // The threads library sets a mutex up on its first lock, which can
      // fail for want of memory; here that only means writing in place.
      mutex_.lock();
      mutex_.unlock();
      writer_ = std::thread([this] { Write(); });
    } catch (...) {
      // No thread: Flush writes in place.
    }
  }

  // The main thread looks at the file only after joining this thread. A
  // failed write makes the later ones do nothing, and the chunks still go
  // back so that filling never waits for ever.
  void Write() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return queued_count_ || done_; });
      if (!queued_count_) return;
      char* bytes = queued_[first_];
      size_t size = queued_size_[first_];
      lock.unlock();
      out_.Write(bytes, size);
      lock.lock();
      first_ = (first_ + 1) % kInFlight;
      --queued_count_;
      free_[free_count_++] = bytes;
      changed_.notify_all();
    }
  }

  char* chunk_;
  size_t capacity_ = 0;
  size_t held_ = 0;
  fwfile::Replacement& out_;
  bool started_ = false;
  // Shared with the thread, under the mutex.
  char* queued_[kInFlight] = {};
  size_t queued_size_[kInFlight] = {};
  size_t first_ = 0;
  size_t queued_count_ = 0;
  char* free_[kInFlight] = {};
  size_t free_count_ = 0;
  size_t allocated_ = 1;
  bool done_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread writer_;
  char reserve_[4096];
};

// Byte order: strcmp compares as unsigned char.
bool ByteLess(const char* a, const char* b) { return std::strcmp(a, b) < 0; }

// ASCII letters only: a per-byte case map of another code page would split
// the multi-byte characters of UTF-8 text, and the order must not hang on
// the locale.
bool CaseInsensitiveLess(const char* a, const char* b) {
  auto lower = [](unsigned c) { return c - 'A' < 26u ? c + 32 : c; };
  for (;; ++a, ++b) {
    unsigned x = lower(static_cast<unsigned char>(*a)), y = lower(static_cast<unsigned char>(*b));
    if (x != y) return x < y;
    if (!x) return false;
  }
}

}  // namespace

TStringList::TStringList(const TStringList& other) {
  try {
    TextBuffer = other.TextBuffer;
  } catch (...) {
    return;
  }
  if (!CopyLines(other, *this)) TextBuffer.clear();
}

TStringList::TStringList(TStringList&& other) noexcept
    : Count(std::exchange(other.Count, 0)),
      Items(std::exchange(other.Items, nullptr)),
      TextBuffer(std::move(other.TextBuffer)) {}

TStringList& TStringList::operator=(const TStringList& other) {
  if (this == &other) return *this;
  TStringList copy(other);
  if (copy.Count == other.Count && copy.TextBuffer.size() == other.TextBuffer.size())
    *this = std::move(copy);
  return *this;
}

TStringList& TStringList::operator=(TStringList&& other) noexcept {
  if (this != &other) {
    TakeLines(*this, other);
    TextBuffer = std::move(other.TextBuffer);
  }
  return *this;
}

TStringList::~TStringList() { Clear(); }

std::string TStringList::GetText() {
  TextBuffer.clear();
  try {
    // One pass; clearing keeps the buffer's room, so a list joined before
    // is joined again without allocating.
    for (int32_t i = 0; i < Count; ++i) TextBuffer.append(Items[i], LineLength(Items[i])) += '\n';
    return TextBuffer;
  } catch (...) {
    TextBuffer.clear();
    return std::string();
  }
}

void TStringList::SetText(const std::string& text) {
  const int32_t before = Count;
  // Empty text adds no line: it holds none, and copying the text of an empty
  // list into another must not give it one.
  if (!text.empty() && !AppendTextLines(*this, text.data(), text.size())) return;
  try {
    TextBuffer = text;
  } catch (...) {
    Truncate(*this, before);
  }
}

std::string TStringList::GetItem(int32_t index) const {
  if (index < 0 || index >= Count) return std::string();
  try {
    return std::string(Items[index]);
  } catch (...) {
    return std::string();
  }
}

void TStringList::SetItem(int32_t index, const std::string& text) {
  if (index < 0 || index >= Count || text.empty()) return;
  char* line = CopyLine(text.data(), text.size());
  if (!line) return;
  ReleaseLine(*this, Items[index]);
  Items[index] = line;
}

void TStringList::Add(const std::string& text) { AddLine(*this, text.data(), text.size()); }

void TStringList::Insert(int32_t index, const std::string& text) {
  if (Count == 0 || index < 0 || index > Count) return;
  if (!AddLine(*this, text.data(), text.size())) return;
  char* line = Items[Count - 1];
  std::memmove(Items + index + 1, Items + index, (Count - 1 - index) * sizeof(char*));
  Items[index] = line;
}

void TStringList::Delete(int32_t index) {
  if (index < 0 || index >= Count) return;
  ReleaseLine(*this, Items[index]);
  std::memmove(Items + index, Items + index + 1, (Count - index - 1) * sizeof(char*));
  SetRoom(*this, Count, Count - 1);  // a shrink cannot lose lines
  --Count;
}

void TStringList::Exchange(int32_t index1, int32_t index2) {
  if (index1 == index2 || index1 < 0 || index2 < 0 || index1 >= Count || index2 >= Count) return;
  std::swap(Items[index1], Items[index2]);
}

int32_t TStringList::IndexOf(const std::string& text) const {
  const size_t length = text.size();
  // Lines end at their first NUL, so no line equals a text that holds one.
  if (std::memchr(text.data(), '\0', length)) return -1;
  // The first byte decides for most lines, without a call.
  const char first = length ? text[0] : '\0';
  for (int32_t i = 0; i < Count; ++i) {
    const char* line = Items[i];
    if (line[0] != first) continue;
    if (std::strncmp(line, text.data(), length) == 0 && line[length] == '\0') return i;
  }
  return -1;
}

int32_t TStringList::IndexOfCaseInsensitive(const std::string& text, TCaseRule rule) const {
  if (std::memchr(text.data(), '\0', text.size())) return -1;
  for (int32_t i = 0; i < Count; ++i) {
    const char* line = Items[i];
    if (rule == CaseUnicode) {
      if (CompareTextUtf8(line, std::strlen(line), text.data(), text.size()) == 0) return i;
    } else if (!CaseInsensitiveLess(line, text.c_str()) &&
               !CaseInsensitiveLess(text.c_str(), line)) {
      return i;
    }
  }
  return -1;
}

void TStringList::Clear() { FreeLines(*this); }

namespace {

// After a sort the pointers name lines scattered over the heap in random
// order, and a later walk (IndexOf, saving, joining) takes a cache miss per
// line: 24 times std::find at a million lines. The lines are copied into one
// block in their new order, which costs one pass. Without memory for the
// block they stay where they are: the list is the same either way.
void LayOutInOrder(TStringList& list) {
  size_t total = 0;
  for (int32_t i = 0; i < list.Count; ++i) {
    size_t length = LineLength(list.Items[i]) + 1;
    if (length > SIZE_MAX - total - 16) return;
    total += length;
  }
  // 16 bytes of slack: the terminator search reads in aligned 16-byte steps.
  char* block = static_cast<char*>(std::malloc(total + 16));
  if (!block) return;
  Pool* pool = AddPool(list, block, total);
  if (!pool) {
    std::free(block);
    return;
  }
  pool->live = static_cast<size_t>(list.Count);  // before releasing moves the table
  char* at = block;
  for (int32_t i = 0; i < list.Count; ++i) {
    char* old = list.Items[i];
    size_t length = LineLength(old) + 1;
    std::memcpy(at, old, length);
    list.Items[i] = at;
    at += length;
    ReleaseLine(list, old);
  }
}

}  // namespace

// Stable, so equal lines keep their order. The temporary buffer is taken
// without exceptions, and without it the merge works in place.
void TStringList::Sort() {
  if (Count <= 1) return;
  std::stable_sort(Items, Items + Count, ByteLess);
  LayOutInOrder(*this);
}

void TStringList::SortCaseInsensitive(TCaseRule rule) {
  if (Count <= 1) return;
  if (rule == CaseUnicode)
    std::stable_sort(Items, Items + Count, [](const char* a, const char* b) {
      return CompareTextUtf8(a, std::strlen(a), b, std::strlen(b)) < 0;
    });
  else
    std::stable_sort(Items, Items + Count, CaseInsensitiveLess);
  LayOutInOrder(*this);
}

bool TStringList::LoadFromFile(const std::string& file_name) {
  // Binary: text mode would also end the file at a Ctrl-Z byte.
  // Split aside, so that a failure leaves the list as it was.
  TStringList loaded;
  FileSplitter splitter(loaded);
  char* bytes;
  size_t size;
  if (!fwfile::ReadAll(file_name, &bytes, &size, FileSplitter::Part, &splitter)) return false;
  if (!splitter.Finish(bytes, size)) return false;
  TakeLines(*this, loaded);
  return true;
}

bool TStringList::SaveToFile(const std::string& file_name) {
  fwfile::Replacement out;
  if (!out.Open(file_name)) return false;
  ChunkWriter writer(out);
  writer.Lines(Items, Count);
  return writer.Finish() && out.Commit();
}

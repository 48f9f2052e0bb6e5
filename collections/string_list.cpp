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

#if defined(_WIN32) && defined(__GNUC__)
#include <emmintrin.h>
#endif

namespace {

// Reading: large enough that fread calls cost nothing next to the splitting.
constexpr size_t kFileChunk = size_t{1} << 18;
// Saving hands chunks to a second thread, and each hand-over waits for a
// thread to wake, which is slow under Wine: at 256 KB the waits took longer
// than the write itself.
constexpr size_t kWriteChunk = size_t{1} << 20;

// The Windows runtime's strlen walks a byte at a time, which alone took more
// time than writing a large list to disk; there the lines are scanned a word
// at a time. Only aligned words are read, and an aligned word never reaches
// into another page, so no read can fault past the terminator.
size_t LineLength(const char* text) {
#ifdef _WIN32
  const char* p = text;
  for (; reinterpret_cast<uintptr_t>(p) & 3; ++p)
    if (!*p) return static_cast<size_t>(p - text);
  for (;; p += 4) {
    uint32_t word;
    std::memcpy(&word, p, 4);
    if ((word - 0x01010101u) & ~word & 0x80808080u) break;
  }
  while (*p) ++p;
  return static_cast<size_t>(p - text);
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

bool ResizeItems(TStringList& list, int32_t new_count) {
  void* block = list.Items;
  if (!fwblock::Resize(&block, list.Count, new_count, sizeof(char*))) return false;
  list.Items = static_cast<char**>(block);
  return true;
}

// Appends a copy of length bytes at text; false, with the list as it was,
// when memory runs out.
bool AddLine(TStringList& list, const char* text, size_t length) {
  if (list.Count == INT32_MAX) return false;
  char* line = CopyLine(text, length);
  if (!line) return false;
  void* block = list.Items;
  if (!fwblock::Grow(&block, list.Count, sizeof(char*))) {
    std::free(line);
    return false;
  }
  list.Items = static_cast<char**>(block);
  list.Items[list.Count++] = line;
  return true;
}

// Drops the lines from position count on.
void Truncate(TStringList& list, int32_t count) {
  for (int32_t i = count; i < list.Count; ++i) std::free(list.Items[i]);
  ResizeItems(list, count);
  list.Count = count;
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

char* Find(char* from, char* end, char c) {
  char* found = static_cast<char*>(std::memchr(from, c, end - from));
  return found ? found : end;
}

// Splits the bytes of the file into lines. The chunk keeps a line that is not
// complete yet at its front and doubles when one line fills it.
bool ReadLines(std::FILE* file, TStringList& list) {
  size_t capacity = kFileChunk;
  char* chunk = static_cast<char*>(std::malloc(capacity));
  if (!chunk) return false;
  size_t held = 0;
  bool at_end = false;
  bool ok = true;
  while (ok && !at_end) {
    if (held == capacity) {
      char* larger = capacity <= SIZE_MAX / 2
                         ? static_cast<char*>(std::realloc(chunk, capacity * 2))
                         : nullptr;
      if (!larger) {
        ok = false;
        break;
      }
      chunk = larger;
      capacity *= 2;
    }
    size_t got = std::fread(chunk + held, 1, capacity - held, file);
    // A read error ends the file like its end does: the lines before it stay.
    at_end = got < capacity - held;
    held += got;

    char* p = chunk;
    char* end = chunk + held;
    // The next LF and CR at or after p (end: none), searched again only once
    // p passes them, so each chunk is scanned once for each.
    char* lf = Find(p, end, '\n');
    char* cr = Find(p, end, '\r');
    while (p < end) {
      char* stop = lf < cr ? lf : cr;
      if (stop == end && !at_end) break;                  // the line goes on in the next chunk
      if (stop == cr && cr + 1 == end && !at_end) break;  // so may the LF after this CR
      if (!AddLine(list, p, stop - p)) {
        ok = false;
        break;
      }
      if (stop == end) {
        p = end;
        break;
      }
      p = stop + 1;
      if (stop == cr && p < end && *p == '\n') ++p;
      if (lf < p) lf = Find(p, end, '\n');
      if (cr < p) cr = Find(p, end, '\r');
    }
    held = end - p;
    std::memmove(chunk, p, held);
  }
  std::free(chunk);
  return ok;
}

// Fills chunks while a second thread writes those filled before: gathering a
// million separately allocated lines costs half as much as the write itself,
// and done one after the other the two took 1.5 times as long as the write.
// The thread starts only once a first chunk is full, so short lists never pay
// for it, and without a thread everything is written here. Lines run on
// across chunk ends, so no line is ever copied twice.
class ChunkWriter {
 public:
  explicit ChunkWriter(const std::string& file_name)
      : chunk_(static_cast<char*>(std::malloc(kWriteChunk))), file_name_(file_name) {}
  ChunkWriter(const ChunkWriter&) = delete;
  ChunkWriter& operator=(const ChunkWriter&) = delete;

  ~ChunkWriter() {
    Flush();
    if (writer_.joinable()) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
      }
      changed_.notify_all();
      writer_.join();
    }
    // Even an empty list creates or truncates the file.
    if (!opened_) Open();
    if (file_) std::fclose(file_);
    std::free(chunk_);
    for (size_t i = 0; i < free_count_; ++i) std::free(free_[i]);
  }

  // Appends each NUL-terminated line and CR LF. Every processor that runs
  // 32-bit Windows 8 or later has SSE2.
#if defined(_WIN32) && defined(__GNUC__)
  __attribute__((target("sse2")))
#endif
  void
  Lines(char* const* items, int32_t count) {
    if (!chunk_) {
      if (!opened_) Open();
      for (int32_t i = 0; file_ && i < count; ++i) {
        std::fwrite(items[i], 1, LineLength(items[i]), file_);
        std::fwrite("\r\n", 1, 2, file_);
      }
      return;
    }
    // The fill position lives in locals: through the members, every byte
    // stored would make the compiler reload them.
    char* out = chunk_ + held_;
    char* end = chunk_ + kWriteChunk;
    auto room = [&](size_t bytes) {
      if (static_cast<size_t>(end - out) >= bytes) return;
      held_ = static_cast<size_t>(out - chunk_);
      Flush();
      out = chunk_;
      end = chunk_ + kWriteChunk;
    };
    for (int32_t i = 0; i < count; ++i) {
      const char* p = items[i];
#if defined(_WIN32) && defined(__GNUC__)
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
  // Up to this many chunks wait for the thread, so that filling goes on while
  // opening (which truncates) holds the thread up.
  static constexpr size_t kInFlight = 8;

  // Hands the gathered bytes on and leaves an empty chunk to fill.
  void Flush() {
    if (!held_) return;
    if (!started_) Start();
    if (!writer_.joinable()) {
      if (!opened_) Open();
      if (file_) std::fwrite(chunk_, 1, held_, file_);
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

  void Open() {
    opened_ = true;
    file_ = std::fopen(file_name_.c_str(), "wb");
  }

  // Opening truncates, which for a large file just written took as long as
  // gathering the lines: the thread opens while the chunks fill. The main
  // thread reads the file only after joining it.
  void Write() {
    Open();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return queued_count_ || done_; });
      if (!queued_count_) return;
      char* bytes = queued_[first_];
      size_t size = queued_size_[first_];
      lock.unlock();
      if (file_) std::fwrite(bytes, 1, size, file_);
      lock.lock();
      first_ = (first_ + 1) % kInFlight;
      --queued_count_;
      free_[free_count_++] = bytes;
      changed_.notify_all();
    }
  }

  char* chunk_;
  size_t held_ = 0;
  const std::string& file_name_;
  std::FILE* file_ = nullptr;
  bool opened_ = false;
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
};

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
    for (int32_t i = 0; i < Count; ++i) TextBuffer.append(Items[i]).push_back('\n');
    return TextBuffer;
  } catch (...) {
    TextBuffer.clear();
    return std::string();
  }
}

void TStringList::SetText(const std::string& text) {
  const int32_t before = Count;
  const char* p = text.data();
  const char* end = p + text.size();
  bool ok = true;
  // Empty text adds no line: it holds none, and copying the text of an empty
  // list into another must not give it one.
  if (p != end) {
    while (const char* lf = static_cast<const char*>(std::memchr(p, '\n', end - p))) {
      if (!(ok = AddLine(*this, p, lf - p))) break;
      p = lf + 1;
    }
    if (ok) {
      // The end-of-text marker is a NUL; the last piece loses the NULs at both ends.
      const char* last = end;
      while (p < last && *p == '\0') ++p;
      while (last > p && last[-1] == '\0') --last;
      ok = AddLine(*this, p, last - p);
    }
  }
  if (ok) {
    try {
      TextBuffer = text;
      return;
    } catch (...) {
    }
  }
  Truncate(*this, before);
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
  std::free(Items[index]);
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
  std::free(Items[index]);
  std::memmove(Items + index, Items + index + 1, (Count - index - 1) * sizeof(char*));
  ResizeItems(*this, Count - 1);  // a shrink cannot lose lines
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
  for (int32_t i = 0; i < Count; ++i) {
    const char* line = Items[i];
    if (std::strncmp(line, text.data(), length) == 0 && line[length] == '\0') return i;
  }
  return -1;
}

void TStringList::Clear() {
  for (int32_t i = 0; i < Count; ++i) std::free(Items[i]);
  std::free(Items);
  Items = nullptr;
  Count = 0;
}

void TStringList::LoadFromFile(const std::string& file_name) {
  // Binary: text mode would also end the file at a Ctrl-Z byte.
  std::FILE* file = std::fopen(file_name.c_str(), "rb");
  if (!file) {
    Clear();
    return;
  }
  // Read aside, so that running out of memory leaves the list as it was.
  TStringList loaded;
  bool ok = ReadLines(file, loaded);
  std::fclose(file);
  if (ok) TakeLines(*this, loaded);
}

void TStringList::SaveToFile(const std::string& file_name) {
  ChunkWriter out(file_name);
  out.Lines(Items, Count);
}

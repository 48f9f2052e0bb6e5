// Whole-file reading and safe replacement of files, shared by the lists.
// Windows goes through the ...A calls, so names follow the process code page;
// the host build uses POSIX calls.
#pragma once

#include <cstddef>
#include <string>

namespace fwfile {

// Bytes readable past the end of a block from ReadAll: 32-byte scans may
// look at them, and splitting writes a terminator there.
constexpr size_t kSlack = 32;

// Called after each part of the file is read, with the block and the bytes
// read so far, and once more at the end (at_end, with the kSlack bytes
// cleared), so that the bytes can be worked on while they are in the cache.
// The block moves when a file outgrows its size: keep offsets, not pointers.
// Returning false abandons the read.
using PartRead = bool (*)(void* context, char* block, size_t held, bool at_end);

// Reads every byte of the named file into a new malloc block of *size bytes
// plus kSlack zero bytes. False, with nothing allocated, when the file cannot
// be opened (missing, a folder, no access, locked), a read fails, memory runs
// out or on_part says to stop.
bool ReadAll(const std::string& name, char** bytes, size_t* size, PartRead on_part = nullptr,
             void* context = nullptr);

// A file written beside its target and moved over it once complete: the
// target keeps its old bytes until Commit succeeds, and a failure anywhere
// leaves it as it was and removes the temporary file.
class Replacement {
 public:
  Replacement() = default;
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  ~Replacement() { Abandon(); }

  // False when the target cannot be replaced (a folder, read-only, held open
  // by another process, its folder missing) or the temporary file cannot be
  // created.
  bool Open(const std::string& target);
  // False for a failed or short write (a full disk); later writes do nothing.
  bool Write(const char* bytes, size_t size);
  bool Failed() const { return failed_; }
  // Flushes, closes and moves the file over the target; false on any failure
  // so far or now, with the target untouched.
  bool Commit();

 private:
  void Abandon();

  std::string target_;
  std::string temp_;
  bool open_ = false;
  bool failed_ = false;
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
};

}  // namespace fwfile

// Whole-file reading and safe replacement of files, shared by the lists and
// the image records. Names are in the process code page (UTF-8 under the
// framework's manifest); Windows goes through the W calls, the host build
// through POSIX calls.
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
// leaves it as it was and removes the temporary file. A symbolic link is
// followed: its target is replaced and the link stays. The new file keeps the
// old one's permissions: the mode on the host; on Windows its attributes,
// and through ReplaceFileW its security and streams (Wine's ReplaceFileW is a
// rename: there the new file has the default Unix mode). A hard link is split: the saved name holds
// the new bytes, the other names of the old file keep the old ones.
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

  bool open_ = false;
  bool failed_ = false;
#ifdef _WIN32
  std::wstring target_;
  std::wstring temp_;
  bool existed_ = false;
  unsigned long attributes_ = 0;  // the target's, when it existed
  void* handle_ = nullptr;
#else
  std::string target_;
  std::string temp_;
  int fd_ = -1;
#endif
};

}  // namespace fwfile

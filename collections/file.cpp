#include "collections/file.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include "app/platform.h"
#include "app/text.h"

#include <vector>
#else
#include <fcntl.h>
#include <libgen.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#endif

namespace fwfile {

namespace {

// One system call moves at most this much: large enough to cost nothing,
// small enough for every platform's length type.
constexpr size_t kMaxTransfer = size_t{1} << 26;
// Files are read a quarter megabyte at a time, so that each part is split
// while it is still in the cache. Under Wine, ReadFile into memory not
// touched yet took 1.3 to 1.4 times as long as clearing that memory first
// and reading into it.
constexpr size_t kReadPart = size_t{1} << 18;
#ifdef _WIN32
constexpr bool kTouchBeforeRead = true;
#else
constexpr bool kTouchBeforeRead = false;
#endif

// Unique among this process's saves; the process id keeps other processes'
// names apart.
std::atomic<unsigned> g_temp_counter{0};

template <typename String>
bool TempName(const String& target, unsigned pid, String* name) {
  try {
    char suffix[40];
    const int n = std::snprintf(suffix, sizeof suffix, ".~%x-%x.tmp", pid, g_temp_counter++);
    *name = target;
    name->append(suffix, suffix + n);
    return true;
  } catch (...) {
    return false;
  }
}

// Reads until the end of the file into a block that grows when the file
// outgrows what its size promised (a file being appended to, a device).
template <typename ReadFn>
bool ReadInto(size_t room, char** bytes, size_t* size, PartRead on_part, void* context,
              ReadFn read_some) {
  char* block = static_cast<char*>(std::malloc(room + kSlack));
  if (!block) return false;
  size_t held = 0;
  for (;;) {
    if (held == room) {
      size_t larger = room <= (SIZE_MAX - kSlack) / 2 ? room * 2 : 0;
      char* grown = larger ? static_cast<char*>(std::malloc(larger + kSlack)) : nullptr;
      if (!grown) {
        std::free(block);
        return false;
      }
      std::memcpy(grown, block, held);
      std::free(block);
      block = grown;
      room = larger;
    }
    size_t want = room - held < kReadPart ? room - held : kReadPart;
    if (kTouchBeforeRead) std::memset(block + held, 0, want);
    long got = read_some(block + held, want);
    if (got < 0) {
      std::free(block);
      return false;
    }
    if (got == 0) break;
    held += static_cast<size_t>(got);
    if (on_part && !on_part(context, block, held, false)) {
      std::free(block);
      return false;
    }
  }
  std::memset(block + held, 0, kSlack);
  if (on_part && !on_part(context, block, held, true)) {
    std::free(block);
    return false;
  }
  *bytes = block;
  *size = held;
  return true;
}

}  // namespace

#ifdef _WIN32

namespace {

// Names reach the system through the W calls: a UTF-8 name of 260 bytes or
// more is no longer than MAX_PATH characters, and no fixed buffer cuts it.
std::wstring WideName(const std::string& name) {
  try {
    return WideText(name);
  } catch (...) {
    return std::wstring();
  }
}

// The file a name leads to: a symbolic link (or a folder's junction on the
// way) resolves to its target, so that a save writes the file and keeps the
// link. The name itself when it leads to nothing yet.
std::wstring FinalName(const std::wstring& name) {
  HANDLE h = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return name;
  std::wstring final;
  try {
    DWORD n = GetFinalPathNameByHandleW(h, nullptr, 0, FILE_NAME_NORMALIZED);
    if (n) {
      final.resize(n);
      n = GetFinalPathNameByHandleW(h, &final[0], n, FILE_NAME_NORMALIZED);
      final.resize(n < final.size() ? n : 0);
    }
  } catch (...) {
    final.clear();
  }
  CloseHandle(h);
  return final.empty() ? name : final;
}

}  // namespace

bool ReadAll(const std::string& name, char** bytes, size_t* size, PartRead on_part, void* context) {
  // Sharing as the C runtime's fopen does: another program may have the file
  // open for reading or writing, but not exclusively.
  const std::wstring wide = WideName(name);
  if (wide.empty() && !name.empty()) return false;
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER length = {};
  size_t room = 1 << 16;
  if (GetFileSizeEx(file, &length)) {
    if (static_cast<unsigned long long>(length.QuadPart) >= SIZE_MAX - kSlack) {
      CloseHandle(file);
      return false;
    }
    // One more byte, so that the read which finds the end needs no larger block.
    room = static_cast<size_t>(length.QuadPart) + 1;
  }
  bool ok = ReadInto(room, bytes, size, on_part, context, [file](char* to, size_t want) -> long {
    DWORD got = 0;
    // A pipe whose writer has closed it ends there.
    if (!ReadFile(file, to, static_cast<DWORD>(want), &got, nullptr))
      return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
    return static_cast<long>(got);
  });
  CloseHandle(file);
  return ok;
}

bool Replacement::Open(const std::string& target) {
  Abandon();
  failed_ = false;
  existed_ = false;
  if (target.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  try {
    target_ = FinalName(WideName(target));
  } catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  if (target_.empty()) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return false;
  }
  DWORD attributes = GetFileAttributesW(target_.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    // Windows refuses to move a file over a read-only one; Wine, run by root,
    // does not: refuse here, before anything is written.
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return false;
    }
    // A program that holds the target open without sharing its deletion
    // makes the final move fail: find out before writing all the bytes.
    HANDLE probe = CreateFileW(target_.c_str(), GENERIC_WRITE | DELETE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return false;
    CloseHandle(probe);
    existed_ = true;
    attributes_ = attributes;
  } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
    return false;  // a missing folder, a name the system refuses
  }
  for (int attempt = 0; attempt < 64; ++attempt) {
    if (!TempName(target_, GetCurrentProcessId(), &temp_)) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return false;
    }
    HANDLE file = CreateFileW(temp_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      handle_ = file;
      open_ = true;
      return true;
    }
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  }
  return false;
}

bool Replacement::Write(const char* bytes, size_t size) {
  if (!open_ || failed_) return false;
  while (size) {
    DWORD part = static_cast<DWORD>(size < kMaxTransfer ? size : kMaxTransfer);
    DWORD written = 0;
    if (!WriteFile(handle_, bytes, part, &written, nullptr) || written != part) {
      failed_ = true;
      return false;
    }
    bytes += part;
    size -= part;
  }
  return true;
}

bool Replacement::Commit() {
  if (!open_) return false;
  open_ = false;
  bool ok = !failed_ && FlushFileBuffers(handle_);
  ok = CloseHandle(handle_) && ok;
  if (ok) {
    // ReplaceFileW gives the new bytes the old file's attributes, security
    // and streams; Wine's is a rename that keeps none, so the attributes are
    // also set here. A target removed since Open is simply made.
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                       FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (existed_ && (attributes_ & kept)) SetFileAttributesW(temp_.c_str(), attributes_ & kept);
    ok = existed_ && ReplaceFileW(target_.c_str(), temp_.c_str(), nullptr,
                                  REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    if (!ok && (!existed_ || GetLastError() == ERROR_FILE_NOT_FOUND))
      ok = MoveFileExW(temp_.c_str(), target_.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  }
  if (!ok) {
    DWORD error = GetLastError();
    DeleteFileW(temp_.c_str());
    SetLastError(error);
  }
  return ok;
}

void Replacement::Abandon() {
  if (!open_) return;
  open_ = false;
  CloseHandle(handle_);
  DeleteFileW(temp_.c_str());
}

#else

bool ReadAll(const std::string& name, char** bytes, size_t* size, PartRead on_part, void* context) {
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  size_t room = 1 << 16;
  if (::fstat(fd, &info) == 0) {
    if (S_ISDIR(info.st_mode) ||
        (S_ISREG(info.st_mode) && static_cast<uintmax_t>(info.st_size) >= SIZE_MAX - kSlack)) {
      ::close(fd);
      return false;
    }
    if (S_ISREG(info.st_mode)) room = static_cast<size_t>(info.st_size) + 1;
  }
  bool ok = ReadInto(room, bytes, size, on_part, context, [fd](char* to, size_t want) -> long {
    for (;;) {
      ssize_t got = ::read(fd, to, want);
      if (got >= 0 || errno != EINTR) return static_cast<long>(got);
    }
  });
  ::close(fd);
  return ok;
}

bool Replacement::Open(const std::string& target) {
  Abandon();
  failed_ = false;
  try {
    target_ = target;
    // Saving through a symbolic link replaces the file it names, not the link.
    struct stat link;
    if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      char* real = ::realpath(target.c_str(), nullptr);
      if (real) {
        target_ = real;
        std::free(real);
      }
    }
  } catch (...) {
    return false;
  }
  mode_t mode = 0666;
  bool existed = false;
  struct stat info;
  if (::stat(target_.c_str(), &info) == 0) {
    // No write bit at all is read-only even for root, as Windows has it.
    if (!S_ISREG(info.st_mode) || (info.st_mode & 0222) == 0 ||
        ::access(target_.c_str(), W_OK) != 0)
      return false;
    mode = info.st_mode & 07777;
    existed = true;
  }
  for (int attempt = 0; attempt < 64; ++attempt) {
    if (!TempName(target_, static_cast<unsigned>(::getpid()), &temp_)) return false;
    int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (existed) ::fchmod(fd, mode);
      fd_ = fd;
      open_ = true;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool Replacement::Write(const char* bytes, size_t size) {
  if (!open_ || failed_) return false;
  while (size) {
    ssize_t written = ::write(fd_, bytes, size < kMaxTransfer ? size : kMaxTransfer);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      failed_ = true;
      return false;
    }
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool Replacement::Commit() {
  if (!open_) return false;
  open_ = false;
  bool ok = !failed_ && ::fsync(fd_) == 0;
  ok = ::close(fd_) == 0 && ok;
  ok = ok && ::rename(temp_.c_str(), target_.c_str()) == 0;
  if (!ok) {
    ::unlink(temp_.c_str());
    return false;
  }
  // The new name reaches the disk with the folder.
  try {
    std::string folder = target_;
    int dir = ::open(::dirname(&folder[0]), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  } catch (...) {
  }
  return true;
}

void Replacement::Abandon() {
  if (!open_) return;
  open_ = false;
  ::close(fd_);
  ::unlink(temp_.c_str());
}

#endif

}  // namespace fwfile

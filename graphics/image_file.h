// Reading and writing the files of the image records: a file is read once,
// whole, into memory that is checked and decoded there, and written through
// a temporary file that replaces the target only when it is complete.
// Not part of the public interface.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <string>

// Memory sized by outside input (file sizes, image sizes): allocation failure
// gives an empty buffer instead of an exception. Free of <windows.h>, so that
// the BMP decoder builds on the host too.
struct TImageBuffer {
  std::unique_ptr<unsigned char[]> Data;
  size_t Size = 0;
  bool Allocate(size_t Bytes) {
    Data.reset(new (std::nothrow) unsigned char[Bytes ? Bytes : 1]);
    Size = Data ? Bytes : 0;
    return Data != nullptr;
  }
};

// The whole file, or false (missing, a directory, locked, unreadable, too
// large for memory). Another process's later writes cannot reach the bytes.
bool ReadImageFile(const std::string& FileName, TImageBuffer* Out);

// Writes Size bytes to a temporary file beside the target, flushes it and
// moves it over the target (fwfile::Replacement, as the string lists save).
// On any failure the temporary file is removed, the target keeps its old bytes
// and false comes back, with the reason in GetLastError.
bool WriteImageFile(const std::string& FileName, const unsigned char* Data, size_t Size);

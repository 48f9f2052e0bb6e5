#include "app/platform.h"
#include "graphics/image_file.h"

bool ReadImageFile(const std::string& FileName, TImageBuffer* Out) {
  HANDLE f = CreateFileA(FileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size = {};
  bool ok = GetFileSizeEx(f, &size) && size.QuadPart < 0x7FFFFFFF &&
            Out->Allocate(static_cast<size_t>(size.QuadPart));
  DWORD got = 0;
  for (size_t done = 0; ok && done < Out->Size; done += got)
    ok = ReadFile(f, Out->Data.get() + done, static_cast<DWORD>(Out->Size - done), &got, nullptr) &&
         got > 0;
  CloseHandle(f);
  if (!ok) Out->Allocate(0);
  return ok;
}

namespace {

// A target that exists must be a plain file this process may write now: a
// read-only file, a directory or a file another process holds open without
// sharing is refused before anything is written (renaming over it could
// otherwise succeed where writing it in place would not).
bool MayReplace(const std::string& FileName) {
  const DWORD attributes = GetFileAttributesA(FileName.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError() == ERROR_FILE_NOT_FOUND;
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return false;
  HANDLE f = CreateFileA(FileName.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  CloseHandle(f);
  return true;
}

std::string FolderOf(const std::string& FileName) {
  const size_t slash = FileName.find_last_of("\\/");
  if (slash == std::string::npos) return ".";
  if (slash == 0) return FileName.substr(0, 1);
  // "C:\x" keeps its root, "C:x" means the drive's current folder.
  if (slash == 2 && FileName[1] == ':') return FileName.substr(0, 3);
  return FileName.substr(0, slash);
}

bool WriteAll(HANDLE File, const BYTE* Data, size_t Size) {
  while (Size) {
    const DWORD chunk = Size > (1u << 24) ? (1u << 24) : static_cast<DWORD>(Size);
    DWORD written = 0;
    if (!WriteFile(File, Data, chunk, &written, nullptr) || written == 0) return false;
    Data += written;
    Size -= written;
  }
  return true;
}

}  // namespace

bool WriteImageFile(const std::string& FileName, const BYTE* Data, size_t Size) {
  if (FileName.empty() || !MayReplace(FileName)) return false;
  char temp[MAX_PATH];
  // GetTempFileNameA creates the file, so two saves never share a name; a
  // missing folder fails here.
  if (!GetTempFileNameA(FolderOf(FileName).c_str(), "fw", 0, temp)) return false;
  HANDLE f =
      CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  bool ok = f != INVALID_HANDLE_VALUE;
  if (ok) {
    ok = WriteAll(f, Data, Size) && FlushFileBuffers(f);
    ok = CloseHandle(f) && ok;
  }
  ok =
      ok && MoveFileExA(temp, FileName.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) DeleteFileA(temp);
  return ok;
}

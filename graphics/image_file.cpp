#include "app/platform.h"
#include "graphics/image_file.h"

#include "app/text.h"
#include "collections/file.h"

bool ReadImageFile(const std::string& FileName, TImageBuffer* Out) {
  const std::wstring name = WideText(FileName);
  HANDLE f = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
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

// The same replacement as the string lists' saves: one way to write a file.
bool WriteImageFile(const std::string& FileName, const unsigned char* Data, size_t Size) {
  fwfile::Replacement file;
  return file.Open(FileName) && file.Write(reinterpret_cast<const char*>(Data), Size) &&
         file.Commit();
}

// Text helpers the framework's sources share. Internal: not installed.
#pragma once

#include <windows.h>

#include <cctype>
#include <string>

// Exactly the characters the window's text holds, without the terminator.
inline std::string WindowText(HWND window) {
  int n = GetWindowTextLengthA(window);
  std::string text(n + 1, '\0');
  int copied = GetWindowTextA(window, &text[0], n + 1);
  text.resize(copied > 0 ? copied : 0);
  return text;
}

// The text as UTF-16, read in the process code page as every ...A call reads
// it (UTF-8 under the framework's manifest). For the calls whose ...A form
// reads another code page: GDI's takes the font's character set's.
inline std::wstring WideText(const std::string& text) {
  std::wstring wide;
  int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return wide;
  wide.resize(n);
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
  return wide;
}

// The other way: UTF-16 into the process code page.
inline std::string NarrowText(const std::wstring& wide) {
  std::string text;
  int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                              nullptr, nullptr);
  if (n <= 0) return text;
  text.resize(n);
  WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), &text[0], n, nullptr,
                      nullptr);
  return text;
}

// Byte-wise comparison with both sides in upper case.
inline bool EqualsIgnoringCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (toupper(static_cast<unsigned char>(a[i])) != toupper(static_cast<unsigned char>(b[i])))
      return false;
  return i == a.size() && !b[i];
}

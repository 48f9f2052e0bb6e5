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

// UTF-8 to UTF-16 and back whatever the process code page, for the texts the
// framework gives in UTF-8 itself (the clipboard, dropped paths, the
// registry). Invalid input becomes U+FFFD.
inline std::wstring WideFromUtf8(const std::string& text) {
  std::wstring wide;
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return wide;
  wide.resize(n);
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
  return wide;
}

inline std::string Utf8FromWide(const wchar_t* wide, size_t n) {
  std::string text;
  int bytes =
      WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return text;
  text.resize(bytes);
  WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(n), &text[0], bytes, nullptr, nullptr);
  return text;
}

// UTF-16 text in the process code page, as every ...A call gives text back:
// for reading with the W messages where the A form would misread or overrun.
inline std::string NarrowText(const wchar_t* text, int length) {
  std::string narrow;
  if (length <= 0) return narrow;
  int n = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return narrow;
  narrow.resize(n);
  WideCharToMultiByte(CP_ACP, 0, text, length, &narrow[0], n, nullptr, nullptr);
  return narrow;
}

// Text that a W message of this kind fills: the length asked first, the
// message given room for it and its terminator, the copy taken at the length
// it reports. Fill(buffer) sends the message; Length is in UTF-16 units.
template <typename FillFn>
std::string ReadWideText(LRESULT Length, FillFn Fill) {
  if (Length <= 0) return std::string();
  std::wstring wide(static_cast<size_t>(Length) + 1, L'\0');
  LRESULT copied = Fill(&wide[0]);
  if (copied < 0) return std::string();
  if (copied > Length) copied = Length;
  return NarrowText(wide.data(), static_cast<int>(copied));
}

// Byte-wise comparison with both sides in upper case.
inline bool EqualsIgnoringCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (toupper(static_cast<unsigned char>(a[i])) != toupper(static_cast<unsigned char>(b[i])))
      return false;
  return i == a.size() && !b[i];
}

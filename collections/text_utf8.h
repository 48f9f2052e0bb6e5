// Comparing and searching UTF-8 text without regard to case, by Unicode's
// full case folding: "Straße" equals "STRASSE", "ΣΊΣΥΦΟΣ" equals "σίσυφος".
// Bytes that are not UTF-8 stand for themselves: they equal only the same
// bytes and sort after every character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// <0, 0 or >0 as a orders before, with or after b by folded code points.
int CompareTextUtf8(const std::string& a, const std::string& b);
int CompareTextUtf8(const char* a, size_t aSize, const char* b, size_t bSize);
inline bool SameTextUtf8(const std::string& a, const std::string& b) {
  return CompareTextUtf8(a, b) == 0;
}
// True when part occurs in text, ignoring case; an empty part always does.
bool ContainsText(const std::string& text, const std::string& part);
// The text case-folded, in UTF-8 (invalid bytes kept as they are).
std::string FoldCaseUtf8(const std::string& text);

// Appends the code point as UTF-8 (one to four bytes).
void AppendUtf8(std::string& out, uint32_t c);

// How the string list's case-insensitive operations compare: by ASCII
// letters only (the default), or by Unicode case folding.
enum TCaseRule : int { CaseAscii = 0, CaseUnicode = 1 };

/*
 * Compares, searches and folds UTF-8 text through one pipeline: Next decodes a code point, Fold
 * maps it through a sorted table, and Folder hands out the results one by one. Comparing pulls
 * from two Folders in step and builds no folded copy, while searching and folding collect the
 * whole result first. Invalid bytes travel as values from kRawByte up, and Append turns them back
 * into the same bytes.
 */
#include "collections/text_utf8.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "collections/case_folding.h"

namespace {

// Invalid bytes become values past the last code point.
constexpr uint32_t kRawByte = 0x110000;

// The code point at p and the bytes it takes; shortest forms only, no
// surrogates: anything else is one raw byte.
uint32_t Next(const unsigned char* p, const unsigned char* end, size_t* length) {
  unsigned c = p[0];
  *length = 1;
  if (c < 0x80) return c;
  size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
  // The length is checked before the loop, so a sequence cut short by the end of the text is not
  // read past it. The bytes 0x80 to 0xC1 cannot start a shortest form and arrive here with n = 0.
  if (n == 0 || c > 0xF4 || static_cast<size_t>(end - p) < n) return kRawByte + c;
  uint32_t cp = c & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return kRawByte + c;
    cp = cp << 6 | (p[i] & 0x3F);
  }
  static const uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // E0 80 80 decodes to 0, below the 0x800 that three bytes must reach, so E0 comes back raw with
  // length 1 and each 80 then follows as a raw byte of its own.
  if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return kRawByte + c;
  *length = n;
  return cp;
}

// The folding of one code point: up to three, returned in out; the count.
int Fold(uint32_t c, uint32_t out[3]) {
  if (c < 0x80) {
    out[0] = c >= 'A' && c <= 'Z' ? c + 32 : c;
    return 1;
  }
  const fwtext::CaseFold* begin = fwtext::kCaseFolds;
  const fwtext::CaseFold* end = begin + sizeof fwtext::kCaseFolds / sizeof *begin;
  // The binary search needs kCaseFolds in ascending order of Code; a code point without an entry
  // folds to itself.
  const fwtext::CaseFold* found = std::lower_bound(
      begin, end, c, [](const fwtext::CaseFold& f, uint32_t code) { return f.Code < code; });
  if (found == end || found->Code != c) {
    out[0] = c;
    return 1;
  }
  int n = 0;
  while (n < 3 && found->Folded[n]) {
    out[n] = found->Folded[n];
    ++n;
  }
  return n;
}

// Walks a text's folded code points one at a time.
struct Folder {
  const unsigned char* p;
  const unsigned char* end;
  uint32_t pending[3];
  int count = 0, at = 0;
  Folder(const char* s, size_t size)
      : p(reinterpret_cast<const unsigned char*>(s)), end(p + size) {}
  explicit Folder(const std::string& s) : Folder(s.data(), s.size()) {}
  bool Take(uint32_t* c) {
    // A new code point is decoded only once the last folding is used up. Raw bytes skip Fold and
    // are pending as they are.
    if (at == count) {
      if (p == end) return false;
      size_t length;
      uint32_t code = Next(p, end, &length);
      p += length;
      count = code >= kRawByte ? (pending[0] = code, 1) : Fold(code, pending);
      at = 0;
    }
    *c = pending[at++];
    return true;
  }
};

std::vector<uint32_t> Folded(const std::string& s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  Folder f(s);
  for (uint32_t c; f.Take(&c);) out.push_back(c);
  return out;
}

void Append(std::string& out, uint32_t c) {
  if (c >= kRawByte)
    out += static_cast<char>(c - kRawByte);
  else
    AppendUtf8(out, c);
}

}  // namespace

int CompareTextUtf8(const std::string& a, const std::string& b) {
  return CompareTextUtf8(a.data(), a.size(), b.data(), b.size());
}

int CompareTextUtf8(const char* a, size_t aSize, const char* b, size_t bSize) {
  Folder x(a, aSize), y(b, bSize);
  for (;;) {
    uint32_t c, d;
    bool more = x.Take(&c), other = y.Take(&d);
    // Both sides are taken before either is judged, and the text that ends first orders first:
    // "ab" comes before "abc".
    if (!more || !other) return more ? 1 : other ? -1 : 0;
    if (c != d) return c < d ? -1 : 1;
  }
}

bool ContainsText(const std::string& text, const std::string& part) {
  if (part.empty()) return true;
  // The search runs over folded code points, so a match may start inside one character's folding:
  // "s" is found in "ß", which folds to "ss".
  std::vector<uint32_t> haystack = Folded(text), needle = Folded(part);
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
         haystack.end();
}

std::string FoldCaseUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  Folder f(text);
  for (uint32_t c; f.Take(&c);) Append(out, c);
  return out;
}

void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

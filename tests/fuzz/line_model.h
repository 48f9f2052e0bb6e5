// Plain models the fuzz targets check the lists against: each follows the
// rules one character at a time, the slow and obvious way.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace fuzzmodel {

using Lines = std::vector<std::string>;

// A stored line reads back up to its first NUL.
inline std::string ReadBack(const std::string& s) { return s.substr(0, s.find('\0')); }

// The Text setter: every LF ends a line; the rest, with the end marker NUL
// appended and NULs stripped from both ends, is one more line. Empty text
// adds nothing.
inline Lines SplitText(const std::string& text) {
  Lines lines;
  if (text.empty()) return lines;
  std::string pending;
  for (size_t i = 0; i <= text.size(); ++i) {
    char c = i < text.size() ? text[i] : '\0';
    pending += c;
    if (c == '\n' && i < text.size()) {
      pending.pop_back();
      lines.push_back(ReadBack(pending));
      pending.clear();
    }
    if (i == text.size()) {
      size_t first = pending.find_first_not_of('\0');
      if (first == std::string::npos) {
        lines.push_back("");
      } else {
        size_t last = pending.find_last_not_of('\0');
        lines.push_back(ReadBack(pending.substr(first, last - first + 1)));
      }
    }
  }
  return lines;
}

// The Text getter: every line followed by LF.
inline std::string JoinText(const Lines& lines) {
  std::string text;
  for (const std::string& s : lines) text += s + "\n";
  return text;
}

// A text file: lines end at LF, CR LF or a lone CR; the last line needs none.
inline Lines SplitFile(const std::string& bytes) {
  Lines lines;
  std::string line;
  bool open = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\n' || c == '\r') {
      lines.push_back(ReadBack(line));
      line.clear();
      open = false;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += c;
      open = true;
    }
  }
  if (open) lines.push_back(ReadBack(line));
  return lines;
}

// The lines as a caller reads them through Items.
template <typename List>
Lines Held(const List& list) {
  Lines lines;
  for (int i = 0; i < list.Count; ++i) lines.push_back(list.Items[i]);
  return lines;
}

inline void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace fuzzmodel

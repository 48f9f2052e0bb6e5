// A growable list of text lines, each kept as the list's own NUL-terminated
// copy, with conversion to and from LF-separated text and text files. Lines
// that came together from a file or a large text share one block; a line is
// only ever released through the list.
#pragma once

#include <cstdint>
#include <string>

#include "collections/text_utf8.h"

struct TStringList {
  int32_t Count = 0;
  char** Items = nullptr;
  std::string TextBuffer;

  TStringList() = default;
  // Copies own their lines, so a list can be passed and returned by value.
  TStringList(const TStringList& other);
  TStringList(TStringList&& other) noexcept;
  // A copy that cannot get memory leaves the target as it was.
  TStringList& operator=(const TStringList& other);
  TStringList& operator=(TStringList&& other) noexcept;
  ~TStringList();

  // Every line followed by LF; also kept in TextBuffer.
  std::string GetText();
  // Appends the lines of the text: each LF ends one, and the rest after the
  // last LF is one more (possibly empty) line.
  void SetText(const std::string& text);
  int32_t GetCount() const { return Count; }
  void SetCount(int32_t) {}
  // Empty text for a position outside the list.
  std::string GetItem(int32_t index) const;
  // Empty text leaves the line as it was.
  void SetItem(int32_t index, const std::string& text);

  void Add(const std::string& text);
  // 0 <= index <= Count, and only into a list that already has lines.
  void Insert(int32_t index, const std::string& text);
  void Delete(int32_t index);
  void Exchange(int32_t index1, int32_t index2);
  int32_t IndexOf(const std::string& text) const;
  // The first line equal to the text without regard to case: ASCII letters
  // only, or (CaseUnicode) by Unicode case folding.
  int32_t IndexOfCaseInsensitive(const std::string& text, TCaseRule rule = CaseAscii) const;
  void Clear();

  // Stable sorts: equal lines keep their order. Sort orders by byte value;
  // SortCaseInsensitive treats the ASCII letters A-Z as a-z, or (CaseUnicode)
  // orders by Unicode case-folded code points.
  void Sort();
  void SortCaseInsensitive() { SortCaseInsensitive(CaseAscii); }
  void SortCaseInsensitive(TCaseRule rule);

  // Lines end at LF, CR LF or a lone CR; bytes are kept as they are. False,
  // with the list as it was, when the file cannot be read whole or memory
  // runs out.
  bool LoadFromFile(const std::string& file_name);
  // Every line followed by CR LF, written to a file beside the target that
  // then replaces it: false, with the target as it was, on any failure.
  bool SaveToFile(const std::string& file_name);

  TStringList* Self() { return this; }
};

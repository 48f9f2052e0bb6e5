// The Text setter on arbitrary bytes, then the getter and the round trip.
#include <cstddef>
#include <cstdint>
#include <string>

#include "collections/string_list.h"
#include "tests/fuzz/line_model.h"

using namespace fuzzmodel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte chooses how many lines the list already holds.
  Lines expected;
  TStringList list;
  if (size > 0) {
    for (int i = 0; i < data[0] % 4; ++i) {
      expected.push_back("held " + std::to_string(i));
      list.Add(expected.back());
    }
    ++data;
    --size;
  }
  std::string text(reinterpret_cast<const char*>(data), size);

  list.SetText(text);
  for (const std::string& s : SplitText(text)) expected.push_back(s);
  Check(list.TextBuffer == text);
  Check(list.Count == static_cast<int32_t>(expected.size()));
  Check((list.Items == nullptr) == expected.empty());
  Check(Held(list) == expected);

  std::string joined = list.GetText();
  Check(joined == JoinText(expected));
  Check(list.TextBuffer == joined);

  // The joined text ends with LF, so setting it back adds one empty line more.
  TStringList again;
  again.SetText(joined);
  if (!expected.empty()) expected.push_back("");
  Check(Held(again) == expected);
  for (int32_t i = 0; i < again.Count; ++i) Check(again.IndexOf(expected[i]) <= i);
  return 0;
}

// Random sequences of operations on both lists, each result checked against
// a std::vector that does the same the obvious way.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "collections/integer_list.h"
#include "collections/string_list.h"
#include "tests/fuzz/line_model.h"

using namespace fuzzmodel;

namespace {

// With a count of 3, indexes 0 to 2 pass while -1 and 3 do not.
bool InRange(int32_t index, size_t count) {
  return index >= 0 && static_cast<size_t>(index) < count;
}

// Positions around the valid range, so that both edges get hit.
int32_t PickIndex(FuzzedDataProvider& in, size_t count) {
  // One draw in sixteen ranges over all of int32_t. Once the input has run out, the provider
  // returns the low end of each range, so this branch is taken and gives INT32_MIN.
  if (in.ConsumeIntegralInRange(0, 15) == 0) return in.ConsumeIntegral<int32_t>();
  // For a count of 3 this gives -2 to 4: the count itself matters, because the string list's
  // Insert takes it as a position.
  return in.ConsumeIntegralInRange<int32_t>(-2, static_cast<int32_t>(count) + 1);
}

// Few distinct values, so that searches and removals find something.
int32_t PickValue(FuzzedDataProvider& in) {
  if (in.ConsumeIntegralInRange(0, 15) == 0) return in.ConsumeIntegral<int32_t>();
  // The range includes 0, which the integer list's Add leaves out but its Insert stores.
  return in.ConsumeIntegralInRange<int32_t>(-3, 8);
}

std::string PickText(FuzzedDataProvider& in) {
  // "a" and "A" tie when case is ignored, and "\xff" sorts last only if bytes compare as unsigned.
  // The index range below has to match the six entries.
  static const char* const common[] = {"", "a", "A", "ab", "a\r", "\xff"};
  if (in.ConsumeBool()) return common[in.ConsumeIntegralInRange(0, 5)];
  return in.ConsumeRandomLengthString(40);
}

// Delete, Exchange and Clear follow the same rules on both lists.
template <typename List, typename Model>
void DeleteStep(FuzzedDataProvider& in, List& list, Model& model) {
  int32_t i = PickIndex(in, model.size());
  // The list gets the index even when it is out of range; the model then stays as it is, so the
  // list has to ignore the call.
  list.Delete(i);
  if (InRange(i, model.size())) model.erase(model.begin() + i);
}

template <typename List, typename Model>
void ExchangeStep(FuzzedDataProvider& in, List& list, Model& model) {
  int32_t a = PickIndex(in, model.size()), b = PickIndex(in, model.size());
  list.Exchange(a, b);
  if (a != b && InRange(a, model.size()) && InRange(b, model.size())) std::swap(model[a], model[b]);
}

// Rarely, so that the lists grow.
template <typename List, typename Model>
void ClearStep(FuzzedDataProvider& in, List& list, Model& model) {
  if (in.ConsumeIntegralInRange(0, 7) == 0) {
    list.Clear();
    model.clear();
  }
}

void CheckIntegers(const TIntegerList& list, const std::vector<int32_t>& model) {
  // The count is compared first because std::equal reads as many elements from Items as the model
  // has. For an empty model it reads none, so the null Items is not touched.
  Check(list.Count == static_cast<int32_t>(model.size()));
  Check((list.Items == nullptr) == model.empty());
  Check(std::equal(model.begin(), model.end(), list.Items));
}

void CheckStrings(const TStringList& list, const Lines& model) {
  Check(list.Count == static_cast<int32_t>(model.size()));
  Check((list.Items == nullptr) == model.empty());
  Check(Held(list) == model);
}

void StepIntegers(FuzzedDataProvider& in, TIntegerList& list, std::vector<int32_t>& model) {
  switch (in.ConsumeIntegralInRange(0, 8)) {
    case 0:
    case 1: {
      int32_t v = PickValue(in);
      list.Add(v);
      if (v) model.push_back(v);
      break;
    }
    case 2: {
      int32_t i = PickIndex(in, model.size()), v = PickValue(in);
      list.Insert(i, v);
      // An index equal to the count is refused here, so Insert can neither append nor fill an
      // empty list.
      if (InRange(i, model.size())) model.insert(model.begin() + i, v);
      break;
    }
    case 3:
      DeleteStep(in, list, model);
      break;
    case 4: {
      int32_t v = PickValue(in);
      auto it = std::find(model.begin(), model.end(), v);
      // Both sides work on the first match: with 5, 2, 5 and v = 5, IndexOf gives 0 and Remove
      // leaves 2, 5. The search comes before Remove, while the list still matches the model.
      Check(list.IndexOf(v) == (it == model.end() ? -1 : it - model.begin()));
      list.Remove(v);
      if (it != model.end()) model.erase(it);
      break;
    }
    case 5:
      ExchangeStep(in, list, model);
      break;
    case 6:
      ClearStep(in, list, model);
      break;
    case 7: {
      // Many at once, to cross block sizes quickly.
      int n = in.ConsumeIntegralInRange(0, 300);
      // Counting starts at 1 because Add would drop a zero that the model pushes here without a
      // test.
      for (int k = 1; k <= n; ++k) {
        list.Add(k);
        model.push_back(k);
      }
      break;
    }
    case 8: {
      TIntegerList copy(list);
      CheckIntegers(copy, model);
      copy.Add(1);
      // The closing CheckIntegers runs after copy is destroyed, so the list's elements must
      // outlive the copy they came from.
      list = copy;
      model.push_back(1);
      break;
    }
  }
  CheckIntegers(list, model);
}

void StepStrings(FuzzedDataProvider& in, TStringList& list, Lines& model) {
  switch (in.ConsumeIntegralInRange(0, 12)) {
    case 0:
    case 1: {
      std::string t = PickText(in);
      list.Add(t);
      // A text is held up to its first NUL, so "a\0b" is stored as "a". Unlike a zero in the
      // integer list, an empty text is kept.
      model.push_back(ReadBack(t));
      break;
    }
    case 2: {
      int32_t i = PickIndex(in, model.size());
      std::string t = PickText(in);
      list.Insert(i, t);
      // Insert at the count appends, unlike in the integer list, but an empty list takes nothing,
      // not even at 0.
      if (!model.empty() && i >= 0 && static_cast<size_t>(i) <= model.size())
        model.insert(model.begin() + i, ReadBack(t));
      break;
    }
    case 3:
      DeleteStep(in, list, model);
      break;
    case 4: {
      std::string t = PickText(in);
      // The search uses the whole text, not its ReadBack form: "a\0b" must give -1 even when "a"
      // is held.
      auto it = std::find(model.begin(), model.end(), t);
      Check(list.IndexOf(t) == (it == model.end() ? -1 : it - model.begin()));
      break;
    }
    case 5:
      ExchangeStep(in, list, model);
      break;
    case 6: {
      int32_t i = PickIndex(in, model.size());
      std::string t = PickText(in);
      Check(list.GetItem(i) == (InRange(i, model.size()) ? model[i] : ""));
      list.SetItem(i, t);
      // SetItem ignores an empty text. The test is on the raw text, so one made of a single NUL is
      // not empty and sets the line to "".
      if (InRange(i, model.size()) && !t.empty()) model[i] = ReadBack(t);
      break;
    }
    case 7: {
      std::string t = in.ConsumeRandomLengthString(80);
      list.SetText(t);
      // SetText adds to the lines already held: "a\nb" adds two, and "a\n" adds "a" and an empty
      // line. TextBuffer keeps the text as given, NULs included.
      for (const std::string& s : SplitText(t)) model.push_back(s);
      Check(list.TextBuffer == t);
      break;
    }
    case 8:
      Check(list.GetText() == JoinText(model));
      // GetText also leaves its result in TextBuffer, replacing what SetText put there.
      Check(list.TextBuffer == JoinText(model));
      break;
    case 9:
      ClearStep(in, list, model);
      break;
    case 10: {
      TStringList copy(list);
      CheckStrings(copy, model);
      // A copy carries the text buffer along with the lines, and the list must take the added line
      // back through move assignment.
      Check(copy.TextBuffer == list.TextBuffer);
      copy.Add("copied");
      list = std::move(copy);
      model.push_back("copied");
      break;
    }
    case 11: {
      // Rarely, a text large enough that its lines share one block, which
      // the later steps release line by line, in every order. Pieces of 60
      // bytes or more keep it to about a thousand lines, so checks stay quick.
      if (in.ConsumeIntegralInRange(0, 7) != 0) break;
      std::string piece = in.ConsumeRandomLengthString(80);
      // A piece padded to 60 bytes is 61 with its LF, so 1075 copies are needed to reach 65536
      // bytes.
      if (piece.size() < 60) piece.resize(60, 'p');
      piece += '\n';
      std::string t;
      while (t.size() < (size_t{1} << 16)) t += piece;
      list.SetText(t);
      for (const std::string& s : SplitText(t)) model.push_back(s);
      break;
    }
    case 12:
      if (in.ConsumeBool()) {
        list.Sort();
        // std::string compares bytes as unsigned, so "ab" comes before "\xff", and Sort must
        // agree.
        std::stable_sort(model.begin(), model.end());
      } else {
        // Lines that differ only in case tie, and the stable model keeps their order, so
        // SortCaseInsensitive must be stable too.
        list.SortCaseInsensitive();
        std::stable_sort(
            model.begin(), model.end(), [](const std::string& a, const std::string& b) {
              return std::lexicographical_compare(
                  a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
                    // Being unsigned, c - 'A' wraps to a huge value below 'A', so one comparison
                    // tests both ends: 'B' gives 1 and becomes 'b', '@' wraps and stays. Bytes
                    // above ASCII are unchanged.
                    auto lower = [](unsigned c) { return c - 'A' < 26u ? c + 32 : c; };
                    return lower(x) < lower(y);
                  });
            });
      }
      break;
  }
  CheckStrings(list, model);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  TIntegerList integers;
  std::vector<int32_t> integer_model;
  TStringList strings;
  Lines string_model;
  // Each pass uses up at least the byte behind ConsumeBool, so the loop ends. A step that runs out
  // of input midway still finishes, on the low ends of its ranges.
  while (in.remaining_bytes() > 0) {
    if (in.ConsumeBool())
      StepIntegers(in, integers, integer_model);
    else
      StepStrings(in, strings, string_model);
  }
  return 0;
}

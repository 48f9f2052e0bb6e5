/*
 * Checks TIntegerList through its methods and its public Count and Items. Tests build a small
 * list, make a few calls and compare a copy of its elements with the expected vector; one long
 * random run keeps a std::vector in step as a model. Two rules recur: an empty list has no block,
 * so Items is null, and Add drops a 0 while Insert stores it. The last test uses up the heap to
 * show that failed growth leaves the contents whole.
 */
#include "collections/integer_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "tests/collections/heap_exhaustion.h"

namespace {

// Copies the elements out, so the result stays valid when the list changes or frees its block.
std::vector<int32_t> Values(const TIntegerList& list) {
  if (list.Count == 0) return {};
  return std::vector<int32_t>(list.Items, list.Items + list.Count);
}

// Goes through Add, so a 0 among the values is left out: {5, 0, 7} would give a list of 5 and 7.
TIntegerList ListOf(std::initializer_list<int32_t> values) {
  TIntegerList list;
  for (int32_t v : values) list.Add(v);
  return list;
}

using V = std::vector<int32_t>;

TEST(IntegerList, StartsEmptyWithoutBlock) {
  TIntegerList list;
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.Items, nullptr);
  EXPECT_EQ(list.IndexOf(0), -1);
  // SetCount changes nothing: the count stays 0 and no elements appear.
  list.SetCount(5);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.Self(), &list);
}

TEST(IntegerList, AddSkipsZero) {
  TIntegerList list;
  list.Add(0);
  EXPECT_EQ(list.Count, 0);
  EXPECT_EQ(list.Items, nullptr);
  list.Add(5);
  list.Add(0);
  list.Add(7);
  // Only 0 is dropped; negative values are kept, down to the lowest.
  list.Add(INT32_MIN);
  EXPECT_EQ(Values(list), (V{5, 7, INT32_MIN}));
}

TEST(IntegerList, InsertOnlyAtHeldPositions) {
  struct Case {
    V start;
    int32_t index, value;
    V expected;
  } cases[] = {
      {{}, 0, 9, {}},             // an empty list refuses every insertion
      {{5, 7}, 0, 9, {9, 5, 7}},  //
      {{5, 7}, 1, 0, {5, 0, 7}},  // Insert stores a 0, unlike Add
      {{5, 7}, 2, 9, {5, 7}},     // position Count never appends
      {{5, 7}, -1, 9, {5, 7}},    //
      {{5, 7}, INT32_MAX, 9, {5, 7}},
  };
  for (const Case& c : cases) {
    TIntegerList list;
    for (int32_t v : c.start) list.Add(v);
    list.Insert(c.index, c.value);
    EXPECT_EQ(Values(list), c.expected) << "insert " << c.value << " at " << c.index;
  }
}

TEST(IntegerList, RemoveTakesLowestPosition) {
  TIntegerList list = ListOf({5, 7, 5});
  list.Remove(8);
  EXPECT_EQ(Values(list), (V{5, 7, 5}));
  // Taking the first 5 leaves {7, 5}; taking the last would have left {5, 7}.
  list.Remove(5);
  EXPECT_EQ(Values(list), (V{7, 5}));
  list.Remove(5);
  list.Remove(7);
  EXPECT_EQ(list.Count, 0);
  EXPECT_EQ(list.Items, nullptr);
}

TEST(IntegerList, DeleteInRangeOnly) {
  TIntegerList list = ListOf({5, 7, 9});
  list.Delete(-1);
  // Position 3 equals Count and is already out of range; the last one held is 2.
  list.Delete(3);
  EXPECT_EQ(Values(list), (V{5, 7, 9}));
  list.Delete(1);
  EXPECT_EQ(Values(list), (V{5, 9}));
  list.Delete(1);
  list.Delete(0);
  EXPECT_EQ(list.Count, 0);
  EXPECT_EQ(list.Items, nullptr);
  // The block went with the last element, so this Add has to start a new one.
  list.Add(3);
  EXPECT_EQ(Values(list), (V{3}));
}

TEST(IntegerList, IndexOfFindsFirstExactMatch) {
  TIntegerList list = ListOf({4, -1, 4, INT32_MIN});
  EXPECT_EQ(list.IndexOf(4), 0);
  EXPECT_EQ(list.IndexOf(-1), 1);
  EXPECT_EQ(list.IndexOf(INT32_MIN), 3);
  EXPECT_EQ(list.IndexOf(INT32_MAX), -1);
  EXPECT_EQ(list.IndexOf(0), -1);
}

TEST(IntegerList, ExchangeNeedsTwoDistinctHeldPositions) {
  struct Case {
    // The order of the two positions does not matter. Equal positions, a negative one and 2, which
    // equals Count here, leave the list as it was.
    int32_t a, b;
    V expected;
  } cases[] = {
      {1, 0, {7, 5}}, {0, 1, {7, 5}}, {1, 1, {5, 7}}, {0, 2, {5, 7}}, {-1, 0, {5, 7}},
  };
  for (const Case& c : cases) {
    TIntegerList list = ListOf({5, 7});
    list.Exchange(c.a, c.b);
    EXPECT_EQ(Values(list), c.expected) << c.a << " <-> " << c.b;
  }
}

TEST(IntegerList, ClearReleasesBlockAndListStaysUsable) {
  TIntegerList list;
  list.Clear();
  EXPECT_EQ(list.Count, 0);
  for (int32_t v = 1; v <= 100; ++v) list.Add(v);
  list.Clear();
  EXPECT_EQ(list.Count, 0);
  EXPECT_EQ(list.Items, nullptr);
  list.Add(2);
  EXPECT_EQ(Values(list), (V{2}));
}

// Long runs of every operation across many sizes, checked against a vector.
TEST(IntegerList, MatchesVectorOverLongRuns) {
  // The fixed seed makes a failure come back at the same step.
  std::mt19937 rng(12345);
  TIntegerList list;
  V model;
  for (int step = 0; step < 20000; ++step) {
    // Values from 0 to 49 keep duplicates and hits for Remove frequent, and include the 0 that Add
    // drops.
    int32_t value = static_cast<int32_t>(rng() % 50);
    // Runs up to the size itself, so the refused position just past the end is tried as well.
    int32_t index = model.empty() ? 0 : static_cast<int32_t>(rng() % (model.size() + 1));
    switch (rng() % 6) {
      case 0:
      case 1:
        list.Add(value);
        if (value) model.push_back(value);
        break;
      case 2:
        list.Insert(index, value);
        // The vector would append at index == size, where the list refuses, so the model skips
        // that case.
        if (index < static_cast<int32_t>(model.size())) model.insert(model.begin() + index, value);
        break;
      case 3:
        list.Delete(index);
        if (index < static_cast<int32_t>(model.size())) model.erase(model.begin() + index);
        break;
      case 4: {
        list.Remove(value);
        auto it = std::find(model.begin(), model.end(), value);
        if (it != model.end()) model.erase(it);
        break;
      }
      case 5:
        // Clears about once in 300 steps (1/6 times 1/50), which leaves the list time to grow in
        // between.
        if (rng() % 50 == 0) {
          list.Clear();
          model.clear();
        }
        break;
    }
    ASSERT_EQ(Values(list), model) << "step " << step;
    ASSERT_EQ(list.Items == nullptr, model.empty());
  }
}

// Signed order, so the values that carry addresses above 2 GB sort first.
TEST(IntegerList, SortOrdersSignedValues) {
  // An unsigned comparison would put -1 and INT32_MIN after INT32_MAX. Both 7s have to survive.
  TIntegerList list = ListOf({7, -1, INT32_MAX, 5, INT32_MIN, 7, 3});
  list.Sort();
  EXPECT_EQ(Values(list), (V{INT32_MIN, -1, 3, 5, 7, 7, INT32_MAX}));
  TIntegerList empty;
  empty.Sort();
  EXPECT_EQ(empty.Items, nullptr);
}

// Copying is supported: a copy owns its own block.
TEST(IntegerList, CopiesAreIndependent) {
  TIntegerList a = ListOf({1, 2, 3});
  TIntegerList b(a);
  b.Add(4);
  a.Delete(0);
  EXPECT_EQ(Values(a), (V{2, 3}));
  EXPECT_EQ(Values(b), (V{1, 2, 3, 4}));
  ASSERT_NE(a.Items, b.Items);

  b = a;
  EXPECT_EQ(Values(b), (V{2, 3}));
  TIntegerList& same = b;
  // Assigns the list to itself through the reference; freeing the old block before copying would
  // lose the elements.
  b = same;
  EXPECT_EQ(Values(b), (V{2, 3}));
  b = TIntegerList();
  EXPECT_EQ(b.Items, nullptr);

  TIntegerList moved(std::move(a));
  EXPECT_EQ(Values(moved), (V{2, 3}));
  EXPECT_EQ(a.Count, 0);
  EXPECT_EQ(a.Items, nullptr);

  // A list moved from after Adds fills again from nothing, whichever way it
  // was moved.
  TIntegerList filled = ListOf({7, 8});
  TIntegerList taken(std::move(filled));
  // The old block now belongs to taken, so filled has to get one of its own here. Anything it
  // still remembered of the old one would make this Add go wrong.
  filled.Add(5);
  EXPECT_EQ(Values(filled), (V{5}));
  TIntegerList other = ListOf({9});
  taken = std::move(other);
  other.Add(6);
  EXPECT_EQ(Values(other), (V{6}));
  EXPECT_EQ(Values(taken), (V{9}));
}

TEST(IntegerList, OutOfMemoryLosesNothing) {
  if (!HeapExhaustion::Available()) GTEST_SKIP() << "address space too large to exhaust";
  TIntegerList list;
  for (int32_t v = 1; v <= 4096; ++v) list.Add(v);
  // 200000 more values need 800000 bytes, far more than the 64 KB the exhausted heap gets back, so
  // growth has to fail along the way.
  int32_t attempts = 200000;
  {
    // Lives only in this block: its destructor returns the memory before the checks below, which
    // may allocate.
    HeapExhaustion exhausted;
    for (int32_t v = 4097; v <= 4096 + attempts; ++v) list.Add(v);
    // No Add stored -1, so finding it at position 0 tells whether the insertion took place.
    list.Insert(0, -1);
    // Insert either stored its value or did nothing.
    if (list.Items[0] == -1) list.Delete(0);
  }
  ASSERT_GE(list.Count, 4096);
  // Fewer values than were offered proves that memory did run out; otherwise the test would have
  // shown nothing.
  EXPECT_LT(list.Count, 4096 + attempts);
  // The values were added in rising order from 1, so element i has to be i + 1; a lost, moved or
  // skipped value breaks the sequence.
  for (int32_t i = 0; i < list.Count; ++i) ASSERT_EQ(list.Items[i], i + 1) << i;
  int32_t count = list.Count;
  // With memory available again, the list grows as before.
  list.Add(7);
  EXPECT_EQ(list.Count, count + 1);
}

}  // namespace

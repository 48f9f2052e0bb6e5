#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collections/string_list.h"
#include "collections/text_utf8.h"

namespace {

int Sign(int n) { return n < 0 ? -1 : n > 0 ? 1 : 0; }

TEST(TextUtf8, ComparesByUnicodeCaseFolding) {
  struct Case {
    const char *a, *b;
    int order;
  } const cases[] = {
      {"hello", "HELLO", 0},
      {"Grüße", "GRÜSSE", 0},  // ß folds to ss
      {"straße", "STRASSE", 0},
      {"ΣΊΣΥΦΟΣ", "σίσυφος", 0},  // final sigma too
      {"Ǆungla", "ǆungla", 0},    // a title-case letter
      {"ﬁle", "FILE", 0},         // a ligature
      {"𐐀", "𐐨", 0},              // Deseret, outside plane 0
      {"İ", "i̇", 0},              // dotted capital I: i with a combining dot
      {"apple", "Banana", -1},
      {"b", "A", 1},
      {"abc", "ABCD", -1},  // a prefix first
      {"", "", 0},
      {"", "a", -1},
      {"é", "f", 1},          // code points, not a locale's order
      {"a\xff", "A\xff", 0},  // invalid bytes equal themselves
      {"a\xff", "a\xfe", 1},
      {"\xC3", "\xC3\xA9", 1},               // a cut sequence is a raw byte, after characters
      {"\xC0\xAF", "/", 1},                  // an overlong form is no slash
      {"\xED\xA0\x80", "\xED\xA0\x81", -1},  // encoded surrogates are raw bytes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sign(CompareTextUtf8(c.a, c.b)), c.order) << c.a << " / " << c.b;
    EXPECT_EQ(Sign(CompareTextUtf8(c.b, c.a)), -c.order) << c.b << " / " << c.a;
  }
  EXPECT_EQ(FoldCaseUtf8("Straße ΣΑΣ 𐐀 \xff"), "strasse σασ 𐐨 \xff");
}

TEST(TextUtf8, FindsAPartIgnoringCase) {
  struct Case {
    const char *text, *part;
    bool found;
  } const cases[] = {
      {"Error: Disk FULL", "full", true},
      {"Fußball", "SS", true},
      {"Fußball", "ssb", true},
      {"ΟΔΥΣΣΕΥΣ", "σσευς", true},
      {"abc", "", true},
      {"", "", true},
      {"", "a", false},
      {"abc", "abcd", false},
      {"Grüße", "grusse", false},  // ü is not u
      {"x\xffy", "\xffY", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ContainsText(c.text, c.part), c.found) << c.text << " / " << c.part;
}

std::vector<std::string> Lines(const TStringList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count; ++i) lines.push_back(list.GetItem(i));
  return lines;
}

TEST(TextUtf8, TheStringListUsesItWhereAskedAndAsciiOtherwise) {
  TStringList list;
  for (const char* line : {"Zebra", "éclair", "Äpfel", "apfel", "Éclair", "banana", "äpfel"})
    list.Add(line);
  TStringList ascii = list;
  ascii.SortCaseInsensitive();
  // By bytes, with only A-Z folded: every letter outside ASCII sorts last.
  EXPECT_EQ(Lines(ascii), (std::vector<std::string>{"apfel", "banana", "Zebra", "Äpfel", "Éclair",
                                                    "äpfel", "éclair"}));
  list.SortCaseInsensitive(CaseUnicode);
  // Folded code points; equal lines keep their order.
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"apfel", "banana", "Zebra", "Äpfel", "äpfel",
                                                   "éclair", "Éclair"}));
  EXPECT_EQ(list.IndexOfCaseInsensitive("ÄPFEL"), 3);  // the same bytes but for A-Z
  EXPECT_EQ(list.IndexOfCaseInsensitive("äPFEL"), 4);
  EXPECT_EQ(list.IndexOfCaseInsensitive("ÉCLAIR"), 6);
  EXPECT_EQ(list.IndexOfCaseInsensitive("ÉCLAIR", CaseUnicode), 5);
  EXPECT_EQ(list.IndexOfCaseInsensitive("APFEL"), 0);
  EXPECT_EQ(list.IndexOfCaseInsensitive("zebr"), -1);
  EXPECT_EQ(list.IndexOfCaseInsensitive(std::string("zebra\0", 6), CaseUnicode), -1);
}

}  // namespace

// The text helpers shared by the readers.

#include "thermo/text_helpers.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace thermo {
namespace {

TEST(TextHelpers, IgnoreSkipsCellsOfTheSkipText) {
  struct Case {
    const char* text;
    const char* skip;
    int first;
    int last;
    int expected;
  };
  const Case cases[] = {
      {"   ABC", " ", 1, 6, 4},  {"      ", " ", 1, 6, 0},   // all blank
      {"  ABC", " ", 4, 3, 0},                               // first past the end
      {"     X", " ", 1, 99, 6},                             // last clipped to the length
      {"     X", " ", 1, 5, 0},  {"xxxxab", "xx", 1, 6, 5},  // steps by two columns
      {"xxxab", "xx", 1, 5, 3},  {"xxxxx", "xx", 1, 5, 0},   // the odd column is no whole cell
      {"AB", " ", 1, 2, 1},      {"AB", "", 1, 2, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ignore(c.text, c.skip, c.first, c.last), c.expected)
        << '"' << c.text << "\" skip \"" << c.skip << "\" " << c.first << ".." << c.last;
  }
}

TEST(TextHelpers, FindcGivesAColumnOfTheWholeText) {
  struct Case {
    const char* text;
    const char* pattern;
    int first;
    int last;
    int expected;
  };
  const Case cases[] = {
      {"ABC(DE)", "(", 2, 7, 4},       {"ABC(DE)", "(", 5, 7, 0},
      {"ABC(DE)", ")", 1, 99, 7},      {"ABC", "ABCD", 1, 3, 0},  // pattern longer than the range
      {"ABCDEF", "DEF", 1, 5, 0},       // must lie wholly inside the range
      {"ABC", "A", 3, 2, 0},            // empty range
      {"A B  C   D", "   ", 1, 10, 7},  // a run of at least three blanks
      {"A B  C", "   ", 1, 6, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(findc(c.text, c.pattern, c.first, c.last), c.expected)
        << '"' << c.text << "\" find \"" << c.pattern << "\" " << c.first << ".." << c.last;
  }
}

TEST(TextHelpers, CapChangesOnlyTheLettersAToZ) {
  std::string s = "Fe2+ (OH) mg\xe9z";
  cap(s);
  EXPECT_EQ(s, "FE2+ (OH) MG\xe9Z");
}

TEST(TextHelpers, LensMeasuresAShortName) {
  EXPECT_EQ(lens("ABC"), 3);
  EXPECT_EQ(lens(padded("A B", 20)), 3);
  EXPECT_EQ(lens("AB CD  EF"), 5);
  EXPECT_EQ(lens("  ABC"), 0);
  EXPECT_EQ(lens(""), 0);
  // Only the first 20 columns count: no pair there, no length.
  EXPECT_EQ(lens("ABCDEFGHIJKLMNOPQRST"), std::nullopt);
  EXPECT_EQ(lens("ABCDEFGHIJKLMNOPQRS UV  "), std::nullopt);
  EXPECT_EQ(lens("ABCDEFGHIJKLMNOPQR  "), 18);
}

TEST(TextHelpers, NblankMovecAndFixedTexts) {
  EXPECT_EQ(nblank("    "), 0);
  EXPECT_EQ(nblank("AB  "), 2);
  EXPECT_EQ(nblank(""), 0);

  const std::array<char, 6> source{'a', 'b', 'c', 'd', 'e', 'f'};
  std::array<char, 4> target{'.', '.', '.', '.'};
  movec(3, 2, source, target);
  EXPECT_EQ(std::string(target.data(), 4), "bcd.");
  movec(0, 1, source, target);
  movec(-2, 1, source, target);
  EXPECT_EQ(std::string(target.data(), 4), "bcd.");
  movec(9, 4, source, target);  // stops at the end of either array
  EXPECT_EQ(std::string(target.data(), 4), "def.");

  EXPECT_EQ(padded("QUARTZ", 8), "QUARTZ  ");
  EXPECT_EQ(padded("CARBON DIOXIDE", 6), "CARBON");
  EXPECT_EQ(right_trimmed(" A B  "), " A B");
  EXPECT_EQ(right_trimmed("   "), "");
  EXPECT_EQ(trimmed(" A B  "), "A B");
  EXPECT_EQ(trimmed("   "), "");
  EXPECT_TRUE(same_text("QUARTZ", "QUARTZ   "));
  EXPECT_TRUE(same_text("", "   "));
  EXPECT_FALSE(same_text("QUARTZ", "QUARTZ A"));
  EXPECT_FALSE(same_text("quartz", "QUARTZ"));
}

}  // namespace
}  // namespace thermo

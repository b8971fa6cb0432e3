#include "AsciiCase.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The upper-casing of many bytes at a time must give what the plain one gives, on every
// byte value (the neighbours of the letters, '@' '[' '`' '{', and bytes above 127
// among them), on lengths that leave a tail shorter than a vector or a word, and in
// place as well.
TEST(AsciiCaseTest, FastUpperCasingAgreesWithThePlainFormOnRandomTexts) {
  std::mt19937 random(11);
  for (int i = 0; i < 20000; ++i) {
    std::string text(random() % 80, ' ');
    for (char& c : text) c = static_cast<char>(random() % 256);
    std::string fast(text.size(), ' ');
    std::string plain(text.size(), ' ');
    AsciiUpper(text.data(), fast.data(), text.size());
    AsciiUpperPlain(text.data(), plain.data(), text.size());
    ASSERT_EQ(fast, plain) << text;
    AsciiUpper(text.data(), text.data(), text.size());
    ASSERT_EQ(text, plain);
  }
}

TEST(AsciiCaseTest, OnlyTheAsciiLettersChange) {
  std::string text = "az AZ @[`{ \xC3\xA9 09";
  AsciiUpper(text);
  EXPECT_EQ(text, "AZ AZ @[`{ \xC3\xA9 09");
  EXPECT_EQ(AsciiLower(std::string("AZ az @[`{ \xC3\x89")), "az az @[`{ \xC3\x89");
}

TEST(AsciiCaseTest, FindsLowerCaseTextsInAnyCase) {
  EXPECT_TRUE(ContainsInAnyCase("x</ScRiPt>", "</script"));
  EXPECT_FALSE(ContainsInAnyCase("x</scrip", "</script"));
  EXPECT_TRUE(HoldsAtInAnyCase("<TITLE>", 0, "<title"));
  EXPECT_FALSE(HoldsAtInAnyCase("<TITLE>", 1, "<title"));
  EXPECT_FALSE(HoldsAtInAnyCase("<TIT", 0, "<title"));
  EXPECT_FALSE(HoldsAtInAnyCase("ab", 3, "a"));
}

}  // namespace

#include "AsciiCase.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The eight-bytes-at-a-time upper-casing must give what the plain one gives, on every
// byte value (the neighbours of the letters, '@' '[' '`' '{', and bytes above 127
// among them) and on lengths that leave a tail shorter than a word.
TEST(AsciiCaseTest, FastUpperCasingAgreesWithThePlainFormOnRandomTexts) {
  std::mt19937 random(11);
  for (int i = 0; i < 20000; ++i) {
    std::string text(random() % 40, ' ');
    for (char& c : text) c = static_cast<char>(random() % 256);
    std::string fast(text.size(), ' ');
    std::string plain(text.size(), ' ');
    AsciiUpper(text.data(), fast.data(), text.size());
    AsciiUpperPlain(text.data(), plain.data(), text.size());
    ASSERT_EQ(fast, plain) << text;
  }
}

// BytesEqual marks exactly the bytes equal to the one asked for: a zero byte before
// one, or a byte one above it, must not be marked (HasByte's borrow would).
TEST(AsciiCaseTest, BytesEqualMarksExactlyTheEqualBytes) {
  std::mt19937 random(12);
  const unsigned char values[] = {0, 1, '<', '=', ';', '"', 0x7F, 0x80, 0xBC, 0xFF};
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t word = 0;
    for (int k = 0; k < 8; ++k)
      word |= std::uint64_t{values[random() % std::size(values)]} << (8 * k);
    const auto c = values[random() % std::size(values)];
    std::uint64_t expected = 0;
    for (int k = 0; k < 8; ++k)
      if ((word >> (8 * k) & 0xFF) == c) expected |= std::uint64_t{0x80} << (8 * k);
    ASSERT_EQ(BytesEqual(word, c), expected) << std::hex << word << " " << int{c};
    ASSERT_EQ(HasByte(word, c) != 0, expected != 0);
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

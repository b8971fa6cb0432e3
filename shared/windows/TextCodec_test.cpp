/*
 * Checks which byte strings count as UTF-8, and that a codec keeps its promise in either mode: the
 * same bytes come back after decoding and encoding.
 */
#include "TextCodec.h"

#include <gtest/gtest.h>

TEST(TextCodecTest, TellsValidUtf8FromOtherBytes) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", true},
      {"plain ascii", true},
      {"caf\xC3\xA9", true},
      {"\xE2\x82\xAC euro", true},
      {"\xF0\x9F\x98\x80", true},
      {"caf\xE9", false},           // a Windows code page byte
      {"\xC3", false},              // cut off at the end
      {"\xC0\xAF", false},          // overlong
      {"\xE0\x80\xAF", false},      // overlong in three bytes
      {"\xED\x9F\xBF", true},       // the last code point before the surrogates
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // past Unicode
  };
  for (const auto& [bytes, valid] : cases) EXPECT_EQ(TTextCodec::IsUtf8(bytes), valid) << bytes;
}

TEST(TextCodecTest, EveryByteComesBackInADocumentThatIsNotUtf8) {
  std::string all;
  // The string is invalid from 0x80 on, a continuation byte with no lead byte before it.
  for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
  TTextCodec codec;
  // A valid text comes first: the invalid one after it must still switch the codec.
  codec.Notice("fine");
  codec.Notice(all);
  ASSERT_FALSE(codec.Utf8());
  EXPECT_EQ(codec.Encode(codec.Decode(all)), all);
}

TEST(TextCodecTest, Utf8DocumentsStayUtf8) {
  TTextCodec codec;
  codec.Notice("caf\xC3\xA9");
  ASSERT_TRUE(codec.Utf8());
  EXPECT_EQ(codec.Decode("caf\xC3\xA9"), QString::fromUtf8("caf\xC3\xA9"));
  EXPECT_EQ(codec.Encode(QString::fromUtf8("\xE2\x82\xAC")), "\xE2\x82\xAC");
  // The lone 0xE9 switches the codec to the byte mapping, so the check below holds only if Reset
  // undoes that.
  codec.Notice("\xE9");
  codec.Reset();
  EXPECT_TRUE(codec.Utf8());
}

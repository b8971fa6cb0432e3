#include "ByteVector.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Every byte value, at every place, among other marked bytes: the bits must name
// exactly the places of the byte asked for, and the padding must stay NUL.
TEST(ByteVectorTest, MarkedBitsNameTheEqualBytes) {
  std::mt19937 random(5);
  for (int i = 0; i < 20000; ++i) {
    std::string text(random() % 17, ' ');
    for (char& c : text) c = static_cast<char>(random() % 4 == 0 ? '<' : random() % 256);
    const auto bytes = LoadBytes(text.data(), text.size());
    unsigned expected = 0;
    unsigned nuls = 0;
    for (std::size_t k = 0; k < 16; ++k) {
      const unsigned char c = k < text.size() ? static_cast<unsigned char>(text[k]) : 0;
      if (c == '<') expected |= 1u << k;
      if (c == 0) nuls |= 1u << k;
    }
    ASSERT_EQ(MarkedBits(bytes == '<'), expected) << text;
    ASSERT_EQ(MarkedBits(bytes == 0), nuls) << text;
  }
}

}  // namespace

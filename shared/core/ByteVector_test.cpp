#include "ByteVector.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Every byte value at every place, among other equal bytes: the bits must name
// exactly the places of the byte asked for.
TEST(ByteVectorTest, MarkedBitsNameTheEqualBytes) {
  std::mt19937 random(5);
  for (int i = 0; i < 20000; ++i) {
    std::string text(16, ' ');
    for (char& c : text) c = static_cast<char>(random() % 4 == 0 ? '<' : random() % 256);
    const auto bytes = LoadBytes(text.data());
    for (const unsigned char c : {'<', '\0', '\xff'}) {
      unsigned expected = 0;
      for (std::size_t k = 0; k < 16; ++k)
        if (static_cast<unsigned char>(text[k]) == c) expected |= 1u << k;
      ASSERT_EQ(MarkedBits(bytes == c), expected) << text << " " << int{c};
    }
  }
}

}  // namespace

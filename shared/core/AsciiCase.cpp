#include "AsciiCase.h"

#include <cstring>

void AsciiUpperPlain(const char* from, char* to, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) to[i] = AsciiUpper(from[i]);
}

// A Save of 200 generated pages of 20 KB (a link every 100 bytes) ran 8 % fewer
// instructions with this than with AsciiUpperPlain, measured with callgrind: commit
// 3f57096 has the counts.
void AsciiUpper(const char* from, char* to, std::size_t size) {
  constexpr std::uint64_t kHigh = kOnes * 0x80;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, from + i, 8);
    // With the high bits cleared no sum carries into the next byte; a byte's high bit
    // then tells whether it reached 'a', or passed 'z'. Bytes above 127 stay as they are.
    const std::uint64_t low = word & ~kHigh;
    const std::uint64_t fromA = low + kOnes * (0x80 - 'a');
    const std::uint64_t pastZ = low + kOnes * (0x80 - 'z' - 1);
    const std::uint64_t lower = fromA & ~pastZ & ~word & kHigh;
    word ^= lower >> 2;  // 0x80 >> 2 is the 0x20 between 'a' and 'A'
    std::memcpy(to + i, &word, 8);
  }
  AsciiUpperPlain(from + i, to + i, size - i);
}

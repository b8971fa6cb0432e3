#include "AsciiCase.h"

#include <cstring>

#include "ByteVector.h"

void AsciiUpperPlain(const char* from, char* to, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) to[i] = AsciiUpper(from[i]);
}

namespace {

// Eight bytes, a word at a time.
void AsciiUpper8(const char* from, char* to) {
  constexpr std::uint64_t kHigh = kOnes * 0x80;
  std::uint64_t word;
  std::memcpy(&word, from, 8);
  // With the high bits cleared no sum carries into the next byte; a byte's high bit
  // then tells whether it reached 'a', or passed 'z'. Bytes above 127 stay as they are.
  const std::uint64_t low = word & ~kHigh;
  const std::uint64_t fromA = low + kOnes * (0x80 - 'a');
  const std::uint64_t pastZ = low + kOnes * (0x80 - 'z' - 1);
  const std::uint64_t lower = fromA & ~pastZ & ~word & kHigh;
  word ^= lower >> 2;  // 0x80 >> 2 is the 0x20 between 'a' and 'A'
  std::memcpy(to, &word, 8);
}

void AsciiUpper16(const char* from, char* to) {
  const TByteVector bytes = LoadBytes(from);
  // A letter is a byte less than 26 above 'a', compared without sign.
  const auto letters = reinterpret_cast<TByteVector>(bytes - 'a' < 26);
  const TByteVector upper = bytes ^ (letters & 0x20);
  std::memcpy(to, &upper, 16);
}

}  // namespace

// The Save's scan of every link upper-cases every line of a page: eight bytes at a
// time, with a tail of one byte at a time, that took a tenth of its instructions on the
// PostgreSQL manual (callgrind); sixteen at a time, the tail taken as the last 16 or 8
// bytes, 7 % fewer in all. A byte upper-cased twice stays as it is, in place too.
void AsciiUpper(const char* from, char* to, std::size_t size) {
  if (size < 8) return AsciiUpperPlain(from, to, size);
  if (size < 16) {
    AsciiUpper8(from, to);
    return AsciiUpper8(from + size - 8, to + size - 8);
  }
  std::size_t i = 0;
  for (; i + 16 <= size; i += 16) AsciiUpper16(from + i, to + i);
  if (i < size) AsciiUpper16(from + size - 16, to + size - 16);
}

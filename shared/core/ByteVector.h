#pragma once
// Sixteen bytes at a time, in the compiler's vectors (SSE2 on x86-64, NEON on ARM):
// the searches that pass over every byte of a page or of a value written use them.

#include <bit>
#include <cstdint>
#include <cstring>

using TByteVector = unsigned char __attribute__((vector_size(16)));
// What a comparison of byte vectors gives: 0xFF (-1) in each byte where it holds, else 0.
using TByteMarks = signed char __attribute__((vector_size(16)));

// The 16 bytes at `data`. A text's last bytes are loaded as the 16 that end it, the
// places looked at before passed over: bytes copied one by one into a vector stall
// the load that follows.
inline TByteVector LoadBytes(const char* data) {
  TByteVector bytes;
  std::memcpy(&bytes, data, 16);
  return bytes;
}

// Bit k set when byte k of `marks` is.
inline unsigned MarkedBits(TByteMarks marks) {
  static_assert(std::endian::native == std::endian::little, "byte k of a word is its bits 8k on");
  std::uint64_t halves[2];
  std::memcpy(halves, &marks, 16);
  // The high bit of each byte, gathered into the top byte by one multiplication.
  constexpr std::uint64_t kHigh = 0x8080808080808080;
  constexpr std::uint64_t kGather = 0x0002040810204081;
  const auto low = static_cast<unsigned>(((halves[0] & kHigh) * kGather) >> 56);
  const auto high = static_cast<unsigned>(((halves[1] & kHigh) * kGather) >> 56);
  return low | high << 8;
}

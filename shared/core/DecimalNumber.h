#pragma once
// Whole numbers in the programs' files: an optional sign, then decimal digits, read
// with std::from_chars. A number too big for 32 bits saturates, so that an absurd
// count reads as out of range instead of overflowing.

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

struct TLeadingNumber {
  std::int32_t value = 0;
  std::size_t end = 0;  // where the digits end in the text
};

// The number at the start of `text`, or nothing when no digit follows the sign.
inline std::optional<TLeadingNumber> LeadingNumber(std::string_view text) {
  const bool signed_ = !text.empty() && (text.front() == '+' || text.front() == '-');
  const char* first = text.data() + (signed_ ? 1 : 0);
  const char* last = text.data() + text.size();
  // from_chars would read a "-" of its own: after the sign, a digit must follow.
  if (first == last || *first < '0' || *first > '9') return std::nullopt;
  std::int32_t magnitude = 0;
  const auto [end, error] = std::from_chars(first, last, magnitude);
  if (error == std::errc::result_out_of_range) magnitude = std::numeric_limits<std::int32_t>::max();
  return TLeadingNumber{signed_ && text.front() == '-' ? -magnitude : magnitude,
                        static_cast<std::size_t>(end - text.data())};
}

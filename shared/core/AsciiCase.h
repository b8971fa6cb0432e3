#pragma once
// ASCII case folding. Only the 26 letters change, so a folded text keeps the length
// and byte positions of the text it came from, and the bytes of UTF-8 sequences stay
// as they are: searches fold both texts and compare bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string AsciiLower(std::string text) {
  for (char& c : text) c = AsciiLower(c);
  return text;
}

// True when `text` holds `lower` (written in lower case) at `at`, in any case.
constexpr bool HoldsAtInAnyCase(std::string_view text, std::size_t at, std::string_view lower) {
  if (at > text.size() || text.size() - at < lower.size()) return false;
  for (std::size_t i = 0; i < lower.size(); ++i)
    if (AsciiLower(text[at + i]) != lower[i]) return false;
  return true;
}

// True when `text` holds `lower` (written in lower case) anywhere, in any case.
constexpr bool ContainsInAnyCase(std::string_view text, std::string_view lower) {
  for (std::size_t at = 0; at + lower.size() <= text.size(); ++at)
    if (HoldsAtInAnyCase(text, at, lower)) return true;
  return false;
}

// Upper-cases `size` bytes of `from` into `to` (which may be `from`), one at a time:
// the form that AsciiUpper must agree with.
void AsciiUpperPlain(const char* from, char* to, std::size_t size);
// The same, sixteen bytes at a time: every line a Save scans for links passes through
// here once.
void AsciiUpper(const char* from, char* to, std::size_t size);
inline void AsciiUpper(std::string& text) { AsciiUpper(text.data(), text.data(), text.size()); }

// Eight bytes at a time: a word with one in each byte, so that kOnes * c has c in each.
inline constexpr std::uint64_t kOnes = 0x0101010101010101;

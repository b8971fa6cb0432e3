#pragma once
// Text helpers that both ways of scanning pages share.

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// HTML's white space: space, tab, LF, CR and FF.
inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// A letter or a digit of ASCII: what the names of tags and of character references
// are made of.
inline bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The first `c` in [from, to), or nullptr; and the text in [from, to): the walks over a
// page's text go between pointers, without the bound checks of each substring.
inline const char* FindByte(const char* from, const char* to, char c) {
  return static_cast<const char*>(std::memchr(from, c, static_cast<std::size_t>(to - from)));
}
inline std::string_view Between(const char* from, const char* to) {
  return {from, static_cast<std::size_t>(to - from)};
}

// An attribute's value that begins at `at` (after its "=" and the blanks after that),
// read up to `end`: between the quotes when a '"' or a '\'' opens it, else up to a blank
// or ">". A quote that nothing closes before `end` leaves `closed` false and the value
// running to `end`. `after` is where the tag goes on.
struct TAttributeValue {
  std::string_view value;
  const char* after;
  bool closed;
};
inline TAttributeValue ReadAttributeValue(const char* at, const char* end) {
  if (at < end && (*at == '"' || *at == '\'')) {
    const char* const close = FindByte(at + 1, end, *at);
    if (close == nullptr) return {Between(at + 1, end), end, false};
    return {Between(at + 1, close), close + 1, true};
  }
  const char* const start = at;
  while (at < end && !IsBlank(*at) && *at != '>') ++at;
  return {Between(start, at), at, true};
}

// What text.find(what, from) gives.
std::size_t FindText(std::string_view text, std::string_view what, std::size_t from = 0);

// A link's address as seen from the index file's folder: a remote address as it
// stands, "#part" after the page's relative name, anything else after its folder.
void AppendLinkTarget(std::string& target, std::string_view address, std::string_view relativeName);

// The display name of a link: the page's file name, " - " and the link text, with
// every double quote made an apostrophe.
void AppendDisplayName(std::string& name, std::string_view fileName, std::string_view text);

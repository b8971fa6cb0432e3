#include "CharacterReferences.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <unordered_map>

#include "ByteVector.h"
#include "ScanText.h"

namespace {

struct TNamedReference {
  std::string_view name;
  std::string_view characters;
};

// Sorted by name in byte order.
constexpr TNamedReference kNamedReferences[] = {
#include "HtmlEntityTable.inc"
};

// The characters that the code points 128 to 159 stand for in pages written in the
// Windows code page; 0 where it has none (the code point is kept).
constexpr char32_t kWindows1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsDigit(char c, bool hex) {
  return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

int DigitValue(char c) {
  if (c <= '9') return c - '0';
  return (c | 0x20) - 'a' + 10;
}

char32_t Character(std::uint32_t code) {
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0xFFFD;
  if (code >= 0x80 && code < 0xA0 && kWindows1252[code - 0x80] != 0)
    return kWindows1252[code - 0x80];
  return code;
}

// The numeric reference at `at` ("&#"), appended to `out`; the position after it, or
// `at` when there is none.
std::size_t NumericReference(std::string_view text, std::size_t at, std::string& out) {
  std::size_t i = at + 2;
  const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
  if (hex) ++i;
  const std::size_t digits = i;
  std::uint32_t code = 0;
  for (; i < text.size() && IsDigit(text[i], hex); ++i)
    code = std::min<std::uint32_t>(code * (hex ? 16 : 10) + DigitValue(text[i]), 0x110000);
  if (i == digits) return at;
  if (i < text.size() && text[i] == ';') ++i;
  AppendUtf8(out, Character(code));
  return i;
}

// The named reference at `at` ("&name;"), appended to `out`; the position after it,
// or `at` when there is none.
std::size_t NamedReference(std::string_view text, std::size_t at, std::string& out) {
  std::size_t i = at + 1;
  while (i < text.size() && IsNameCharacter(text[i])) ++i;
  if (i == at + 1 || i == text.size() || text[i] != ';') return at;
  const auto characters = NamedCharacters(text.substr(at + 1, i - at - 1));
  if (characters.empty()) return at;
  out.append(characters);
  return i + 1;
}

TByteMarks WhiteIn(TByteVector bytes) {
  return (bytes == ' ') | (bytes == '\t') | (bytes == '\n') | (bytes == '\r') | (bytes == '\f');
}

// The first place where folding changes `text`: white space other than a blank, a
// blank before white space, or white space at either end; the size when there is none.
std::size_t FirstFold(std::string_view text) {
  const auto size = text.size();
  if (size == 0) return 0;
  if (IsBlank(text.front()) || IsBlank(text.back())) return 0;
  // From here on the last byte is no white space, and each place has one after it.
  if (size >= 17) {
    for (std::size_t i = 0;; i += 16) {
      // The last vector ends a byte before the text: its places before `i` were looked at.
      const auto at = std::min(i, size - 17);
      const auto bytes = LoadBytes(text.data() + at);
      const auto changed =
          WhiteIn(bytes) & ((bytes != ' ') | WhiteIn(LoadBytes(text.data() + at + 1)));
      if (const auto marks = MarkedBits(changed) & (~0u << (i - at)); marks != 0)
        return at + static_cast<std::size_t>(std::countr_zero(marks));
      if (at + 17 == size) return size;
    }
  }
  for (std::size_t p = 0; p + 1 < size; ++p)
    if (IsBlank(text[p]) && (text[p] != ' ' || IsBlank(text[p + 1]))) return p;
  return size;
}

}  // namespace

std::string_view NamedCharacters(std::string_view name) {
  // A link text of a help page holds a reference or two: one hash finds each, where a
  // search of the sorted table compares a dozen names.
  static const auto kByName = [] {
    std::unordered_map<std::string_view, std::string_view> map;
    map.reserve(std::size(kNamedReferences));
    for (const auto& [entry, characters] : kNamedReferences) map.emplace(entry, characters);
    return map;
  }();
  const auto found = kByName.find(name);
  return found == kByName.end() ? std::string_view() : found->second;
}

void DecodeCharacterReferences(std::string& text) {
  auto at = text.find('&');
  if (at == std::string::npos) return;  // most texts
  // Swapped with `text` at the end: the two buffers serve every text of a thread.
  thread_local std::string out;
  out.assign(text, 0, at);
  while (at != std::string::npos) {
    std::size_t next = at + 1 < text.size() && text[at + 1] == '#' ? NumericReference(text, at, out)
                                                                   : NamedReference(text, at, out);
    if (next == at) {
      out += '&';
      next = at + 1;
    }
    at = text.find('&', next);
    out.append(text, next, at == std::string::npos ? std::string::npos : at - next);
  }
  text.swap(out);
}

namespace {

// The first place at or after `from` where folding changes `text`, its ends aside: white
// space other than a blank, or a blank before white space or at the end; the size when
// there is none.
std::size_t NextFold(std::string_view text, std::size_t from) {
  const auto size = text.size();
  std::size_t i = from;
  for (; i + 17 <= size; i += 16) {
    const auto bytes = LoadBytes(text.data() + i);
    const auto changed =
        WhiteIn(bytes) & ((bytes != ' ') | WhiteIn(LoadBytes(text.data() + i + 1)));
    if (const auto marks = MarkedBits(changed); marks != 0)
      return i + static_cast<std::size_t>(std::countr_zero(marks));
  }
  for (; i < size; ++i)
    if (IsBlank(text[i]) && (text[i] != ' ' || i + 1 == size || IsBlank(text[i + 1]))) return i;
  return size;
}

}  // namespace

void FoldWhiteSpace(std::string& text) {
  // Most texts are folded already, or hold a line break or two: what stands before the
  // first change stays, found sixteen characters at a time. After it, each run between
  // two changes is moved whole: a page's first sentences run over several lines.
  std::size_t to = FirstFold(text);
  const auto size = text.size();
  if (to == size) return;
  for (std::size_t at = to;;) {
    while (at < size && IsBlank(text[at])) ++at;  // the white space becomes one blank
    if (at == size) break;                        // or none, at either end
    if (to > 0) text[to++] = ' ';
    const auto next = NextFold(text, at);
    std::memmove(text.data() + to, text.data() + at, next - at);
    to += next - at;
    at = next;
  }
  text.resize(to);
}

namespace {

bool NeedsEscapeInFragment(unsigned char c) {
  return c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '`' || c == '%';
}

// `fragment` (after its "#") in the one form DecodeAttributeAddress writes.
std::string CanonicalFragment(std::string_view fragment) {
  std::string bytes;
  bytes.reserve(fragment.size());
  for (std::size_t i = 0; i < fragment.size(); ++i) {
    if (fragment[i] == '%' && i + 2 < fragment.size() && IsDigit(fragment[i + 1], true) &&
        IsDigit(fragment[i + 2], true)) {
      bytes += static_cast<char>(DigitValue(fragment[i + 1]) * 16 + DigitValue(fragment[i + 2]));
      i += 2;
    } else {
      bytes += fragment[i];
    }
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string written;
  written.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (!NeedsEscapeInFragment(byte)) {
      written += c;
      continue;
    }
    written += '%';
    written += kHex[byte >> 4];
    written += kHex[byte & 15];
  }
  return written;
}

}  // namespace

void DecodeAttributeAddress(std::string& text, bool isFragment) {
  if (text.find('&') != std::string::npos) DecodeCharacterReferences(text);
  const auto hash = isFragment ? 0 : text.find('#');
  if (hash == std::string::npos) return;
  const auto from = isFragment ? 0 : hash + 1;
  const auto fragment = std::string_view(text).substr(from);
  // Most fragments need nothing done: told without making a copy.
  if (std::none_of(fragment.begin(), fragment.end(),
                   [](char c) { return NeedsEscapeInFragment(static_cast<unsigned char>(c)); }))
    return;
  auto written = CanonicalFragment(fragment);
  text.replace(from, std::string::npos, written);
}

void FirstSentence(std::string& text, std::size_t longest) {
  const auto isLetter = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ')';
  };
  for (std::size_t i = 2; i + 1 < text.size() && i < longest; ++i) {
    const char c = text[i];
    if ((c != '.' && c != '!' && c != '?') || text[i + 1] != ' ') continue;
    if (!isLetter(text[i - 1]) || !isLetter(text[i - 2])) continue;
    text.resize(i + 1);
    break;
  }
  if (text.size() <= longest) return;
  constexpr std::string_view kEllipsis = "\u2026";
  auto cut = text.rfind(' ', longest - kEllipsis.size());
  if (cut == std::string::npos || cut == 0) {
    cut = longest - kEllipsis.size();
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  }
  text.resize(cut);
  text.append(kEllipsis);
}

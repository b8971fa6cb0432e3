#include "IndexBlock.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace {

bool StartsWithScriptEnd(std::string_view text, std::size_t at) {
  constexpr std::string_view kScriptEnd = "</script";
  if (text.size() - at < kScriptEnd.size()) return false;
  for (std::size_t i = 0; i < kScriptEnd.size(); ++i) {
    char c = text[at + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kScriptEnd[i]) return false;
  }
  return true;
}

}  // namespace

namespace {

// Every byte of every value written is tested here: eight at a time where possible.
constexpr std::uint64_t kOnes = 0x0101010101010101;

// Nonzero when one of the eight bytes of `word` is `c`: a byte of word ^ c is zero
// there, and only a zero byte borrows into its own high bit.
std::uint64_t HasByte(std::uint64_t word, unsigned char c) {
  const std::uint64_t x = word ^ (kOnes * c);
  return (x - kOnes) & ~x & (kOnes * 0x80);
}

bool MayNeedEscape(std::uint64_t word, char quote) {
  return (HasByte(word, '\\') | HasByte(word, static_cast<unsigned char>(quote)) |
          HasByte(word, '\n') | HasByte(word, '\r') | HasByte(word, '<')) != 0;
}

// Escapes the character at `i` if it needs it, first appending the ordinary characters
// since `from`; returns the position after the characters handled.
std::size_t EscapeAt(std::string& out, std::string_view text, std::size_t i, char quote,
                     std::size_t& from) {
  const char c = text[i];
  const bool quoteOrBackslash = c == '\\' || c == quote;
  const bool scriptEnd = c == '<' && StartsWithScriptEnd(text, i);
  if (!quoteOrBackslash && !scriptEnd && c != '\n' && c != '\r') return i + 1;
  out.append(text.substr(from, i - from));
  from = i + 1;
  if (c == '\n') {
    out += "\\n";
  } else if (c == '\r') {
    out += "\\r";
  } else if (scriptEnd) {
    out += "<\\/";
    from = i + 2;  // the "/" is written
  } else {
    out += '\\';
    out += c;
  }
  return from;
}

void AppendJsEscaped(std::string& out, std::string_view text, char quote) {
  std::size_t from = 0;  // runs of ordinary characters are appended whole
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t stop = std::min(text.size(), i + 8);
    if (stop - i == 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, 8);
      if (!MayNeedEscape(word, quote)) {
        i = stop;
        continue;
      }
    }
    while (i < stop) i = EscapeAt(out, text, i, quote, from);
  }
  out.append(text.substr(from));
}

}  // namespace

std::string JsEscaped(std::string_view text, char quote) {
  std::string escaped;
  escaped.reserve(text.size() + 8);
  AppendJsEscaped(escaped, text, quote);
  return escaped;
}

void ElementLineInto(std::string& line, std::string_view name, std::uint64_t n,
                     std::string_view value) {
  char number[24];
  const auto end = std::to_chars(number, number + sizeof number, n).ptr;
  line.clear();  // and append: assign would go through the string's general replace
  line.append(name).append("[").append(number, end).append("] = \"");
  AppendJsEscaped(line, value, '"');
  line.append("\";");
}

std::string ElementLine(std::string_view name, std::uint64_t n, std::string_view value) {
  std::string line;
  ElementLineInto(line, name, n, value);
  return line;
}

std::string DeclarationLine(std::string_view name) {
  return std::string("var ").append(name).append(" = \"\";");
}

std::string AppendingLine(std::string_view name, std::string_view relativeName,
                          std::string_view fileName, std::string_view comment) {
  std::string line(name);
  line.append(" += '<a href=\"").append(JsEscaped(relativeName, '\''));
  line.append("\">").append(JsEscaped(fileName, '\''));
  line.append("</a> - ").append(JsEscaped(comment, '\'')).append("<BR>';");
  return line;
}

std::string RelativeName(std::string_view path, std::string_view folder) {
  if (path.starts_with(folder)) return std::string(path.substr(folder.size()));
  namespace fs = std::filesystem;
  const auto relative =
      fs::path(path).lexically_normal().lexically_relative(fs::path(folder).lexically_normal());
  return relative.empty() ? std::string(path) : relative.generic_string();
}

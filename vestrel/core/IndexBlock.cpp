#include "IndexBlock.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "AsciiCase.h"
#include "HtmlEscape.h"

namespace {

// The texts after which an HTML parser would leave the script or stay in it
// ("<!--" then "<script" keeps it in the script to the page's end), compared in
// lower case; `at` holds a '<'.
bool StartsScriptMarkup(std::string_view text, std::size_t at) {
  static constexpr std::string_view kMarkups[] = {"</script", "<script", "<!--"};
  return std::any_of(std::begin(kMarkups), std::end(kMarkups),
                     [&](std::string_view markup) { return HoldsAtInAnyCase(text, at, markup); });
}

// The escape of the character at `i` when it needs one, else nothing. A backslash
// after the '<' of script markup changes no character of the literal's value.
std::string_view EscapeOf(std::string_view text, std::size_t i, char quote) {
  switch (text[i]) {
    case '\\':
      return "\\\\";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '<':
      return StartsScriptMarkup(text, i) ? "<\\" : "";
    default:
      if (text[i] != quote) return "";
      return quote == '"' ? "\\\"" : "\\'";
  }
}

}  // namespace

void AppendJsEscapedPlain(std::string& out, std::string_view text, char quote) {
  std::size_t from = 0;  // runs of ordinary characters are appended whole
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto escape = EscapeOf(text, i, quote);
    if (escape.empty()) continue;
    out.append(text.substr(from, i - from)).append(escape);
    from = i + 1;
  }
  out.append(text.substr(from));
}

namespace {

bool MayNeedEscape(std::uint64_t word, char quote) {
  return (HasByte(word, '\\') | HasByte(word, static_cast<unsigned char>(quote)) |
          HasByte(word, '\n') | HasByte(word, '\r') | HasByte(word, '<')) != 0;
}

}  // namespace

// AppendJsEscapedPlain, eight bytes at a time: words that hold none of the five
// bytes that may need an escape are passed over whole. Every byte of every value a
// Save writes is tested here: a Save of 200 generated pages of 20 KB (4.3 MB, a link
// every 100 bytes) ran 23 % fewer instructions with it than with the plain form
// (callgrind: 134.9 M against 176.2 M scanning one link a line, 326.2 M against
// 407.1 M scanning every link).
void AppendJsEscaped(std::string& out, std::string_view text, char quote) {
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (i + 8 <= text.size()) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, 8);
      if (!MayNeedEscape(word, quote)) {
        i += 8;
        continue;
      }
    }
    const std::size_t stop = std::min(text.size(), i + 8);
    for (; i < stop; ++i) {
      const auto escape = EscapeOf(text, i, quote);
      if (escape.empty()) continue;
      out.append(text.substr(from, i - from)).append(escape);
      from = i + 1;
    }
  }
  out.append(text.substr(from));
}

std::string JsEscaped(std::string_view text, char quote) {
  std::string escaped;
  escaped.reserve(text.size() + 8);
  AppendJsEscaped(escaped, text, quote);
  return escaped;
}

namespace {

// NAME[N] = "  appended to `out`.
void AppendElementStart(std::string& out, std::string_view name, std::uint64_t n) {
  char number[24];
  const auto end = std::to_chars(number, number + sizeof number, n).ptr;
  out.append(name).append("[").append(number, end).append("] = \"");
}

}  // namespace

void AppendElementLine(std::string& out, std::string_view name, std::uint64_t n,
                       std::string_view value) {
  AppendElementStart(out, name, n);
  AppendJsEscaped(out, value, '"');
  out.append("\";");
}

void AppendEscapedElementLine(std::string& out, std::string_view name, std::uint64_t n,
                              std::string_view escaped) {
  AppendElementStart(out, name, n);
  out.append(escaped).append("\";");
}

std::string ElementLine(std::string_view name, std::uint64_t n, std::string_view value) {
  std::string line;
  AppendElementLine(line, name, n, value);
  return line;
}

std::string DeclarationLine(std::string_view name) {
  return std::string("var ").append(name).append(" = \"\";");
}

std::string AppendingLine(std::string_view name, std::string_view relativeName,
                          std::string_view fileName, std::string_view comment) {
  std::string line(name);
  line.append(" += '<a href=\"")
      .append(JsEscaped(HtmlEscaped(relativeName, TApostrophe::Escaped), '\''));
  line.append("\">").append(JsEscaped(HtmlEscaped(fileName, TApostrophe::Escaped), '\''));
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

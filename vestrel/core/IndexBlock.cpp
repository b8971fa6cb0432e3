#include "IndexBlock.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "AsciiCase.h"
#include "ByteVector.h"
#include "HtmlEscape.h"

namespace {

// True when script markup begins at `at`, which holds a '<'.
bool StartsScriptMarkup(std::string_view text, std::size_t at) {
  return std::any_of(std::begin(kScriptMarkups), std::end(kScriptMarkups),
                     [&](const auto& markup) { return HoldsAtInAnyCase(text, at, markup.text); });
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

// AppendJsEscapedPlain, sixteen bytes at a time: only the bytes that may need an
// escape are looked at one by one. Every byte of every value a Save writes is tested
// here: a Save of 400 generated pages of 30 KB (a link every 125 bytes), scanning every
// link, ran 32 % fewer instructions with it than with the plain form, measured with
// callgrind when it came in: commit 67ae0eb has the counts.
void AppendJsEscaped(std::string& out, std::string_view text, char quote) {
  const auto q = static_cast<unsigned char>(quote);
  std::size_t from = 0;
  const auto take = [&](std::size_t at) {  // the byte at `at` may need an escape
    const auto escape = EscapeOf(text, at, quote);
    if (escape.empty()) return;
    out.append(text.substr(from, at - from)).append(escape);
    from = at + 1;
  };
  if (text.size() >= 16) {
    for (std::size_t i = 0;; i += 16) {
      // The last vector ends with the text: its places before `i` were looked at.
      const auto at = std::min(i, text.size() - 16);
      const auto bytes = LoadBytes(text.data() + at);
      const auto maybe =
          (bytes == '\\') | (bytes == q) | (bytes == '\n') | (bytes == '\r') | (bytes == '<');
      for (auto marks = MarkedBits(maybe) & (~0u << (i - at)); marks != 0; marks &= marks - 1)
        take(at + static_cast<std::size_t>(std::countr_zero(marks)));
      if (at + 16 == text.size()) break;
    }
  } else {
    for (std::size_t at = 0; at < text.size(); ++at) take(at);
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

// NAME[N] = "  appended to `out`: the name, then the rest made here in one piece.
void AppendElementStart(std::string& out, std::string_view name, std::uint64_t n) {
  char rest[32] = "[";
  char* end = std::to_chars(rest + 1, rest + 21, n).ptr;  // 20 digits at most
  std::memcpy(end, "] = \"", 5);
  out.append(name).append(rest, end + 5);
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

std::size_t ElementLineFrame() {
  static const std::size_t frame = [] {
    std::string line;
    AppendEscapedElementLine(line, {}, UINT64_MAX, {});
    return line.size();
  }();
  return frame;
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

std::string RelativeNamePlain(std::string_view path, std::string_view folder) {
  if (path.starts_with(folder)) return std::string(path.substr(folder.size()));
  namespace fs = std::filesystem;
  const auto relative =
      fs::path(path).lexically_normal().lexically_relative(fs::path(folder).lexically_normal());
  return relative.empty() ? std::string(path) : relative.generic_string();
}

namespace {

// Whether `path` is absolute and its own lexical normal form: no "." or ".." segment
// and no empty one but a last.
bool IsNormalAbsolute(std::string_view path) {
  if (!path.starts_with('/')) return false;
  for (std::size_t at = 0; at != std::string_view::npos;) {  // `at` holds a "/"
    const auto next = path.find('/', at + 1);
    const auto segment = path.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
    if (segment == "." || segment == ".." || (segment.empty() && next != std::string_view::npos))
      return false;
    at = next;
  }
  return true;
}

}  // namespace

// Outside the folder, a page and the folder mostly have their normal forms already:
// their shared segments are cut, and each of the folder's other segments is one "../".
// Made with std::filesystem, each name took 20,000 instructions, and the Save makes
// every page's name before it reads the first page.
std::string RelativeName(std::string_view path, std::string_view folder) {
  if (path.starts_with(folder)) return std::string(path.substr(folder.size()));
  if (!folder.ends_with('/') || path.ends_with('/') || folder.starts_with(path) ||
      !IsNormalAbsolute(path) || !IsNormalAbsolute(folder))
    return RelativeNamePlain(path, folder);
  std::size_t shared = 0;  // the front both have, up to and with its last "/"
  for (std::size_t i = 0; i < path.size() && i < folder.size() && path[i] == folder[i]; ++i)
    if (path[i] == '/') shared = i + 1;
  std::string relative;
  for (std::size_t i = shared; i < folder.size(); ++i)
    if (folder[i] == '/') relative.append("../");
  return relative.append(path.substr(shared));
}

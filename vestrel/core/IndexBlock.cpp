#include "IndexBlock.h"

#include <array>
#include <charconv>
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

// Characters that may need a backslash or a change in a JavaScript string literal:
// a table, since every byte of every value passes this test.
constexpr std::array<bool, 256> kMayNeedEscape = [] {
  std::array<bool, 256> table{};
  for (const unsigned char c : {'\\', '"', '\'', '\n', '\r', '<'}) table[c] = true;
  return table;
}();

void AppendJsEscaped(std::string& out, std::string_view text, char quote) {
  std::size_t from = 0;  // runs of ordinary characters are appended whole
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!kMayNeedEscape[static_cast<unsigned char>(c)]) continue;
    const bool quoteOrBackslash = c == '\\' || c == quote;
    const bool scriptEnd = c == '<' && StartsWithScriptEnd(text, i);
    if (!quoteOrBackslash && !scriptEnd && c != '\n' && c != '\r') continue;
    out.append(text.substr(from, i - from));
    from = i + 1;
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (scriptEnd) {
      out += "<\\/";
      ++from;  // the "/" is written
      ++i;
    } else {
      out += '\\';
      out += c;
    }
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
  line.assign(name).append("[").append(number, end).append("] = \"");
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

std::string_view FolderOf(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string_view FileNameOf(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string RelativeName(std::string_view path, std::string_view folder) {
  if (path.starts_with(folder)) return std::string(path.substr(folder.size()));
  namespace fs = std::filesystem;
  const auto relative =
      fs::path(path).lexically_normal().lexically_relative(fs::path(folder).lexically_normal());
  return relative.empty() ? std::string(path) : relative.generic_string();
}

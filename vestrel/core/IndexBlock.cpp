#include "IndexBlock.h"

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

std::string JsEscaped(std::string_view text, char quote) {
  const char specials[] = {'\\', quote, '\n', '\r', '<'};
  const std::string_view special(specials, sizeof specials);
  std::string escaped;
  escaped.reserve(text.size() + 8);
  std::size_t from = 0;
  // Runs of ordinary characters are copied whole; only the few specials are looked at.
  for (auto i = text.find_first_of(special); i != std::string_view::npos;
       i = text.find_first_of(special, from)) {
    escaped.append(text.substr(from, i - from));
    const char c = text[i];
    from = i + 1;
    if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\r') {
      escaped += "\\r";
    } else if (c == '<') {
      if (StartsWithScriptEnd(text, i)) {
        escaped += "<\\/";
        ++from;  // the "/" is written
      } else {
        escaped += c;
      }
    } else {
      escaped += '\\';
      escaped += c;
    }
  }
  escaped.append(text.substr(from));
  return escaped;
}

std::string ElementLine(std::string_view name, std::uint64_t n, std::string_view value) {
  std::string line(name);
  line.append("[").append(std::to_string(n)).append("] = \"");
  line.append(JsEscaped(value, '"')).append("\";");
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

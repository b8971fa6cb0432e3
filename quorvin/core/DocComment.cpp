/*
 * Turns a raw C++ comment into prose lines. DocCommentLines cuts the comment at its line feeds and
 * passes each line through WithoutMarks, which strips the comment signs, then through Readable,
 * which puts words in place of a leading command, and last escapes the text for HTML. The helpers
 * hand on views into the caller's text, and nothing is kept between calls.
 */
#include "DocComment.h"

#include <array>
#include <utility>

#include "HtmlEscape.h"
#include "LineFormat.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// One line of the comment without its marks: "///<", "//!", "/**", "*/", a leading "*".
std::string_view WithoutMarks(std::string_view line) {
  line = Trimmed(line);
  // A longer mark stands before the shorter one it begins with: were "///" tried before "///<",
  // the "<" would stay in the text.
  for (const std::string_view opening : {"///<", "//!<", "///", "//!", "/**<", "/*!<", "/**", "/*!"})
    if (line.starts_with(opening)) {
      line.remove_prefix(opening.size());
      break;
    }
  if (line.ends_with("*/")) line.remove_suffix(2);
  line = Trimmed(line);
  while (line.starts_with('*')) line.remove_prefix(1);  // the column of stars of a block
  return Trimmed(line);
}

struct TCommand {
  std::string_view name;
  std::string_view words;  // what stands for it; "" drops it
};

constexpr std::array<TCommand, 7> kCommands = {{{"brief", ""},
                                                {"returns", "Returns "},
                                                {"return", "Returns "},
                                                {"note", "Note: "},
                                                {"deprecated", "Deprecated: "},
                                                {"since", "Since "},
                                                {"short", ""}}};

bool IsWordCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// "x rest" -> ("x", "rest"), a direction such as "[in]" skipped first.
std::pair<std::string_view, std::string_view> ParameterAndRest(std::string_view text) {
  if (text.starts_with('[')) {
    const auto close = text.find(']');
    // Without a closing bracket nothing is left, and both the name and the text come out empty.
    text.remove_prefix(close == std::string_view::npos ? text.size() : close + 1);
  }
  text = Trimmed(text);
  std::size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  return {text.substr(0, end), Trimmed(text.substr(end))};
}

// A line that begins with a command, as readable words.
std::string Readable(std::string_view line) {
  if (line.empty() || (line.front() != '@' && line.front() != '\\')) return std::string(line);
  std::string_view rest = line.substr(1);
  std::size_t end = 0;
  while (end < rest.size() && IsWordCharacter(rest[end])) ++end;
  // For "\param[in] msec how long" the name ends at the bracket, as "param", and the rest is "[in]
  // msec how long".
  const auto name = rest.substr(0, end);
  rest = Trimmed(rest.substr(end));
  if (name == "param" || name == "tparam") {
    const auto [parameter, text] = ParameterAndRest(rest);
    return "Parameter " + std::string(parameter) + ": " + std::string(text);
  }
  for (const auto& command : kCommands)
    if (name == command.name) return std::string(command.words) + std::string(rest);
  return std::string(line);
}

}  // namespace

std::vector<std::string> DocCommentLines(std::string_view comment) {
  std::vector<std::string> lines;
  std::size_t keep = 0;  // lines up to the last one with text
  // Without a further line feed end is the comment's size, so from becomes size + 1 and the loop
  // ends; an empty comment takes one pass.
  for (std::size_t from = 0; from <= comment.size();) {
    const auto end = std::min(comment.find('\n', from), comment.size());
    const auto text = Readable(WithoutMarks(comment.substr(from, end - from)));
    from = end + 1;
    if (text.empty() && lines.empty()) continue;
    lines.push_back(std::string(kHtmlPrefix) + HtmlEscaped(text, TApostrophe::Kept));
    // A blank line inside the text stays as a bare prefix, while blank ones at the end lie past
    // keep and are cut off below.
    if (!text.empty()) keep = lines.size();
  }
  lines.resize(keep);
  return lines;
}

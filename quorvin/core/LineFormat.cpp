#include "LineFormat.h"

#include <utility>

namespace {

constexpr auto npos = std::string_view::npos;

// The first occurrence of `what` in `text` from `from` on; an empty `what` never occurs.
std::size_t FindFrom(std::string_view text, std::string_view what, std::size_t from) {
  if (what.empty()) return npos;
  return text.find(what, from);
}

// Every occurrence of `from`, left to right and not overlapping, replaced by `to`;
// what was put in is not searched again. A line without `from` is not copied.
void Replace(std::string& line, std::string_view from, std::string_view to) {
  const std::string_view text = line;
  std::size_t at = FindFrom(text, from, 0);
  if (at == npos) return;
  std::string result;
  result.reserve(text.size());
  std::size_t rest = 0;
  for (; at != npos; at = FindFrom(text, from, rest)) {
    result.append(text, rest, at - rest).append(to);
    rest = at + from.size();
  }
  result.append(text.substr(rest));
  line = std::move(result);
}

bool IsWordCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// True when the occurrence at `at`, of `length` bytes, in the rest that begins at
// `rest` stands as a whole word of that rest.
bool StandsAlone(std::string_view text, std::size_t rest, std::size_t at, std::size_t length) {
  if (at > rest && IsWordCharacter(text[at - 1])) return false;
  const std::size_t end = at + length;
  return end >= text.size() || !IsWordCharacter(text[end]);
}

// The operator pass (wholeWord false) and the word pass (true): each occurrence of
// `mark` in "<B>" and "</B>", until the first one that is refused. An occurrence is
// refused when it lies behind the After text of the rest, or, for a word, inside a
// longer word; the pass then stops for the whole line.
void MarkBold(std::string& line, std::string_view mark, std::string_view after, bool wholeWord) {
  const std::string_view text = line;
  std::size_t at = FindFrom(text, mark, 0);
  if (at == npos) return;
  std::string result;
  result.reserve(text.size() + 16);
  std::size_t rest = 0;
  // The first After text of the rest; searched again only when the rest has
  // moved past it (an operator that overlapped it).
  std::size_t afterAt = FindFrom(text, after, 0);
  for (; at != npos; at = FindFrom(text, mark, rest)) {
    if (afterAt != npos && afterAt < rest) afterAt = FindFrom(text, after, rest);
    if (afterAt != npos && afterAt < at) break;
    if (wholeWord && !StandsAlone(text, rest, at, mark.size())) break;
    result.append(text, rest, at - rest).append("<B>").append(mark).append("</B>");
    rest = at + mark.size();
  }
  result.append(text.substr(rest));
  line = std::move(result);
}

}  // namespace

std::string PrepareLine(const TExportRules& rules, std::string_view text) {
  if (text.starts_with(kHtmlPrefix)) return std::string(text.substr(kHtmlPrefix.size()));
  std::string result(text);
  for (const auto& pair : rules.Replacements) Replace(result, pair.From, pair.To);
  return result;
}

std::string FormatLine(const TExportRules& rules, bool& inItalicBlock, std::string_view text) {
  std::string line = PrepareLine(rules, text);
  if (text.starts_with(kHtmlPrefix)) return line;

  if (const auto at = FindFrom(line, rules.After, 0); at != npos) {
    line.insert(at, "<I>");
    line.append("</I>");
  }
  if (const auto at = FindFrom(line, rules.BetweenStart, 0); at != npos) {
    line.insert(at, "<I>");
    inItalicBlock = true;
  }
  if (const auto at = FindFrom(line, rules.BetweenEnd, 0); at != npos) {
    line.insert(at + rules.BetweenEnd.size(), "</I>");
    inItalicBlock = false;
    return line;
  }
  if (inItalicBlock) return line;

  for (const auto& op : rules.Operators) MarkBold(line, op, rules.After, false);
  for (const auto& word : rules.BoldWords) MarkBold(line, word, rules.After, true);
  return line;
}

#pragma once
// What every index page that a Save writes must be, whatever names, link texts and
// comments it was given: an update block whose lines the browser runs as intended.
// Each generated line is one statement whose string literal is valid JavaScript; no
// line can end the script early ("</script", "<!--", "<script", in any case, or a
// line break of JavaScript's own, U+2028 and U+2029).

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "FuzzSupport.h"

namespace index_checks {

inline bool HoldsWithoutCase(std::string_view line, std::string_view key) {
  return std::search(line.begin(), line.end(), key.begin(), key.end(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         }) != line.end();
}

inline bool CanEndTheScript(std::string_view line) {
  return HoldsWithoutCase(line, "</script") || HoldsWithoutCase(line, "<!--") ||
         HoldsWithoutCase(line, "<script") || line.find("\xE2\x80\xA8") != line.npos ||
         line.find("\xE2\x80\xA9") != line.npos || line.find('\r') != line.npos;
}

// `text` begins with a quote and is that string literal followed by ";" and nothing
// else: every backslash escapes the byte after it, the quote is not met unescaped
// before its end.
inline bool IsLiteralStatementEnd(std::string_view text) {
  if (text.empty() || (text[0] != '"' && text[0] != '\'')) return false;
  const char quote = text[0];
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      if (++i == text.size()) return false;
    } else if (text[i] == quote) {
      return text.substr(i + 1) == ";";
    }
  }
  return false;
}

// One generated line: `NAME[N] = "...";`, `var NAME = "";` or `NAME += '...';`.
inline bool IsValidStatement(std::string_view line) {
  const auto assign = line.find(" = ");
  const auto append = line.find(" += ");
  const auto at = std::min(assign, append);
  if (at == line.npos) return false;
  return IsLiteralStatementEnd(line.substr(at + (at == append ? 4 : 3)));
}

// Checks the update block of the index page at `path` (the text between the two
// markers); the lines outside it come from the source and are not the Save's.
inline void CheckIndexPage(const std::string& path) {
  const auto page = TFuzzFolder::Read(path);
  // The source's own lines before the block may hold the end marker too.
  const auto start = page.find("//...here update...//\n");
  FUZZ_CHECK(start != page.npos);
  const auto end = page.find("//...end here update...//", start);
  FUZZ_CHECK(end != page.npos);
  std::string_view block(page.data() + start, end - start);
  while (!block.empty()) {
    const auto lf = block.find('\n');
    FUZZ_CHECK(lf != block.npos);
    const auto line = block.substr(0, lf);
    block.remove_prefix(lf + 1);
    FUZZ_CHECK(!CanEndTheScript(line));
    if (line.substr(0, 2) != "//") FUZZ_CHECK(IsValidStatement(line));
  }
}

}  // namespace index_checks

#pragma once
// What every index page that a Save writes must be, whatever names, link texts and
// comments it was given: an update block whose lines the browser runs as intended.
// Each generated line is one statement whose string literal is valid JavaScript; no
// line can end the script early ("</script", "<!--", "<script", in any case, or a
// line break of JavaScript's own, U+2028 and U+2029).

#include <array>
#include <string>
#include <string_view>

#include "AsciiCase.h"
#include "FuzzSupport.h"

namespace index_checks {

// The five array names, which the generated lines begin with as they stand.
using TNames = std::array<std::string, 5>;
inline const TNames kDefaultNames{"my_indexs", "my_link", "my_linkname", "my_linkfiles",
                                  "my_filenames"};

inline bool CanEndTheScript(std::string_view line) {
  return ContainsInAnyCase(line, "</script") || ContainsInAnyCase(line, "<!--") ||
         ContainsInAnyCase(line, "<script") || line.find("\xE2\x80\xA8") != line.npos ||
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

// One generated line of one of `names`: `NAME[N] = "...";`, `var NAME = "";` or
// `NAME += '...';`.
inline bool IsValidStatement(std::string_view line, const TNames& names) {
  for (const auto& name : names) {
    if (line.starts_with("var " + name + " = ") &&
        IsLiteralStatementEnd(line.substr(name.size() + 7)))
      return true;
    if (line.starts_with(name + " += ") && IsLiteralStatementEnd(line.substr(name.size() + 4)))
      return true;
    if (!line.starts_with(name + "[")) continue;
    const auto close = line.find_first_not_of("0123456789", name.size() + 1);
    if (close != line.npos && close > name.size() + 1 && line.substr(close, 4) == "] = " &&
        IsLiteralStatementEnd(line.substr(close + 4)))
      return true;
  }
  return false;
}

// Checks the update block of the index page at `path` (the text between the two
// markers); the lines outside it come from the source and are not the Save's.
inline void CheckIndexPage(const std::string& path, const TNames& names = kDefaultNames) {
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
    if (line.substr(0, 2) != "//") FUZZ_CHECK(IsValidStatement(line, names));
  }
}

}  // namespace index_checks

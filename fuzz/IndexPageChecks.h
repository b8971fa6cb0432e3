#pragma once
// What every index page that a Save writes must be, whatever names, link texts and
// comments it was given: an update block whose lines the browser runs as intended.
// Each generated line is one statement whose string literal is valid JavaScript; no
// line can end the script early ("</script" or "<!--", in any case, or a CR), and the
// literals hold no "<script" either ("<!--" then "<script" would keep the HTML parser
// in the script). A "//" line holds no U+2028 or U+2029, which would end the comment
// as a line break does; in a string literal they stand for themselves. The array
// names and the "//" lines are written as they stand.

#include <array>
#include <optional>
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
         line.find('\r') != line.npos;
}

inline bool HoldsALineSeparator(std::string_view line) {
  return line.find("\xE2\x80\xA8") != line.npos || line.find("\xE2\x80\xA9") != line.npos;
}

// `text` begins with a quote and is that string literal followed by ";" and nothing
// else: every backslash escapes the byte after it, the quote is not met unescaped
// before its end. The literal without its quotes, or nothing.
inline std::optional<std::string_view> LiteralStatementEnd(std::string_view text) {
  if (text.empty() || (text[0] != '"' && text[0] != '\'')) return std::nullopt;
  const char quote = text[0];
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      if (++i == text.size()) return std::nullopt;
    } else if (text[i] == quote) {
      if (text.substr(i + 1) != ";") return std::nullopt;
      return text.substr(1, i - 1);
    }
  }
  return std::nullopt;
}

// The string literal of a generated line of one of `names` (which stand in the line as
// they are): `NAME[N] = "...";`, `var NAME = "";` or `NAME += '...';`. Nothing when the
// line is none of these.
inline std::optional<std::string_view> StatementLiteral(std::string_view line,
                                                        const TNames& names) {
  for (const auto& name : names) {
    std::optional<std::string_view> literal;
    if (line.starts_with("var " + name + " = "))
      literal = LiteralStatementEnd(line.substr(name.size() + 7));
    else if (line.starts_with(name + " += "))
      literal = LiteralStatementEnd(line.substr(name.size() + 4));
    else if (line.starts_with(name + "[")) {
      const auto close = line.find_first_not_of("0123456789", name.size() + 1);
      if (close != line.npos && close > name.size() + 1 && line.substr(close, 4) == "] = ")
        literal = LiteralStatementEnd(line.substr(close + 4));
    }
    if (literal) return literal;
  }
  return std::nullopt;
}

// Checks the update block of the index page at `path`: its lines from the start
// marker to the first line that is the end marker and nothing else (a value may hold
// the marker's text; the Save writes it on a line of its own). The lines around the
// block come from the source and are not the Save's.
inline void CheckIndexPage(const std::string& path, const TNames& names = kDefaultNames) {
  const auto page = TFuzzFolder::Read(path);
  // No line before the block holds the start marker: the Save cut the head there.
  const auto start = page.find("//...here update...//\n");
  FUZZ_CHECK(start != page.npos);
  std::string_view rest(page);
  rest.remove_prefix(start);
  for (;;) {
    const auto lf = rest.find('\n');
    FUZZ_CHECK(lf != rest.npos);  // the end marker's line comes before the page ends
    const auto line = rest.substr(0, lf);
    rest.remove_prefix(lf + 1);
    if (line == "//...end here update...//") return;
    FUZZ_CHECK(!CanEndTheScript(line));
    if (line.substr(0, 2) == "//") {
      FUZZ_CHECK(!HoldsALineSeparator(line));
      continue;
    }
    const auto literal = StatementLiteral(line, names);
    FUZZ_CHECK(literal.has_value());
    FUZZ_CHECK(!ContainsInAnyCase(*literal, "<script"));
  }
}

}  // namespace index_checks

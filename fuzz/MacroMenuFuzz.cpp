// template.ini, the macro menu: the entries are the lines of the file that are neither
// empty nor a comment, in file order (all of them, or those before a line that failed
// to read, with a message), and what an entry inserts is the end of it.

#include <algorithm>
#include <vector>

#include "FuzzSupport.h"
#include "MacroMenu.h"

namespace {

// The lines of the file, CR LF taken as LF, without the empty ones and the comments.
std::vector<std::string_view> EntryLines(std::string_view rest) {
  std::vector<std::string_view> lines;
  while (!rest.empty()) {
    const auto lf = rest.find('\n');
    auto line = rest.substr(0, lf);
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
    if (!line.empty() && line[0] != ';') lines.push_back(line);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = AsText(data, size);
  const auto path = TFuzzFolder::Get().Write("template.ini", text);
  TMacroMenu menu;
  const TReadOutcome outcome = menu.Read(path);
  const auto expected = EntryLines(text);
  const auto& entries = menu.Entries();
  FUZZ_CHECK(entries.size() <= expected.size());
  FUZZ_CHECK(std::equal(entries.begin(), entries.end(), expected.begin()));
  FUZZ_CHECK(entries.size() == expected.size() || outcome.status != TReadStatus::Read);
  for (const auto& entry : entries) {
    const auto inserted = MacroText(entry);
    FUZZ_CHECK(entry.size() >= inserted.size() &&
               std::string_view(entry).substr(entry.size() - inserted.size()) == inserted);
  }
  return 0;
}

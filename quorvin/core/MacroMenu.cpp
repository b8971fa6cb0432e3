/*
 * Reads macro entries from a settings file and works out what choosing one inserts. Read keeps
 * whole lines; MacroInsertion takes the part after the first equals sign and splits it at the
 * first caret marker. WithItemName separately puts a link to an item in place of the name mark.
 */
#include "MacroMenu.h"

#include <exception>

#include "LineFile.h"

namespace {

// template.ini lines are at most 1022 bytes, like the other settings files.
constexpr std::size_t kLongestTemplateIniLine = 1022;

}  // namespace

TReadOutcome TMacroMenu::Read(const std::string& path) {
  TSizedLineFile<kLongestTemplateIniLine> file(path);
  if (!OpenRead(file)) return {TReadStatus::CannotOpen, path};
  int lineNumber = 0;
  try {
    while (!AtEnd(file)) {
      ++lineNumber;
      if (!ReadLine(file, true))
        return {TReadStatus::LineFailed, path + ", line " + std::to_string(lineNumber)};
      // Empty lines are counted but not kept, so a reported number matches the line in the file.
      if (file.length > 0) entries_.emplace_back(LineOf(file));
    }
  } catch (const std::exception& error) {  // out of memory, say; `file` closes itself
    return {TReadStatus::Stopped, error.what()};
  }
  Close(file);
  return {};
}

std::string WithItemName(std::string_view text, const std::string& name) {
  std::string named(text);
  if (const auto at = named.find(kItemNameMark); at != std::string::npos)
    named.replace(at, kItemNameMark.size(), "[[" + name + "]]");
  return named;
}

std::string_view MacroText(std::string_view entry) {
  // Later equals signs belong to the text: Set=x=1 gives x=1.
  const auto equals = entry.find('=');
  return equals == std::string_view::npos ? entry : entry.substr(equals + 1);
}

namespace {

std::string WithoutMarkers(std::string_view text) {
  std::string kept;
  for (auto marker = text.find(kCaretMarker); marker != std::string_view::npos;
       marker = text.find(kCaretMarker)) {
    kept += text.substr(0, marker);
    text.remove_prefix(marker + kCaretMarker.size());
  }
  return kept += text;
}

}  // namespace

TMacroInsertion MacroInsertion(std::string_view entry) {
  const std::string_view text = MacroText(entry);
  const auto caret = text.find(kCaretMarker);
  if (caret == std::string_view::npos) return {std::string(text), {}};
  // With two markers, as in a, marker, b, marker, c, the parts are a and bc.
  return {std::string(text.substr(0, caret)),
          WithoutMarkers(text.substr(caret + kCaretMarker.size()))};
}

#include "MacroMenu.h"

#include <exception>

#include "LineFile.h"
#include "Prompter.h"

namespace {

// template.ini lines are at most 1022 bytes, like the other settings files.
constexpr std::size_t kLongestTemplateIniLine = 1022;

}  // namespace

void TMacroMenu::Read(const std::string& path, Prompter& prompter) {
  TSizedLineFile<kLongestTemplateIniLine> file(path);
  if (!OpenRead(file)) {
    prompter.Error("Canot open template.ini!!!", path);
    return;
  }
  int lineNumber = 0;
  try {
    while (!AtEnd(file)) {
      ++lineNumber;
      if (!ReadLine(file, true)) {
        prompter.Error("Error read template.ini !!!",
                       path + ", line " + std::to_string(lineNumber));
        return;
      }
      if (file.length > 0) entries_.emplace_back(LineOf(file));
    }
  } catch (const std::exception& error) {  // out of memory, say; `file` closes itself
    prompter.Error("Error read template!!!", error.what());
    return;
  }
  Close(file);
}

std::string_view MacroText(std::string_view entry) {
  const auto equals = entry.find('=');
  return equals == std::string_view::npos ? entry : entry.substr(equals + 1);
}

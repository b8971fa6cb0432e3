#include "SearchSettings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string_view>

#include "LineFile.h"

namespace {

// setfind.ini lines are at most 1022 bytes, like the other settings files.
constexpr std::size_t kLongestSettingsLine = 1022;

// Which exclusion list the lines being read go to, if any.
enum class TBlock { None, Address, Name };

// One line outside a block: the first key it holds decides, the rest is not looked at.
TBlock ReadKeyLine(TSearchSettings& settings, std::string_view line) {
  if (HasKey("casesensitive=1", line)) {
    settings.CaseSensitive = true;
    return TBlock::None;
  }
  // FindKey stores a value only when its key occurs; the first key found wins.
  if (FindKey("begin=", line, settings.LinkStart) ||
      FindKey("middle=", line, settings.LinkMiddle) || FindKey("end=", line, settings.LinkEnd))
    return TBlock::None;
  if (HasKey("..noifadressbegin..", line)) return TBlock::Address;
  if (HasKey("..noifnamebegin..", line)) return TBlock::Name;
  // Tested after the six keys of older files, so a line holding one of them keeps
  // its meaning.
  if (HasKey("alllinks=1", line)) settings.AllLinks = true;
  if (HasKey("indexterms=1", line)) settings.IndexTerms = true;
  if (HasKey("headings=1", line)) settings.Headings = true;
  if (HasKey("places=1", line)) settings.Places = true;
  if (HasKey("summaries=1", line)) settings.Summaries = true;
  return TBlock::None;
}

// One line inside a block: appended whole, unless it is the block's end line.
TBlock ReadBlockLine(TSearchSettings& settings, TBlock block, std::string_view line) {
  const bool address = block == TBlock::Address;
  if (HasKey(address ? "..endnoifadressbegin.." : "..endnoifnamebegin..", line))
    return TBlock::None;
  (address ? settings.AddressExclusions : settings.NameExclusions).emplace_back(line);
  return block;
}

// Why the line that ReadLine refused could not be read (the record still open).
std::string ReadFailure(const TLineFile& file) {
  if (std::ferror(file.stream)) return std::strerror(errno != 0 ? errno : EIO);
  return "the line is longer than " + std::to_string(kLongestSettingsLine) + " bytes";
}

// Reads the open file to its end, counting its lines in `lineNumber`; false after a
// line that could not be read, with the reason in `reason`.
bool ReadLines(TSearchSettings& settings, TLineFile& file, int& lineNumber, std::string& reason) {
  TBlock block = TBlock::None;
  while (!AtEnd(file)) {
    ++lineNumber;
    errno = 0;
    if (!ReadLine(file, false)) {
      reason = ReadFailure(file);
      return false;
    }
    const std::string_view line = LineOf(file);
    block =
        block == TBlock::None ? ReadKeyLine(settings, line) : ReadBlockLine(settings, block, line);
  }
  return true;
}

}  // namespace

TReadOutcome ReadSearchSettings(TSearchSettings& settings, const std::string& path) {
  settings.CaseSensitive = false;
  TSizedLineFile<kLongestSettingsLine> file(path);
  // The defaults hold, all of them.
  if (!OpenRead(file)) return {TReadStatus::CannotOpen, path};
  int lineNumber = 0;
  std::string reason;
  TReadOutcome outcome;
  try {
    if (!ReadLines(settings, file, lineNumber, reason))
      outcome = {TReadStatus::LineFailed,
                 path + ", line " + std::to_string(lineNumber) + ": " + reason};
  } catch (const std::exception& error) {
    // Memory ran out while a list grew: keep what was read, say so.
    outcome = {TReadStatus::Stopped,
               path + ", line " + std::to_string(lineNumber) + ": " + error.what()};
  }
  Close(file);
  return outcome;
}

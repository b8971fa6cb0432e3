#pragma once
// The rules by which a Save finds links in the listed pages, read from setfind.ini.

#include <string>
#include <vector>

#include "PrefixSet.h"
#include "ReadOutcome.h"

struct TSearchSettings {
  bool CaseSensitive = false;
  std::string LinkStart = "<a";
  std::string LinkMiddle = ">";
  std::string LinkEnd = "</a>";
  std::vector<std::string> AddressExclusions;
  std::vector<std::string> NameExclusions;
  // The two lists for lookup while scanning; made by PrepareSearch (PageScanner.h).
  TPrefixSet AddressPrefixes{};
  TPrefixSet NamePrefixes{};
  // Scans every link of every line, of pages with lines of any length (a line that
  // contains "alllinks=1"). Off, a page line yields at most its first link.
  bool AllLinks = false;
  // Scanning every link: the text before an item's first link in a list or definition
  // list is a term that the item's links are indexed under ("indexterms=1").
  bool IndexTerms = false;
  // Scanning every link: headings with an id are entries of their own ("headings=1").
  bool Headings = false;
  // Scanning every link: ids and addresses decoded as a browser decodes them, with their
  // fragments written so that it finds the element; a member's heading also indexed
  // under its class's name ("Files.readAllLines"); pages that are not listed named by
  // their own titles ("places=1").
  bool Places = false;
  // Scanning every link: the first sentence of each page and of each section with an id,
  // indexed after names and terms and shown as the row's summary ("summaries=1").
  bool Summaries = false;
};

// Reads setfind.ini at `path` into `settings` (CaseSensitive is set to false first);
// a failure keeps what was read before it. A line that cannot be read is named with
// its number and the reason ("PATH, line 7: the line is longer than 1022 bytes"). A
// file that cannot be opened leaves the defaults, whole (SettingsWhole).
TReadOutcome ReadSearchSettings(TSearchSettings& settings, const std::string& path);

// False when the file was opened but not read whole: the settings then hold only part
// of it, and the batch modes stop there.
inline bool SettingsWhole(const TReadOutcome& outcome) {
  return outcome.status == TReadStatus::Read || outcome.status == TReadStatus::CannotOpen;
}

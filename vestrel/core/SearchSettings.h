#pragma once
// The rules by which a Save finds links in the listed pages, read from setfind.ini.

#include <string>
#include <vector>

#include "Prompter.h"

struct TSearchSettings {
  bool CaseSensitive = false;
  std::string LinkStart = "<a";
  std::string LinkMiddle = ">";
  std::string LinkEnd = "</a>";
  std::vector<std::string> AddressExclusions;
  std::vector<std::string> NameExclusions;
};

// Reads setfind.ini at `path` into `settings` (CaseSensitive is set to false first);
// failures are reported through `prompter` and keep what was read before them.
void ReadSearchSettings(TSearchSettings& settings, const std::string& path, Prompter& prompter);

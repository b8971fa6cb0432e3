#pragma once
// A listed page's title, read as a Save that scans every link reads it: for the
// page list to show beside each page's path.

#include <optional>
#include <string>

#include "SearchSettings.h"

// The title of the page at `path`, decoded, when one stands before its first link;
// nothing when it has none or cannot be read. `prepared` has been through
// PrepareSearch. Reads the page only up to its first link, and its first 256 KiB at
// most: a title that stands after them is not looked for.
std::optional<std::string> ReadPageTitle(const TSearchSettings& prepared, const std::string& path);

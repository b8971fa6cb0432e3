#pragma once
// The line files of Vestrel's index file, Save's work files and the listed pages:
// lines of at most 2046 bytes, read into a buffer that the record owns.

#include "LineFile.h"

// The longest line that is read, and so the longest that may be written: the next
// Save or Open must read it again.
constexpr std::size_t kIndexLineLongest = 2046;

using TIndexLineFile = TSizedLineFile<kIndexLineLongest>;

#pragma once
// The line files of Vestrel's index file, Save's work files and the listed pages:
// lines of at most 2046 bytes, read into a buffer that the record owns.

#include <array>
#include <string>

#include "LineFile.h"

// ReadLine's maximum: a line of 2047 bytes or more is a read error.
constexpr int kIndexLineMaximum = 2047;
// The longest line that may be written: the next Save or Open must read it again.
constexpr std::size_t kIndexLineLongest = kIndexLineMaximum - 1;

struct TIndexLineFile : TLineFile {
  explicit TIndexLineFile(const std::string& path = {}) {
    name = path;
    buffer = storage.data();
    maximum = kIndexLineMaximum;
  }

  std::array<char, kIndexLineMaximum + 1> storage{};
};

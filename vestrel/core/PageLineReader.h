#pragma once
// Reads a page one line at a time, whatever the length of its lines: a line is held
// whole, in memory bounded by the line itself, up to a limit (64 MiB by default).

#include <cstdint>
#include <string>
#include <string_view>

#include "BlockLineReader.h"

// The longest page line read: one byte less than 64 MiB.
inline constexpr std::size_t kPageLineLongest = 64 * 1024 * 1024 - 1;

class TPageLineReader {
 public:
  // Line: `line` holds the next line; End, TooLong, Error: the page is closed, the
  // rest of it is not read.
  using TRead = TBlockLineReader::TRead;

  explicit TPageLineReader(std::size_t longest = kPageLineLongest) : longest_(longest) {}
  TPageLineReader(const TPageLineReader&) = delete;
  TPageLineReader& operator=(const TPageLineReader&) = delete;
  ~TPageLineReader() { Close(); }

  // False when `path` is not a regular file that can be opened for reading.
  bool Open(const std::string& path);
  void Close();
  // `line` keeps its storage from line to line.
  TRead Next(std::string& line);
  // The same without a copy: `line` views the reader's storage until the next call.
  TRead Next(std::string_view& line);
  // The page's size when it was opened.
  std::uint64_t Size() const { return size_; }
  // The number of the line last read, counted from 1.
  long LineNumber() const { return lineNumber_; }

 private:
  std::size_t longest_;
  int fd_ = -1;  // read a block at a time, without a stream's buffer between
  std::uint64_t size_ = 0;
  TBlockLineReader lines_;
  long lineNumber_ = 0;
};

#pragma once
// Finds the lines of a file a block at a time: one scan for each line end instead of
// one library call per character. The line files (LineFile.h) and the page reader
// (PageLineReader.h) both read through it, each with its own longest line.
//
// A line ends at LF; a CR directly before the LF is dropped with it. A last line
// without a line end is a line; nothing after the last line end is none.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TBlockLineReader {
 public:
  enum class TRead {
    Line,     // the next line, without its line end
    End,      // the file has no more lines
    TooLong,  // the line is longer than the caller's limit; stop reading the file
    Error,    // the file could not be read (errno says why); stop reading the file
  };

  // The bytes read at once; a line within one block is handed out without a copy.
  static constexpr std::size_t kBlockSize = 64 * 1024;

  // Reads `fd` from where it stands. The caller keeps `fd` open while reading and
  // closes it; Start forgets whatever was read before. `size`, when known (the size
  // of a regular file read from its start), saves the read that would only meet the
  // end: once that many bytes came with a read that gave less than it was asked
  // for, the file has ended.
  void Start(int fd, std::uint64_t size = 0);
  // The next line, of at most `longest` bytes (its line end not counted). `line`
  // views storage of the reader, valid until the next call. After TooLong and Error
  // it holds what was read of the line, cut to `longest` bytes. Memory stays bounded
  // by the longest line read, whatever the size of the file.
  TRead Next(std::size_t longest, std::string_view& line);
  // True once a read has met the end of the file or failed.
  bool MetEnd() const { return metEnd_; }
  // True once a read has failed.
  bool Failed() const { return failed_; }

 private:
  // False at the end of the file or on an error.
  bool Refill();
  TRead Ended(std::string_view whole, bool lineEnd, std::size_t longest, std::string_view& line);
  TRead Stopped(TRead why, std::size_t longest, std::string_view& line);

  int fd_ = -1;
  std::uint64_t size_ = 0;  // 0 when unknown
  std::uint64_t read_ = 0;  // bytes read since Start
  bool sawEnd_ = false;     // the next read would meet the end
  std::unique_ptr<char[]> block_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  std::string spanning_;  // a line that crosses blocks, gathered here
  bool metEnd_ = false;
  bool failed_ = false;
};

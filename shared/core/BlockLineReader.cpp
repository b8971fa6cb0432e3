/*
 * Cuts the bytes of a descriptor into lines. After Start, Next scans the unread bytes between pos_
 * and end_ and calls Refill when none are left. A line within one block is returned as a view of
 * it; one that crosses blocks is gathered in spanning_, because Refill overwrites the block.
 */
#include "BlockLineReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

void TBlockLineReader::Start(int fd, std::uint64_t size) {
  fd_ = fd;
  size_ = size;
  read_ = 0;
  sawEnd_ = false;
  pos_ = end_ = 0;
  spanning_.clear();
  metEnd_ = failed_ = false;
}

bool TBlockLineReader::Refill() {
  pos_ = end_ = 0;
  if (!block_) block_ = std::make_unique_for_overwrite<char[]>(kBlockSize);
  if (sawEnd_) {
    metEnd_ = true;
    return false;
  }
  ssize_t got;
  // Once O_NONBLOCK is cleared, EAGAIN is rewritten to EINTR so that the loop condition repeats
  // the read, which then blocks.
  do {
    got = ::read(fd_, block_.get(), kBlockSize);
    // The descriptor may have been opened non-blocking (OpenRegularFile): wait instead.
    if (got < 0 && errno == EAGAIN &&
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK) == 0)
      errno = EINTR;
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    metEnd_ = true;
    failed_ = got < 0;
    return false;
  }
  end_ = static_cast<std::size_t>(got);
  read_ += end_;
  // With a known size of 100000, reads of 65536 and 34464 bytes set this, saving a third read; a
  // file of exactly 65536 bytes still needs the read that returns 0.
  sawEnd_ = size_ > 0 && read_ >= size_ && end_ < kBlockSize;
  return true;
}

TBlockLineReader::TRead TBlockLineReader::Next(std::size_t longest, std::string_view& line) {
  line = {};
  if (fd_ < 0) return TRead::End;
  spanning_.clear();
  for (;;) {
    if (pos_ == end_ && !Refill()) {
      if (failed_) return Stopped(TRead::Error, longest, line);
      if (spanning_.empty()) return TRead::End;
      // No LF was met, so a CR at the very end stays in the line.
      return Ended(spanning_, false, longest, line);
    }
    const char* from = block_.get() + pos_;
    const std::size_t available = end_ - pos_;
    const auto* lf = static_cast<const char*>(std::memchr(from, '\n', available));
    const std::size_t take = lf ? static_cast<std::size_t>(lf - from) : available;
    // One byte past the limit may be the CR of a CR LF; more is too long whatever
    // follows. The test comes before the append: the line never grows past that.
    if (spanning_.size() + take > longest + 1) {
      spanning_.append(from, longest + 1 - spanning_.size());
      return Stopped(TRead::TooLong, longest, line);
    }
    pos_ += take;
    if (lf) ++pos_;
    if (lf && spanning_.empty()) return Ended({from, take}, true, longest, line);
    spanning_.append(from, take);
    if (lf) return Ended(spanning_, true, longest, line);
  }
}

// With `longest` 5, "abcde" and CR LF give a Line, while "abcdef" and LF pass the check in Next
// and become TooLong here.
TBlockLineReader::TRead TBlockLineReader::Ended(std::string_view whole, bool lineEnd,
                                                std::size_t longest, std::string_view& line) {
  if (lineEnd && !whole.empty() && whole.back() == '\r') whole.remove_suffix(1);
  line = whole.substr(0, longest);
  return whole.size() > longest ? TRead::TooLong : TRead::Line;
}

TBlockLineReader::TRead TBlockLineReader::Stopped(TRead why, std::size_t longest,
                                                  std::string_view& line) {
  line = std::string_view(spanning_).substr(0, longest);
  return why;
}

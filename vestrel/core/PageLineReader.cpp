#include "PageLineReader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "LineFile.h"

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

}  // namespace

bool TPageLineReader::Open(const std::string& path) {
  Close();
  // A folder or a FIFO is no page: a FIFO would block the Save.
  fd_ = OpenRegularFile(path);
  if (fd_ < 0) return false;
  if (!block_) block_ = std::make_unique_for_overwrite<char[]>(kBlockSize);
  blockPos_ = blockEnd_ = 0;
  lineNumber_ = 0;
  failed_ = false;
  return true;
}

void TPageLineReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool TPageLineReader::Refill() {
  blockPos_ = blockEnd_ = 0;
  ssize_t got;
  do {
    got = ::read(fd_, block_.get(), kBlockSize);
  } while (got < 0 && errno == EINTR);
  if (got < 0) failed_ = true;
  blockEnd_ = got > 0 ? static_cast<std::size_t>(got) : 0;
  return blockEnd_ > 0;
}

TPageLineReader::TRead TPageLineReader::Next(std::string& line) {
  line.clear();
  if (fd_ < 0) return TRead::End;
  ++lineNumber_;
  bool any = false;  // a last line without a line end is a line; nothing after it is not
  for (;;) {
    if (blockPos_ == blockEnd_ && !Refill()) {
      Close();
      if (failed_) return TRead::Error;
      return any ? TRead::Line : TRead::End;
    }
    any = true;
    const char* from = block_.get() + blockPos_;
    const std::size_t available = blockEnd_ - blockPos_;
    const void* lf = std::memchr(from, '\n', available);
    const std::size_t take =
        lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - from) : available;
    // The test comes before the append: the line never grows past the limit.
    if (line.size() + take > longest_ + (lf ? 1 : 0)) {
      Close();
      return TRead::TooLong;
    }
    line.append(from, take);
    blockPos_ += take;
    if (lf) {
      ++blockPos_;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() > longest_) {
        Close();
        return TRead::TooLong;
      }
      return TRead::Line;
    }
  }
}

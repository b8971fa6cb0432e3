#include "PageLineReader.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

}  // namespace

bool TPageLineReader::Open(const std::string& path) {
  Close();
  // A folder or a FIFO is no page: a FIFO would block the Save.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  stream_ = std::fopen(path.c_str(), "rb");
  if (!stream_) return false;
  if (!block_) block_ = std::make_unique_for_overwrite<char[]>(kBlockSize);
  blockPos_ = blockEnd_ = 0;
  lineNumber_ = 0;
  return true;
}

void TPageLineReader::Close() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
}

bool TPageLineReader::Refill() {
  blockPos_ = 0;
  blockEnd_ = std::fread(block_.get(), 1, kBlockSize, stream_);
  return blockEnd_ > 0;
}

TPageLineReader::TRead TPageLineReader::Next(std::string& line) {
  line.clear();
  if (!stream_) return TRead::End;
  ++lineNumber_;
  bool any = false;  // a last line without a line end is a line; nothing after it is not
  for (;;) {
    if (blockPos_ == blockEnd_ && !Refill()) {
      const bool error = std::ferror(stream_) != 0;
      Close();
      if (error) return TRead::Error;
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

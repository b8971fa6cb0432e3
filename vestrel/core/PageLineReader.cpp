/*
 * Hands out the lines of one open file: Open starts the block reader on a descriptor, Next counts
 * and forwards, and the first result other than a line closes it.
 */
#include "PageLineReader.h"

#include <unistd.h>

#include "LineFile.h"

bool TPageLineReader::Open(const std::string& path) {
  Close();
  // A folder or a FIFO is no page: a FIFO would block the Save.
  fd_ = OpenRegularFile(path, &size_);
  if (fd_ < 0) return false;
  lines_.Start(fd_, size_);
  lineNumber_ = 0;
  return true;
}

void TPageLineReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  // Makes a second Close harmless, and Next then answers End.
  fd_ = -1;
}

TPageLineReader::TRead TPageLineReader::Next(std::string& line) {
  std::string_view read;
  const auto result = Next(read);
  line.assign(read);
  return result;
}

TPageLineReader::TRead TPageLineReader::Next(std::string_view& line) {
  line = {};
  if (fd_ < 0) return TRead::End;
  ++lineNumber_;
  const auto result = lines_.Next(longest_, line);
  if (result != TRead::Line) {
    line = {};
    Close();
  }
  return result;
}

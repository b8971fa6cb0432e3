#include "LineFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t BlockSize = 64 * 1024;

}  // namespace

TLineFile::~TLineFile() { Close(*this); }

bool OpenRead(TLineFile& file) {
  // Binary mode: line ends are handled here, the same on every platform.
  file.stream = std::fopen(file.name.c_str(), "rb");
  file.length = 0;
  file.blockPos = file.blockEnd = 0;
  file.metEnd = false;
  return file.stream != nullptr;
}

bool OpenWrite(TLineFile& file) {
  file.stream = std::fopen(file.name.c_str(), "wb");
  if (file.stream == nullptr) return false;
  // The block as the stream's buffer: a Save writes tens of megabytes, and the stream's
  // own buffer of a few kilobytes would make a system call of every few lines.
  if (!file.block) file.block = std::make_unique_for_overwrite<char[]>(BlockSize);
  std::setvbuf(file.stream, file.block.get(), _IOFBF, BlockSize);
  return true;
}

bool Close(TLineFile& file) {
  if (file.stream == nullptr) return true;
  const bool ok = std::fclose(file.stream) == 0;
  file.stream = nullptr;
  return ok;
}

bool AtEnd(const TLineFile& file) { return file.stream == nullptr || file.metEnd; }

namespace {

bool Fail(TLineFile& file, bool closeOnFailure) {
  if (closeOnFailure) Close(file);
  return false;
}

// Reads the next block of the file; false at the end of the file or on an error.
bool Refill(TLineFile& file) {
  if (!file.block) file.block = std::make_unique_for_overwrite<char[]>(BlockSize);
  file.blockPos = 0;
  file.blockEnd = std::fread(file.block.get(), 1, BlockSize, file.stream);
  return file.blockEnd > 0;
}

}  // namespace

bool ReadLine(TLineFile& file, bool closeOnFailure) {
  file.length = 0;
  if (file.stream == nullptr || file.buffer == nullptr || file.maximum < 1) return false;
  // The buffer holds at most `maximum` characters here: a line's text of up to
  // maximum - 1 characters and the CR that may stand before its LF.
  const auto room = static_cast<std::size_t>(file.maximum);
  std::size_t i = 0;
  bool lineEnd = false;
  while (!lineEnd) {
    if (file.blockPos == file.blockEnd && !Refill(file)) {
      file.metEnd = true;
      if (std::ferror(file.stream)) {
        file.buffer[std::min(i, room - 1)] = '\0';
        return Fail(file, closeOnFailure);
      }
      break;
    }
    const char* from = file.block.get() + file.blockPos;
    const std::size_t available = file.blockEnd - file.blockPos;
    const void* lf = std::memchr(from, '\n', available);
    const std::size_t take = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - from)
                                : available;
    if (i + take > room) {  // too long, whatever line end follows
      std::memcpy(file.buffer + i, from, std::min(take, room - i));
      file.buffer[room - 1] = '\0';
      return Fail(file, closeOnFailure);
    }
    std::memcpy(file.buffer + i, from, take);
    i += take;
    file.blockPos += take;
    if (lf) {
      ++file.blockPos;
      lineEnd = true;
    }
  }
  if (lineEnd && i > 0 && file.buffer[i - 1] == '\r') --i;  // CR LF ends a line as LF does
  if (i >= room) {
    file.buffer[room - 1] = '\0';
    return Fail(file, closeOnFailure);
  }
  file.length = file.commentRule && i > 0 && file.buffer[0] == ';' ? 0 : static_cast<int>(i);
  file.buffer[file.length] = '\0';
  return true;
}

bool WriteLine(TLineFile& file, bool closeOnFailure) {
  if (file.buffer == nullptr) return false;
  return WriteLine(file, std::string_view(file.buffer), closeOnFailure);
}

bool WriteLine(TLineFile& file, std::string_view text, bool closeOnFailure) {
  if (file.stream == nullptr) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), file.stream) == text.size() &&
                  std::fputc('\n', file.stream) != EOF;
  return ok ? true : Fail(file, closeOnFailure);
}

bool HasKey(std::string_view key, std::string_view line) {
  return line.find(key) != std::string_view::npos;
}

bool FindKey(std::string_view key, std::string_view line, std::string& value) {
  const auto at = line.find(key);
  if (at == std::string_view::npos) return false;
  value.assign(line.substr(at + key.size()));
  return true;
}

bool FindKeyLong(std::string_view key, std::string_view line, std::int32_t& number) {
  std::string value;
  if (!FindKey(key, line, value)) return false;
  std::size_t i = 0;
  while (i < value.size() && std::isspace(static_cast<unsigned char>(value[i]))) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
  // Accumulate in 64 bits and saturate: an absurd count must not overflow.
  std::int64_t n = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    n = n * 10 + (value[i] - '0');
    if (n > std::numeric_limits<std::int32_t>::max()) n = std::numeric_limits<std::int32_t>::max();
  }
  number = static_cast<std::int32_t>(negative ? -n : n);
  return true;
}

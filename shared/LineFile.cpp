#include "LineFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>

#include "DecimalNumber.h"

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

}  // namespace

TLineFile::~TLineFile() { Close(*this); }

// O_NONBLOCK: opening a FIFO without a writer would otherwise wait for one for ever.
int OpenRegularFile(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    const int error = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    errno = error;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

namespace {

// Gives `fd` to the record as a stream; closes it when that fails.
bool Attach(TLineFile& file, int fd, const char* mode) {
  if (fd < 0) return false;
  file.stream = ::fdopen(fd, mode);
  if (file.stream == nullptr) {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return file.stream != nullptr;
}

// The block as the stream's buffer: a Save writes tens of megabytes, and the stream's
// own buffer of a few kilobytes would make a system call of every few lines.
void UseBlockForWriting(TLineFile& file) {
  if (!file.block) file.block = std::make_unique_for_overwrite<char[]>(kBlockSize);
  std::setvbuf(file.stream, file.block.get(), _IOFBF, kBlockSize);
}

}  // namespace

bool OpenRead(TLineFile& file) {
  file.length = 0;
  file.blockPos = file.blockEnd = 0;
  file.metEnd = false;
  // Binary mode: line ends are handled here, the same on every platform.
  return Attach(file, OpenRegularFile(file.name), "rb");
}

bool CreateNew(TLineFile& file) {
  const int fd = ::open(file.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (!Attach(file, fd, "wb")) return false;
  UseBlockForWriting(file);
  return true;
}

bool OpenWrite(TLineFile& file) {
  file.stream = std::fopen(file.name.c_str(), "wb");
  if (file.stream == nullptr) return false;
  UseBlockForWriting(file);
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
  if (!file.block) file.block = std::make_unique_for_overwrite<char[]>(kBlockSize);
  file.blockPos = 0;
  file.blockEnd = std::fread(file.block.get(), 1, kBlockSize, file.stream);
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
    const std::size_t take =
        lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - from) : available;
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

bool WriteText(TLineFile& file, std::string_view text, bool closeOnFailure) {
  if (file.stream == nullptr) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), file.stream) == text.size();
  return ok ? true : Fail(file, closeOnFailure);
}

bool StartWriteback(TLineFile& file, bool closeOnFailure) {
  if (file.stream == nullptr) return false;
  if (std::fflush(file.stream) != 0) return Fail(file, closeOnFailure);
  // A hint: where the system has no such call or refuses it, the final sync does it all.
  ::sync_file_range(fileno(file.stream), 0, 0, SYNC_FILE_RANGE_WRITE);
  return true;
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
  const auto parsed = LeadingNumber(std::string_view(value).substr(i));
  number = parsed ? parsed->value : 0;
  return true;
}

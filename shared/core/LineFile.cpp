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

TLineFile::~TLineFile() { Close(*this); }

// O_NONBLOCK: opening a FIFO without a writer would otherwise wait for one for ever.
int OpenRegularFile(const std::string& name, std::uint64_t* size) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    const int error = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    errno = error;
    return -1;
  }
  if (size) *size = static_cast<std::uint64_t>(status.st_size);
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
  constexpr std::size_t kSize = TBlockLineReader::kBlockSize;
  if (!file.writeBlock) file.writeBlock = std::make_unique_for_overwrite<char[]>(kSize);
  std::setvbuf(file.stream, file.writeBlock.get(), _IOFBF, kSize);
}

}  // namespace

bool OpenRead(TLineFile& file) {
  file.length = 0;
  // Binary mode: line ends are handled here, the same on every platform.
  std::uint64_t size = 0;
  if (!Attach(file, OpenRegularFile(file.name, &size), "rb")) return false;
  file.lines.Start(fileno(file.stream), size);
  return true;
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

bool AtEnd(const TLineFile& file) { return file.stream == nullptr || file.lines.MetEnd(); }

bool ReadFailed(const TLineFile& file) { return file.lines.Failed(); }

namespace {

bool Fail(TLineFile& file, bool closeOnFailure) {
  if (closeOnFailure) Close(file);
  return false;
}

}  // namespace

bool ReadLine(TLineFile& file, bool closeOnFailure) {
  file.length = 0;
  if (file.stream == nullptr || file.buffer == nullptr || file.maximum < 1) return false;
  std::string_view line;
  const auto read = file.lines.Next(static_cast<std::size_t>(file.maximum) - 1, line);
  // What was read stays in the buffer after a failure too.
  if (!line.empty()) std::memcpy(file.buffer, line.data(), line.size());
  file.buffer[line.size()] = '\0';
  using TRead = TBlockLineReader::TRead;
  if (read == TRead::TooLong || read == TRead::Error) return Fail(file, closeOnFailure);
  file.length = file.commentRule && line.starts_with(';') ? 0 : static_cast<int>(line.size());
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

#pragma once
// Line-at-a-time access to the programs' own text files.
//
// A TLineFile is a caller-owned record of one open file and of the caller's line
// buffer. Every operation reports success as a boolean and never shows a message:
// the caller picks the message and its words.
//
// Reading accepts LF and CR LF line ends (a CR directly before the LF is dropped);
// writing ends every line with LF. Bytes are kept as they are: no character set
// conversion happens here.

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "BlockLineReader.h"

struct TLineFile {
  TLineFile() = default;
  TLineFile(const TLineFile&) = delete;
  TLineFile& operator=(const TLineFile&) = delete;
  // Closes the stream if a caller forgot to: a safety net, callers still close.
  ~TLineFile();

  std::FILE* stream = nullptr;  // set by OpenRead / OpenWrite, null when closed
  std::string name;             // path of the file; set before opening
  char* buffer = nullptr;       // caller's storage for the current line
  int maximum = 0;              // positions ReadLine may fill: buffer size less one at most
  int length = 0;               // bytes of the line last read, NUL bytes included
  // While on, a line whose first character is ';' reads as an empty line. A
  // per-record choice, so one reader never changes what another sees.
  bool commentRule = true;

  // Reading goes a block of the file at a time, past the stream's own buffer.
  TBlockLineReader lines;
  // Writing uses a block of its own as the stream's buffer; it outlives the stream,
  // which Close ends.
  std::unique_ptr<char[]> writeBlock;
};

// The descriptor of the regular file `name`, opened for reading; -1 with errno set
// when it is something else (EISDIR for a folder, EINVAL for a FIFO or device, which
// does not block the call) or cannot be opened. `size` (when given) is set to the
// file's size at the open. The descriptor is left in non-blocking mode, which the
// system ignores for regular files: no call per file to take it off (a Save opens
// thousands); TBlockLineReader takes it off should a read ever refuse to wait.
int OpenRegularFile(const std::string& name, std::uint64_t* size = nullptr);

// Opens `name` for reading. Only a regular file opens: a folder, FIFO or device fails
// (errno EISDIR for a folder, EINVAL for the others) without blocking on it.
bool OpenRead(TLineFile& file);
// Creates or truncates `name`.
bool OpenWrite(TLineFile& file);
// Creates `name`, which must not exist yet (errno EEXIST when it does); never follows
// a link that stands there.
bool CreateNew(TLineFile& file);
// Closes the stream once; a second Close does nothing. False when the stream
// reported an error while its last buffered bytes were written out.
bool Close(TLineFile& file);
// True once a read has met the end of the file (not when the last line was read).
bool AtEnd(const TLineFile& file);
// True once a read has failed: ReadLine's false was no line too long.
bool ReadFailed(const TLineFile& file);

// Reads one line into the buffer, terminated, without its line end. False on a
// read error or a line of `maximum` characters or more; the buffer then keeps the
// first `maximum` - 1 characters read, and the record is closed if closeOnFailure.
// At the end of the file an empty line comes back with true.
bool ReadLine(TLineFile& file, bool closeOnFailure);
// Writes the buffer's terminated text and a line end.
bool WriteLine(TLineFile& file, bool closeOnFailure);
// Writes `text` byte for byte (NUL bytes included) and a line end.
bool WriteLine(TLineFile& file, std::string_view text, bool closeOnFailure);
// Writes `text` byte for byte and nothing after it: lines gathered and ended by the
// caller, written in one call.
bool WriteText(TLineFile& file, std::string_view text, bool closeOnFailure);
// Writes out what the stream holds and asks the system to start putting the file's
// bytes on the disk without waiting for it: a large file's sync at its end then waits
// for less. False when the stream's bytes could not be written.
bool StartWriteback(TLineFile& file, bool closeOnFailure);

// The line last read, NUL bytes included.
inline std::string_view LineOf(const TLineFile& file) {
  return {file.buffer, static_cast<std::size_t>(file.length)};
}

// Case-sensitive substring search anywhere in the line; an empty key is always found.
bool HasKey(std::string_view key, std::string_view line);
// When key occurs, value is everything after its first occurrence.
bool FindKey(std::string_view key, std::string_view line, std::string& value);
// FindKey, then the value as a decimal integer by the rules of atol (leading blanks,
// an optional sign, digits up to the first non-digit; no digits gives 0). True
// whenever the key occurs.
bool FindKeyLong(std::string_view key, std::string_view line, std::int32_t& number);

// A line file with its own line buffer, for lines of at most `Longest` bytes: a longer
// line is a read error. Each kind of file names its limit once, as `Longest`.
template <std::size_t Longest>
struct TSizedLineFile : TLineFile {
  static constexpr std::size_t kLongest = Longest;

  explicit TSizedLineFile(std::string path = {}) {
    name = std::move(path);
    buffer = storage.data();
    maximum = static_cast<int>(Longest) + 1;  // a line of this many bytes is too long
  }

  std::array<char, Longest + 2> storage{};  // the line, one byte to find it too long, NUL
};

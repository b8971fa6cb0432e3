#include "LineFile.h"

#include <cctype>
#include <limits>

TLineFile::~TLineFile() { Close(*this); }

bool OpenRead(TLineFile& file) {
  // Binary mode: line ends are handled here, the same on every platform.
  file.stream = std::fopen(file.name.c_str(), "rb");
  file.length = 0;
  return file.stream != nullptr;
}

bool OpenWrite(TLineFile& file) {
  file.stream = std::fopen(file.name.c_str(), "wb");
  return file.stream != nullptr;
}

bool Close(TLineFile& file) {
  if (file.stream == nullptr) return true;
  const bool ok = std::fclose(file.stream) == 0;
  file.stream = nullptr;
  return ok;
}

bool AtEnd(const TLineFile& file) { return file.stream == nullptr || std::feof(file.stream); }

namespace {

bool Fail(TLineFile& file, bool closeOnFailure) {
  if (closeOnFailure) Close(file);
  return false;
}

// Next character of the stream with CR LF folded into LF.
int NextChar(std::FILE* stream) {
  const int c = std::getc(stream);
  if (c != '\r') return c;
  const int next = std::getc(stream);
  if (next == '\n') return '\n';
  if (next != EOF) std::ungetc(next, stream);
  return c;
}

}  // namespace

bool ReadLine(TLineFile& file, bool closeOnFailure) {
  file.length = 0;
  if (file.stream == nullptr || file.buffer == nullptr || file.maximum < 1) return false;
  bool comment = false;
  int i = 0;
  const auto finish = [&](int end) {
    file.length = comment ? 0 : end;
    file.buffer[file.length] = '\0';
  };
  while (i < file.maximum) {
    const int c = NextChar(file.stream);
    if (c == EOF) {
      finish(i);
      if (std::ferror(file.stream)) return Fail(file, closeOnFailure);
      return true;
    }
    if (c == '\n') {
      finish(i);
      return true;
    }
    if (i == 0 && c == ';' && file.commentRule) comment = true;
    file.buffer[i++] = static_cast<char>(c);
  }
  // No line end within `maximum` characters: the line is too long.
  finish(file.maximum - 1);
  return Fail(file, closeOnFailure);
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

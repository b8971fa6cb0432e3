// The line file against a plain model of its rules: split at LF, a CR before the LF
// dropped, a line of `maximum` characters or more fails, a ";" line reads empty under
// the comment rule. The first byte of the input picks the maximum and the rule, and
// may put a filler of 64 KiB less a few bytes in front, so that lines straddle the
// read block.

#include <vector>

#include "FuzzSupport.h"
#include "LineFile.h"

namespace {

struct TModelRead {
  std::vector<std::string> lines;
  bool failed = false;
};

TModelRead Model(std::string_view bytes, std::size_t maximum, bool commentRule) {
  TModelRead read;
  for (;;) {
    const auto lf = bytes.find('\n');
    std::string_view line = bytes.substr(0, lf);
    std::size_t content = line.size();
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') --content;
    if (line.size() > maximum || content >= maximum) {
      read.failed = true;
      return read;
    }
    line = line.substr(0, content);
    read.lines.emplace_back(commentRule && !line.empty() && line[0] == ';' ? "" : line);
    if (lf == std::string_view::npos) return read;
    bytes.remove_prefix(lf + 1);
  }
}

TModelRead ReadBack(const std::string& path, int maximum, bool commentRule) {
  std::vector<char> buffer(static_cast<std::size_t>(maximum) + 1);
  TLineFile file;
  file.name = path;
  file.buffer = buffer.data();
  file.maximum = maximum;
  file.commentRule = commentRule;
  TModelRead read;
  FUZZ_CHECK(OpenRead(file));
  while (!AtEnd(file)) {
    if (!ReadLine(file, true)) {
      read.failed = true;
      FUZZ_CHECK(file.stream == nullptr);  // closeOnFailure
      break;
    }
    FUZZ_CHECK(file.length >= 0 && file.length < maximum);
    FUZZ_CHECK(buffer[static_cast<std::size_t>(file.length)] == '\0');
    read.lines.emplace_back(LineOf(file));
  }
  return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static constexpr int kMaxima[] = {1, 2, 3, 8, 1023, 2047, 70000, 200000};
  const int maximum = kMaxima[data[0] & 7];
  const bool commentRule = (data[0] & 8) != 0;
  std::string bytes;
  if (data[0] & 16) {  // lines of 99 bytes up to a few bytes before the block ends
    const std::size_t fill = 65536 - (data[0] >> 5);
    while (bytes.size() + 100 <= fill) bytes += std::string(99, 'f') + '\n';
    bytes += std::string(fill - bytes.size(), 'g');
  }
  bytes.append(AsText(data + 1, size - 1));
  const auto path = TFuzzFolder::Get().Write("lines.txt", bytes);
  const auto model = Model(bytes, static_cast<std::size_t>(maximum), commentRule);
  const auto read = ReadBack(path, maximum, commentRule);
  FUZZ_CHECK(read.failed == model.failed);
  FUZZ_CHECK(read.lines == model.lines);
  return 0;
}

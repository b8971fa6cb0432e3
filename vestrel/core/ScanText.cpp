#include "ScanText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "FolderListing.h"

// Eight bytes at a time: every line that may hold a link passes through here.
void AsciiUpper(const char* from, char* to, std::size_t size) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHigh = kOnes * 0x80;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, from + i, 8);
    // With the high bits cleared no sum carries into the next byte; a byte's high bit
    // then tells whether it reached 'a', or passed 'z'. Bytes above 127 stay as they are.
    const std::uint64_t low = word & ~kHigh;
    const std::uint64_t fromA = low + kOnes * (0x80 - 'a');
    const std::uint64_t pastZ = low + kOnes * (0x80 - 'z' - 1);
    const std::uint64_t lower = fromA & ~pastZ & ~word & kHigh;
    word ^= lower >> 2;  // 0x80 >> 2 is the 0x20 between 'a' and 'A'
    std::memcpy(to + i, &word, 8);
  }
  for (; i < size; ++i) {
    const char c = from[i];
    to[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
}

bool BeginsWithAny(std::string_view text, const std::vector<std::string>& prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& prefix) {
    return !prefix.empty() && text.starts_with(prefix);
  });
}

namespace {

// An address that holds one of these, written in one of these ways, leads off the
// help folder and is written as it stands. The secure web addresses count too: a
// folder in front of "https://..." would make a link that leads nowhere.
bool IsRemote(std::string_view address) {
  static constexpr std::string_view kSchemes[] = {
      "http:", "HTTP:", "ftp:", "FTP:", "Http:", "Ftp:", "https:", "HTTPS:", "Https:"};
  // Each ends with ':': most addresses, which hold none, need not be searched nine times.
  if (address.find(':') == std::string_view::npos) return false;
  return std::any_of(std::begin(kSchemes), std::end(kSchemes),
                     [&](std::string_view s) { return address.find(s) != std::string_view::npos; });
}

}  // namespace

void AppendLinkTarget(std::string& target, std::string_view address,
                      std::string_view relativeName) {
  // What a local address is relative to: the page itself for "#part", else its folder.
  if (!IsRemote(address))
    target.append(address.starts_with('#') ? relativeName : FolderOf(relativeName));
  target.append(address);
}

void AppendDisplayName(std::string& name, std::string_view fileName, std::string_view text) {
  const auto from = name.size();
  name.append(fileName).append(" - ").append(text);
  std::replace(name.begin() + static_cast<std::ptrdiff_t>(from), name.end(), '"', '\'');
}

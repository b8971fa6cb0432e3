#include "ScanText.h"

#include <algorithm>
#include <iterator>

#include "FolderListing.h"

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

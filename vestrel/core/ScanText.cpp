#include "ScanText.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "FolderListing.h"

// Compares the rest itself at each place where the first byte stands, rather than
// calling a compare there: most "<" of a page begin no link, and the second byte tells.
std::size_t FindText(std::string_view text, std::string_view what, std::size_t from) {
  if (what.size() < 2 || from >= text.size() || text.size() - from < what.size())
    return text.find(what, from);
  const char* data = text.data();
  const std::size_t last = text.size() - what.size();  // the last place it may begin
  const auto rest = what.substr(2);
  for (std::size_t at = from; at <= last; ++at) {
    const void* first = std::memchr(data + at, what[0], last - at + 1);
    if (!first) break;
    at = static_cast<std::size_t>(static_cast<const char*>(first) - data);
    if (data[at + 1] == what[1] && std::equal(rest.begin(), rest.end(), data + at + 2)) return at;
  }
  return std::string_view::npos;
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
  auto at = name.size();
  name.append(fileName).append(" - ").append(text);
  // Most names hold no double quote: one search finds that.
  while ((at = name.find('"', at)) != std::string::npos) name[at] = '\'';
}

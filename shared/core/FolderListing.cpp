/*
 * Lists one folder, without its subfolders, and splits and joins paths. ListFiles filters the
 * names through Matches and sorts them, and FirstFile takes the front of that result. The path
 * helpers work on the text alone, except that CurrentFolder asks the system and the one-argument
 * AbsolutePath passes its answer on.
 */
#include "FolderListing.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "AsciiCase.h"

namespace fs = std::filesystem;

namespace {

// `lowerName` must already be in lower case, as only the pattern is lowered here. "*.*" also takes
// names without a dot.
bool Matches(const std::string& lowerName, const std::string& pattern) {
  if (pattern == "*" || pattern == "*.*") return true;
  const std::string lowerPattern = AsciiLower(pattern);
  if (lowerPattern.rfind("*", 0) == 0) {
    const std::string suffix = lowerPattern.substr(1);
    // The size test comes first because a name shorter than the suffix would make the subtraction
    // wrap and compare throw.
    return lowerName.size() >= suffix.size() &&
           lowerName.compare(lowerName.size() - suffix.size(), suffix.size(), suffix) == 0;
  }
  return lowerName == lowerPattern;
}

}  // namespace

std::optional<std::vector<std::string>> ListFiles(const std::string& folder,
                                                  const std::vector<std::string>& patterns) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return std::nullopt;
  std::vector<std::pair<std::string, std::string>> found;  // (lower-case key, name)
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return std::nullopt;
    std::error_code typeError;
    // A link counts as what it points to; an entry whose type cannot be read is skipped.
    if (!it->is_regular_file(typeError)) continue;
    const std::string name = it->path().filename().string();
    const std::string key = AsciiLower(name);
    if (std::any_of(patterns.begin(), patterns.end(),
                    [&](const std::string& p) { return Matches(key, p); }))
      found.emplace_back(key, name);
  }
  // Pairs compare by key, then by name: "A.HTML" and "a.html" share a key, and "A" is the lower
  // byte.
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  names.reserve(found.size());
  for (auto& entry : found) names.push_back(std::move(entry.second));
  return names;
}

std::optional<std::string> FirstFile(const std::string& folder,
                                     const std::vector<std::string>& patterns) {
  const auto names = ListFiles(folder, patterns);
  if (!names || names->empty()) return std::nullopt;
  return JoinPath(folder, names->front());
}

std::string AbsolutePath(const std::string& path) { return AbsolutePath(path, CurrentFolder()); }

std::string AbsolutePath(const std::string& path, const std::string& currentFolder) {
  const fs::path given(path);
  if (given.empty() || given.is_absolute() || currentFolder.empty()) return path;
  return (fs::path(currentFolder) / given).string();
}

std::string CurrentFolder() {
  std::error_code gone;
  auto folder = fs::current_path(gone);
  return gone ? std::string() : folder.string();
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string_view FolderOf(std::string_view path) {
  const auto slash = path.rfind('/');
  // The slash stays with the folder, so FolderOf followed by FileNameOf gives the whole path
  // again. Both return views into the caller's text.
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string_view FileNameOf(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

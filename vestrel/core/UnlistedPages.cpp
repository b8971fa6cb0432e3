#include "UnlistedPages.h"

#include <filesystem>

#include "AllLinksScanner.h"
#include "AsciiCase.h"
#include "FolderListing.h"

namespace {

bool IsPagePath(std::string_view path) {
  const auto dot = path.rfind('.');
  if (dot == std::string_view::npos) return false;
  const auto extension = path.substr(dot);
  return (extension.size() == 4 && HoldsAtInAnyCase(extension, 0, ".htm")) ||
         (extension.size() == 5 && HoldsAtInAnyCase(extension, 0, ".html"));
}

// The page a target leads to, "a/../b.htm#x" as "b.htm"; empty for an address that
// leaves the folder, has a scheme or a query, or is written with escapes.
std::string PagePart(std::string_view target) {
  target = target.substr(0, target.find('#'));
  if (target.empty() || target.find_first_of(":?%\\") != std::string_view::npos ||
      target.front() == '/' || !IsPagePath(target))
    return {};
  auto normal = std::filesystem::path(std::string(target)).lexically_normal().generic_string();
  if (normal.starts_with("..") || normal.empty()) return {};
  return normal;
}

// Stops the scan at the first link: the title stands before it.
class TTitleSink : public TLinkSink {
 public:
  void PageStart(const std::string* title) override {
    if (title) title_ = *title;
  }
  bool Link(const TLinkTriple&, long) override { return false; }
  std::string title_;
};

}  // namespace

TUnlistedPages::TUnlistedPages(const std::vector<std::string>& listed) {
  for (const auto& name : listed) {
    auto page = PagePart(name);
    known_.insert(page.empty() ? name : page);
  }
}

void TUnlistedPages::Link(std::string_view target, bool escaped) {
  // An escaped target without a backslash is as written; one with is passed over.
  if (escaped && target.find('\\') != std::string_view::npos) return;
  if (!met_.Insert(std::hash<std::string_view>{}(target.substr(0, target.find('#'))))) return;
  auto page = PagePart(target);
  if (page.empty() || !known_.insert(page).second) return;
  pages_.push_back(std::move(page));
}

std::string PageTitleOf(const TSearchSettings& settings, const std::string& path) {
  TTitleSink sink;
  const auto name = FileNameOf(path);
  ScanPageAllLinks(settings, path, {path, name}, sink);
  return sink.title_;
}

TLinkTriple UnlistedPageTriple(std::string_view relativeName, const std::string& title) {
  const auto name = relativeName.substr(relativeName.rfind('/') + 1);
  return {std::string(relativeName), "Title - " + std::string(name), title};
}

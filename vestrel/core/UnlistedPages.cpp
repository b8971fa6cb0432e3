#include "UnlistedPages.h"

#include <functional>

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

// A relative path with its "." and ".." segments taken out ("a/../b.htm" is "b.htm");
// empty when it climbs out of its start. Segment by segment: std::filesystem's
// lexically_normal took more time than the scan of the links it was asked for.
std::string NormalPath(std::string_view path) {
  std::vector<std::string_view> kept;
  for (std::size_t from = 0; from <= path.size();) {
    auto end = path.find('/', from);
    if (end == std::string_view::npos) end = path.size();
    const auto part = path.substr(from, end - from);
    if (part == "..") {
      if (kept.empty()) return {};
      kept.pop_back();
    } else if (!part.empty() && part != ".") {
      kept.push_back(part);
    }
    from = end + 1;
  }
  std::string normal;
  for (const auto part : kept) normal.append(normal.empty() ? "" : "/").append(part);
  return normal;
}

// The page a target leads to, "a/../b.htm#x" as "b.htm"; empty for an address that
// leaves the folder, has a scheme or a query, or is written with escapes.
std::string PagePart(std::string_view target) {
  target = target.substr(0, target.find('#'));
  if (target.empty() || target.find_first_of(":?%\\") != std::string_view::npos ||
      target.front() == '/' || !IsPagePath(target))
    return {};
  return NormalPath(target);
}

std::uint64_t NameHash(std::string_view path) {
  return std::hash<std::string_view>{}(path.substr(path.rfind('/') + 1));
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
    listedNames_.Insert(NameHash(name));
  }
}

void TUnlistedPages::Link(std::string_view target, bool escaped) {
  // An escaped target without a backslash is as written; one with is passed over.
  if (escaped && target.find('\\') != std::string_view::npos) return;
  const auto path = target.substr(0, target.find('#'));
  if (listedNames_.Contains(NameHash(path)) ||
      !met_.Insert(std::hash<std::string_view>{}(path), path))
    return;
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

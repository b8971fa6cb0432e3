/*
 * Reads a folder's class documents into sketches and answers, by name, which class a link means
 * and which classes derive from it. Two indexes map class and base names to positions in one
 * vector of entries. A lookup skips entries whose file key is the caller's own. A run keeps one
 * view per folder; without a run, TFolderClasses makes its own at the first question.
 */
#include "LibraryView.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "ClassDocumentFile.h"
#include "FolderListing.h"

TLibraryView::TLibraryView(const std::string& folder) {
  if (folder.empty()) return;
  const auto files = ListFiles(folder, {"*.ini"});
  if (!files) return;
  for (const auto& name : *files) {
    const auto path = JoinPath(folder, name);
    TClassDocument document;
    try {
      if (LoadFromFile(document, path, TLoadParts::Names).status != TLoadStatus::Loaded ||
          document.Class.empty())
        continue;
    } catch (const std::exception&) {
      continue;
    }
    // Taken before the push, this is the position the new entry gets; positions stay valid when
    // the vector grows, pointers would not.
    const std::size_t index = entries_.size();
    entries_.push_back({FileKey(path), SketchOf(document)});
    byName_.emplace(document.Class, index);
    // A base listed twice is entered once, so DerivedFrom does not repeat the class.
    for (auto base = document.Bases.begin(); base != document.Bases.end(); ++base)
      if (std::find(document.Bases.begin(), base, *base) == base) byBase_.emplace(*base, index);
  }
}

std::string TLibraryView::FileKey(const std::string& path) {
  if (path.empty()) return {};
  std::error_code ec;
  auto canonical = std::filesystem::canonical(path, ec);
  // A path that cannot be resolved, such as one of a file that does not exist, stands for itself.
  return ec ? path : canonical.string();
}

const TClassSketch* TLibraryView::Find(const std::string& className,
                                       const std::string& ownKey) const {
  // Equal keys of a multimap keep their insertion order, so the first match is the earliest in the
  // folder.
  const auto [begin, end] = byName_.equal_range(className);
  for (auto it = begin; it != end; ++it)
    if (const auto& entry = entries_[it->second]; entry.key != ownKey) return &entry.sketch;
  return nullptr;
}

std::vector<std::string> TLibraryView::DerivedFrom(const std::string& className,
                                                   const std::string& ownKey) const {
  std::vector<std::string> derived;
  const auto [begin, end] = byBase_.equal_range(className);
  for (auto it = begin; it != end; ++it)
    if (const auto& entry = entries_[it->second]; entry.key != ownKey)
      derived.push_back(entry.sketch.className);
  std::ranges::sort(derived);
  return derived;
}

const TLibraryView& TLibraryRun::ViewOf(const std::string& folder) {
  auto& view = views_[folder];
  if (!view) view = std::make_unique<TLibraryView>(folder);
  return *view;
}

TFolderClasses::TFolderClasses(std::string folder, const std::string& ownFile, TLibraryRun* shared)
    : folder_(std::move(folder)), ownKey_(TLibraryView::FileKey(ownFile)), shared_(shared) {}

const TLibraryView& TFolderClasses::View() {
  if (shared_) return shared_->ViewOf(folder_);
  if (!own_) own_.emplace(folder_);
  return *own_;
}

const TClassSketch* TFolderClasses::Find(const std::string& className) {
  return View().Find(className, ownKey_);
}

std::vector<std::string> TFolderClasses::DerivedFrom(const std::string& className) {
  return View().DerivedFrom(className, ownKey_);
}

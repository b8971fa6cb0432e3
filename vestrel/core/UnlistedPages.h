#pragma once
// The pages that links of the listed pages lead to but the list does not hold: the
// index page would know them only by the text of some link ("lambda" for a glossary).
// The Save reads the title of each that lies in the index's folder.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "AllLinksScanner.h"
#include "PageScanner.h"

class TUnlistedPages {
 public:
  // `listed`: the relative names of the listed pages.
  explicit TUnlistedPages(const std::vector<std::string>& listed);

  // A link's target as the index writes it (`escaped` for JavaScript): a page in the
  // index's folder that is not listed is kept, once, in the order first met.
  void Link(std::string_view target, bool escaped);

  // The pages kept, relative names, in that order.
  const std::vector<std::string>& Pages() const { return pages_; }

 private:
  std::unordered_set<std::string> known_;  // listed or kept
  // Hashes of the listed pages' file names: a link to one of those names is taken to
  // lead to a listed page, told without a look at its path, as most links do (making
  // each path normal cost more than the rest of the scan of a link). A page that is not
  // listed but has the name of one that is goes by its file name, not its title.
  THashSet listedNames_;
  THashSet met_;  // of the other targets met, as written, before their fragment
  std::vector<std::string> pages_;
};

// The title of the page at `path` (a regular file), as the every-link scan reads it;
// empty when it has none or cannot be read.
std::string PageTitleOf(const TSearchSettings& settings, const std::string& path);

// The entry that names an unlisted page by its title: its relative name, "Title - "
// and its file name, and the title.
TLinkTriple UnlistedPageTriple(std::string_view relativeName, const std::string& title);

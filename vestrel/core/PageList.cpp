/*
 * Keeps a page's path, comment and flag at the same index of two vectors and one fixed table, so
 * an edit to the order has to touch all three. Appending, removing and exchanging do so entry by
 * entry, while sorting rebuilds the paths and blanks the rest. Selected is a plain index, with -1
 * for none, and the operations that use it check it against the current count first.
 */
#include "PageList.h"

#include <algorithm>
#include <locale>
#include <numeric>
#include <stdexcept>
#include <utility>

void TPageList::ClearPages() {
  Paths.clear();
  Comments.clear();
  IndexFlags.fill(0);
  Selected = -1;
}

bool TPageList::AppendPage(const std::string& path) {
  // The flag table has kMaxFiles slots, so this check also keeps the write below inside it.
  if (Count() >= kMaxFiles) return false;
  IndexFlags[Paths.size()] = 0;
  Paths.push_back(path);
  Comments.emplace_back();
  return true;
}

bool TPageList::AddPage(const std::string& path) {
  if (!AppendPage(path)) return false;
  Selected = Count() - 1;
  return true;
}

void TPageList::RemovePage() {
  if (!Valid(Selected)) return;
  const auto i = static_cast<std::size_t>(Selected);
  // Flags shift down before the erase, while Paths.size() is still the old count. With three
  // entries and i = 0, slots 1 and 2 go to 0 and 1; slot 2 keeps its old value until AppendPage
  // clears it.
  std::copy(IndexFlags.begin() + i + 1, IndexFlags.begin() + Paths.size(), IndexFlags.begin() + i);
  Paths.erase(Paths.begin() + Selected);
  Comments.erase(Comments.begin() + Selected);
  Selected = Count() - 1;
}

void TPageList::Exchange(int i, int j) {
  std::swap(Paths[static_cast<std::size_t>(i)], Paths[static_cast<std::size_t>(j)]);
  std::swap(Comments[static_cast<std::size_t>(i)], Comments[static_cast<std::size_t>(j)]);
  std::swap(IndexFlags[static_cast<std::size_t>(i)], IndexFlags[static_cast<std::size_t>(j)]);
}

void TPageList::MovePageUp() {
  if (!Valid(Selected) || Selected == 0) return;
  Exchange(Selected, Selected - 1);
  --Selected;
}

void TPageList::MovePageDown() {
  if (!Valid(Selected) || Selected == Count() - 1) return;
  Exchange(Selected, Selected + 1);
  ++Selected;
}

namespace {

// Case-insensitive comparison in the user's locale: both texts folded to lower case
// by the locale's ctype, then compared by its collation.
class TCaselessOrder {
 public:
  TCaselessOrder()
      : locale_(UserLocale()),
        ctype_(std::use_facet<std::ctype<char>>(locale_)),
        collate_(std::use_facet<std::collate<char>>(locale_)) {}

  std::string Key(std::string text) const {
    ctype_.tolower(text.data(), text.data() + text.size());
    return text;
  }
  bool Less(const std::string& a, const std::string& b) const {
    return collate_.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size()) < 0;
  }

 private:
  static std::locale UserLocale() {
    try {
      return std::locale("");
    } catch (const std::runtime_error&) {
      return std::locale::classic();  // an unknown LANG falls back to byte order
    }
  }

  // Declared first because members are initialised in this order, and the two facet references
  // stay valid only while a locale holds the facets.
  std::locale locale_;
  const std::ctype<char>& ctype_;
  const std::collate<char>& collate_;
};

}  // namespace

void TPageList::SortPages() {
  const TCaselessOrder order;
  std::vector<std::string> keys;
  keys.reserve(Paths.size());
  for (const auto& path : Paths) keys.push_back(order.Key(path));
  // Old positions are sorted, not the paths, so each folded key is made once and the original
  // spelling survives. Paths b, A, c give the order 1, 0, 2.
  std::vector<std::size_t> byKey(Paths.size());
  std::iota(byKey.begin(), byKey.end(), 0);
  std::stable_sort(byKey.begin(), byKey.end(),
                   [&](std::size_t a, std::size_t b) { return order.Less(keys[a], keys[b]); });
  std::vector<std::string> sorted;
  sorted.reserve(Paths.size());
  for (const auto at : byKey) sorted.push_back(std::move(Paths[at]));
  Paths = std::move(sorted);
  std::fill(Comments.begin(), Comments.end(), std::string());
  IndexFlags.fill(0);
}

void TPageList::SetIndexFlag(int i, bool on) {
  if (Valid(i)) IndexFlags[static_cast<std::size_t>(i)] = on ? 1 : 0;
}

void TPageList::SetComment(int i, const std::string& text) {
  if (Valid(i)) Comments[static_cast<std::size_t>(i)] = text;
}

/*
 * Edits an ordered list kept in three parallel stores, where one position names a path, its
 * comment and its flag. The neighbour moves and ShiftPages swap in place through Exchange, while
 * RemovePages, MovePages and SortPagesKeepingMarks take every entry out, rebuild the order and put
 * it back. Flag slots behind the last entry may hold old values, so AppendPage clears the one it
 * takes.
 */
#include "PageList.h"

#include <algorithm>
#include <filesystem>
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
  if (Count() >= kMaxFiles) return false;
  // Must come before the push, as the old size is the new slot; the limit check keeps it inside
  // the table.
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
  // Runs before the erase, because it needs the old size. With three entries and i = 0, slots 1
  // and 2 go to 0 and 1; slot 2 keeps its value.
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
  // The facet references point into locale_, which must be declared before them to be initialised
  // first, and which keeps the facets alive.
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

  std::locale locale_;
  const std::ctype<char>& ctype_;
  const std::collate<char>& collate_;
};

}  // namespace

// Element k is the old position of the entry that belongs at k: paths b, A, c give {1, 0, 2}. Each
// path is folded once, not at every comparison.
std::vector<std::size_t> TPageList::SortedOrder() const {
  const TCaselessOrder order;
  std::vector<std::string> keys;
  keys.reserve(Paths.size());
  for (const auto& path : Paths) keys.push_back(order.Key(path));
  std::vector<std::size_t> byKey(Paths.size());
  std::iota(byKey.begin(), byKey.end(), 0);
  std::stable_sort(byKey.begin(), byKey.end(),
                   [&](std::size_t a, std::size_t b) { return order.Less(keys[a], keys[b]); });
  return byKey;
}

void TPageList::SortPages() {
  std::vector<std::string> sorted;
  sorted.reserve(Paths.size());
  // The order is computed in full before the first path is moved out, since it reads Paths.
  for (const auto at : SortedOrder()) sorted.push_back(std::move(Paths[at]));
  Paths = std::move(sorted);
  // Emptied, not erased, so that the length still matches Paths as Count asserts.
  std::fill(Comments.begin(), Comments.end(), std::string());
  IndexFlags.fill(0);
}

void TPageList::SortPagesKeepingMarks() {
  // Must precede TakeEntries, which moves out the paths that the sort keys are made from.
  const auto byKey = SortedOrder();
  auto entries = TakeEntries();
  std::vector<TPageEntry> sorted;
  sorted.reserve(entries.size());
  int selected = -1;
  for (const auto at : byKey) {
    if (static_cast<int>(at) == Selected) selected = static_cast<int>(sorted.size());
    sorted.push_back(std::move(entries[at]));
  }
  PutEntries(std::move(sorted));
  if (selected >= 0) Selected = selected;
}

// Swaps row by row from the edge the rows move towards, so that each has left its place before the
// one behind it looks there. Up with rows {0, 1, 3} of four: 0 is at the edge, 1 is blocked by the
// chosen 0, 3 swaps with 2, and {0, 1, 2} is returned.
std::vector<int> TPageList::ShiftPages(std::vector<int> rows, bool up) {
  rows = ValidRows(std::move(rows));
  std::vector<bool> chosen(Paths.size(), false);
  for (const int row : rows) chosen[static_cast<std::size_t>(row)] = true;
  bool moved = false;
  const auto shift = [&](int row) {
    const int to = up ? row - 1 : row + 1;
    if (to < 0 || to >= Count() || chosen[static_cast<std::size_t>(to)]) return;
    Exchange(row, to);
    chosen[static_cast<std::size_t>(to)] = true;
    chosen[static_cast<std::size_t>(row)] = false;
    if (Selected == row)
      Selected = to;
    else if (Selected == to)
      Selected = row;
    moved = true;
  };
  if (up)
    std::for_each(rows.begin(), rows.end(), shift);
  else
    std::for_each(rows.rbegin(), rows.rend(), shift);
  if (!moved) return {};
  std::vector<int> now;
  for (int i = 0; i < Count(); ++i)
    if (chosen[static_cast<std::size_t>(i)]) now.push_back(i);
  return now;
}

TPageEntry TPageList::Entry(int i) const {
  const auto at = static_cast<std::size_t>(i);
  return {Paths[at], Comments[at], IndexFlags[at] != 0};
}

void TPageList::SetEntry(int i, TPageEntry entry) {
  const auto at = static_cast<std::size_t>(i);
  Paths[at] = std::move(entry.path);
  Comments[at] = std::move(entry.comment);
  IndexFlags[at] = entry.index ? 1 : 0;
}

// Leaves moved-from strings behind while both vectors keep their length, so a caller must finish
// with PutEntries before the list is read again.
std::vector<TPageEntry> TPageList::TakeEntries() {
  std::vector<TPageEntry> entries;
  entries.reserve(Paths.size());
  for (std::size_t i = 0; i < Paths.size(); ++i)
    entries.push_back({std::move(Paths[i]), std::move(Comments[i]), IndexFlags[i] != 0});
  return entries;
}

void TPageList::PutEntries(std::vector<TPageEntry> entries) {
  Paths.resize(entries.size());
  Comments.resize(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i)
    SetEntry(static_cast<int>(i), std::move(entries[i]));
}

std::vector<int> TPageList::ValidRows(std::vector<int> rows) const {
  std::erase_if(rows, [this](int row) { return !Valid(row); });
  std::sort(rows.begin(), rows.end());
  // unique drops only adjacent repeats, hence the sort before it: {2, 0, 2} becomes {0, 2}.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

std::vector<TRemovedPage> TPageList::RemovePages(std::vector<int> rows) {
  rows = ValidRows(std::move(rows));
  if (rows.empty()) return {};
  auto entries = TakeEntries();
  std::vector<TRemovedPage> removed;
  std::vector<TPageEntry> kept;
  kept.reserve(entries.size() - rows.size());
  auto next = rows.begin();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (next != rows.end() && *next == static_cast<int>(i)) {
      removed.push_back({*next++, std::move(entries[i])});
    } else {
      kept.push_back(std::move(entries[i]));
    }
  }
  PutEntries(std::move(kept));
  Selected = Count() - 1;
  return removed;
}

void TPageList::RestorePages(const std::vector<TRemovedPage>& removed) {
  for (const auto& page : removed) {
    // The appended entry is a placeholder, swapped back to its row and then overwritten whole.
    // Rows must ascend, because each old position counts the entries restored before it.
    if (!AppendPage(page.entry.path)) break;
    const int at = std::min(page.row, Count() - 1);
    for (int i = Count() - 1; i > at; --i) Exchange(i, i - 1);
    SetEntry(at, page.entry);
    Selected = at;
  }
}

// Splits the entries into the moved group and the rest, then inserts the group at landing, the
// number of unmoved entries that stood ahead of `before`. Rows {0, 1} before 3 of A, B, C, D: the
// rest is C, D, landing is 1, the result is C, A, B, D and {1, 2} is returned.
std::vector<int> TPageList::MovePages(std::vector<int> rows, int before) {
  rows = ValidRows(std::move(rows));
  if (rows.empty()) return {};
  before = std::clamp(before, 0, Count());
  const int selected = Selected;
  auto entries = TakeEntries();
  std::vector<TPageEntry> group;
  std::vector<TPageEntry> rest;
  int landing = 0;  // where the group goes among the rest
  int selectedInGroup = -1, selectedInRest = -1;
  auto next = rows.begin();
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    auto& entry = entries[static_cast<std::size_t>(i)];
    if (next != rows.end() && *next == i) {
      ++next;
      if (i == selected) selectedInGroup = static_cast<int>(group.size());
      group.push_back(std::move(entry));
    } else {
      if (i < before) ++landing;
      if (i == selected) selectedInRest = static_cast<int>(rest.size());
      rest.push_back(std::move(entry));
    }
  }
  std::vector<int> moved(group.size());
  std::iota(moved.begin(), moved.end(), landing);
  if (selectedInGroup >= 0) Selected = landing + selectedInGroup;
  if (selectedInRest >= 0)
    Selected = selectedInRest + (selectedInRest >= landing ? static_cast<int>(group.size()) : 0);
  rest.insert(rest.begin() + landing, std::make_move_iterator(group.begin()),
              std::make_move_iterator(group.end()));
  PutEntries(std::move(rest));
  // The rest keeps its order, so equal positions mean that the whole list is unchanged.
  if (moved == rows) return {};
  return moved;
}

void TPageList::SetIndexFlag(int i, bool on) {
  if (Valid(i)) IndexFlags[static_cast<std::size_t>(i)] = on ? 1 : 0;
}

void TPageList::SetComment(int i, const std::string& text) {
  if (Valid(i)) Comments[static_cast<std::size_t>(i)] = text;
}

std::string TPageList::FolderOfPages() const {
  std::filesystem::path common;
  for (std::size_t i = 0; i < Paths.size(); ++i) {
    const auto folder = std::filesystem::path(Paths[i]).parent_path();
    if (i == 0) {
      common = folder;
      continue;
    }
    std::filesystem::path shared;
    // Compares whole path components, not characters: /h/doc and /h/docs share only /h.
    for (auto a = common.begin(), b = folder.begin();
         a != common.end() && b != folder.end() && *a == *b; ++a, ++b)
      shared /= *a;
    common = shared;
  }
  // A common path that is just the root, or empty, equals its own root_path and yields an empty
  // string.
  return common == common.root_path() ? std::string() : common.string();
}

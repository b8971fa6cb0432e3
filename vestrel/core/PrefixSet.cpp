#include "PrefixSet.h"

#include <algorithm>

TPrefixSet::TPrefixSet(const std::vector<std::string>& entries) {
  for (const auto& entry : entries)
    if (!entry.empty()) sorted_.push_back(entry);
  std::sort(sorted_.begin(), sorted_.end());
  sorted_.erase(std::unique(sorted_.begin(), sorted_.end()), sorted_.end());
}

// A prefix of `text` sorts at or before it. The greatest entry at or before `text`
// either is a prefix of it, or differs from it at some position n; then every prefix
// of `text` that is an entry is no longer than n (a longer one would sort after that
// entry), and the search goes on with the first n bytes. Each step shortens the text.
bool TPrefixSet::BeginsAny(std::string_view text) const {
  while (!sorted_.empty()) {
    const auto after =
        std::upper_bound(sorted_.begin(), sorted_.end(), text,
                         [](std::string_view t, const std::string& e) { return t < e; });
    if (after == sorted_.begin()) return false;
    const std::string_view candidate = *(after - 1);
    if (text.starts_with(candidate)) return true;
    const auto common = static_cast<std::size_t>(
        std::mismatch(candidate.begin(), candidate.end(), text.begin(), text.end()).first -
        candidate.begin());
    if (common == 0) return false;
    text = text.substr(0, common);
  }
  return false;
}

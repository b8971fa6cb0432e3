#pragma once
// The exclusion prefixes of the search settings, for lookup: does a text begin with
// any of them? A sorted list answers in a few binary searches, however many prefixes
// there are, where comparing the text with each prefix in turn made a Save with
// 100,000 exclusions hundreds of times slower.

#include <string>
#include <string_view>
#include <vector>

class TPrefixSet {
 public:
  TPrefixSet() = default;
  // The prefixes of `entries`; an empty entry excludes nothing and is left out.
  explicit TPrefixSet(const std::vector<std::string>& entries);

  // Whether `text` begins with one of the prefixes.
  bool BeginsAny(std::string_view text) const;

 private:
  std::vector<std::string> sorted_;  // no empty entry, no entry twice
};

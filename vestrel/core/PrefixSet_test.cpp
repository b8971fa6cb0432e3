/*
 * Checks the prefix lookup in three ways: chosen texts against a fixed list, random texts against
 * a plain comparison with each entry, and the time that a large number of exclusions adds to a
 * scan. The last goes through PrepareSearch and ScanLine, so it measures the lookup as a scan uses
 * it.
 */
#include "PrefixSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "PageScanner.h"

namespace {

// The reference answer. Empty entries are passed over here too, because starts_with is true of an
// empty prefix for any text.
bool BruteForce(const std::vector<std::string>& entries, std::string_view text) {
  return std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
    return !entry.empty() && text.starts_with(entry);
  });
}

TEST(PrefixSetTest, FindsAPrefixWhereverItSortsAmongTheOthers) {
  // Sorted, this is ab, abcx, abd, b\xe9, mailto:, z. For "abz" the nearest entry at or before it
  // is "abd", which shares two bytes with it; the search repeats with "ab" and finds it. "ac" also
  // meets "abd" but shares only "a", and no entry sorts at or before that.
  const std::vector<std::string> entries = {"mailto:", "", "ab", "abd", "abcx", "b\xe9", "ab", "z"};
  const TPrefixSet set(entries);
  const struct {
    const char* text;
    bool excluded;
  } cases[] = {
      {"mailto:x", true}, {"mailto", false}, {"abc", true}, {"abcx", true},  {"a", false},
      {"aa", false},      {"b\xe9t", true},  {"b", false},  {"", false},     {"zz", true},
      {"y", false},       {"ac", false},     {"abz", true}, {"\xff", false},
  };
  for (const auto& c : cases) EXPECT_EQ(set.BeginsAny(c.text), c.excluded) << c.text;
  EXPECT_FALSE(TPrefixSet({""}).BeginsAny("anything"));  // an empty entry excludes nothing
  EXPECT_FALSE(TPrefixSet().BeginsAny("anything"));
}

// Small alphabets make many entries prefixes of one another.
TEST(PrefixSetTest, AgreesWithComparingEveryEntry) {
  std::mt19937 random(7);
  // A word of 0 to `longest` letters from a, b and c, so empty entries and empty texts occur as
  // well.
  const auto word = [&](std::size_t longest) {
    std::string text(random() % (longest + 1), 'a');
    for (auto& c : text) c = static_cast<char>('a' + random() % 3);
    return text;
  };
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> entries(random() % 12);
    for (auto& entry : entries) entry = word(4);
    const TPrefixSet set(entries);
    for (int i = 0; i < 50; ++i) {
      const auto text = word(6);
      ASSERT_EQ(set.BeginsAny(text), BruteForce(entries, text)) << text;
    }
  }
}

// Seconds for five passes over the lines, on a clock that is not affected by changes of the system
// time.
double SecondsToScan(const TSearchSettings& settings, const std::vector<std::string>& lines) {
  const TScannedPage page{"page.htm", "page.htm"};
  const auto start = std::chrono::steady_clock::now();
  std::size_t found = 0;
  for (int round = 0; round < 5; ++round)
    for (const auto& line : lines) found += ScanLine(settings, line, page).has_value();
  // At least one link must have been accepted; a scan that refused every line would otherwise pass
  // as a fast one.
  EXPECT_GT(found, 0u);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// 100,000 exclusions of each kind cost a Save's scan little more than one does (it
// was 235 times as long when every link was compared with every prefix).
TEST(PrefixSetTest, ManyExclusionsKeepTheScanFast) {
  // No exclusion fits these links: the addresses begin with "page" and the texts with "Entry". So
  // every line is looked up in both lists and still gives its link.
  std::vector<std::string> lines;
  for (int i = 0; i < 20000; ++i)
    lines.push_back("<li><a href=\"page" + std::to_string(i) + ".htm\">Entry " + std::to_string(i) +
                    "</a></li>");
  TSearchSettings few;
  few.AddressExclusions = {"mailto:"};
  few.NameExclusions = {"skip"};
  TSearchSettings many = few;
  for (int i = 0; i < 100000; ++i) {
    many.AddressExclusions.push_back("http://example.org/" + std::to_string(i));
    many.NameExclusions.push_back("Excluded " + std::to_string(i));
  }
  // Building the sorted sets happens here, outside the measured time.
  PrepareSearch(few);
  PrepareSearch(many);
  const double plain = SecondsToScan(few, lines);
  const double excluding = SecondsToScan(many, lines);
  // The limit is relative to the plain scan, so it suits slow and fast machines. The added 0.05 s
  // absorbs jitter when the plain time is tiny: 0.02 s allows 0.11 s.
  EXPECT_LT(excluding, 3 * plain + 0.05) << excluding << " s against " << plain << " s";
}

}  // namespace

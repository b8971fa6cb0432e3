#pragma once
// The scanner tests' sink: what a page gives when every link is scanned.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "AllLinksScanner.h"

struct TCollected : TLinkSink {
  void PageStart(const std::string* pageTitle) override {
    ++starts;
    EXPECT_TRUE(links.empty()) << "the page's start comes before its first link";
    if (pageTitle) title = *pageTitle;
  }
  bool Link(const TLinkTriple& link, long line) override {
    EXPECT_EQ(starts, 1) << "the page's start comes once, before its first link";
    links.push_back(link);
    lines.push_back(line);
    return links.size() < stopAfter;
  }
  int starts = 0;
  std::optional<std::string> title;
  std::vector<TLinkTriple> links;
  std::vector<long> lines;           // the line of each link
  std::size_t stopAfter = SIZE_MAX;  // the sink asks the scan to stop after so many links
};

// `lines` of `page`, scanned for every link with `settings` (prepared for the search).
inline TCollected ScanLines(const TSearchSettings& settings, const std::vector<std::string>& lines,
                            const TScannedPage& page) {
  TCollected collected;
  TAllLinksScanner scanner(settings, page, collected);
  long number = 0;
  for (const auto& line : lines) scanner.Line(line, ++number);
  scanner.End();
  EXPECT_EQ(collected.starts, 1);
  return collected;
}

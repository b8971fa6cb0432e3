#include "ScanAhead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FolderListing.h"
#include "GeneratedHelpTree.h"
#include "IndexBlock.h"
#include "IndexLineFile.h"
#include "TempFolder.h"

namespace {

TSearchSettings Prepared() {
  TSearchSettings settings;
  settings.AllLinks = true;
  PrepareSearch(settings);
  return settings;
}

const TSearchSettings kSettings = Prepared();
constexpr std::size_t kLongestName = 8;  // "linkname"

// A triple as the writer gets it, its values escaped or as they are.
struct TGot {
  std::string target, displayName, indexText;
  bool escaped;
  long line;
  bool operator==(const TGot&) const = default;
};

struct TPageGot {
  std::vector<TGot> triples;
  TScanResult result;
  std::string reason;
};

void PrintTo(const TGot& got, std::ostream* os) {
  *os << "{" << got.target << " | " << got.displayName << " | " << got.indexText << " | "
      << got.escaped << " | line " << got.line << "}";
}

// What one page gives when scanned alone, on this thread: the reference.
TPageGot ScanAlone(const TListedPage& listed) {
  struct TSink : TLinkSink {
    void PageStart(const std::string* title) override { Add(PageOwnTriple(page, title), 0); }
    bool Link(const TLinkTriple& link, long line) override {
      Add(link, line);
      return true;
    }
    void Add(const TLinkTriple& triple, long line) {
      TGot escaped{JsEscaped(triple.target, '"'), JsEscaped(triple.displayName, '"'),
                   JsEscaped(triple.indexText, '"'), true, line};
      const bool fits =
          std::max({escaped.target.size(), escaped.displayName.size(), escaped.indexText.size()}) +
              kLongestName + kElementLineFrame <=
          kIndexLineLongest;
      got.triples.push_back(
          fits ? escaped : TGot{triple.target, triple.displayName, triple.indexText, false, line});
    }
    TScannedPage page;
    TPageGot got;
  } sink;
  sink.page = {listed.relativeName, FileNameOf(listed.path)};
  sink.got.result = ScanPageAllLinks(kSettings, listed.path, sink.page, sink).result;
  return sink.got;
}

// Every page through a scan ahead with `threads` threads.
std::vector<TPageGot> ScanAheadOf(const std::vector<TListedPage>& pages, int threads) {
  TScanAhead scan(kSettings, pages, kLongestName, threads);
  std::vector<TPageGot> all;
  for (int k = 0; k < static_cast<int>(pages.size()); ++k) {
    TPageGot got;
    const auto end = scan.Page(k, [&](const TScannedTriple& t) {
      got.triples.push_back({std::string(t.target), std::string(t.displayName),
                             std::string(t.indexText), t.escaped, t.line});
      return true;
    });
    got.result = end.scan.result;
    got.reason = end.reason;
    all.push_back(std::move(got));
  }
  return all;
}

// Generated pages, some larger than a batch, a page that is missing, a page with a
// link too long for an element line, and a page on one line.
std::vector<TListedPage> MixedPages(const TTempFolder& folder) {
  std::vector<TListedPage> pages;
  for (const auto& page : WriteGeneratedHelpTree(folder.Path() / "small", 9, 3000, 4))
    pages.push_back({page.path, page.path.substr(folder.Path().string().size() + 1)});
  for (const auto& page : WriteGeneratedHelpTree(folder.Path() / "large", 3, 1024 * 1024, 2))
    pages.push_back({page.path, page.path.substr(folder.Path().string().size() + 1)});
  pages.insert(pages.begin() + 4, {folder.File("missing.htm"), "missing.htm"});
  const auto longText = std::string(3000, 'x');
  pages.insert(pages.begin() + 7,
               {folder.Write("long.htm", "<title>Long</title>\n<a href=\"a.htm\">" + longText +
                                             "</a> <a href=\"b.htm\">b</a>\n"),
                "long.htm"});
  return pages;
}

TEST(ScanAheadTest, EveryNumberOfThreadsGivesWhatEachPageGivesAloneInTheListsOrder) {
  TTempFolder folder;
  const auto pages = MixedPages(folder);
  std::vector<TPageGot> alone;
  for (const auto& page : pages) alone.push_back(ScanAlone(page));
  ASSERT_EQ(alone[4].result, TScanResult::CannotOpen);
  ASSERT_FALSE(alone[7].triples[1].escaped) << "the long text is left for the writer to fit";
  ASSERT_TRUE(alone[7].triples[2].escaped);
  ASSERT_GT(alone.back().triples.size(), 5000u) << "a large page spans several batches";
  for (const int threads : {1, 2, 3, 5}) {
    SCOPED_TRACE(threads);
    const auto ahead = ScanAheadOf(pages, threads);
    ASSERT_EQ(ahead.size(), alone.size());
    for (std::size_t k = 0; k < pages.size(); ++k) {
      SCOPED_TRACE(pages[k].path);
      EXPECT_EQ(ahead[k].result, alone[k].result);
      EXPECT_EQ(ahead[k].triples, alone[k].triples);
    }
    EXPECT_EQ(ahead[4].reason, "No such file or directory");
  }
}

TEST(ScanAheadTest, AStopInsideALargePageEndsEveryThread) {
  TTempFolder folder;
  const auto pages = MixedPages(folder);
  for (const int threads : {1, 2, 4}) {
    SCOPED_TRACE(threads);
    TScanAhead scan(kSettings, pages, kLongestName, threads);
    // The large pages stand at the end: the threads have filled their batches and
    // wait for the writer when it stops.
    const int large = static_cast<int>(pages.size()) - 2;
    for (int k = 0; k < large; ++k)
      ASSERT_NE(scan.Page(k, [](const TScannedTriple&) { return true; }).scan.result,
                TScanResult::Stopped);
    int heard = 0;
    const auto end = scan.Page(large, [&](const TScannedTriple&) { return ++heard < 100; });
    EXPECT_EQ(end.scan.result, TScanResult::Stopped);
    EXPECT_EQ(heard, 100);
  }  // the scan's end joins its threads: the test would hang here if one waited on
}

}  // namespace

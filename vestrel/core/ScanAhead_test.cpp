#include "ScanAhead.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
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
const TElementNames kNames{"link", "linkname", "index"};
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

// A triple as the writer gets it: escaped when its element lines fit.
TGot AsTheWriterGetsIt(const TLinkTriple& triple, long line) {
  TGot escaped{JsEscaped(triple.target, '"'), JsEscaped(triple.displayName, '"'),
               JsEscaped(triple.indexText, '"'), true, line};
  const bool fits =
      std::max({escaped.target.size(), escaped.displayName.size(), escaped.indexText.size()}) +
          kLongestName + ElementLineFrame() <=
      kIndexLineLongest;
  return fits ? escaped : TGot{triple.target, triple.displayName, triple.indexText, false, line};
}

// What one page gives when scanned alone, on this thread: the reference.
TPageGot ScanAlone(const TListedPage& listed) {
  struct TSink : TLinkSink {
    void PageStart(const std::string* title) override {
      got.triples.push_back(AsTheWriterGetsIt(PageOwnTriple(page, title), 0));
    }
    bool Link(const TLinkTriple& link, long line) override {
      got.triples.push_back(AsTheWriterGetsIt(link, line));
      return true;
    }
    TScannedPage page;
    TPageGot got;
  } sink;
  sink.page = {listed.relativeName, FileNameOf(listed.path)};
  sink.got.result = ScanPageAllLinks(kSettings, listed.path, sink.page, sink).result;
  return sink.got;
}

// Every page through a scan ahead with `threads` threads.
std::vector<TPageGot> ScanAheadOf(const std::vector<TListedPage>& pages, int threads,
                                  const TSearchSettings& settings = kSettings) {
  TScanAhead scan(settings, pages, kNames, threads);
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

// Scanning one link a line: the page's own triple, then what ScanPage gives, whether
// the page opens or not; a line too long is a read error.
TEST(ScanAheadTest, OneLinkALineGivesWhatEachPageGivesAloneInTheListsOrder) {
  TSearchSettings settings;
  PrepareSearch(settings);
  TTempFolder folder;
  std::vector<TListedPage> pages;
  for (const auto& page : WriteGeneratedHelpTree(folder.Path() / "tree", 14, 40000, 0))
    pages.push_back({page.path, page.path.substr(folder.Path().string().size() + 1)});
  pages.insert(pages.begin() + 3, {folder.File("missing.htm"), "missing.htm"});
  pages.insert(pages.begin() + 5,
               {folder.Write("long.htm", "<a href=\"a.htm\">A</a>\n" + std::string(3000, 'x') +
                                             "\n<a href=\"b.htm\">B</a>\n"),
                "long.htm"});
  std::vector<TPageGot> alone;
  for (const auto& listed : pages) {
    const TScannedPage page{listed.relativeName, FileNameOf(listed.path)};
    TPageGot got;
    got.triples.push_back(AsTheWriterGetsIt(PageOwnTriple(page, nullptr), 0));
    got.result = ScanPage(settings, listed.path, page, [&](const TLinkTriple& link) {
      got.triples.push_back(AsTheWriterGetsIt(link, 0));
      return true;
    });
    alone.push_back(std::move(got));
  }
  ASSERT_EQ(alone[3].result, TScanResult::CannotOpen);
  ASSERT_EQ(alone[5].result, TScanResult::ReadError);
  ASSERT_EQ(alone[5].triples.size(), 2u);
  for (const int threads : {1, 2, 3, 8}) {
    SCOPED_TRACE(threads);
    const auto ahead = ScanAheadOf(pages, threads, settings);
    ASSERT_EQ(ahead.size(), alone.size());
    for (std::size_t k = 0; k < pages.size(); ++k) {
      SCOPED_TRACE(pages[k].path);
      EXPECT_EQ(ahead[k].result, alone[k].result);
      EXPECT_EQ(ahead[k].triples, alone[k].triples);
    }
    EXPECT_EQ(ahead[3].reason, "No such file or directory");
  }
}

// One thread for each CPU the process may run on, up to 8, and no more than pages.
TEST(ScanAheadTest, TheThreadsFollowTheCpusAllowedAndThePages) {
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  const int cpus = CPU_COUNT(&allowed);
  const struct {
    int cpus, pages, threads;
  } cases[] = {{1, 100, 1}, {2, 100, 2}, {3, 2, 2}, {4, 0, 1}, {12, 100, 8}, {12, 5, 5}};
  for (const auto& c : cases) {
    if (c.cpus > cpus) continue;  // the machine has fewer
    SCOPED_TRACE(std::to_string(c.cpus) + " CPUs, " + std::to_string(c.pages) + " pages");
    int threads = 0;
    std::thread([&] {
      cpu_set_t chosen;
      CPU_ZERO(&chosen);
      for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < c.cpus; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
          CPU_SET(cpu, &chosen);
          ++taken;
        }
      sched_setaffinity(0, sizeof chosen, &chosen);
      threads = TScanAhead::Threads(c.pages);
    }).join();
    EXPECT_EQ(threads, c.threads);
  }
}

TEST(ScanAheadTest, AStopInsideALargePageEndsEveryThread) {
  TTempFolder folder;
  const auto pages = MixedPages(folder);
  for (const int threads : {1, 2, 4}) {
    SCOPED_TRACE(threads);
    TScanAhead scan(kSettings, pages, kNames, threads);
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

using TClock = std::chrono::steady_clock;

bool All(const TScannedTriple&) { return true; }

// A page of `lines` lines without a link: long to scan, and no link of it can stop the
// scan. Larger than a few MiB, it is scanned only once the writer asks for it.
TListedPage LinklessPage(const TTempFolder& folder, std::size_t lines) {
  return {folder.Write("linkless.htm", "<title>Linkless</title>\n" + std::string(lines, '\n')),
          "linkless.htm"};
}

// Pages that give more than their threads' batches hold.
std::vector<TListedPage> FillingPages(const TTempFolder& folder) {
  std::vector<TListedPage> pages;
  for (const auto& page : WriteGeneratedHelpTree(folder.Path() / "filling", 12, 2 << 20, 0))
    pages.push_back({page.path, page.path.substr(folder.Path().string().size() + 1)});
  return pages;
}

// Waits until `done` holds, looking every millisecond; false after a minute without.
bool Eventually(const std::function<bool()>& done) {
  const auto deadline = TClock::now() + std::chrono::minutes(1);
  while (!done()) {
    if (TClock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Runs `step`, which must end within a minute: one that waits on a thread nobody
// wakes ends the test program with a failure rather than hang it.
void Within(const char* what, const std::function<void()>& step) {
  auto ended = std::async(std::launch::async, step);
  if (ended.wait_for(std::chrono::minutes(1)) == std::future_status::ready) return ended.get();
  std::fprintf(stderr, "Failure: %s did not end: a waiter was not woken\n", what);
  std::_Exit(1);
}

TEST(ScanAheadTest, PagesAreAskedForInOrderFromZero) {
  TTempFolder folder;
  const std::vector<TListedPage> pages = {{folder.Write("a.htm", "<a href=\"x\">X</a>"), "a.htm"},
                                          {folder.Write("b.htm", ""), "b.htm"}};
  TScanAhead scan(kSettings, pages, kNames, 2);
  EXPECT_THROW(scan.Page(1, All), std::logic_error);
  EXPECT_EQ(scan.Page(0, All).scan.result, TScanResult::Done);
  EXPECT_THROW(scan.Page(0, All), std::logic_error);
  EXPECT_EQ(scan.Page(1, All).scan.result, TScanResult::Done);
}

// The writer stops the scan while every thread waits: for the writer to give a batch
// back (their batches full), or for the page it scans to end. The stop wakes them all,
// the writer is told Stopped at once, again when it asks once more, and the threads end.
TEST(ScanAheadTest, AStopWakesEveryWaiter) {
  TTempFolder folder;
  const auto filling = FillingPages(folder);
  const auto linkless = LinklessPage(folder, 20'000'000);
  const struct {
    const char* name;
    bool writerWaits;  // on the first page, long to scan; else it is in a triple
  } cases[] = {
      {"a failed write while every thread waits for the writer", false},
      {"a Cancel while the writer waits for a page and the other threads for it", true},
  };
  for (const auto& c : cases) {
    for (const int threads : {1, 2, 4}) {
      SCOPED_TRACE(std::string(c.name) + ", threads " + std::to_string(threads));
      auto pages = filling;
      if (c.writerWaits) pages.insert(pages.begin(), linkless);
      auto scan = std::make_unique<TScanAhead>(kSettings, pages, kNames, threads);
      const int waiting = c.writerWaits ? threads - 1 : threads;
      bool allWaited = false;
      const auto stopWhenAllWait = [&] {
        allWaited = Eventually([&] { return scan->ThreadsWaiting() == waiting; });
        return false;
      };
      TScanResult first{}, again{};
      Within("the stop", [&] {
        first = c.writerWaits
                    ? scan->Page(0, All, stopWhenAllWait).scan.result
                    : scan->Page(0, [&](const TScannedTriple&) { return stopWhenAllWait(); })
                          .scan.result;
        again = scan->Page(1, All).scan.result;
        scan.reset();
      });
      EXPECT_TRUE(allWaited);
      EXPECT_EQ(first, TScanResult::Stopped);
      EXPECT_EQ(again, TScanResult::Stopped);
    }
  }
}

// A Cancel while a thread is inside a long page is seen between two of its lines: the
// scan ends in a small part of the time the page takes to scan.
TEST(ScanAheadTest, ACancelInsideALongPageEndsItsScanSoon) {
  TTempFolder folder;
  const std::vector<TListedPage> pages = {LinklessPage(folder, 20'000'000)};
  const auto start = TClock::now();
  ASSERT_EQ(ScanAlone(pages[0]).result, TScanResult::Done);
  const auto whole = TClock::now() - start;
  for (const int threads : {1, 2}) {
    SCOPED_TRACE(threads);
    auto scan = std::make_unique<TScanAhead>(kSettings, pages, kNames, threads);
    TClock::time_point cancelled;
    Within("the cancelled scan", [&] {
      const auto end = scan->Page(0, All, [&] {
        cancelled = TClock::now();
        return false;
      });
      EXPECT_EQ(end.scan.result, TScanResult::Stopped);
      scan.reset();
    });
    EXPECT_LT(TClock::now() - cancelled, whole / 4)
        << "the whole page takes " << std::chrono::duration<double>(whole).count() << " s";
  }
}

}  // namespace

#pragma once
// Scanning every link of the listed pages on worker threads, ahead of the Save that
// writes what they give. Reading, scanning, decoding and escaping take most of a
// Save's time, and a desktop has several cores: each thread scans every n-th page,
// and the Save takes the pages' triples in the order of the list, so the index is
// the same byte for byte whatever the number of threads. A thread holds a few
// batches of bounded size at most: the memory does not grow with the pages.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AllLinksScanner.h"

// A page of the list, as the scan needs it.
struct TListedPage {
  std::string path;          // to read it
  std::string relativeName;  // as the index file sees it
};

// One triple of a page, its values ready for the element lines: escaped for a
// JavaScript literal between double quotes when their element lines fit whatever
// their numbers, else (`escaped` false) as they are, for the writer to fit.
struct TScannedTriple {
  std::string_view target;
  std::string_view displayName;
  std::string_view indexText;
  bool escaped = false;
  long line = 0;  // the line where the link's text ends; 0 for the page's own triple
};

// How the scan of a page ended.
struct TScannedPageEnd {
  TPageScan scan;
  std::string reason;  // the system's reason when the page could not be opened or read
};

class TScanAhead {
 public:
  // Starts `threads` threads (one at least). `settings` (prepared by PrepareSearch)
  // and `pages` must outlive the scan; `longestName` is the longest array name of
  // the element lines the triples are written in.
  TScanAhead(const TSearchSettings& settings, const std::vector<TListedPage>& pages,
             std::size_t longestName, int threads);
  TScanAhead(const TScanAhead&) = delete;
  TScanAhead& operator=(const TScanAhead&) = delete;
  // Stops the threads, whatever they are doing.
  ~TScanAhead();

  // Page `k`, pages asked for in order from 0: `triple` hears of each triple, the
  // page's own first; false from it stops the scan (the end is then Stopped).
  // A failure of the page's thread (memory ran out) is thrown here.
  TScannedPageEnd Page(int k, const std::function<bool(const TScannedTriple&)>& triple);

  // The number of threads a Save scans with on this machine.
  static int Threads();

 private:
  struct TBatch;
  struct TLane;
  class TLaneSink;

  void Run(TLane& lane, int first);
  void ScanOne(TLane& lane, int k);
  std::unique_ptr<TBatch> Take(TLane& lane);
  void Hand(TLane& lane, std::unique_ptr<TBatch> batch);
  void Stop();
  void End();  // stops and joins the threads

  const TSearchSettings& settings_;
  const std::vector<TListedPage>& pages_;
  const std::size_t longestName_;
  std::atomic<bool> stop_ = false;
  std::vector<std::unique_ptr<TLane>> lanes_;
};

#pragma once
// Scanning the listed pages on worker threads, ahead of the Save that writes what
// they give, in either way of scanning. Reading, scanning, decoding, escaping and
// formatting the element lines take most of a Save's time, and a desktop has several
// cores: each thread takes the next page no thread has taken yet (a long page holds
// up one thread only), and the Save takes the pages' triples in the order of the
// list, so the index is the same byte for byte whatever the number of threads. A thread fills
// batches of bounded size, each with the triples of as many of its pages as fit, and holds a few at
// most: the memory does not grow with the pages, and the writer is woken once a batch, not once a
// page.
//
// Scanning every link, a line of a page is held whole while it is scanned, several
// times over (a 64 MiB line takes about 140 MB): a page larger than 4 MiB, which may
// hold such a line, is scanned only once the writer asks for it, so that one at a
// time is, whatever the number of threads; and buffers of 4 MiB or more go back to
// the system when freed (the scan sets the allocator's threshold for taking them from
// it), so that no thread keeps a long line's memory after its page.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "AllLinksScanner.h"

// A page of the list, as the scan needs it.
struct TListedPage {
  std::string path;          // to read it
  std::string relativeName;  // as the index file sees it
};

// The names of the three arrays whose element lines the triples are written in.
struct TElementNames {
  std::string_view link, linkName, index;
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

// Where the scan puts the element lines of the triples it escaped, their numbers in
// them: the writer is handed only the triples it must fit itself. The lines were
// made on the scan's threads; here only the numbers go in, a cheap step, as the
// writer is the one thread every byte of the index passes through.
struct TElementLines {
  std::string* text;            // the lines are appended here, each ended by a line end
  std::uint64_t* number;        // the next triple's: counted on for each triple written here
  std::size_t full;             // once `text` holds this many bytes, `flush` is called
  std::function<bool()> flush;  // false stops the scan
  // When given, told of each triple's target written here (escaped for JavaScript).
  std::function<void(std::string_view)> target;
};

// How the scan of a page ended.
struct TScannedPageEnd {
  TPageScan scan;
  std::string reason;  // the system's reason when the page could not be opened or read
};

// Once, at the start of a program that saves indexes, before its threads: a long
// line's buffers then come from the system and go back to it when freed. Else the
// allocator raises its threshold for that after freeing one, and each scan thread's
// arena keeps tens of MB once it has scanned a large page. A setting of the whole
// process, so the program makes it, not a scan.
void ReturnLargeBuffersToTheSystem();

class TScanAhead {
 public:
  // Starts `threads` threads (one at least). `settings` (prepared by PrepareSearch)
  // and `pages` must outlive the scan; `names` are copied. The settings choose the
  // way of scanning: every link (AllLinks), or the first link of each line, the
  // page's own triple first then, whether it opens or not.
  TScanAhead(const TSearchSettings& settings, const std::vector<TListedPage>& pages,
             const TElementNames& names, int threads);
  TScanAhead(const TScanAhead&) = delete;
  TScanAhead& operator=(const TScanAhead&) = delete;
  // Stops the threads, whatever they are doing.
  ~TScanAhead();

  // Page `k`: `triple` hears of each triple, the page's own first; the views it is
  // handed live until it returns. False from it stops the scan. With `lines`, the
  // escaped triples go there instead, and `triple` hears of the others only. While the writer
  // waits for the page's thread, `waiting` (when given) is called every tenth of a
  // second; false from it stops the scan too. The threads see a stop between two
  // lines of a page or two links of a line, and end.
  // Pages are asked for in order from 0; any other order throws std::logic_error.
  // Once the scan is stopped, this and every later call return Stopped at once.
  // A failure of the page's thread (memory ran out) is thrown here.
  TScannedPageEnd Page(int k, const std::function<bool(const TScannedTriple&)>& triple,
                       const std::function<bool()>& waiting = {}, TElementLines* lines = nullptr);

  // How many threads wait for the writer to give a batch back: with every thread
  // waiting, the scan is as far ahead as it may be (tests stop it there).
  int ThreadsWaiting() const { return threadsWaiting_; }

  // The number of threads a Save of `pages` pages scans with: one for each CPU the
  // process may run on (its affinity, which taskset and containers narrow), up to 8,
  // and no more than there are pages.
  static int Threads(int pages);

 private:
  struct TBatch;
  struct TLane;
  class TLaneSink;

  void Run(TLane& lane, int index);
  void Claim(int k, int lane);
  int LaneOf(int k, const std::function<bool()>& waiting);
  bool ScanOne(TLaneSink& sink, TLane& lane, int k);
  TScannedPageEnd ScanAllLinks(TLaneSink& sink, TLane& lane, int k);
  TScannedPageEnd ScanOneLinkALine(TLaneSink& sink, int k);
  bool AwaitTurn(TLane& lane, int k);
  std::unique_ptr<TBatch> Take(TLane& lane);
  void Hand(TLane& lane, std::unique_ptr<TBatch> batch);
  std::unique_ptr<TBatch> Ready(TLane& lane, const std::function<bool()>& waiting);
  void GiveBack(TLane& lane);
  void Stop();
  void End();  // stops and joins the threads

  const TSearchSettings& settings_;
  const std::vector<TListedPage>& pages_;
  // What stands between two values in a triple's element lines, up to a number: the
  // first array's name and "[", the end of a line and the next name and "[", the end.
  const std::string joints_[4];
  // The same, each but the last with the "] = \"" that follows its number: what a thread
  // appends between the values, the numbers left out.
  const std::string pieces_[4];
  const std::size_t lineFrame_;  // what the longest element line adds to a value
  std::atomic<bool> stop_ = false;
  int next_ = 0;                 // the page the writer must ask for next
  std::atomic<int> asked_ = -1;  // the page the writer asked for last
  std::atomic<int> threadsWaiting_ = 0;
  // The pages go to the threads as they ask: the next one to take, and which lane
  // took each (-1 while none has).
  std::atomic<int> nextToTake_ = 0;
  std::unique_ptr<std::atomic<int>[]> laneOf_;
  std::mutex takenMutex_;
  std::condition_variable taken_;  // a page was taken, a thread failed, or the scan stopped
  int failedLane_ = -1;            // a lane whose thread failed; guarded by takenMutex_
  std::vector<std::unique_ptr<TLane>> lanes_;
};

#include "ScanAhead.h"

#include <malloc.h>
#include <sched.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "FolderListing.h"
#include "IndexBlock.h"
#include "IndexLineFile.h"
#include "PageLineReader.h"
#include "SystemReason.h"

namespace {

// A batch is handed to the writer once its lines hold this many bytes; each thread
// has this many batches, so it runs at most that far ahead of the writer. While the
// writer waits for the thread on a long page, the others go on this far: with 8
// batches instead of 4 the Python manual's Save took 0.88 of the time, for 10 MiB more
// at its peak (38 MiB on the generated 10,000 pages of 20 KB).
constexpr std::size_t kBatchBytes = 256 * 1024;
constexpr std::size_t kBatchesPerThread = 8;
// A thread that waits for the writer to give batches back goes on once it has this
// many: it is woken half as often as with one.
constexpr std::size_t kBatchesToGoOn = 2;
// A page this large may hold a line of tens of MiB: it is scanned in its turn only.
constexpr std::uint64_t kLargePageBytes = 4 * 1024 * 1024;
// What follows the number in an element line, before its value.
constexpr std::string_view kAfterNumber = "] = \"";
// How often the writer, waiting for a page, tells its caller that it still waits.
constexpr std::chrono::milliseconds kWaitingInterval{100};

// A triple in a batch. Small, as each triple has one: where the numbers go follows
// from the sizes. At 24 bytes instead of 72, a Save of the generated 10,000 pages of
// 20 KB took 4 % less CPU time (user time, the mean of six runs each).
struct TBatchEntry {
  std::uint32_t sizes[3];  // of the target, display name and index text (escaped or not)
  bool escaped;
  long line;
};

// Where an escaped entry's numbers go, from its start, its element lines joined by
// `joints`; its length in the batch's text.
std::size_t Cut(const TBatchEntry& entry, const std::string (&joints)[4], std::size_t cuts[3]) {
  const auto* sizes = entry.sizes;
  if (!entry.escaped) return std::size_t{sizes[0]} + sizes[1] + sizes[2];
  const auto after = kAfterNumber.size();
  cuts[0] = joints[0].size();
  cuts[1] = cuts[0] + after + sizes[0] + joints[1].size();
  cuts[2] = cuts[1] + after + sizes[1] + joints[2].size();
  return cuts[2] + after + sizes[2] + joints[3].size();
}

}  // namespace

// What a thread found in some of its pages, in the order of its pages: the triples,
// and where each page ends among them. A page may go on in the thread's next batch.
struct TScanAhead::TBatch {
  using TEntry = TBatchEntry;
  struct TPageEnd {
    std::size_t triples;  // the page ends after this many triples of the batch
    TScannedPageEnd end;
  };
  // Escaped entries as their element lines, cut where the numbers go; the others
  // as their three values, one after the other.
  std::string text;
  std::vector<TEntry> triples;
  std::vector<TPageEnd> ends;
  // Where the writer has come to in it.
  std::size_t nextTriple = 0, nextText = 0, nextEnd = 0;

  bool Empty() const { return triples.empty() && ends.empty(); }
  void Clear() {
    text.clear();
    triples.clear();
    ends.clear();
    nextTriple = nextText = nextEnd = 0;
  }
};

// One thread and the batches it hands to the writer, in the order it filled them.
struct TScanAhead::TLane {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::unique_ptr<TBatch>> ready;   // filled, for the writer
  std::vector<std::unique_ptr<TBatch>> spare;  // given back by the writer
  std::exception_ptr failure;                  // what ended the thread early
  std::unique_ptr<TBatch> reading;             // the writer's own: the batch it reads
  bool awaitingTurn = false;                   // the thread waits for the writer to ask
  std::thread thread;
};

// Puts what the thread's pages give into batches, escaped and formatted as element
// lines here rather than by the writer.
class TScanAhead::TLaneSink : public TLinkSink {
 public:
  TLaneSink(TScanAhead& scan, TLane& lane) : scan_(scan), lane_(lane) {}

  void SetPage(const TScannedPage& page) { page_ = &page; }

  // A batch to fill; false once the scan was stopped.
  bool Ready() {
    if (!batch_) batch_ = scan_.Take(lane_);
    return batch_ != nullptr;
  }

  void PageStart(const std::string* title) override { Add(PageOwnTriple(*page_, title), 0); }

  bool Link(const TLinkTriple& link, long line) override {
    Add(link, line);
    if (batch_->text.size() >= kBatchBytes) HandOver();
    return Ready() && !scan_.stop_;
  }

  bool Going() override { return !scan_.stop_; }

  // The page ends here; a full batch goes to the writer. False once the scan was
  // stopped.
  bool EndPage(TScannedPageEnd end) {
    if (!Ready()) return false;
    batch_->ends.push_back({batch_->triples.size(), std::move(end)});
    if (batch_->text.size() >= kBatchBytes) HandOver();
    return true;
  }

  // What the batch holds goes to the writer now: the thread may wait next, and the
  // writer may wait for it.
  void HandOver() {
    if (batch_ && !batch_->Empty()) scan_.Hand(lane_, std::move(batch_));
  }

 private:
  void Add(const TLinkTriple& triple, long line) {
    auto& text = batch_->text;
    const auto start = text.size();
    const std::string_view values[] = {triple.target, triple.displayName, triple.indexText};
    // Made in place: a copy of an entry made apart read it back before its last store
    // had landed.
    batch_->triples.push_back({{}, true, line});
    auto& entry = batch_->triples.back();
    // NAME[N] = "VALUE";  three times, N left out.
    text.append(scan_.pieces_[0]);
    for (int i = 0; i < 3; ++i) {
      const auto before = text.size();
      AppendJsEscaped(text, values[i], '"');
      const auto size = text.size() - before;
      entry.sizes[i] = static_cast<std::uint32_t>(size);
      if (scan_.lineFrame_ + size > kIndexLineLongest) entry.escaped = false;
      text.append(scan_.pieces_[i + 1]);
    }
    if (!entry.escaped) {  // the writer fits the values as they are
      text.resize(start);
      for (int i = 0; i < 3; ++i) {
        text.append(values[i]);
        entry.sizes[i] = static_cast<std::uint32_t>(values[i].size());
      }
    }
  }

  TScanAhead& scan_;
  TLane& lane_;
  std::unique_ptr<TBatch> batch_;
  const TScannedPage* page_ = nullptr;
};

void ReturnLargeBuffersToTheSystem() { ::mallopt(M_MMAP_THRESHOLD, kLargePageBytes); }

TScanAhead::TScanAhead(const TSearchSettings& settings, const std::vector<TListedPage>& pages,
                       const TElementNames& names, int threads)
    : settings_(settings),
      pages_(pages),
      joints_{std::string(names.link) + "[", "\";\n" + std::string(names.linkName) + "[",
              "\";\n" + std::string(names.index) + "[", "\";\n"},
      pieces_{joints_[0] + std::string(kAfterNumber), joints_[1] + std::string(kAfterNumber),
              joints_[2] + std::string(kAfterNumber), joints_[3]},
      lineFrame_(std::max({names.link.size(), names.linkName.size(), names.index.size()}) +
                 ElementLineFrame()) {
  laneOf_ = std::make_unique<std::atomic<int>[]>(pages.size());
  for (std::size_t k = 0; k < pages.size(); ++k) laneOf_[k] = -1;
  threads = std::max(threads, 1);
  for (int i = 0; i < threads; ++i) {
    lanes_.push_back(std::make_unique<TLane>());
    for (std::size_t b = 0; b < kBatchesPerThread; ++b)
      lanes_.back()->spare.push_back(std::make_unique<TBatch>());
  }
  try {
    for (int i = 0; i < threads; ++i) {
      auto& lane = *lanes_[static_cast<std::size_t>(i)];
      lane.thread = std::thread([this, &lane, i] { Run(lane, i); });
    }
  } catch (...) {
    End();  // the system gave no more threads: the Save fails with its reason
    throw;
  }
}

TScanAhead::~TScanAhead() { End(); }

void TScanAhead::End() {
  Stop();
  for (auto& lane : lanes_)
    if (lane->thread.joinable()) lane->thread.join();
}

int TScanAhead::Threads(int pages) {
  // Threads beyond the CPUs the process may use only take turns on them, and the
  // writer waits whenever the thread holding its next page is not running.
  cpu_set_t allowed;
  const int cpus = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0
                       ? CPU_COUNT(&allowed)
                       : static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(std::min(cpus, pages), 1, 8);
}

void TScanAhead::Stop() {
  stop_ = true;
  for (auto& lane : lanes_) {
    std::lock_guard lock(lane->mutex);
    lane->changed.notify_all();
  }
  std::lock_guard lock(takenMutex_);
  taken_.notify_all();
}

void TScanAhead::Run(TLane& lane, int index) {
  const int total = static_cast<int>(pages_.size());
  try {
    TLaneSink sink(*this, lane);
    for (int k = nextToTake_++; k < total && !stop_; k = nextToTake_++) {
      Claim(k, index);
      if (!ScanOne(sink, lane, k)) return;
    }
    sink.HandOver();
  } catch (...) {
    // Memory ran out: the writer meets the failure when it asks for this thread's
    // next page, after what the thread handed before, or for a page no thread took,
    // and ends the Save.
    {
      std::lock_guard lock(lane.mutex);
      lane.failure = std::current_exception();
      lane.changed.notify_all();
    }
    std::lock_guard lock(takenMutex_);
    failedLane_ = index;
    taken_.notify_all();
  }
}

void TScanAhead::Claim(int k, int lane) {
  std::lock_guard lock(takenMutex_);  // the writer may wait for it
  laneOf_[static_cast<std::size_t>(k)] = lane;
  taken_.notify_all();
}

// The lane of the thread that took page `k`, once one has; -1 once the scan is stopped.
// A page no thread took once one failed is the failed lane's: its failure is thrown
// there.
int TScanAhead::LaneOf(int k, const std::function<bool()>& waiting) {
  auto& taker = laneOf_[static_cast<std::size_t>(k)];
  if (taker >= 0) return taker;
  std::unique_lock lock(takenMutex_);
  const auto known = [&] { return stop_ || taker >= 0 || failedLane_ >= 0; };
  while (!taken_.wait_for(lock, kWaitingInterval, known)) {
    lock.unlock();
    if (waiting && !waiting()) {
      Stop();
      return -1;
    }
    lock.lock();
  }
  if (stop_) return -1;
  return taker >= 0 ? taker.load() : failedLane_;
}

// False when the scan was stopped.
bool TScanAhead::ScanOne(TLaneSink& sink, TLane& lane, int k) {
  const auto& listed = pages_[static_cast<std::size_t>(k)];
  const TScannedPage page{listed.relativeName, FileNameOf(listed.path)};
  sink.SetPage(page);
  auto end = settings_.AllLinks ? ScanAllLinks(sink, lane, k) : ScanOneLinkALine(sink, k);
  if (stop_ || end.scan.result == TScanResult::Stopped) return false;
  return sink.EndPage(std::move(end));
}

TScannedPageEnd TScanAhead::ScanAllLinks(TLaneSink& sink, TLane& lane, int k) {
  const auto& listed = pages_[static_cast<std::size_t>(k)];
  const TScannedPage page{listed.relativeName, FileNameOf(listed.path)};
  TPageLineReader reader;
  if (!reader.Open(listed.path)) return {{TScanResult::CannotOpen}, SystemReason(reader.Error())};
  if (reader.Size() > kLargePageBytes) {
    sink.HandOver();  // the writer needs what came before the page to come to it
    if (!AwaitTurn(lane, k)) return {{TScanResult::Stopped}, {}};
  }
  if (!sink.Ready()) return {{TScanResult::Stopped}, {}};
  TScannedPageEnd end{ScanPageAllLinks(settings_, reader, page, sink), {}};
  if (end.scan.result == TScanResult::ReadError && end.scan.error != 0)
    end.reason = SystemReason(end.scan.error);
  return end;
}

TScannedPageEnd TScanAhead::ScanOneLinkALine(TLaneSink& sink, int k) {
  const auto& listed = pages_[static_cast<std::size_t>(k)];
  const TScannedPage page{listed.relativeName, FileNameOf(listed.path)};
  if (!sink.Ready()) return {{TScanResult::Stopped}, {}};
  sink.PageStart(nullptr);  // the page's own triple, whether the page opens or not
  int error = 0;
  const auto scanned = ScanPage(
      settings_, listed.path, page, [&](const TLinkTriple& link) { return sink.Link(link, 0); },
      &error);
  TScannedPageEnd end{{scanned}, error != 0 ? SystemReason(error) : ""};
  return end;
}

// False when the scan was stopped first.
bool TScanAhead::AwaitTurn(TLane& lane, int k) {
  std::unique_lock lock(lane.mutex);
  lane.awaitingTurn = true;
  lane.changed.wait(lock, [&] { return stop_ || asked_ >= k; });
  lane.awaitingTurn = false;
  return !stop_;
}

std::unique_ptr<TScanAhead::TBatch> TScanAhead::Take(TLane& lane) {
  std::unique_lock lock(lane.mutex);
  if (!stop_ && lane.spare.empty()) {
    ++threadsWaiting_;
    lane.changed.wait(lock, [&] { return stop_ || lane.spare.size() >= kBatchesToGoOn; });
    --threadsWaiting_;
  }
  if (stop_) return nullptr;
  auto batch = std::move(lane.spare.back());
  lane.spare.pop_back();
  batch->Clear();
  return batch;
}

void TScanAhead::Hand(TLane& lane, std::unique_ptr<TBatch> batch) {
  std::lock_guard lock(lane.mutex);
  lane.ready.push_back(std::move(batch));
  lane.changed.notify_all();
}

void TScanAhead::GiveBack(TLane& lane) {
  std::lock_guard lock(lane.mutex);
  lane.spare.push_back(std::move(lane.reading));
  if (lane.spare.size() == kBatchesToGoOn) lane.changed.notify_all();
}

// The lane's next batch; none once the scan is stopped.
std::unique_ptr<TScanAhead::TBatch> TScanAhead::Ready(TLane& lane,
                                                      const std::function<bool()>& waiting) {
  std::unique_lock lock(lane.mutex);
  const auto ready = [&] { return stop_ || !lane.ready.empty() || lane.failure; };
  if (!waiting) {
    lane.changed.wait(lock, ready);
  } else {
    while (!lane.changed.wait_for(lock, kWaitingInterval, ready)) {
      lock.unlock();
      if (!waiting()) {
        Stop();
        return nullptr;
      }
      lock.lock();
    }
  }
  if (stop_) return nullptr;
  if (lane.ready.empty()) std::rethrow_exception(lane.failure);
  auto batch = std::move(lane.ready.front());
  lane.ready.pop_front();
  return batch;
}

namespace {

// The decimal digits of an element number, counted on in place: a Save numbers
// millions of triples.
class TDecimalCounter {
 public:
  void Set(std::uint64_t n) {
    char digits[20];
    const auto end = std::to_chars(digits, digits + 20, n).ptr;
    size_ = static_cast<std::size_t>(end - digits);
    std::memcpy(digits_ + 20 - size_, digits, size_);
  }
  void Increment() {
    for (std::size_t i = 19;; --i) {
      if (i < 20 - size_) {  // 99 became 00: one more digit
        digits_[i] = '1';
        ++size_;
        return;
      }
      if (digits_[i] != '9') {
        ++digits_[i];
        return;
      }
      digits_[i] = '0';
    }
  }
  std::string_view View() const { return {digits_ + 20 - size_, size_}; }

 private:
  char digits_[20] = {};
  std::size_t size_ = 0;
};

}  // namespace

TScannedPageEnd TScanAhead::Page(int k, const std::function<bool(const TScannedTriple&)>& triple,
                                 const std::function<bool()>& waiting, TElementLines* lines) {
  if (k != next_) throw std::logic_error("the scan ahead was asked for its pages out of order");
  ++next_;
  const int taker = stop_ ? -1 : LaneOf(k, waiting);
  if (taker < 0) return {{TScanResult::Stopped}, {}};
  auto& lane = *lanes_[static_cast<std::size_t>(taker)];
  {
    // The page's thread may start a large page now. Only a thread that waits for that
    // is woken: one that waits for batches would wake for nothing once a page.
    std::lock_guard lock(lane.mutex);
    asked_ = k;
    if (lane.awaitingTurn) lane.changed.notify_all();
  }
  TDecimalCounter number;
  if (lines) number.Set(*lines->number);
  for (;;) {
    if (!lane.reading && !(lane.reading = Ready(lane, waiting)))
      return {{TScanResult::Stopped}, {}};
    auto& batch = *lane.reading;
    const auto pageEnds = batch.nextEnd < batch.ends.size();
    const auto until = pageEnds ? batch.ends[batch.nextEnd].triples : batch.triples.size();
    for (; batch.nextTriple < until; ++batch.nextTriple) {
      const auto& entry = batch.triples[batch.nextTriple];
      const char* text = batch.text.data() + batch.nextText;
      std::size_t cuts[3];
      batch.nextText += Cut(entry, joints_, cuts);
      if (entry.escaped && lines) {
        if (lines->target)
          lines->target(std::string_view(text + cuts[0] + kAfterNumber.size(), entry.sizes[0]));
        const auto digits = number.View();
        lines->text->append(text, cuts[0]).append(digits);
        lines->text->append(text + cuts[0], cuts[1] - cuts[0]).append(digits);
        lines->text->append(text + cuts[1], cuts[2] - cuts[1]).append(digits);
        lines->text->append(text + cuts[2], batch.nextText - (text - batch.text.data()) - cuts[2]);
        ++*lines->number;
        number.Increment();
        if (lines->text->size() >= lines->full && !lines->flush()) {
          Stop();
          return {{TScanResult::Stopped}, {}};
        }
        continue;
      }
      TScannedTriple scanned;
      scanned.escaped = entry.escaped;
      scanned.line = entry.line;
      std::string_view* values[] = {&scanned.target, &scanned.displayName, &scanned.indexText};
      std::size_t at = 0;
      for (int i = 0; i < 3; ++i) {
        if (entry.escaped) at = cuts[i] + kAfterNumber.size();
        *values[i] = std::string_view(text + at, entry.sizes[i]);
        at += entry.sizes[i];
      }
      if (!triple(scanned)) {
        Stop();
        return {{TScanResult::Stopped}, {}};
      }
      if (lines) number.Set(*lines->number);
    }
    if (!pageEnds) {
      GiveBack(lane);  // the page goes on in the lane's next batch
      continue;
    }
    auto end = std::move(batch.ends[batch.nextEnd++].end);
    if (batch.nextEnd == batch.ends.size() && batch.nextTriple == batch.triples.size())
      GiveBack(lane);
    return end;
  }
}

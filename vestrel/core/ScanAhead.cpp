#include "ScanAhead.h"

#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "FolderListing.h"
#include "IndexBlock.h"
#include "IndexLineFile.h"

namespace {

// A batch is handed to the writer once its values hold this many bytes; each
// thread has this many batches, so it runs at most that far ahead of the writer.
constexpr std::size_t kBatchBytes = 256 * 1024;
constexpr std::size_t kBatchesPerThread = 4;
// A page this large may hold a line of tens of MiB: it is scanned in its turn only.
constexpr off_t kLargePageBytes = 4 * 1024 * 1024;
// How often the writer, waiting for a page, tells its caller that it still waits.
constexpr std::chrono::milliseconds kWaitingInterval{100};

bool IsLargePage(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && status.st_size > kLargePageBytes;
}

// The system's reason for `error`, in words; strerror may not be called on several
// threads at once, the GNU strerror_r may.
std::string SystemReason(int error) {
  char buffer[256];
  return strerror_r(error, buffer, sizeof buffer);
}

}  // namespace

// What a thread found in part of a page, or in the whole of it.
struct TScanAhead::TBatch {
  struct TEntry {
    std::size_t sizes[3];  // of the target, display name and index text in `text`
    bool escaped;
    long line;
  };
  std::string text;  // the values of the triples, one after the other
  std::vector<TEntry> triples;
  std::optional<TScannedPageEnd> end;  // set in the page's last batch

  void Clear() {
    text.clear();
    triples.clear();
    end.reset();
  }
};

// One thread and the batches it hands to the writer, in the order it filled them.
struct TScanAhead::TLane {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::unique_ptr<TBatch>> ready;   // filled, for the writer
  std::vector<std::unique_ptr<TBatch>> spare;  // given back by the writer
  std::exception_ptr failure;                  // what ended the thread early
  std::thread thread;
};

// Puts what a page gives into batches, escaped once here rather than by the writer.
class TScanAhead::TLaneSink : public TLinkSink {
 public:
  TLaneSink(TScanAhead& scan, TLane& lane, std::unique_ptr<TBatch> batch, const TScannedPage& page)
      : scan_(scan), lane_(lane), batch_(std::move(batch)), page_(page) {}

  void PageStart(const std::string* title) override { Add(PageOwnTriple(page_, title), 0); }

  bool Link(const TLinkTriple& link, long line) override {
    Add(link, line);
    if (batch_->text.size() >= kBatchBytes) {
      scan_.Hand(lane_, std::move(batch_));
      batch_ = scan_.Take(lane_);
      if (!batch_) return false;  // stopped
    }
    return !scan_.stop_;
  }

  bool Going() override { return !scan_.stop_; }

  // The batch being filled; none once the scan was stopped.
  std::unique_ptr<TBatch>& Batch() { return batch_; }

 private:
  void Add(const TLinkTriple& triple, long line) {
    auto& text = batch_->text;
    const auto start = text.size();
    const std::string_view values[] = {triple.target, triple.displayName, triple.indexText};
    TBatch::TEntry entry{{}, true, line};
    for (int i = 0; i < 3; ++i) {
      const auto before = text.size();
      AppendJsEscaped(text, values[i], '"');
      entry.sizes[i] = text.size() - before;
      if (scan_.lineFrame_ + entry.sizes[i] > kIndexLineLongest)
        entry.escaped = false;
    }
    if (!entry.escaped) {  // the writer fits the values as they are
      text.resize(start);
      for (int i = 0; i < 3; ++i) {
        text.append(values[i]);
        entry.sizes[i] = values[i].size();
      }
    }
    batch_->triples.push_back(entry);
  }

  TScanAhead& scan_;
  TLane& lane_;
  std::unique_ptr<TBatch> batch_;
  const TScannedPage& page_;
};

TScanAhead::TScanAhead(const TSearchSettings& settings, const std::vector<TListedPage>& pages,
                       std::size_t longestName, int threads)
    : settings_(settings), pages_(pages), lineFrame_(longestName + ElementLineFrame()) {
  // A long line's buffers come from the system and go back to it when freed. Else the
  // allocator raises its threshold for that after freeing one, and each thread's arena
  // keeps tens of MB once it has scanned a large page.
  ::mallopt(M_MMAP_THRESHOLD, kLargePageBytes);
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

int TScanAhead::Threads() {
  // As many as there are cores, up to 8: the writer's share of the work is small, and a thread
  // that waits for it sleeps.
  const auto cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores, 1, 8);
}

void TScanAhead::Stop() {
  stop_ = true;
  for (auto& lane : lanes_) {
    std::lock_guard lock(lane->mutex);
    lane->changed.notify_all();
  }
}

void TScanAhead::Run(TLane& lane, int first) {
  const int total = static_cast<int>(pages_.size());
  const int step = static_cast<int>(lanes_.size());
  try {
    for (int k = first; k < total && !stop_; k += step) ScanOne(lane, k);
  } catch (...) {
    // Memory ran out: the writer meets the failure when it asks for this thread's
    // next page, after what the thread handed before, and ends the Save.
    std::lock_guard lock(lane.mutex);
    lane.failure = std::current_exception();
    lane.changed.notify_all();
  }
}

void TScanAhead::ScanOne(TLane& lane, int k) {
  const auto& listed = pages_[static_cast<std::size_t>(k)];
  if (IsLargePage(listed.path) && !AwaitTurn(lane, k)) return;
  auto batch = Take(lane);
  if (!batch) return;
  const TScannedPage page{listed.relativeName, FileNameOf(listed.path)};
  TLaneSink sink(*this, lane, std::move(batch), page);
  errno = 0;
  TScannedPageEnd end{ScanPageAllLinks(settings_, listed.path, page, sink), {}};
  const auto result = end.scan.result;
  if ((result == TScanResult::CannotOpen || result == TScanResult::ReadError) && errno != 0)
    end.reason = SystemReason(errno);
  if (!sink.Batch() || stop_) return;  // stopped: the writer reads no more
  sink.Batch()->end = std::move(end);
  Hand(lane, std::move(sink.Batch()));
}

// False when the scan was stopped first.
bool TScanAhead::AwaitTurn(TLane& lane, int k) {
  std::unique_lock lock(lane.mutex);
  lane.changed.wait(lock, [&] { return stop_ || asked_ >= k; });
  return !stop_;
}

std::unique_ptr<TScanAhead::TBatch> TScanAhead::Take(TLane& lane) {
  std::unique_lock lock(lane.mutex);
  if (!stop_ && lane.spare.empty()) {
    ++threadsWaiting_;
    lane.changed.wait(lock, [&] { return stop_ || !lane.spare.empty(); });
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

TScannedPageEnd TScanAhead::Page(int k, const std::function<bool(const TScannedTriple&)>& triple,
                                 const std::function<bool()>& waiting) {
  if (k != next_) throw std::logic_error("the scan ahead was asked for its pages out of order");
  ++next_;
  auto& lane = *lanes_[static_cast<std::size_t>(k) % lanes_.size()];
  {
    std::lock_guard lock(lane.mutex);
    asked_ = k;  // the page's thread may start a large page now
    lane.changed.notify_all();
  }
  for (;;) {
    auto batch = Ready(lane, waiting);
    if (!batch) return {{TScanResult::Stopped}, {}};
    std::string_view text = batch->text;
    bool going = true;
    for (const auto& entry : batch->triples) {
      TScannedTriple scanned;
      scanned.target = text.substr(0, entry.sizes[0]);
      scanned.displayName = text.substr(entry.sizes[0], entry.sizes[1]);
      scanned.indexText = text.substr(entry.sizes[0] + entry.sizes[1], entry.sizes[2]);
      scanned.escaped = entry.escaped;
      scanned.line = entry.line;
      text.remove_prefix(entry.sizes[0] + entry.sizes[1] + entry.sizes[2]);
      if (!(going = triple(scanned))) break;
    }
    auto end = std::move(batch->end);
    {
      std::lock_guard lock(lane.mutex);
      lane.spare.push_back(std::move(batch));
      lane.changed.notify_all();
    }
    if (!going) {
      Stop();
      return {{TScanResult::Stopped}, {}};
    }
    if (end) return std::move(*end);
  }
}

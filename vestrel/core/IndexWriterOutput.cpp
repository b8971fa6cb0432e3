#include "IndexWriterOutput.h"

#include <algorithm>
#include <cerrno>

namespace {

// The disk is told to take the bytes every few megabytes, while the pages are still
// being scanned: the sync at the end then waits for the last of them only. At first
// every megabyte, then as often as half of what was written: an index of a few
// megabytes, all written by the end of the scan, waited 5 ms of the PostgreSQL manual's
// 30 ms for its sync with 8 MiB, and telling the disk every megabyte all along made
// the Save of a 400 MB index a tenth slower.
constexpr std::size_t kWritebackFirst = 1024 * 1024;
constexpr std::size_t kWritebackMost = 8 * 1024 * 1024;

}  // namespace

TOutputThread::TOutputThread() : thread_([this] { Run(); }) {}

TOutputThread::~TOutputThread() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

int TOutputThread::Hand(TLineFile& file, std::string& block) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !full_; });
  if (error_ != 0) return error_;
  file_ = &file;
  writing_.swap(block);
  block.clear();
  full_ = true;
  changed_.notify_all();
  return 0;
}

int TOutputThread::Finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !full_; });
  return error_;
}

void TOutputThread::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return full_ || ending_; });
    if (!full_) return;
    lock.unlock();
    const int error = Write();  // the block and the file are the thread's while full_
    lock.lock();
    error_ = error;
    full_ = false;
    changed_.notify_all();
  }
}

int TOutputThread::Write() {
  bool ok = WriteText(*file_, writing_, true);
  unsynced_ += writing_.size();
  written_ += writing_.size();
  if (ok && unsynced_ >= std::clamp(written_ / 2, kWritebackFirst, kWritebackMost)) {
    ok = StartWriteback(*file_, true);
    unsynced_ = 0;
  }
  return ok ? 0 : (file_->error != 0 ? file_->error : EIO);
}

#include "IndexWriterOutput.h"

#include <cerrno>

namespace {

// The disk is told to take the bytes every few megabytes, while the pages are still
// being scanned: the sync at the end then waits for the last of them only.
constexpr std::size_t kWritebackBytes = 8 * 1024 * 1024;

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

bool TOutputThread::Hand(TLineFile& file, std::string& block) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !full_; });
  if (error_ != 0) {
    errno = error_;
    return false;
  }
  file_ = &file;
  writing_.swap(block);
  block.clear();
  full_ = true;
  changed_.notify_all();
  return true;
}

bool TOutputThread::Finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !full_; });
  if (error_ != 0) errno = error_;
  return error_ == 0;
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
  errno = 0;
  bool ok = WriteText(*file_, writing_, true);
  unsynced_ += writing_.size();
  if (ok && unsynced_ >= kWritebackBytes) {
    ok = StartWriteback(*file_, true);
    unsynced_ = 0;
  }
  return ok ? 0 : (errno != 0 ? errno : EIO);
}

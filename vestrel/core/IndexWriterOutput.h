#pragma once
// The Save's writes on a thread of their own. The Save makes the index's lines a
// block at a time on one thread, and putting a block into the file costs the system
// about as long as making it: with the writes behind it, the two overlap. Two blocks
// at most are held, the one being made and the one being written.

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "LineFile.h"

class TOutputThread {
 public:
  TOutputThread();
  TOutputThread(const TOutputThread&) = delete;
  TOutputThread& operator=(const TOutputThread&) = delete;
  // Writes what it was handed, then ends the thread.
  ~TOutputThread();

  // Takes `block` to be written to `file` (which must stay open until Finish) and
  // gives back an empty string with the storage of an earlier block. Waits while the
  // block handed before is being written. 0, or the error number of a write that
  // failed; nothing more is written then.
  int Hand(TLineFile& file, std::string& block);
  // Waits until every block handed is written: 0, or the error number of a write that
  // failed.
  int Finish();

 private:
  void Run();
  int Write();

  std::mutex mutex_;
  std::condition_variable changed_;
  TLineFile* file_ = nullptr;
  std::string writing_;  // the block the thread writes, while full_
  bool full_ = false;
  bool ending_ = false;
  int error_ = 0;             // the error number of the write that failed
  std::size_t unsynced_ = 0;  // bytes written since the disk was last told to take them
  std::size_t written_ = 0;   // bytes written in all
  std::thread thread_;        // last: it starts once the rest is made
};

#pragma once
// Saving that never loses the old file.
//
// TFileReplacement opens a new file beside the target (same folder, so the final
// rename is atomic) and puts it in place of the target only on Commit, after every
// byte was written, made durable (fsync) and the file closed cleanly. A replacement
// that is destroyed without a successful Commit removes its new file and leaves the
// target as it was.
//
// The new file is named TARGET.new-PID-NUMBER and registered with the signal clean-up
// (TemporaryFiles.h): an interrupted Save leaves nothing behind. The replacement holds
// its new file's owner lock for as long as it lives, and Open removes the new files of
// earlier Saves in the same folder, of any target, whose lock nobody holds (a killed
// process).

#include <optional>
#include <string>

#include "LineFile.h"
#include "TemporaryFiles.h"

// The system calls that make a replacement durable and put it in place, in the order
// a Commit makes them: the new file's data to the disk, the rename, the folder to the
// disk. Each returns 0 or an errno value. A test passes its own to see the order, or
// to make a step fail.
class TReplacementCalls {
 public:
  virtual ~TReplacementCalls() = default;
  virtual int SyncFile(int fd, const std::string& path);
  virtual int Rename(const std::string& from, const std::string& to);
  virtual int SyncFolder(const std::string& folder);
};

// The outcome of a replacement step: true, or false with what failed and the system's
// reason ("/home/a/doc.ini: No space left on device").
struct TReplaceResult {
  std::string error;
  explicit operator bool() const { return error.empty(); }
};

// Makes the names in `folder` durable (fsync of the folder): 0 or an errno value, which
// callers that have already put their files in place leave aside (some file systems
// refuse fsync on a folder).
int SyncFolder(const std::string& folder);

// When a rename into a folder is made durable.
enum class TFolderSync { Now, Later };

class TFileReplacement {
 public:
  // `calls` (the system's by default) must outlive the replacement, as must `folders`
  // when given: the run's listings, where Open looks for leftovers (else it lists the
  // target's folder).
  explicit TFileReplacement(std::string target, TReplacementCalls& calls = SystemCalls(),
                            TListedFolders* folders = nullptr);
  TFileReplacement(const TFileReplacement&) = delete;
  TFileReplacement& operator=(const TFileReplacement&) = delete;
  ~TFileReplacement();

  const std::string& Target() const { return target_; }

  // Points `file.name` at a fresh file beside the target and opens it for writing.
  TReplaceResult Open(TLineFile& file);
  // Closes `file` and renames it over the target. Fails (the target untouched, the new
  // file removed when the replacement ends) when a write failed, the data could not be
  // made durable, the close reported an error or the rename failed.
  TReplaceResult Commit(TLineFile& file);

  // Commit in its two steps, for a run that replaces several files all or none:
  // Finish every new file (written whole, durable, closed) and only then put each in
  // place. A replacement that ends finished but not in place removes its new file.
  // With TFolderSync::Later the rename is not made durable: the caller syncs the
  // folder once for all its files.
  TReplaceResult Finish(TLineFile& file);
  // Hands the lines written so far to the system and has it start writing them to the
  // disk, without waiting: a run that starts every file first and then syncs waits for
  // the disk once for all of them, not once a file. Finish still makes each durable.
  void StartSync(TLineFile& file);
  TReplaceResult PutInPlace(TFolderSync sync = TFolderSync::Now);

  // The system's own calls, which a replacement makes unless given others.
  static TReplacementCalls& SystemCalls();

 private:
  std::string target_;
  TReplacementCalls& calls_;
  TListedFolders* folders_;
  std::optional<TRegisteredPath> temporary_;
  TOwnerLock lock_;  // of the new file, which keeps it after the rename
  bool finished_ = false;
  bool committed_ = false;
};

#pragma once
// Saving that never loses the old file.
//
// TFileReplacement opens a new file beside the target (same folder, so the final
// rename is atomic) and puts it in place of the target only on Commit, after every
// byte was written and the file closed cleanly. A replacement that is destroyed
// without a successful Commit removes its new file and leaves the target as it was.

#include <string>

#include "LineFile.h"

class TFileReplacement {
 public:
  explicit TFileReplacement(std::string target);
  TFileReplacement(const TFileReplacement&) = delete;
  TFileReplacement& operator=(const TFileReplacement&) = delete;
  ~TFileReplacement();

  const std::string& Target() const { return target_; }

  // Points `file.name` at a fresh file beside the target and opens it for writing.
  bool Open(TLineFile& file);
  // Closes `file` and renames it over the target. False (the target untouched) when
  // a write failed, the close reported an error or the rename failed.
  bool Commit(TLineFile& file);

 private:
  std::string target_;
  std::string temporary_;
  bool committed_ = false;
};

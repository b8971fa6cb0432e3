#pragma once
// A private folder for the work files of one run: in the user's runtime folder
// ($XDG_RUNTIME_DIR, when it is the user's own and nobody else may enter it), else in
// the system's temporary folder. It is private (0700) from the moment it exists, and
// removed with its files when the object ends or a signal ends the program. The
// object holds the lock of the folder's lock file for as long as it lives, so that the
// next run with the same prefix removes the folder a killed process left, and only
// that (RemoveLeftovers). Its name carries the process id (TemporaryName).

#include <deque>
#include <optional>
#include <string>

#include "TemporaryFiles.h"

class TWorkFolder {
 public:
  // `prefix` names the folder: "vestrel-save-" gives "/run/user/1000/vestrel-save-4711-93852…".
  explicit TWorkFolder(const std::string& prefix);
  TWorkFolder(const TWorkFolder&) = delete;
  TWorkFolder& operator=(const TWorkFolder&) = delete;
  ~TWorkFolder();

  // Empty when the folder could not be made; Error() then says why.
  const std::string& Path() const { return path_; }
  const std::string& Error() const { return error_; }

  // The path of the work file `name` in the folder, registered so that a signal
  // removes it before the folder.
  std::string File(const std::string& name);

 private:
  std::string File(const std::string& folder, const std::string& name);

  std::string path_;
  std::string error_;
  std::optional<TRegisteredPath> registered_;
  std::deque<TRegisteredPath> files_;  // a deque keeps each registered string in place
  TOwnerLock lock_;                    // held while the destructor removes the folder
};

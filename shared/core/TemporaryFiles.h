#pragma once
// Temporary files that neither a signal nor a killed run leaves behind.
//
// While a Save or an export writes, each of its temporary files and folders is
// registered here. SIGINT, SIGTERM and SIGHUP then remove what is registered and end
// the program as the signal would have (the default action, so the usual status).
// SIGXFSZ is ignored, so a file-size limit fails the write, which the caller reports.
//
// SIGKILL cannot be handled. Temporary names carry their process's id instead
// (TemporaryName), and RemoveLeftovers, called before a new temporary is made,
// removes those whose process no longer runs.

#include <atomic>
#include <string>
#include <string_view>

// Ignores SIGXFSZ, and sets the clean-up handlers once per process. A signal that was
// ignored when the program started (nohup's SIGHUP) stays ignored, and a handler set
// by someone else stays. Every registration and replacement calls this; callers may
// call it earlier.
void InstallSignalCleanup();

// Keeps `path` in the registry for as long as the object lives. A registered file is
// unlinked by the handler, a registered folder removed (rmdir) after every file. The
// registry has a fixed size: past it a path is not registered, and its leftover is
// left to the next run. A signal handled by another thread while this thread frees
// the registration is not covered: the Saves run on one thread.
class TRegisteredPath {
 public:
  enum class Kind { File, Folder };
  TRegisteredPath(std::string path, Kind kind);
  TRegisteredPath(const TRegisteredPath&) = delete;
  TRegisteredPath& operator=(const TRegisteredPath&) = delete;
  ~TRegisteredPath();

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::atomic<const char*>* slot_ = nullptr;
};

// `prefix` followed by this process's id, "-" and a random number: "x.htm.new-4711-93852".
std::string TemporaryName(std::string_view prefix);

// Removes each entry of `folder` named as TemporaryName(prefix) names them whose
// process no longer runs (a file, or a folder with what it holds). Entries of running
// processes, of this one and anything else stay; errors are ignored, since a
// leftover that stays does no harm to the run that found it.
void RemoveLeftovers(const std::string& folder, std::string_view prefix);

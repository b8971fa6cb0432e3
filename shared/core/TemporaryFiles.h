#pragma once
// Temporary files that neither a signal nor a killed run leaves behind.
//
// While a Save or an export writes, each of its temporary files and folders is
// registered here. SIGINT, SIGTERM and SIGHUP then remove what is registered and end
// the program as the signal would have (the default action, so the usual status).
// SIGXFSZ is ignored, so a file-size limit fails the write, which the caller reports.
//
// SIGKILL cannot be handled, and a run on another machine sharing the folder, or in
// another PID namespace, cannot be asked whether it still runs. So each temporary file
// and work folder carries a lock of its owner (TOwnerLock: an open-file-description
// lock, which the system drops when the owner ends, however it ends), and
// RemoveLeftovers, called before a new temporary is made, removes only those whose
// lock it can take. Temporary names still carry the process id (TemporaryName), for
// people reading the folder.
//
// A name alone does not make a file a leftover: a user may keep "x.html.old-2023-12".
// So each temporary name ends in a check number that the run computes from the name's
// other parts, the user and the identity of the folder (its device and inode), which a
// file downloaded or unpacked into a folder cannot know. Only a name whose check
// holds is taken for a leftover, and only an entry that the running user owns.

#include <atomic>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Ignores SIGXFSZ, and sets the clean-up handlers once per process. A signal that was
// ignored when the program started (nohup's SIGHUP) stays ignored, and a handler set
// by someone else stays. Every registration and replacement calls this; callers may
// call it earlier.
void InstallSignalCleanup();

// Keeps `path` in the registry for as long as the object lives. A registered file is
// unlinked by the handler, a registered folder removed (rmdir) after every file. The
// registry has a fixed size: past it a path is not registered, and its leftover is
// left to the next run. Registrations are made and freed on one thread, the one that
// writes: a signal handled by another thread while this one frees a registration is
// not covered. A Save's scan threads (up to 8) make and free none, and each of them
// ends before the Save frees its registrations: they live inside the writer's step,
// so the signal finds every path of the Save still registered, whichever thread it
// interrupts.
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

// `prefix` followed by this process's id, "-" and a random number that ends in the
// check of the name in `folder`: "x.htm.new-4711-938520123456789".
std::string TemporaryName(const std::string& folder, std::string_view prefix);
// The name TemporaryName gives for process `pid` and random number `number`.
std::string MarkedName(const std::string& folder, std::string_view prefix, long pid,
                       unsigned long number);
// Whether `name` is one that TemporaryName(folder, prefix) gives, check included.
bool IsMarkedName(const std::string& folder, std::string_view prefix, std::string_view name);

// Proof that this process uses a temporary: a write lock on an open file description
// of it (fcntl F_OFD_SETLK), held for as long as the object lives. A work folder is
// owned through its lock file (kFolderLockName). The lock is the file's, not the
// name's: it stays with the file through a rename.
class TOwnerLock {
 public:
  TOwnerLock() = default;
  TOwnerLock(const TOwnerLock&) = delete;
  TOwnerLock& operator=(const TOwnerLock&) = delete;
  ~TOwnerLock();

  // Locks the file that `fd` (open for writing) has open, through a duplicate of `fd`,
  // so that closing `fd` keeps the lock. False, with errno EEXIST, when another holds a
  // lock on it or `path` no longer names that file (a leftover removal took it first).
  // On a file system without such locks it holds none, and nobody can claim the file.
  bool Take(int fd, const std::string& path);
  // Creates the lock file `path` (it must not exist) and locks it.
  bool Create(const std::string& path);
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The lock file inside a work folder.
inline constexpr std::string_view kFolderLockName = ".owner-lock";

// The names of one folder's entries, listed once, for a run that makes temporaries
// for many targets there (the export of every document of a folder): the leftovers
// of each target are looked for among the names that begin with its prefix, not in a
// listing of the folder a target.
//
// A followed listing (TListedFolders) also learns what changes in the folder after it
// was read, from the system's notices of names made and removed (inotify), so that
// Refresh makes it the folder as it is without reading it again: a library's folder
// holds thousands of pages, and reading it for each document took most of an export's
// time. Where the system cannot tell every change (a folder shared over the network,
// where another machine's changes give no notice; notices lost because too many came
// at once), Refresh reads the folder again.
class TFolderNames {
 public:
  using TNames = std::set<std::string, std::less<>>;
  // Some of the names, for a range-for.
  struct TNameRange {
    TNames::const_iterator first, last;
    TNames::const_iterator begin() const { return first; }
    TNames::const_iterator end() const { return last; }
  };
  enum class TFollow { No, Yes };

  explicit TFolderNames(std::string folder, TFollow follow = TFollow::No);
  TFolderNames(const TFolderNames&) = delete;
  TFolderNames& operator=(const TFolderNames&) = delete;
  ~TFolderNames();

  const std::string& Folder() const { return folder_; }
  // The names as the folder holds them now: from the notices since, when followed,
  // else read again.
  void Refresh();
  // The names listed that begin with `lead`, in the order of their bytes.
  TNameRange StartingWith(std::string_view lead) const;
  // The path of the entry `name`, as a listing of the folder gives it.
  std::string PathOf(std::string_view name) const;
  // IsMarkedName and TemporaryName for this folder, as it was when it was listed.
  bool IsMarked(std::string_view prefix, std::string_view name) const;
  std::string TemporaryName(std::string_view prefix) const;
  // True the first time a kind of leftover (`what`) is asked about: a run looks for the
  // leftovers of every target of a kind once a folder, not once a target.
  bool FirstLook(std::string_view what);

  // Files to remove once the folder's names have been made durable `syncs` times more
  // (SyncFolder), their owner locks held until then: an export's journal, which may go
  // only once the pages' new names are on the disk, and what it kept aside, only once
  // the journal's removal is. A run of many exports so makes a folder durable once an
  // export instead of three times. When the listing ends, it makes the folder durable
  // as often as what waits needs and removes it.
  void RemoveOnceDurable(std::vector<std::string> paths, std::deque<TOwnerLock> locks, int syncs);
  // The folder's names were made durable: what waited for it goes.
  void Durable();

 private:
  void Read();
  bool Follow();

  std::string folder_;
  unsigned long long user_ = 0, device_ = 0, inode_ = 0;  // what the names' checks hold
  TNames names_;
  int notices_ = -1;  // the inotify descriptor of a followed folder
  TNames looked_;     // for FirstLook
  struct TWaiting {   // for RemoveOnceDurable
    std::vector<std::string> paths;
    std::deque<TOwnerLock> locks;
    int syncs;
  };
  std::list<TWaiting> waiting_;
};

// The folders that one run looks for leftovers in, each listed the first time it is
// asked for, followed, and then shared by every target of the run.
class TListedFolders {
 public:
  TFolderNames& Of(const std::string& folder);
  // The listing of `folder` if the run has one.
  TFolderNames* Find(const std::string& folder);

 private:
  std::map<std::string, TFolderNames, std::less<>> folders_;
};

// What a leftover removal does with a claimed entry before removing it, its lock held:
// false keeps the entry (to be tried again by a later run).
using TLeftoverFinish = std::function<bool(const std::string& path)>;

// What a leftover removal looks for: temporary files, or work folders.
enum class TLeftoverKind { File, Folder };

// The prefix of a temporary name that `name` would have, or empty: lets one removal
// look for the temporaries of many targets.
using TPrefixOf = std::function<std::string(std::string_view name)>;

// Removes each entry of `folder` of `kind` that the running user owns, named as
// TemporaryName(folder, prefix) names them (check included), whose lock can be taken:
// a regular file, or a folder whose lock file is its own and that holds regular files
// only (a folder with anything else in it stays whole). The entries of live owners, on
// this machine or any other sharing the folder, and anything else stay; errors are
// ignored, since a leftover that stays does no harm to the run that found it.
// `finish`, when given, runs first on each claimed entry.
void RemoveLeftovers(const std::string& folder, std::string_view prefix, TLeftoverKind kind,
                     const TLeftoverFinish& finish = {});
// The same among the names of a folder listed before.
void RemoveLeftovers(const TFolderNames& names, std::string_view prefix, TLeftoverKind kind,
                     const TLeftoverFinish& finish = {});
// The same for the names of `names` that begin with `lead`, each with the prefix
// `prefixOf` gives it.
void RemoveLeftovers(const TFolderNames& names, std::string_view lead, const TPrefixOf& prefixOf,
                     TLeftoverKind kind, const TLeftoverFinish& finish = {});

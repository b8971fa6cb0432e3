#include "TemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <mutex>
#include <random>
#include <vector>

#include "FolderListing.h"

namespace fs = std::filesystem;

namespace {

// Fixed arrays, so that the handler reads nothing that an allocation could move.
// An export holds a temporary file for every page until all are complete.
constexpr std::size_t kFileSlots = 8192;
constexpr std::size_t kFolderSlots = 64;
std::atomic<const char*> fileSlots[kFileSlots];
std::atomic<const char*> folderSlots[kFolderSlots];
static_assert(std::atomic<const char*>::is_always_lock_free, "the handler reads the slots");

constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Async-signal-safe: atomic loads, unlink, rmdir, signal and raise only.
extern "C" void RemoveRegisteredAndEnd(int signal) {
  for (auto& slot : fileSlots)
    if (const char* path = slot.load()) unlink(path);
  for (auto& slot : folderSlots)
    if (const char* path = slot.load()) rmdir(path);
  // The default action ends the program with the usual status once the handler returns
  // (the signal stays blocked until then).
  ::signal(signal, SIG_DFL);
  raise(signal);
}

std::atomic<const char*>* Claim(std::atomic<const char*>* slots, std::size_t count,
                                const char* path) {
  for (std::size_t i = 0; i < count; ++i) {
    const char* empty = nullptr;
    if (slots[i].compare_exchange_strong(empty, path)) return &slots[i];
  }
  return nullptr;
}

// A lock on the whole file, of the open file description: held until its last
// descriptor closes, not given up when the process closes another descriptor of it.
bool LockWhole(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Whether `path` still names the file `fd` has open (not a link to it).
bool NamesOpenFile(int fd, const std::string& path) {
  struct stat opened {
  }, named{};
  return fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Keeps `fd` when it is a regular file that `path` names and `type` locks it; else
// closes it. -1 when not kept.
int LockedOrClosed(int fd, const std::string& path, short type) {
  if (fd < 0) return -1;
  struct stat status {};
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && LockWhole(fd, type) &&
      NamesOpenFile(fd, path))
    return fd;
  ::close(fd);
  return -1;
}

// A descriptor that holds the lock of the leftover file `path`, or -1. A read lock
// suffices: it conflicts with the owner's write lock, and a file that this user may
// only read can still be claimed.
int ClaimFile(const std::string& path) {
  return LockedOrClosed(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC), path,
                        F_RDLCK);
}

// The same for the leftover folder `path`, through its lock file. A folder without
// one gets one now: its owner, if it is still starting, then fails to create it and
// starts again under another name.
int ClaimFolder(const std::string& path) {
  const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return -1;
  const std::string lockName(kFolderLockName);
  const int fd = ::openat(folder, lockName.c_str(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  ::close(folder);
  return LockedOrClosed(fd, JoinPath(path, lockName), F_WRLCK);
}

// The process id in `name` after `prefix`, when the name has TemporaryName's form.
pid_t ProcessOf(std::string_view name, std::string_view prefix) {
  if (name.substr(0, prefix.size()) != prefix) return 0;
  const char* first = name.data() + prefix.size();
  const char* last = name.data() + name.size();
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(first, last, pid);
  if (ec != std::errc() || end == first || end == last || *end != '-' || pid <= 0) return 0;
  const std::string_view number(end + 1, static_cast<std::size_t>(last - end - 1));
  if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  return pid;
}

}  // namespace

void InstallSignalCleanup() {
  // Each time, not once: a Save must fail its write on a file-size limit even when
  // something set SIGXFSZ back since the last Save.
  ::signal(SIGXFSZ, SIG_IGN);
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_handler = RemoveRegisteredAndEnd;
    sigemptyset(&action.sa_mask);
    for (int signal : kCleanedSignals) sigaddset(&action.sa_mask, signal);
    for (int signal : kCleanedSignals) {
      struct sigaction old {};
      if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_DFL &&
          !(old.sa_flags & SA_SIGINFO))
        sigaction(signal, &action, nullptr);
    }
  });
}

TRegisteredPath::TRegisteredPath(std::string path, Kind kind) : path_(std::move(path)) {
  InstallSignalCleanup();
  slot_ = kind == Kind::File ? Claim(fileSlots, kFileSlots, path_.c_str())
                             : Claim(folderSlots, kFolderSlots, path_.c_str());
}

TRegisteredPath::~TRegisteredPath() {
  if (slot_ != nullptr) slot_->store(nullptr);
}

std::string TemporaryName(std::string_view prefix) {
  static std::mt19937_64 random{std::random_device{}()};
  return std::string(prefix) + std::to_string(getpid()) + "-" +
         std::to_string(random() % 1000000000ULL);
}

TOwnerLock::~TOwnerLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool TOwnerLock::Take(int fd, const std::string& path) {
  const int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) return false;
  const bool locked = LockWhole(own, F_WRLCK);
  const bool conflict = !locked && (errno == EAGAIN || errno == EACCES);
  if (!conflict && NamesOpenFile(own, path)) {
    // A file system without these locks lets nobody claim the file: it stays ours
    // without one.
    if (locked)
      fd_ = own;
    else
      ::close(own);
    return true;
  }
  ::close(own);
  errno = EEXIST;  // another has it: a caller starts again under a fresh name
  return false;
}

bool TOwnerLock::Create(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool taken = Take(fd, path);
  const int error = errno;
  ::close(fd);
  errno = error;
  return taken;
}

namespace {

thread_local TLeftoverScanOnce* scanOnce = nullptr;

// Every name of the folder, as the system gives it.
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
  }
  return names;
}

}  // namespace

TLeftoverScanOnce::TLeftoverScanOnce() { scanOnce = this; }
TLeftoverScanOnce::~TLeftoverScanOnce() { scanOnce = nullptr; }

std::vector<std::string>& TLeftoverScanOnce::NamesOf(const std::string& folder) {
  const auto [at, added] = names_.try_emplace(folder);
  if (added) at->second = NamesIn(folder);
  return at->second;
}

void RemoveLeftovers(const std::string& folder, std::string_view prefix,
                     const TLeftoverFinish& finish) {
  // The names are read as the system gives them and only a temporary's becomes a path:
  // an export looks through its folder for each page it writes, and a library's folder
  // holds a thousand pages (exporting 529 documents of QtCore spent 80% of its time
  // making a path of every name).
  const std::string where = folder.empty() ? "." : folder;
  std::vector<std::string> read;
  std::vector<std::string>& names =
      scanOnce && !finish ? scanOnce->NamesOf(where) : (read = NamesIn(where));
  std::vector<std::string> leftovers;
  std::erase_if(names, [&](const std::string& name) {
    if (ProcessOf(name, prefix) == 0) return false;
    leftovers.push_back(name);
    return true;
  });
  for (const auto& name : leftovers) {
    const std::string path = (fs::path(where) / name).string();
    std::error_code ignored;
    const bool isFolder = fs::is_directory(fs::symlink_status(path, ignored));
    const int claim = isFolder ? ClaimFolder(path) : ClaimFile(path);
    if (claim < 0) continue;
    // Removed while the lock is held: a starting owner that lost the race sees its
    // file gone once it gets the lock, and starts again.
    if (!finish || finish(path)) fs::remove_all(path, ignored);
    ::close(claim);
  }
}

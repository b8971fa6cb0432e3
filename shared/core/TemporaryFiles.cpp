#include "TemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <random>
#include <vector>

#include "FileReplacement.h"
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

// The same for the leftover folder `path`, through its lock file; -1 with errno
// ENOENT for a folder without one (its owner was still making it, or it is not a
// work folder).
int ClaimFolder(const std::string& path) {
  const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return -1;
  const std::string lockName(kFolderLockName);
  const int fd = ::openat(folder, lockName.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  const int error = errno;
  ::close(folder);
  errno = error;
  return LockedOrClosed(fd, JoinPath(path, lockName), F_WRLCK);
}

// What the check of a temporary name depends on besides the name: who runs, and
// which folder the name is in (not its path: a folder that is moved keeps them).
struct TFolderIdentity {
  unsigned long long user = 0, device = 0, inode = 0;
};

TFolderIdentity IdentityOf(const std::string& folder) {
  TFolderIdentity identity{static_cast<unsigned long long>(geteuid())};
  struct stat status {};
  if (::stat(folder.empty() ? "." : folder.c_str(), &status) == 0) {
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
  }
  return identity;
}

// FNV-1a over the bytes of `text`, from `hash`.
std::uint64_t Hashed(std::uint64_t hash, std::string_view text) {
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

constexpr std::size_t kCheckDigits = 10;

std::string Marked(const TFolderIdentity& identity, std::string_view prefix, long pid,
                   unsigned long number) {
  const std::string head = std::string(prefix) + std::to_string(pid) + "-" + std::to_string(number);
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const auto part : {identity.user, identity.device, identity.inode})
    hash = Hashed(hash, std::to_string(part) + "/");
  hash = Hashed(hash, head);
  std::string check = std::to_string(hash % 10000000000ULL);
  return head + std::string(kCheckDigits - check.size(), '0') + check;
}

// Whether `name` is Marked's for some process id and number.
bool IsMarked(const TFolderIdentity& identity, std::string_view prefix, std::string_view name) {
  if (!name.starts_with(prefix)) return false;
  const std::string_view rest = name.substr(prefix.size());
  const auto dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0) return false;
  const std::string_view number = rest.substr(dash + 1);
  if (number.size() <= kCheckDigits) return false;
  long pid = 0;
  unsigned long random = 0;
  const auto [pidEnd, pidError] = std::from_chars(rest.data(), rest.data() + dash, pid);
  const auto [end, error] =
      std::from_chars(number.data(), number.data() + number.size() - kCheckDigits, random);
  if (pidError != std::errc() || pidEnd != rest.data() + dash || error != std::errc() ||
      end != number.data() + number.size() - kCheckDigits || pid <= 0)
    return false;
  return Marked(identity, prefix, pid, random) == name;
}

// Removes the work folder `path` when every entry is a regular file; one that holds
// anything else (a folder, a link, a device) is not the program's own and stays.
void RemoveFolderOfFiles(const std::string& path) {
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
    struct stat status {};
    if (::lstat(it->path().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return;
    files.push_back(it->path().string());
  }
  if (ec) return;
  for (const auto& file : files) ::unlink(file.c_str());
  ::rmdir(path.c_str());
}

// The random part of a temporary name.
unsigned long RandomNumber() {
  static std::mt19937_64 random{std::random_device{}()};
  static std::mutex mutex;
  const std::lock_guard lock(mutex);
  return random() % 1000000000ULL;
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

std::string MarkedName(const std::string& folder, std::string_view prefix, long pid,
                       unsigned long number) {
  return Marked(IdentityOf(folder), prefix, pid, number);
}

std::string TemporaryName(const std::string& folder, std::string_view prefix) {
  return MarkedName(folder, prefix, getpid(), RandomNumber());
}

bool IsMarkedName(const std::string& folder, std::string_view prefix, std::string_view name) {
  return IsMarked(IdentityOf(folder), prefix, name);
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

TFolderNames::TFolderNames(std::string folder, TFollow follow) : folder_(std::move(folder)) {
  // Followed from before the reading, so that no change falls between the two.
  if (follow == TFollow::Yes && !Follow() && notices_ >= 0) {
    ::close(notices_);
    notices_ = -1;
  }
  Read();
}

TFolderNames::~TFolderNames() {
  while (!waiting_.empty()) {
    SyncFolder(folder_);
    Durable();
  }
  if (notices_ >= 0) ::close(notices_);
}

void TFolderNames::RemoveOnceDurable(std::vector<std::string> paths, std::deque<TOwnerLock> locks,
                                     int syncs) {
  waiting_.push_back({std::move(paths), std::move(locks), syncs});
}

void TFolderNames::Durable() {
  for (auto waiting = waiting_.begin(); waiting != waiting_.end();) {
    if (--waiting->syncs > 0) {
      ++waiting;
      continue;
    }
    for (const auto& path : waiting->paths) ::unlink(path.c_str());
    waiting = waiting_.erase(waiting);  // and its locks with it
  }
}

namespace {

// File systems where every change of a folder gives this machine a notice: the local
// ones. Over a network, another machine's changes give none.
bool ChangesAreNoticed(const std::string& folder) {
  struct statfs system {};
  if (::statfs(folder.c_str(), &system) != 0) return false;
  constexpr long kLocal[] = {0xEF53 /* ext2-4 */, 0x58465342 /* xfs */, 0x9123683E /* btrfs */,
                             0x01021994 /* tmpfs */, static_cast<long>(0xF2F52010) /* f2fs */};
  return std::ranges::find(kLocal, static_cast<long>(system.f_type)) != std::end(kLocal);
}

}  // namespace

bool TFolderNames::Follow() {
  const std::string path = folder_.empty() ? "." : folder_;
  if (!ChangesAreNoticed(path)) return false;
  notices_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  return notices_ >= 0 && ::inotify_add_watch(notices_, path.c_str(),
                                              IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                                  IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR) >= 0;
}

void TFolderNames::Read() {
  const TFolderIdentity identity = IdentityOf(folder_);
  user_ = identity.user;
  device_ = identity.device;
  inode_ = identity.inode;
  names_.clear();
  // The names as the system gives them: only a temporary's becomes a path.
  if (DIR* dir = ::opendir(folder_.empty() ? "." : folder_.c_str())) {
    while (const dirent* entry = ::readdir(dir))
      if (const std::string_view name = entry->d_name; name != "." && name != "..")
        names_.emplace(name);
    ::closedir(dir);
  }
}

void TFolderNames::Refresh() {
  if (notices_ < 0) return Read();
  alignas(inotify_event) char buffer[64 * 1024];
  bool lost = false;  // a notice that says the names may no longer be told apart
  for (;;) {
    const ssize_t got = ::read(notices_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      lost = lost || (got < 0 && errno != EAGAIN);
      break;
    }
    for (ssize_t at = 0; at < got;) {
      const auto* notice = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + notice->len);
      if (notice->mask & (IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
        lost = true;
        continue;
      }
      if (notice->len == 0) continue;
      const std::string name(notice->name);  // ends at its zero byte
      if (notice->mask & (IN_CREATE | IN_MOVED_TO))
        names_.insert(name);
      else if (notice->mask & (IN_DELETE | IN_MOVED_FROM))
        names_.erase(name);
    }
  }
  if (!lost) return;
  // The folder went, was moved or said too much at once: it is read from now on.
  ::close(notices_);
  notices_ = -1;
  Read();
}

TFolderNames::TNameRange TFolderNames::StartingWith(std::string_view lead) const {
  const auto first = names_.lower_bound(lead);
  auto last = first;
  while (last != names_.end() && last->starts_with(lead)) ++last;
  return {first, last};
}

std::string TFolderNames::PathOf(std::string_view name) const {
  return JoinPath(folder_.empty() ? "." : folder_, std::string(name));
}

bool TFolderNames::IsMarked(std::string_view prefix, std::string_view name) const {
  return ::IsMarked({user_, device_, inode_}, prefix, name);
}

std::string TFolderNames::TemporaryName(std::string_view prefix) const {
  return Marked({user_, device_, inode_}, prefix, getpid(), RandomNumber());
}

bool TFolderNames::FirstLook(std::string_view what) { return looked_.emplace(what).second; }

TFolderNames* TListedFolders::Find(const std::string& folder) {
  const auto at = folders_.find(folder);
  return at == folders_.end() ? nullptr : &at->second;
}

TFolderNames& TListedFolders::Of(const std::string& folder) {
  auto at = folders_.find(folder);
  if (at == folders_.end())
    at = folders_.try_emplace(folder, folder, TFolderNames::TFollow::Yes).first;
  return at->second;
}

void RemoveLeftovers(const std::string& folder, std::string_view prefix, TLeftoverKind kind,
                     const TLeftoverFinish& finish) {
  RemoveLeftovers(TFolderNames(folder), prefix, kind, finish);
}

void RemoveLeftovers(const TFolderNames& names, std::string_view prefix, TLeftoverKind kind,
                     const TLeftoverFinish& finish) {
  const std::string wanted(prefix);
  RemoveLeftovers(
      names, prefix, [&](std::string_view) { return wanted; }, kind, finish);
}

void RemoveLeftovers(const TFolderNames& names, std::string_view lead, const TPrefixOf& prefixOf,
                     TLeftoverKind kind, const TLeftoverFinish& finish) {
  for (const std::string& name : names.StartingWith(lead)) {
    const std::string prefix = prefixOf(name);
    if (prefix.empty() || !names.IsMarked(prefix, name)) continue;
    const std::string path = names.PathOf(name);
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || status.st_uid != geteuid()) continue;
    const bool isFolder = kind == TLeftoverKind::Folder;
    if (isFolder ? !S_ISDIR(status.st_mode) : !S_ISREG(status.st_mode)) continue;
    const int claim = isFolder ? ClaimFolder(path) : ClaimFile(path);
    if (claim < 0) {
      // A work folder that its owner did not get to lock holds nothing yet.
      if (isFolder && errno == ENOENT) ::rmdir(path.c_str());
      continue;
    }
    // Removed while the lock is held: a starting owner that lost the race sees its
    // file gone once it gets the lock, and starts again.
    if (!finish || finish(path)) {
      if (isFolder)
        RemoveFolderOfFiles(path);
      else
        ::unlink(path.c_str());
    }
    ::close(claim);
  }
}

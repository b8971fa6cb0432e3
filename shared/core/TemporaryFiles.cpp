#include "TemporaryFiles.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <mutex>
#include <random>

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

bool ProcessRuns(pid_t pid) { return kill(pid, 0) == 0 || errno != ESRCH; }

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

void RemoveLeftovers(const std::string& folder, std::string_view prefix) {
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const auto name = it->path().filename().string();
    const pid_t pid = ProcessOf(name, prefix);
    if (pid == 0 || pid == getpid() || ProcessRuns(pid)) continue;
    std::error_code ignored;
    fs::remove_all(it->path(), ignored);
  }
}

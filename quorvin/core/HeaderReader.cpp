#include "HeaderReader.h"

#include <clang-c/Index.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

namespace {

constexpr const char* kReaderName = "quorvin-read-headers";
// The reader's exit status when an allocation failed.
constexpr int kOutOfMemory = 3;
// The status of a reader that could not be started.
constexpr int kCannotStart = 127;
// How often the reader's memory is looked at while it reads.
constexpr auto kWatchInterval = std::chrono::milliseconds(10);
// Readers at the same time for a run of many headers, and the fewest headers each
// takes: starting a reader costs about as much as reading a small header.
constexpr std::size_t kMaxReaders = 4;
constexpr std::size_t kHeadersForAReader = 8;

// The reader asks nothing back: a reply goes as its length in digits, "\n", and its
// bytes (WireOf), one after the other, each as soon as its header is read.

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string ReadToEnd(int fd) {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUORVIN_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUORVIN_SANITIZED 1
#endif
#endif

// An address-space limit above the one the parent watches: the parent ends the reader
// first and can say why; this one holds when an allocation outruns the watch. Not
// under the sanitizers, which reserve more address space than any limit allows.
void LimitMemory(std::size_t bytes) {
#ifdef QUORVIN_SANITIZED
  (void)bytes;
#else
  const rlim_t limit = static_cast<rlim_t>(bytes) + bytes / 4 + (rlim_t{256} << 20);
  const rlimit both{limit, limit};
  setrlimit(RLIMIT_AS, &both);
#endif
}

// The reader process and its end of the socket it is asked and answers through.
class TReaderProcess {
 public:
  TReaderProcess(const std::string& reader, std::size_t memory) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
    const std::string limit = std::to_string(memory);
    const char* argv[] = {reader.c_str(), "--memory", limit.c_str(), nullptr};
    pid_ = fork();
    if (pid_ == 0) {
      // Only calls that are safe after fork in a process with threads.
      const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
      dup2(ends[1], 0);
      dup2(ends[1], 1);
      dup2(null, 2);
      close_range(3, ~0U, 0);
      execv(reader.c_str(), const_cast<char* const*>(argv));
      _exit(kCannotStart);
    }
    close(ends[1]);
    if (pid_ < 0) {
      close(ends[0]);
      return;
    }
    fd_ = ends[0];
  }
  TReaderProcess(const TReaderProcess&) = delete;
  TReaderProcess& operator=(const TReaderProcess&) = delete;
  ~TReaderProcess() {
    if (fd_ >= 0) close(fd_);
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool Started() const { return fd_ >= 0; }
  int Socket() const { return fd_; }

  // Sends the request and closes the way in: the reader reads to its end first.
  bool Ask(const std::string& bytes) { return WriteAll(fd_, bytes) && shutdown(fd_, SHUT_WR) == 0; }

  std::size_t Memory() const {
    std::ifstream statm("/proc/" + std::to_string(pid_) + "/statm");
    std::size_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  }

  // Ends the reader now.
  void End() {
    if (pid_ > 0 && !waited_) kill(pid_, SIGKILL);
  }

  // Waits for the reader that ended before its work was done: why it ended.
  TReadStop WaitForEnd(std::size_t memoryLimit) {
    int status = 0;
    rusage usage{};
    if (pid_ <= 0 || waited_ || wait4(pid_, &status, 0, &usage) != pid_) return TReadStop::Ended;
    waited_ = true;
    if (WIFEXITED(status) && WEXITSTATUS(status) == kOutOfMemory) return TReadStop::Memory;
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotStart) return TReadStop::NoReader;
    // Past its address limit, the parser aborts where its allocation failed.
    if (WIFSIGNALED(status) && static_cast<std::size_t>(usage.ru_maxrss) * 1024 >= memoryLimit / 2)
      return TReadStop::Memory;
    return TReadStop::Ended;
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  bool waited_ = false;
};

// The replies as they come in on the reader's socket.
class TReplyReader {
 public:
  explicit TReplyReader(std::size_t limit) : limit_(limit) {}

  // Takes what the socket has; false at its end.
  bool Receive(int fd) {
    char buffer[65536];
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n < 0) return errno == EINTR || errno == EAGAIN;
    bytes_.append(buffer, static_cast<std::size_t>(n));
    return n > 0;
  }
  // The next whole reply, when it has come.
  std::optional<std::string> Next() {
    const auto end = bytes_.find('\n');
    if (end == std::string::npos) {
      tooLarge_ = bytes_.size() > 20;  // more digits than any length has
      return std::nullopt;
    }
    std::size_t size = 0;
    const auto [at, error] = std::from_chars(bytes_.data(), bytes_.data() + end, size);
    if (error != std::errc() || at != bytes_.data() + end || size > limit_) {
      tooLarge_ = true;
      return std::nullopt;
    }
    if (bytes_.size() - end - 1 < size) return std::nullopt;
    std::string reply = bytes_.substr(end + 1, size);
    bytes_.erase(0, end + 1 + size);
    return reply;
  }
  // Whether the reply coming in is over the limit (or no reply at all).
  bool TooLarge() const { return tooLarge_; }

 private:
  std::size_t limit_;
  std::string bytes_;
  bool tooLarge_ = false;
};

std::optional<fs::path> RunningExecutable() {
  std::error_code ec;
  auto path = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return path;
}

// Reads headers from `first` on with one reader, until it ends: the headers it gave
// and, when it stopped on one, that one with the reason.
void ReadWithOneReader(const std::string& reader, TReadRequest& request, std::size_t first,
                       const TReadLimits& limits, const TReadProgress& progress,
                       const std::atomic<bool>* cancel, TReadRun& run) {
  TReaderProcess process(reader, limits.memory);
  TReadRequest rest{
      {request.headers.begin() + static_cast<std::ptrdiff_t>(first), request.headers.end()},
      request.options,
      request.together};
  // A reader that stops before its first answer may have stopped on the headers read
  // together: the next one reads them one by one, and the header it stops on is named.
  const auto stopAt = [&](TReadStop stop) {
    if (run.headers.size() == first && rest.together && rest.headers.size() > 1) {
      request.together = false;
      return;
    }
    run.headers.push_back({request.headers[run.headers.size()], {}, stop});
    if (progress) progress(run.headers.size());
  };
  if (!process.Started() || !process.Ask(WireOf(rest))) return stopAt(TReadStop::NoReader);
  TReplyReader replies(limits.output);
  auto deadline = TClock::now() + limits.time;
  for (;;) {
    if (cancel && cancel->load()) {
      run.cancelled = true;
      return;
    }
    pollfd watch{process.Socket(), POLLIN, 0};
    const int ready = poll(&watch, 1, static_cast<int>(kWatchInterval.count()));
    bool open = true;
    if (ready > 0) open = replies.Receive(process.Socket());
    while (const auto bytes = replies.Next()) {
      const auto reply = ReplyFromWire(*bytes);
      if (!reply) return process.End(), stopAt(TReadStop::Ended);
      run.headers.push_back({request.headers[run.headers.size()], *reply, TReadStop::None});
      if (progress) progress(run.headers.size());
      if (run.headers.size() == request.headers.size()) return;
      deadline = TClock::now() + limits.time;
    }
    if (replies.TooLarge()) return process.End(), stopAt(TReadStop::Output);
    if (!open) return stopAt(process.WaitForEnd(limits.memory));
    if (TClock::now() > deadline) return process.End(), stopAt(TReadStop::Time);
    if (process.Memory() > limits.memory) return process.End(), stopAt(TReadStop::Memory);
  }
}

TReadRun ReadInOrder(const std::string& reader, const TReadRequest& request,
                     const TReadLimits& limits, const TReadProgress& progress,
                     const std::atomic<bool>* cancel) {
  TReadRun run;
  TReadRequest asked = request;
  while (run.headers.size() < asked.headers.size() && !run.cancelled)
    ReadWithOneReader(reader, asked, run.headers.size(), limits, progress, cancel, run);
  return run;
}

// How many readers share a run: one for a few headers, else one for each two cores,
// at most kMaxReaders; each reads at least kHeadersForAReader headers.
std::size_t Shares(std::size_t headers) {
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  return std::clamp<std::size_t>(std::min(cores / 2, headers / kHeadersForAReader), 1, kMaxReaders);
}

// What the headers give read in one parse, when the request allows it and every header
// is read with the same flags; nothing otherwise.
std::vector<THeaderImport> ReadTogether(const TReadRequest& request,
                                        const std::vector<TCompileFlags>& flags, void* index) {
  if (!request.together || flags.size() < 2) return {};
  for (const auto& each : flags)
    if (each.arguments != flags.front().arguments) return {};
  return ImportHeadersTogether(request.headers, flags.front(), index);
}

}  // namespace

std::string HeaderReaderPath() {
  const auto executable = RunningExecutable();
  if (!executable) return {};
  const fs::path folder = executable->parent_path();
  std::error_code ec;
  for (const auto& candidate :
       {folder / kReaderName, folder.parent_path() / "libexec" / "quorvin" / kReaderName})
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  return {};
}

TReadRun ReadHeaders(const std::string& reader, const TReadRequest& request,
                     const TReadLimits& limits, const TReadProgress& progress,
                     const std::atomic<bool>* cancel) {
  const std::size_t shares = Shares(request.headers.size());
  if (shares == 1) return ReadInOrder(reader, request, limits, progress, cancel);
  // Each share of the headers, in order, by readers of its own at the same time.
  std::vector<TReadRun> runs(shares);
  std::mutex progressGuard;
  std::size_t done = 0;
  const TReadProgress counted = [&](std::size_t) {
    const std::lock_guard lock(progressGuard);
    if (progress) progress(++done);
  };
  std::vector<std::thread> readers;
  const std::size_t count = request.headers.size();
  for (std::size_t k = 0; k < shares; ++k)
    readers.emplace_back([&, k] {
      const auto begin = request.headers.begin() + static_cast<std::ptrdiff_t>(count * k / shares);
      const auto end =
          request.headers.begin() + static_cast<std::ptrdiff_t>(count * (k + 1) / shares);
      runs[k] = ReadInOrder(reader, {{begin, end}, request.options, request.together}, limits,
                            counted, cancel);
    });
  for (auto& thread : readers) thread.join();
  TReadRun run;
  for (auto& share : runs) {
    std::ranges::move(share.headers, std::back_inserter(run.headers));
    run.cancelled = run.cancelled || share.cancelled;
  }
  return run;
}

int ServeReadRequest(int in, int out, std::size_t memoryLimit) {
  LimitMemory(memoryLimit);
  std::set_new_handler([] { _exit(kOutOfMemory); });
  const auto request = RequestFromWire(ReadToEnd(in));
  if (!request) return 2;
  using TIndex = std::unique_ptr<void, decltype(&clang_disposeIndex)>;
  TIndex index(clang_createIndex(0, 0), clang_disposeIndex);
  // A crash ends this process, where the parent sees it, instead of leaving the
  // parser's state half torn. After the index: making one turns recovery on again.
  clang_toggleCrashRecovery(0);
  std::vector<TCompileFlags> flags;
  for (const auto& header : request->headers)
    flags.push_back(CompileFlagsFor(header, request->options));
  auto together = ReadTogether(*request, flags, index.get());
  for (std::size_t i = 0; i < request->headers.size(); ++i) {
    TReadReply reply;
    if (!together.empty()) reply.read = std::move(together[i]);
    // A header without classes of its own is read alone: ImportHeader takes those of
    // what it includes, and says why it gave none.
    if (reply.read.classes.empty())
      reply.read = ImportHeader(request->headers[i], flags[i], index.get());
    reply.dropped = flags[i].dropped;
    reply.unreadable = flags[i].unreadable;
    const std::string bytes = WireOf(reply);
    if (!WriteAll(out, std::to_string(bytes.size()) + "\n") || !WriteAll(out, bytes)) return 1;
  }
  return 0;
}

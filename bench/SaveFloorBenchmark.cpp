// Vestrel's Save against its physical floor: every page read once on N threads while
// the index is written once, durably, at the same time. Nothing a Save does can take
// less; the ratio says how much the Save adds to it.
//
//   vestrel_save_floor_bench [--pages N] [--kilobytes K] [--rounds R] [--tree DIR]...
//                            [--before VESTREL]
//
// Over a generated documentation tree of N pages (default 10000) of about K KB
// (default 20), and over every *.html and *.htm file under each DIR (a real manual),
// it runs in turn, R times (default 5), each as a child process:
//   - the Save with the shipped settings, and with one link a line (empty settings)
//     over the pages it can read (no line longer than 2046 bytes);
//   - the floor of each (this program's own --floor mode, writing an index of the
//     size that Save wrote) on 1 thread and on as many threads as the Save scans with;
//   - the Save with the shipped settings on 1, 2, 4 and all the cores the bench may
//     run on (its CPU affinity, as taskset sets it).
// It prints the median wall time of each and the least, the ratios to the floors and
// the Save's peak memory. With --before, each Save is also run with that other build
// of vestrel in the same rounds, and each line says how the two compare. Goals: the shipped Save at
// most 1.5 x its N-thread floor, one link a line at most 1.3 x its 1-thread floor, no core count
// slower than a smaller one.
//
//   vestrel_save_floor_bench --floor THREADS INDEXBYTES OUTPUT PAGELIST
//
// The floor itself: reads every page of PAGELIST (one path a line) once on THREADS
// threads while it writes INDEXBYTES bytes into OUTPUT.new (telling the disk to take
// them every 8 MiB), syncs it, renames it over OUTPUT and syncs the folder.

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildRun.h"
#include "GeneratedHelpTree.h"

namespace {

namespace fs = std::filesystem;

// ---- the floor -------------------------------------------------------------------

void ReadEveryPage(const std::vector<std::string>& pages, std::atomic<std::size_t>& next) {
  std::vector<char> block(64 * 1024);
  for (std::size_t k = next++; k < pages.size(); k = next++) {
    const int fd = ::open(pages[k].c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    while (::read(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  }
}

bool WriteDurably(const std::string& output, std::uintmax_t bytes) {
  const std::string fresh = output + ".new";
  const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const std::string block(256 * 1024, 'x');
  for (std::uintmax_t done = 0, unsynced = 0; done < bytes;) {
    const auto n = ::write(fd, block.data(), std::min<std::uintmax_t>(block.size(), bytes - done));
    if (n <= 0) return false;
    done += static_cast<std::uintmax_t>(n);
    // The disk takes the bytes while more are written, as the Save has it do: the
    // sync at the end waits for the last of them only.
    if ((unsynced += static_cast<std::uintmax_t>(n)) >= 8 * 1024 * 1024) {
      ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
      unsynced = 0;
    }
  }
  bool ok = ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(fresh.c_str(), output.c_str()) == 0;
  const int folder = ::open(fs::path(output).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  ok = ok && folder >= 0 && ::fsync(folder) == 0;
  if (folder >= 0) ::close(folder);
  return ok;
}

int Floor(int threads, std::uintmax_t indexBytes, const std::string& output,
          const std::string& pageList) {
  std::vector<std::string> pages;
  std::ifstream list(pageList);
  for (std::string line; std::getline(list, line);) pages.push_back(line);
  std::atomic<std::size_t> next = 0;
  std::vector<std::thread> readers;
  for (int i = 0; i < threads; ++i) readers.emplace_back([&] { ReadEveryPage(pages, next); });
  const bool written = WriteDurably(output, indexBytes);
  for (auto& reader : readers) reader.join();
  return written ? 0 : 1;
}

// ---- running children ------------------------------------------------------------

// Runs `args` with its output to /dev/null, on the first `cores` CPUs the bench may
// use (all of them when 0), once the disk has taken what earlier runs wrote.
TChildRun RunSettled(const std::vector<std::string>& args, int cores = 0) {
  // Each run starts with nothing of an earlier one still going to the disk: the runs
  // write hundreds of megabytes each, which the disk takes its time to put down.
  ::sync();
  return RunChild(args, [cores] {
    if (cores == 0) return;
    cpu_set_t allowed, chosen;
    CPU_ZERO(&chosen);
    sched_getaffinity(0, sizeof allowed, &allowed);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu)
      if (CPU_ISSET(cpu, &allowed)) {
        CPU_SET(cpu, &chosen);
        ++taken;
      }
    sched_setaffinity(0, sizeof chosen, &chosen);
  });
}

int AllowedCores() {
  cpu_set_t allowed;
  sched_getaffinity(0, sizeof allowed, &allowed);
  return CPU_COUNT(&allowed);
}

// The runs of one command: the median of their wall times, the largest peak, and the
// exit status of one that failed.
struct TRuns {
  std::vector<double> seconds;
  long peakKilobytes = 0;
  int status = 0;

  void Add(const TChildRun& run) {
    seconds.push_back(run.seconds);
    peakKilobytes = std::max(peakKilobytes, run.peakKilobytes);
    if (run.status != 0) status = run.status;
  }
  double Median() const {
    auto sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    return sorted.empty() ? 0 : sorted[sorted.size() / 2];
  }
  double Least() const {
    return seconds.empty() ? 0 : *std::min_element(seconds.begin(), seconds.end());
  }
};

// ---- one tree --------------------------------------------------------------------

struct TTree {
  std::string name;
  std::vector<std::string> pages;
};

std::vector<std::string> SaveCommand(const std::string& vestrel, const fs::path& work,
                                     const std::string& name, const std::string& settingsPath,
                                     const TTree& tree) {
  std::vector<std::string> args{vestrel,
                                "--new",
                                (work / (name + ".html")).string(),
                                "--template",
                                (work / "template.html").string(),
                                "--settings",
                                settingsPath};
  args.insert(args.end(), tree.pages.begin(), tree.pages.end());
  return args;
}

std::vector<std::string> FloorCommand(const std::string& self, int threads,
                                      std::uintmax_t indexBytes, const fs::path& work,
                                      const std::string& pageList) {
  return {self,
          "--floor",
          std::to_string(threads),
          std::to_string(indexBytes),
          (work / "floor.html").string(),
          (work / pageList).string()};
}

// The pages that a Save of one link a line can read: no line longer than 2046 bytes.
std::vector<std::string> OneLinkReadable(const std::vector<std::string>& pages) {
  std::vector<std::string> readable;
  for (const auto& page : pages) {
    std::ifstream in(page, std::ios::binary);
    bool fits = true;
    for (std::string line; fits && std::getline(in, line);)
      fits = line.size() - (line.ends_with('\r') ? 1 : 0) <= 2046;
    if (fits) readable.push_back(page);
  }
  return readable;
}

void WriteList(const fs::path& path, const std::vector<std::string>& pages) {
  std::ofstream list(path);
  for (const auto& p : pages) list << p << "\n";
}

// The threads a Save scans with here: one a core it may run on, up to 8, never more
// than the pages.
int ScanThreads(std::size_t pages) {
  return static_cast<int>(std::clamp<std::size_t>(
      std::min<std::size_t>(static_cast<std::size_t>(AllowedCores()), pages), 1, 8));
}

double MegaBytes(const std::vector<std::string>& pages) {
  std::uintmax_t total = 0;
  for (const auto& p : pages) total += fs::file_size(p);
  return static_cast<double>(total) / 1e6;
}

// The median, and the least of the runs: a busy machine slows some runs of either.
// With `before`, the same Save of the other build, and the ratio of the medians.
void Line(const char* what, const TRuns& runs, const TRuns* floor = nullptr,
          const TRuns* before = nullptr) {
  std::printf("  %-40s %7.3f s (least %.3f)", what, runs.Median(), runs.Least());
  if (floor)
    std::printf("  %5.2f x floor (least %.2f)", runs.Median() / floor->Median(),
                runs.Least() / floor->Least());
  if (runs.peakKilobytes > 0) std::printf("  peak %6.1f MiB", runs.peakKilobytes / 1024.0);
  if (runs.status != 0) std::printf("  exit status %d", runs.status);
  std::printf("\n");
  if (before == nullptr || before->seconds.empty()) return;
  std::printf("  %-40s %7.3f s (least %.3f)", "  the build before", before->Median(),
              before->Least());
  if (floor) std::printf("  %5.2f x floor", before->Median() / floor->Median());
  std::printf("  now %.2f x before  peak %6.1f MiB\n", runs.Median() / before->Median(),
              before->peakKilobytes / 1024.0);
}

// The Saves of one build: shipped settings, one link a line, and on each number of cores.
struct TSaveRuns {
  TRuns shipped, oneLink;
  std::vector<TRuns> onCores = std::vector<TRuns>(4);
};

void MeasureTree(const std::string& self, const TTree& tree, int rounds,
                 const std::string& before) {
  const fs::path work = fs::temp_directory_path() / ("vestrel-floor-" + std::to_string(getpid()));
  fs::create_directories(work);
  std::ofstream(work / "template.html")
      << "<html><script>\n//...here update...//\n//...end here update...//\n</script></html>\n";
  const TTree oneLinkTree{tree.name, OneLinkReadable(tree.pages)};
  WriteList(work / "pages.txt", tree.pages);
  WriteList(work / "one-link-pages.txt", oneLinkTree.pages);
  const auto oneLinkSettings = (work / "one-link.ini").string();
  std::ofstream(oneLinkSettings) << "";
  const int threads = ScanThreads(tree.pages.size());
  const int cores = AllowedCores();
  const auto shipped = SaveCommand(VESTREL_EXE, work, "shipped", SETFIND_INI, tree);
  const auto oneLink = SaveCommand(VESTREL_EXE, work, "one-link", oneLinkSettings, oneLinkTree);
  const auto shippedBefore = SaveCommand(before, work, "shipped-before", SETFIND_INI, tree);
  const auto oneLinkBefore =
      SaveCommand(before, work, "one-link-before", oneLinkSettings, oneLinkTree);
  // A first run of each warms the page cache and tells the size of the index.
  RunSettled(shipped);
  RunSettled(oneLink);
  const auto shippedBytes = fs::file_size(work / "shipped.html");
  const auto oneLinkBytes = fs::file_size(work / "one-link.html");

  TSaveRuns now, then;
  TRuns shippedFloor1, shippedFloorN, oneLinkFloor1, oneLinkFloorN;
  const int coreCounts[] = {1, 2, 4, cores};
  // The other build's Saves, each just after the same Save of this one.
  const auto runBefore = [&](TRuns& runs, const std::vector<std::string>& command, int on = 0) {
    if (!before.empty()) runs.Add(RunSettled(command, on));
  };
  for (int round = 0; round < rounds; ++round) {
    now.shipped.Add(RunSettled(shipped));
    runBefore(then.shipped, shippedBefore);
    shippedFloorN.Add(RunSettled(FloorCommand(self, threads, shippedBytes, work, "pages.txt")));
    shippedFloor1.Add(RunSettled(FloorCommand(self, 1, shippedBytes, work, "pages.txt")));
    now.oneLink.Add(RunSettled(oneLink));
    runBefore(then.oneLink, oneLinkBefore);
    const auto oneLinkList = "one-link-pages.txt";
    oneLinkFloor1.Add(RunSettled(FloorCommand(self, 1, oneLinkBytes, work, oneLinkList)));
    oneLinkFloorN.Add(RunSettled(FloorCommand(self, threads, oneLinkBytes, work, oneLinkList)));
    for (std::size_t c = 0; c < now.onCores.size(); ++c) {
      now.onCores[c].Add(RunSettled(shipped, coreCounts[c]));
      runBefore(then.onCores[c], shippedBefore, coreCounts[c]);
    }
  }

  std::printf("%s: %zu pages, %.1f MB; %d scan threads, %d cores allowed\n", tree.name.c_str(),
              tree.pages.size(), MegaBytes(tree.pages), threads, cores);
  std::printf(" shipped settings, index %.1f MB:\n", static_cast<double>(shippedBytes) / 1e6);
  Line("floor, 1 thread", shippedFloor1);
  Line(("floor, " + std::to_string(threads) + " threads").c_str(), shippedFloorN);
  Line("Save (goal: 1.5 x the N-thread floor)", now.shipped, &shippedFloorN, &then.shipped);
  std::printf(" one link a line, over the %zu pages it can read (%.1f MB), index %.1f MB:\n",
              oneLinkTree.pages.size(), MegaBytes(oneLinkTree.pages),
              static_cast<double>(oneLinkBytes) / 1e6);
  Line("floor, 1 thread", oneLinkFloor1);
  Line(("floor, " + std::to_string(threads) + " threads").c_str(), oneLinkFloorN);
  Line("Save (goal: 1.3 x the 1-thread floor)", now.oneLink, &oneLinkFloor1, &then.oneLink);
  std::printf(" shipped Save on a number of cores (goal: none slower than a smaller one):\n");
  for (std::size_t c = 0; c < now.onCores.size(); ++c) {
    const auto what = "on " + std::to_string(coreCounts[c]) + " core(s)";
    Line(what.c_str(), now.onCores[c], &shippedFloorN, &then.onCores[c]);
  }
  fs::remove_all(work);
}

std::vector<std::string> HtmlFilesUnder(const fs::path& root) {
  std::vector<std::string> pages;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const auto ext = entry.path().extension();
    if (entry.is_regular_file() && (ext == ".html" || ext == ".htm"))
      pages.push_back(entry.path().string());
  }
  std::sort(pages.begin(), pages.end());
  if (pages.size() > 10000) pages.resize(10000);  // the page list's limit
  return pages;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::strcmp(argv[1], "--floor") == 0)
    return Floor(std::atoi(argv[2]), std::stoull(argv[3]), argv[4], argv[5]);
  int pages = 10000;
  std::size_t kilobytes = 20;
  int rounds = 5;
  std::vector<std::string> trees;
  std::string before;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--pages" && i + 1 < argc)
      pages = std::atoi(argv[++i]);
    else if (arg == "--kilobytes" && i + 1 < argc)
      kilobytes = static_cast<std::size_t>(std::atoi(argv[++i]));
    else if (arg == "--rounds" && i + 1 < argc)
      rounds = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--tree" && i + 1 < argc)
      trees.push_back(argv[++i]);
    else if (arg == "--before" && i + 1 < argc)
      before = argv[++i];
    else {
      std::fprintf(
          stderr,
          "usage: %s [--pages N] [--kilobytes K] [--rounds R] [--tree DIR]... [--before VESTREL]\n",
          argv[0]);
      return 2;
    }
  }
  const std::string self = fs::canonical("/proc/self/exe").string();
  if (pages > 0) {
    const fs::path folder =
        fs::temp_directory_path() / ("vestrel-floor-tree-" + std::to_string(getpid()));
    TTree generated{"generated tree", {}};
    for (const auto& page : WriteGeneratedHelpTree(folder, pages, kilobytes * 1024, 0))
      generated.pages.push_back(page.path);
    MeasureTree(self, generated, rounds, before);
    fs::remove_all(folder);
  }
  for (const auto& root : trees) MeasureTree(self, {root, HtmlFilesUnder(root)}, rounds, before);
  return 0;
}

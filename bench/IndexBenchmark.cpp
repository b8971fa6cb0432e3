// Vestrel's Save over a large help folder, against `wc -l` over the same files.
//
//   vestrel_index_bench [--pages N] [--kilobytes K] [benchmark options]
//
// Generates N pages (default 10000) of about K KB (default 20) in a temporary
// folder, a link on every fourth line and every tenth page in a subfolder, then in
// one run times `wc -l` over them and `vestrel --new` over them, each at its best of
// three, and prints both times, their ratio and the Save's peak memory. The Save runs
// once more over pages a tenth of the size: its peak memory must not grow with the
// pages. Then Google Benchmark times adding and sorting 10000 pages in the page list.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "PageList.h"

namespace {

namespace fs = std::filesystem;

std::string PageName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "page%05d.htm", i);
  return (i % 10 == 9 ? "sub" + std::to_string(i % 7) + "/" : std::string()) + name;
}

// One page of about `bytes` bytes: lines of text, every fourth one with a link.
std::string PageText(int page, int pages, std::size_t bytes) {
  std::string text = "<html><head><title>Page " + std::to_string(page) + "</title></head><body>\n";
  for (int line = 0; text.size() < bytes; ++line) {
    if (line % 4 == 3) {
      const int target = (page * 31 + line) % pages;
      text += "<p>See <a href=\"" + PageName(target) + "\">Page " + std::to_string(target) +
              " &amp; its members</a> for the details of this part.</p>\n";
    } else {
      text += "<p>Line " + std::to_string(line) +
              " of the text about the class library, its classes and their members.</p>\n";
    }
  }
  return text + "</body></html>\n";
}

std::vector<std::string> WritePages(const fs::path& folder, int pages, std::size_t bytes) {
  std::vector<std::string> paths;
  for (int i = 0; i < pages; ++i) {
    const auto path = folder / PageName(i);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << PageText(i, pages, bytes);
    paths.push_back(path.string());
  }
  return paths;
}

struct TChildRun {
  double seconds = 0;     // wall time
  double cpuSeconds = 0;  // user and system time: less disturbed by a busy machine
  long peakKilobytes = 0;
  int status = -1;
};

// Runs `args` as a child process, its output to /dev/null; wall time and peak memory.
TChildRun RunChild(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  std::fflush(stdout);  // the child must not print what is still buffered here
  const pid_t pid = fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  TChildRun run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  run.peakKilobytes = usage.ru_maxrss;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The fastest of three runs (the first also warms the page cache for the others).
TChildRun Best(const std::vector<std::string>& args) {
  TChildRun best;
  for (int i = 0; i < 3; ++i) {
    const auto run = RunChild(args);
    if (i == 0 || run.seconds < best.seconds) best = run;
  }
  return best;
}

std::vector<std::string> SaveCommand(const fs::path& folder,
                                     const std::vector<std::string>& pages) {
  const auto templatePath = folder / "template.html";
  std::ofstream(templatePath)
      << "<html><script>\n//...here update...//\n//...end here update...//\n"
         "</script></html>\n";
  std::vector<std::string> args{VESTREL_EXE, "--new", (folder / "index.html").string(),
                                "--template", templatePath.string()};
  for (std::size_t i = 0; i < pages.size(); ++i) {
    args.push_back(pages[i]);
    if (i % 50 == 0) args.insert(args.end(), {"--mark", "Entry " + std::to_string(i)});
  }
  return args;
}

void CompareWithWc(int pages, std::size_t kilobytes) {
  const fs::path folder = fs::temp_directory_path() / ("vestrel-bench-" + std::to_string(getpid()));
  std::printf("Generating %d pages of about %zu KB in %s ...\n", pages, kilobytes, folder.c_str());
  const auto paths = WritePages(folder / "big", pages, kilobytes * 1024);
  const auto smallPaths = WritePages(folder / "small", pages, kilobytes * 1024 / 10);

  std::vector<std::string> wc{"wc", "-l"};
  wc.insert(wc.end(), paths.begin(), paths.end());
  const auto wcRun = Best(wc);
  const auto save = Best(SaveCommand(folder / "big", paths));
  const auto smallSave = Best(SaveCommand(folder / "small", smallPaths));
  std::uintmax_t total = 0;
  for (const auto& p : paths) total += fs::file_size(p);
  std::printf("pages: %d, %.1f MB in all\n", pages, static_cast<double>(total) / 1e6);
  std::printf("wc -l:         %8.3f s (CPU %.3f s)\n", wcRun.seconds, wcRun.cpuSeconds);
  std::printf("vestrel --new: %8.3f s (CPU %.3f s, exit status %d)\n", save.seconds,
              save.cpuSeconds, save.status);
  std::printf("ratio:         %8.2f (CPU %.2f; goal: 2 at most)\n", save.seconds / wcRun.seconds,
              save.cpuSeconds / wcRun.cpuSeconds);
  std::printf("peak memory of the Save: %ld KB with %zu KB pages, %ld KB with %zu KB pages\n",
              save.peakKilobytes, kilobytes, smallSave.peakKilobytes, kilobytes / 10);
  std::printf("index written: %.1f MB\n",
              static_cast<double>(fs::file_size(folder / "big" / "index.html")) / 1e6);
  fs::remove_all(folder);
}

std::vector<std::string> RandomPaths(int count) {
  std::mt19937 random(42);
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i)
    paths.push_back("/home/user/help/" + std::string(random() % 2 ? "Sub/" : "") + "Page" +
                    std::to_string(random() % 100000) + ".htm");
  return paths;
}

void BM_AddTenThousandPages(benchmark::State& state) {
  const auto paths = RandomPaths(TPageList::MaxFiles);
  for (auto _ : state) {
    TPageList list;
    for (const auto& p : paths) list.AddPage(p);
    benchmark::DoNotOptimize(list.Count());
  }
}
BENCHMARK(BM_AddTenThousandPages)->Unit(benchmark::kMillisecond);

void BM_SortTenThousandPages(benchmark::State& state) {
  const auto paths = RandomPaths(TPageList::MaxFiles);
  for (auto _ : state) {
    state.PauseTiming();
    TPageList list;
    for (const auto& p : paths) list.AppendPage(p);
    state.ResumeTiming();
    list.SortPages();
    benchmark::DoNotOptimize(list.Paths.data());
  }
}
BENCHMARK(BM_SortTenThousandPages)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  int pages = 10000;
  std::size_t kilobytes = 20;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--pages") == 0 && i + 1 < argc)
      pages = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--kilobytes") == 0 && i + 1 < argc)
      kilobytes = static_cast<std::size_t>(std::atoi(argv[++i]));
    else
      rest.push_back(argv[i]);
  }
  CompareWithWc(pages, kilobytes);
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

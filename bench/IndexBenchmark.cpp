// Vestrel's Save over a generated documentation tree, against `wc -l` over the same
// files, in both ways of scanning.
//
//   vestrel_index_bench [--pages N] [--kilobytes K] [--one-line-every M] [benchmark options]
//
// Generates N pages (default 4000) of about K KB (default 30) shaped like the output
// of documentation generators, every M-th (default 8) on a single line, then in one
// run times, each at its best of three (its least wall time and, apart, its least CPU
// time): `wc -l` over all pages; the Save scanning every link (setfind.ini alllinks=1)
// over all pages; and, over the pages that both ways can read (no line longer than
// 2046 bytes), `wc -l`, the Save scanning every link and the Save scanning one link a
// line. It prints the times, their ratios and the Save's peak memory, once more over
// pages a tenth of the size: the memory must not grow with the pages. Over all pages,
// the Save with index terms and headings (indexterms=1, headings=1) against the Save
// without them (goal: 1.3 at most), the two run in turn five times, each at its best,
// with the lowest and highest CPU ratio of a round; likewise the Save with first
// sentences (summaries=1) against the Save with places=1 only (goal: 1.3 at most), and
// the shipped keys against terms and headings alone; that Save against `wc -l` and the
// floor. Then the size of the index that scanning every link wrote, and what
// writing that index alone costs: its bytes written anew, synced and renamed over an
// old copy, the least any Save of it must do. Then hostile one-line pages (a million
// "<a>", 60,000 named anchors in 4.6 MB of minified text) against a page of ordinary
// links of the same size: the scan must stay linear. Then Google Benchmark times
// adding and sorting 10000 pages in the page list.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "GeneratedHelpTree.h"
#include "PageList.h"

namespace {

namespace fs = std::filesystem;

// Scanning every link with index terms and headings.
const std::string kWithKeys = "alllinks=1\nindexterms=1\nheadings=1\n";
// Places read whole, and first sentences as well, as the shipped settings do.
const std::string kWithPlaces = kWithKeys + "places=1\n";
const std::string kShipped = kWithPlaces + "summaries=1\n";

// Takes `run` into `best`, the best so far of the runs of one command: the least wall
// time and, apart from it, the least CPU time (a busy machine slows a run in either),
// the largest peak, and the exit status of a run that failed.
void KeepBest(TChildRun& best, const TChildRun& run, bool first) {
  if (first) {
    best = run;
    return;
  }
  best.seconds = std::min(best.seconds, run.seconds);
  best.cpuSeconds = std::min(best.cpuSeconds, run.cpuSeconds);
  best.peakKilobytes = std::max(best.peakKilobytes, run.peakKilobytes);
  if (run.status != 0) best.status = run.status;
}

// The best of three runs (the first also warms the page cache for the others).
TChildRun Best(const std::vector<std::string>& args) {
  TChildRun best;
  for (int i = 0; i < 3; ++i) KeepBest(best, RunChild(args), i == 0);
  return best;
}

// Two commands run in turn, each at its best of `rounds`: a machine that grows busier
// or quieter meanwhile weighs on both alike. With the ratio of their CPU times round
// by round, the lowest and the highest, which tell how far the ratio can be trusted.
struct TInTurn {
  TChildRun a, b;
  double lowestCpuRatio = 0, highestCpuRatio = 0;
};

TInTurn BestInTurn(const std::vector<std::string>& a, const std::vector<std::string>& b,
                   int rounds) {
  TInTurn best;
  for (int i = 0; i < rounds; ++i) {
    const auto runA = RunChild(a);
    const auto runB = RunChild(b);
    KeepBest(best.a, runA, i == 0);
    KeepBest(best.b, runB, i == 0);
    const double ratio = runA.cpuSeconds / runB.cpuSeconds;
    best.lowestCpuRatio = i == 0 ? ratio : std::min(best.lowestCpuRatio, ratio);
    best.highestCpuRatio = i == 0 ? ratio : std::max(best.highestCpuRatio, ratio);
  }
  return best;
}

// The Save of `pages` with `settings` (written to FOLDER/NAME.ini) into FOLDER/NAME.html.
std::vector<std::string> SaveCommand(const fs::path& folder, const std::string& name,
                                     const std::string& settings,
                                     const std::vector<std::string>& pages) {
  const auto templatePath = folder / "template.html";
  std::ofstream(templatePath)
      << "<html><script>\n//...here update...//\n//...end here update...//\n"
         "</script></html>\n";
  const auto settingsPath = folder / (name + ".ini");
  std::ofstream(settingsPath) << settings;
  std::vector<std::string> args{VESTREL_EXE,
                                "--new",
                                (folder / (name + ".html")).string(),
                                "--template",
                                templatePath.string(),
                                "--settings",
                                settingsPath.string()};
  for (std::size_t i = 0; i < pages.size(); ++i) {
    args.push_back(pages[i]);
    if (i % 50 == 0) args.insert(args.end(), {"--mark", "Entry " + std::to_string(i)});
  }
  return args;
}

std::vector<std::string> WcCommand(const std::vector<std::string>& pages) {
  std::vector<std::string> wc{"wc", "-l"};
  wc.insert(wc.end(), pages.begin(), pages.end());
  return wc;
}

double MegaBytes(const std::vector<std::string>& pages) {
  std::uintmax_t total = 0;
  for (const auto& p : pages) total += fs::file_size(p);
  return static_cast<double>(total) / 1e6;
}

void PrintRun(const char* what, const TChildRun& run) {
  std::printf("  %-34s %8.3f s (CPU %.3f s), peak %6ld KB, exit status %d\n", what, run.seconds,
              run.cpuSeconds, run.peakKilobytes, run.status);
}

void PrintRatio(const char* what, const TChildRun& a, const TChildRun& b) {
  std::printf("  %-34s %8.2f (CPU %.2f)\n", what, a.seconds / b.seconds,
              a.cpuSeconds / b.cpuSeconds);
}

// What any Save of `index` must do at the least: write its bytes into a new file, make
// it durable and rename it over an old copy; the fastest of three, in seconds.
double DurableReplacementSeconds(const fs::path& index) {
  const auto old = index.parent_path() / "floor.html";
  const auto fresh = index.parent_path() / "floor.html.new";
  std::string bytes(fs::file_size(index), '\0');
  std::ifstream(index, std::ios::binary)
      .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const auto writeFile = [&](const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    constexpr std::size_t kBlock = 256 * 1024;
    for (std::size_t done = 0; done < bytes.size(); done += kBlock)
      if (::write(fd, bytes.data() + done, std::min(kBlock, bytes.size() - done)) < 0) break;
    ::fsync(fd);
    ::close(fd);
  };
  double best = 0;
  for (int i = 0; i < 3; ++i) {
    writeFile(old);
    const auto start = std::chrono::steady_clock::now();
    writeFile(fresh);
    fs::rename(fresh, old);
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (i == 0 || seconds < best) best = seconds;
  }
  fs::remove(old);
  return best;
}

void CompareWithWc(int count, std::size_t kilobytes, int oneLineEvery) {
  const fs::path folder = fs::temp_directory_path() / ("vestrel-bench-" + std::to_string(getpid()));
  std::printf("Generating %d pages of about %zu KB in %s, every %d-th on one line ...\n", count,
              kilobytes, folder.c_str(), oneLineEvery);
  const auto big = WriteGeneratedHelpTree(folder / "big", count, kilobytes * 1024, oneLineEvery);
  const auto small =
      WriteGeneratedHelpTree(folder / "small", count, kilobytes * 1024 / 10, oneLineEvery);
  std::vector<std::string> all, readable, smallAll;
  for (const auto& page : big) {
    all.push_back(page.path);
    if (!page.oneLine) readable.push_back(page.path);
  }
  for (const auto& page : small) smallAll.push_back(page.path);
  const std::string allLinks = "alllinks=1\n";
  const std::string oneLink = "alllinks=0\n";

  const auto wcAll = Best(WcCommand(all));
  // With terms and headings and without them in turn, five times: the ratio the goal
  // is set for.
  const auto keysInTurn = BestInTurn(SaveCommand(folder / "big", "terms-headings", kWithKeys, all),
                                     SaveCommand(folder / "big", "index", allLinks, all), 5);
  const auto& saveKeys = keysInTurn.a;
  const auto& saveAll = keysInTurn.b;
  const auto keysIndexBytes = fs::file_size(folder / "big" / "terms-headings.html");
  // First sentences against the Save without them, and the shipped keys against the
  // Save with terms and headings only.
  const auto summariesInTurn =
      BestInTurn(SaveCommand(folder / "big", "shipped", kShipped, all),
                 SaveCommand(folder / "big", "places", kWithPlaces, all), 5);
  const auto shippedInTurn =
      BestInTurn(SaveCommand(folder / "big", "shipped", kShipped, all),
                 SaveCommand(folder / "big", "terms-headings", kWithKeys, all), 5);
  const auto shippedIndexBytes = fs::file_size(folder / "big" / "shipped.html");
  // Kept aside: the Saves below write their own index in its place.
  const auto everyLinkIndex = folder / "big" / "every-link.html";
  fs::rename(folder / "big" / "index.html", everyLinkIndex);
  const auto wcReadable = Best(WcCommand(readable));
  const auto saveReadable = Best(SaveCommand(folder / "big", "index", allLinks, readable));
  const auto oneLinkReadable = Best(SaveCommand(folder / "big", "index", oneLink, readable));
  const auto saveSmall = Best(SaveCommand(folder / "small", "index", allLinks, smallAll));

  std::printf("All %zu pages, %.1f MB (%zu on one line):\n", all.size(), MegaBytes(all),
              all.size() - readable.size());
  PrintRun("wc -l", wcAll);
  PrintRun("Save, every link", saveAll);
  PrintRatio("ratio Save / wc -l (goal: 2 at most)", saveAll, wcAll);
  PrintRun("Save, terms and headings", saveKeys);
  PrintRatio("ratio with / without (goal: 1.3)", saveKeys, saveAll);
  std::printf("  %-34s %8.2f to %.2f\n", "CPU ratio round by round", keysInTurn.lowestCpuRatio,
              keysInTurn.highestCpuRatio);
  PrintRatio("ratio with them / wc -l", saveKeys, wcAll);
  PrintRun("Save, places", summariesInTurn.b);
  PrintRun("Save, places and summaries", summariesInTurn.a);
  PrintRatio("ratio summaries / without (goal: 1.3)", summariesInTurn.a, summariesInTurn.b);
  std::printf("  %-34s %8.2f to %.2f\n", "CPU ratio round by round", summariesInTurn.lowestCpuRatio,
              summariesInTurn.highestCpuRatio);
  PrintRatio("ratio shipped / terms and headings", shippedInTurn.a, shippedInTurn.b);
  std::printf("  %-34s %8.1f MB against %.1f MB\n", "index with the shipped keys",
              static_cast<double>(shippedIndexBytes) / 1e6,
              static_cast<double>(keysIndexBytes) / 1e6);
  std::printf("The %zu pages both ways can read, %.1f MB:\n", readable.size(), MegaBytes(readable));
  PrintRun("wc -l", wcReadable);
  PrintRun("Save, every link", saveReadable);
  PrintRun("Save, one link a line", oneLinkReadable);
  PrintRatio("ratio every link / wc -l", saveReadable, wcReadable);
  PrintRatio("ratio one link a line / wc -l", oneLinkReadable, wcReadable);
  PrintRatio("ratio every link / one link a line", saveReadable, oneLinkReadable);
  std::printf(
      "Peak memory of the Save, every link: %ld KB with %zu KB pages, %ld KB with %zu KB "
      "pages\n",
      saveAll.peakKilobytes, kilobytes, saveSmall.peakKilobytes, kilobytes / 10);
  std::printf("index written, every link on all pages: %.1f MB\n",
              static_cast<double>(fs::file_size(everyLinkIndex)) / 1e6);
  const double floor = DurableReplacementSeconds(everyLinkIndex);
  std::printf(
      "Writing that index anew, syncing it and renaming it over an old copy: %.3f s, "
      "%.2f x wc -l\n",
      floor, floor / wcAll.seconds);
  std::printf(
      "The Save against that floor: %.2f without terms and headings, %.2f with them "
      "(their index %.1f MB)\n",
      saveAll.seconds / floor, saveKeys.seconds / floor, static_cast<double>(keysIndexBytes) / 1e6);
  fs::remove_all(folder);
}

// Writes `piece` over and over as one line of at least `bytes` bytes at `path`.
std::string WriteOneLinePage(const fs::path& path, const std::string& head,
                             const std::function<std::string(int)>& piece, std::size_t bytes) {
  std::ofstream page(path, std::ios::binary);
  std::size_t size = head.size();
  page << head;
  for (int i = 0; size < bytes; ++i) {
    const auto text = piece(i);
    page << text;
    size += text.size();
  }
  page << "\n";
  return path.string();
}

// One hostile page at a time, and a page of ordinary links of the same size: the Save
// with terms and headings, each at its best of three.
void CompareHostilePages() {
  const fs::path folder =
      fs::temp_directory_path() / ("vestrel-bench-hostile-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const struct {
    const char* name;
    std::function<std::string(int)> piece;
    std::size_t bytes;
  } pages[] = {
      {"a million <a>", [](int) { return std::string("<a>"); }, 3'000'000},
      {"60,000 named anchors in 4.6 MB",
       [](int i) {
         return "<p>" + std::string(60, 't') + " <a name=\"sec-" + std::to_string(i) +
                "\"></a> more text of the section</p>";
       },
       4'600'000},
  };
  std::printf("Hostile one-line pages, the Save with terms and headings:\n");
  for (const auto& p : pages) {
    const auto hostile = WriteOneLinePage(folder / "hostile.htm", "", p.piece, p.bytes);
    const auto plain = WriteOneLinePage(
        folder / "plain.htm", "",
        [](int i) {
          return "<p>Text <a href=\"p" + std::to_string(i % 500) + ".htm\">Page " +
                 std::to_string(i) + "</a> and more.</p>";
        },
        p.bytes);
    const auto hostileRun = Best(SaveCommand(folder, "index", kWithKeys, {hostile}));
    const auto plainRun = Best(SaveCommand(folder, "index", kWithKeys, {plain}));
    std::printf("  %s, %.1f MB:\n", p.name, static_cast<double>(fs::file_size(hostile)) / 1e6);
    PrintRun("Save of the hostile page", hostileRun);
    PrintRun("Save of ordinary links", plainRun);
    PrintRatio("ratio hostile / ordinary", hostileRun, plainRun);
  }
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
  const auto paths = RandomPaths(TPageList::kMaxFiles);
  for (auto _ : state) {
    TPageList list;
    for (const auto& p : paths) list.AddPage(p);
    benchmark::DoNotOptimize(list.Count());
  }
}
BENCHMARK(BM_AddTenThousandPages)->Unit(benchmark::kMillisecond);

void BM_SortTenThousandPages(benchmark::State& state) {
  const auto paths = RandomPaths(TPageList::kMaxFiles);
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
  int pages = 4000;
  std::size_t kilobytes = 30;
  int oneLineEvery = 8;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--pages") == 0 && i + 1 < argc)
      pages = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--kilobytes") == 0 && i + 1 < argc)
      kilobytes = static_cast<std::size_t>(std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--one-line-every") == 0 && i + 1 < argc)
      oneLineEvery = std::atoi(argv[++i]);
    else
      rest.push_back(argv[i]);
  }
  CompareWithWc(pages, kilobytes, oneLineEvery);
  CompareHostilePages();
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Quorvin on a whole library: QtCore's public headers (those its class headers such as
// <QTimer> name), and then every q*.h header of QtCore (the public ones, the private
// "_impl" ones and those for other platforms), each set imported in one run into one
// document per class, against clang's own syntax check of each of the same headers with
// the same flags, one process each as a build runs it (the parser's floor); then every
// document of the public headers exported in one run, against reading every document
// (the floor of touching them at all).
//
//   build/bench/quorvin_library_bench

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "CompileFlags.h"
#include "RunProgram.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

const std::string kQt = QT_INCLUDE_DIR;

// The headers QtCore's class headers include: "QTimer" holds #include "qtimer.h".
std::vector<std::string> PublicHeaders() {
  std::set<std::string> headers;
  for (const auto& entry : fs::directory_iterator(kQt + "/QtCore")) {
    const auto name = entry.path().filename().string();
    if (entry.path().has_extension() || name.empty() || name[0] != 'Q' ||
        name.starts_with("QtCore"))
      continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);)
      if (line.starts_with("#include \"") && line.size() > 11) {
        const auto included = line.substr(10, line.find('"', 10) - 10);
        // The C++20 and C++23 library backports hold no class of Qt's.
        if (!included.starts_with("q2") && !included.starts_with("qtcore"))
          headers.insert(kQt + "/QtCore/" + included);
      }
  }
  return {headers.begin(), headers.end()};
}

// Every q*.h header of QtCore, in name order.
std::vector<std::string> EveryHeader() {
  std::set<std::string> headers;
  for (const auto& entry : fs::directory_iterator(kQt + "/QtCore")) {
    const auto name = entry.path().filename().string();
    if (name.starts_with("q") && name.ends_with(".h")) headers.insert(entry.path().string());
  }
  return {headers.begin(), headers.end()};
}

double Seconds(TClock::time_point since) {
  return std::chrono::duration<double>(TClock::now() - since).count();
}

// `headers` checked by clang one process each, then imported by Quorvin in one run into
// `output`; prints both times.
void ImportAgainstTheFloor(const char* name, const std::vector<std::string>& headers,
                           const TTempFolder& folder, const std::string& output) {
  const TImportOptions options{.includes = {kQt, kQt + "/QtCore"}, .defines = {}};
  std::string list;
  for (const auto& header : headers) list += header + "\n";
  const auto listFile = folder.Write(output + ".txt", list);

  auto started = TClock::now();
  for (const auto& header : headers) {
    std::string command = "clang-14 -fsyntax-only";
    for (const auto& argument : CompileFlagsFor(header, options).arguments)
      command += " " + ShellQuoted(argument);
    command += " " + ShellQuoted(header) + " 2>/dev/null";
    // Some of QtCore's headers cannot be read alone: the time counts all the same.
    (void)std::system(command.c_str());
  }
  const double floor = Seconds(started);

  started = TClock::now();
  const auto import = RunProgram(QUORVIN_EXE,
                                 {"--import-list", listFile, "--include", kQt, "--include",
                                  kQt + "/QtCore", "--output", folder.File(output)},
                                 folder.Path().string());
  const double imported = Seconds(started);
  std::size_t documents = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.File(output)))
    ++documents;
  std::printf("%s: %zu headers, %zu documents (import status %d)\n", name, headers.size(),
              documents, import.status);
  std::printf("  clang-14 -fsyntax-only, one run a header: %8.2f s\n", floor);
  std::printf("  quorvin --import-list --output:          %8.2f s  (%.3fx the floor)\n", imported,
              imported / floor);
}

}  // namespace

int main() {
  const TTempFolder folder;
  ImportAgainstTheFloor("QtCore's public headers", PublicHeaders(), folder, "docs");
  ImportAgainstTheFloor("every q*.h of QtCore", EveryHeader(), folder, "every");

  std::vector<std::string> documents;
  for (const auto& entry : fs::directory_iterator(folder.File("docs")))
    documents.push_back(entry.path().string());
  std::vector<std::string> exportArgs{"--export"};
  exportArgs.insert(exportArgs.end(), documents.begin(), documents.end());
  exportArgs.insert(exportArgs.end(), {"--output", folder.File("pages")});

  auto started = TClock::now();
  std::string all;
  for (const auto& document : documents) all += TTempFolder::Read(document);
  const double readFloor = Seconds(started);
  started = TClock::now();
  const auto exported = RunProgram(QUORVIN_EXE, exportArgs, folder.Path().string());
  const double exportTime = Seconds(started);

  std::printf("the public headers' %zu documents (export status %d)\n", documents.size(),
              exported.status);
  std::printf("reading every document:                  %8.3f s\n", readFloor);
  std::printf("quorvin --export of every document:      %8.2f s  (%.0fx the floor)\n", exportTime,
              exportTime / readFloor);
  if (exported.status != 0) std::fprintf(stderr, "%s", exported.err.substr(0, 2000).c_str());
  return 0;
}

// Quorvin on a whole library: QtCore's public headers (those its class headers such as
// <QTimer> name) imported in one run into one document per class, against clang's own
// syntax check of each of the same headers with the same flags, one process each as a
// build runs it (the parser's floor); then every document exported in one run, against
// reading every document (the floor of touching them at all).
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

double Seconds(TClock::time_point since) {
  return std::chrono::duration<double>(TClock::now() - since).count();
}

}  // namespace

int main() {
  const TTempFolder folder;
  const auto headers = PublicHeaders();
  const TImportOptions options{.includes = {kQt, kQt + "/QtCore"}, .defines = {}};
  std::string list;
  for (const auto& header : headers) list += header + "\n";
  const auto listFile = folder.Write("headers.txt", list);

  auto started = TClock::now();
  for (const auto& header : headers) {
    std::string command = "clang-14 -fsyntax-only";
    for (const auto& argument : CompileFlagsFor(header, options).arguments)
      command += " " + ShellQuoted(argument);
    command += " " + ShellQuoted(header) + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) std::cerr << "clang failed on " << header << "\n";
  }
  const double floor = Seconds(started);

  started = TClock::now();
  const auto import = RunProgram(QUORVIN_EXE,
                                 {"--import-list", listFile, "--include", kQt, "--include",
                                  kQt + "/QtCore", "--output", folder.File("docs")},
                                 folder.Path().string());
  const double imported = Seconds(started);

  std::vector<std::string> documents;
  for (const auto& entry : fs::directory_iterator(folder.File("docs")))
    documents.push_back(entry.path().string());
  std::vector<std::string> exportArgs{"--export"};
  exportArgs.insert(exportArgs.end(), documents.begin(), documents.end());
  exportArgs.insert(exportArgs.end(), {"--output", folder.File("pages")});

  started = TClock::now();
  std::string all;
  for (const auto& document : documents) all += TTempFolder::Read(document);
  const double readFloor = Seconds(started);
  started = TClock::now();
  const auto exported = RunProgram(QUORVIN_EXE, exportArgs, folder.Path().string());
  const double exportTime = Seconds(started);

  std::printf("%zu headers, %zu documents (import status %d, export status %d)\n", headers.size(),
              documents.size(), import.status, exported.status);
  std::printf("clang-14 -fsyntax-only, one run a header: %8.2f s\n", floor);
  std::printf("quorvin --import-list --output:          %8.2f s  (%.2fx the floor)\n", imported,
              imported / floor);
  std::printf("reading every document:                  %8.3f s\n", readFloor);
  std::printf("quorvin --export of every document:      %8.2f s  (%.0fx the floor)\n", exportTime,
              exportTime / readFloor);
  if (exported.status != 0) std::fprintf(stderr, "%s", exported.err.substr(0, 2000).c_str());
  return 0;
}

// Quorvin's export of every class document of a folder in one process, as a batch
// run of many documents does it: with one library view and one reading of the folder
// for leftovers shared by the run, with both made by each export, and the floor:
// reading every document once.
//
//   quorvin_library_export_bench FOLDER TEMPLATE OUTPUT
//
// FOLDER holds the documents (`quorvin --import ... --output FOLDER`); the pages go
// into OUTPUT. Prints the seconds of each way and their ratio to the floor.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "ClassDocumentFile.h"
#include "DocumentOpen.h"
#include "FolderListing.h"
#include "HtmlExport.h"
#include "LibraryView.h"
#include "TemporaryFiles.h"

namespace {

double Seconds(auto&& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int ExportAll(const std::vector<std::string>& paths, const std::string& templatePath,
              const std::string& output, TLibraryViews* libraries, TListedFolders* folders) {
  int failed = 0;
  for (const auto& path : paths) {
    TClassDocument document;
    if (!OpenDocumentFile(document, path, folders).Ok()) continue;
    TExportOptions options;
    options.outputFolder = output;
    options.libraries = libraries;
    options.listedFolders = folders;
    if (!ExportHtml(document, templatePath, options).Ok()) ++failed;
  }
  return failed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FOLDER TEMPLATE OUTPUT\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1], templatePath = argv[2], output = argv[3];
  std::vector<std::string> paths;
  for (const auto& name : ListFiles(folder, {"*.ini"}).value_or(std::vector<std::string>()))
    paths.push_back(JoinPath(folder, name));
  const double floor = Seconds([&] {
    for (const auto& path : paths) {
      TClassDocument document;
      OpenDocumentFile(document, path);
    }
  });
  int failed = 0;
  const double perExport =
      Seconds([&] { failed += ExportAll(paths, templatePath, output, nullptr, nullptr); });
  TLibraryViews libraries;
  TListedFolders folders;
  const double shared =
      Seconds([&] { failed += ExportAll(paths, templatePath, output, &libraries, &folders); });
  std::printf("%zu documents, %d exports failed\n", paths.size(), failed);
  std::printf("floor (each document read once): %.3f s\n", floor);
  std::printf("a view per export:  %.3f s  (%.1f x floor)\n", perExport, perExport / floor);
  std::printf("one view per run:   %.3f s  (%.1f x floor)\n", shared, shared / floor);
  return failed == 0 ? 0 : 1;
}

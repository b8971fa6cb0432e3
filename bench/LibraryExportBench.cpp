// Quorvin's export of every class document of a folder in one process, as a batch run
// of many documents does it (one TLibraryRun shared by the run), against the floor:
// reading every document once. Both in the same run, on the same disk.
//
//   quorvin_library_export_bench [FOLDER [TEMPLATE]]
//
// FOLDER holds the documents (`quorvin --import-list HEADERS --output FOLDER`); without
// one, the bench makes them itself from QtCore's and QtGui's headers (some 560
// documents) in a folder beside the current one's, so on the current folder's disk
// (run it from a folder on the disk to measure, not on tmpfs). The pages go into a
// fresh folder there: the first export writes every page, the second replaces them.
// Last, for comparison, every export reading the folder itself.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ClassDocumentFile.h"
#include "DocumentOpen.h"
#include "FolderListing.h"
#include "HtmlExport.h"
#include "LibraryView.h"
#include "RunProgram.h"

namespace {

namespace fs = std::filesystem;

double Seconds(auto&& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int ExportAll(const std::vector<std::string>& paths, const std::string& templatePath,
              const std::string& output, TLibraryRun* run) {
  int failed = 0;
  for (const auto& path : paths) {
    TClassDocument document;
    if (!OpenDocumentFile(document, path, run ? &run->Folders() : nullptr).Ok()) continue;
    TExportOptions options;
    options.outputFolder = output;
    options.run = run;
    if (!ExportHtml(document, templatePath, options).Ok()) ++failed;
  }
  return failed;
}

// The documents of QtCore's and QtGui's headers, imported into `folder`.
bool ImportQt(const std::string& folder) {
  const std::string qt = QT_INCLUDE_DIR;
  std::string list;
  for (const std::string module : {"QtCore", "QtGui"})
    for (const auto& entry : fs::directory_iterator(qt + "/" + module))
      if (const auto name = entry.path().filename().string();
          name.starts_with("q") && name.ends_with(".h"))
        list += entry.path().string() + "\n";
  const std::string listFile = folder + ".headers";
  std::FILE* out = std::fopen(listFile.c_str(), "w");
  if (out == nullptr) return false;
  std::fputs(list.c_str(), out);
  std::fclose(out);
  const auto run = RunProgram(QUORVIN_EXE,
                              {"--import-list", listFile, "--include", qt, "--include",
                               qt + "/QtCore", "--include", qt + "/QtGui", "--output", folder},
                              fs::current_path().string());
  fs::remove(listFile);
  return fs::is_directory(folder);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string work =
      (fs::current_path() / ("library-export-bench-" + std::to_string(getpid()))).string();
  const std::string folder = argc > 1 ? argv[1] : work + "/documents";
  const std::string templatePath = argc > 2 ? argv[2] : QUORVIN_TEMPLATE;
  fs::create_directories(work);
  if (argc == 1 && !ImportQt(folder)) {
    std::fprintf(stderr, "the import into %s failed\n", folder.c_str());
    return 2;
  }
  std::vector<std::string> paths;
  for (const auto& name : ListFiles(folder, {"*.ini"}).value_or(std::vector<std::string>()))
    paths.push_back(JoinPath(folder, name));
  const double floor = Seconds([&] {
    for (const auto& path : paths) {
      TClassDocument document;
      LoadFromFile(document, path);
    }
  });
  int failed = 0;
  const std::string pages = work + "/pages";
  const auto shared = [&] {
    TLibraryRun run;
    return Seconds([&] { failed += ExportAll(paths, templatePath, pages, &run); });
  };
  const double first = shared();
  const double again = shared();
  const double perExport =
      Seconds([&] { failed += ExportAll(paths, templatePath, work + "/alone", nullptr); });
  std::error_code ignored;
  fs::remove_all(work, ignored);
  std::printf("%zu documents, %d exports failed\n", paths.size(), failed);
  std::printf("floor (each document read once):     %.3f s\n", floor);
  std::printf("one run, every page new:             %.3f s  (%.1f x floor)\n", first,
              first / floor);
  std::printf("one run again, every page replaced:  %.3f s  (%.1f x floor)\n", again,
              again / floor);
  std::printf("each export reading its folders:     %.3f s  (%.1f x floor)\n", perExport,
              perExport / floor);
  return failed == 0 ? 0 : 1;
}

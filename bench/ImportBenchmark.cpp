// Quorvin's import from a header. One class from a header that includes all of Qt
// Core, read in this process, against clang's own syntax check of the same header
// with the same flags (a process, as a build runs it): the parser's floor. And a
// header of 200 classes imported by the built program into one document each
// (--output DIR), a second time merged into the documents of the first.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "HeaderImport.h"
#include "RunProgram.h"
#include "TempFolder.h"

namespace {

const std::string kQt = QT_INCLUDE_DIR;

const TTempFolder& Folder() {
  static const TTempFolder folder;
  return folder;
}

std::string QtCoreHeader() {
  static const std::string path =
      Folder().Write("probe.h",
                     "#include <QtCore/QtCore>\n"
                     "/// A probe.\n"
                     "class Probe : public QObject {\n"
                     "  Q_OBJECT\n"
                     "  Q_PROPERTY(int level READ level WRITE setLevel NOTIFY levelChanged)\n"
                     " public:\n"
                     "  explicit Probe(QObject* parent = nullptr);\n"
                     "  int level() const;\n"
                     "  void setLevel(int level);\n"
                     " Q_SIGNALS:\n"
                     "  void levelChanged(int level);\n"
                     "};\n");
  return path;
}

TImportOptions QtOptions() { return {.includes = {kQt, kQt + "/QtCore"}, .defines = {}}; }

void ImportOneQtClass(benchmark::State& state) {
  for (auto _ : state) {
    const auto read = ImportHeader(QtCoreHeader(), QtOptions());
    if (read.classes.size() != 1 || !read.notes.empty()) state.SkipWithError("import failed");
  }
}
BENCHMARK(ImportOneQtClass)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

// clang -fsyntax-only with the flags the import passes to the parser.
void ClangSyntaxOnlyFloor(benchmark::State& state) {
  std::string command = "clang-14 -fsyntax-only";
  for (const auto& argument : CompileFlagsFor(QtCoreHeader(), QtOptions()).arguments)
    command += " " + ShellQuoted(argument);
  command += " " + ShellQuoted(QtCoreHeader());
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("clang failed");
}
BENCHMARK(ClangSyntaxOnlyFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

std::string TwoHundredClasses() {
  std::string header = "#include <string>\n#include <functional>\nnamespace lib {\n";
  for (int i = 0; i < 200; ++i) {
    const auto n = std::to_string(i);
    header += "/// Class " + n + ".\nclass C" + n + " {\n public:\n  C" + n + "();\n";
    for (int f = 0; f < 20; ++f)
      header += "  /// Does " + std::to_string(f) + ".\n  int F" + std::to_string(f) +
                "(const std::string& text, int count) const;\n";
    header +=
        "  int width() const;\n  void setWidth(int width);\n"
        "  std::function<void(int)> OnChange;\n};\n";
  }
  return Folder().Write("classes.h", header + "}\n");
}

void Import200ClassesToAFolder(benchmark::State& state) {
  const std::string header = TwoHundredClasses();
  const std::string output = Folder().File("docs");
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(output);
    state.ResumeTiming();
    // The first run writes the documents, the second merges into them.
    for (int pass = 0; pass < 2; ++pass) {
      const auto run = RunProgram(QUORVIN_EXE, {"--import", header, "--output", output},
                                  Folder().Path().string());
      if (run.status != 0) state.SkipWithError(run.err.c_str());
    }
  }
}
BENCHMARK(Import200ClassesToAFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

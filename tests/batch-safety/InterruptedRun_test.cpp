// Both programs, run as a script runs them, interrupted in the middle of a Save or an
// export: by a signal, by SIGKILL, by a file-size limit. No old file may be lost, and
// no temporary file may stay once the next run is over.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "ClassDocumentFile.h"
#include "RunProgram.h"

namespace {

namespace fs = std::filesystem;
using TArgs = std::vector<std::string>;

// The temporary files of a run: new files beside the outputs, work folders in the
// temporary folder.
std::vector<std::string> StrayFiles(const fs::path& outputs, const fs::path& temporary) {
  std::vector<std::string> strays;
  for (const auto& entry : fs::directory_iterator(outputs))
    if (entry.path().filename().string().find(".new-") != std::string::npos)
      strays.push_back(entry.path().string());
  for (const auto& entry : fs::directory_iterator(temporary))
    strays.push_back(entry.path().string());
  return strays;
}

// Every file of `folder` (not below it) with its bytes.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().string()] = TTempFolder::Read(entry.path());
  return files;
}

class InterruptedRunTest : public ::testing::Test {
 public:
  InterruptedRunTest() {
    fs::create_directories(temporary);
    fs::create_directories(help);
    // The runs' temporary folder is the test's own, so that leftovers can be seen.
    setenv("TMPDIR", temporary.c_str(), 1);
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) runtime_ = runtime;
    unsetenv("XDG_RUNTIME_DIR");
  }
  ~InterruptedRunTest() override {
    unsetenv("TMPDIR");
    if (runtime_) setenv("XDG_RUNTIME_DIR", runtime_->c_str(), 1);
  }

  // Starts the program, waits until it has made a new file beside its output, then
  // sends `signal`. The raw wait status: that of a normal end when the run was over
  // before the test saw its files.
  int InterruptOnce(const std::string& exe, const TArgs& args, int signal) {
    const pid_t child = StartProgram(exe, args, help.string(), folder.File("err.txt"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (StrayFiles(help, temporary).size() < minimumStrays &&
           std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(child, &status, WNOHANG) == child) return status;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(child, signal);
    return WaitProgram(child);
  }

  // InterruptOnce, started again when the run was over too soon: on a busy machine the
  // test may not be given the processor while the run writes.
  int Interrupt(const std::string& exe, const TArgs& args, int signal) {
    int status = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
      status = InterruptOnce(exe, args, signal);
      if (WIFSIGNALED(status)) break;
    }
    return status;
  }

  // Each check: the run was caught while it wrote, what it left, and the next run.
  void InterruptAndRunAgain(const std::string& exe, const TArgs& args) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
      SCOPED_TRACE(strsignal(signal));
      const int status = Interrupt(exe, args, signal);
      ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it could be interrupted";
      EXPECT_EQ(WTERMSIG(status), signal);
      const auto left = StrayFiles(help, temporary);
      if (signal == SIGKILL)
        EXPECT_GE(left.size(), minimumStrays);  // what the next run must clean up
      else
        EXPECT_EQ(left, std::vector<std::string>{});
      const auto again = RunProgram(exe, args, help.string());
      EXPECT_EQ(again.err, "");
      EXPECT_EQ(again.status, 0);
      EXPECT_EQ(StrayFiles(help, temporary), std::vector<std::string>{});
    }
  }

  TTempFolder folder;
  fs::path temporary = folder.Path() / "tmp";
  fs::path help = folder.Path() / "help";
  std::size_t minimumStrays = 1;
  std::optional<std::string> runtime_;
};

// Pages with enough links that the Save takes a while: 4 x 60000 links.
TArgs BigIndexRun(const TTempFolder& folder) {
  std::string page;
  for (int i = 0; i < 60000; ++i)
    page += "<a href=\"topic" + std::to_string(i) + ".htm\">Topic number " + std::to_string(i) +
            "</a>\n";
  TArgs args = {"--new",          "index.html", "--template",
                VESTREL_TEMPLATE, "--settings", VESTREL_SETTINGS};
  for (int p = 0; p < 4; ++p) {
    const auto name = "page" + std::to_string(p) + ".htm";
    folder.Write("help/" + name, page);
    args.push_back(name);
  }
  return args;
}

TEST_F(InterruptedRunTest, InterruptedIndexSaveLeavesNothingBehindAfterTheNextRun) {
  const auto args = BigIndexRun(folder);
  minimumStrays = 2;  // the work folder and the new index file
  InterruptAndRunAgain(VESTREL_EXE, args);
}

// A class with three kinds of 500 items, each with a long text: the export writes
// tens of megabytes.
TArgs BigExportRun(const TTempFolder& folder) {
  TClassDocument document;
  document.Class = "TBig";
  const TLines text(100, std::string(100, 't'));
  for (const auto kind : {TItemKind::ikFunctions, TItemKind::ikProperties, TItemKind::ikEvents}) {
    auto& items = document.Items(kind);
    for (int i = 0; i < 500; ++i)
      items.SetItemText(items.AddItem("item" + std::to_string(i)), text);
  }
  const auto path = folder.File("help/TBig.ini");
  EXPECT_EQ(SaveToFile(document, path).status, TSaveStatus::Saved);
  return {"--export", path, "--template", QUORVIN_TEMPLATE};
}

TEST_F(InterruptedRunTest, InterruptedExportLeavesNothingBehindAfterTheNextRun) {
  InterruptAndRunAgain(QUORVIN_EXE, BigExportRun(folder));
}

// A file-size limit (ulimit -f) fails the Save or export with "Error write !!!" instead
// of ending the program by SIGXFSZ; the files of the run before stay as they were.
TEST_F(InterruptedRunTest, FileSizeLimitGivesErrorWriteAndKeepsTheOldFiles) {
  const struct {
    const char* exe;
    TArgs args;
    const char* message;
  } cases[] = {{VESTREL_EXE, BigIndexRun(folder), "vestrel: Error write !!!"},
               {QUORVIN_EXE, BigExportRun(folder), "quorvin: Error write !!!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exe);
    ASSERT_EQ(RunProgram(c.exe, c.args, help.string()).status, 0);
    const auto before = Contents(help);
    const pid_t child = StartProgram(c.exe, c.args, help.string(), folder.File("err.txt"), [] {
      std::signal(SIGXFSZ, SIG_DFL);
      const rlimit limit{1 << 20, RLIM_INFINITY};
      setrlimit(RLIMIT_FSIZE, &limit);
    });
    const int status = WaitProgram(child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const auto err = TTempFolder::Read(folder.File("err.txt"));
    EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
    EXPECT_TRUE(Contents(help) == before);
    EXPECT_EQ(StrayFiles(help, temporary), std::vector<std::string>{});
  }
}

}  // namespace

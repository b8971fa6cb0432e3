#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ChildProcess.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Points the system's temporary folder (TMPDIR) at `path` while it lives.
class TTemporaryFolderAt {
 public:
  explicit TTemporaryFolderAt(const std::string& path) {
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    setenv("TMPDIR", path.c_str(), 1);
  }
  ~TTemporaryFolderAt() {
    if (old_.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", old_.c_str(), 1);
  }

 private:
  std::string old_;
};

std::size_t EntriesIn(const fs::path& folder) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(WorkFolderTest, IsMadeForItsRunAndRemovedWithItsFiles) {
  TTempFolder temporary;
  TTemporaryFolderAt at(temporary.Path().string());
  {
    TWorkFolder work("vestrel-save-");
    ASSERT_FALSE(work.Path().empty()) << work.Error();
    EXPECT_EQ(fs::path(work.Path()).parent_path(), temporary.Path());
    EXPECT_EQ(fs::path(work.Path()).filename().string().rfind("vestrel-save-", 0), 0u);
    std::ofstream(work.File("1.tmp")) << "head\n";
    EXPECT_EQ(EntriesIn(work.Path()), 1u);
  }
  EXPECT_EQ(EntriesIn(temporary.Path()), 0u);
}

TEST(WorkFolderTest, ATemporaryFolderThatIsNoFolderGivesNoWorkFolderAndSaysWhy) {
  TTempFolder temporary;
  const auto file = temporary.Write("plain-file", "x");
  for (const auto& base : {file, temporary.File("missing")}) {
    SCOPED_TRACE(base);
    TTemporaryFolderAt at(base);
    TWorkFolder work("vestrel-save-");
    EXPECT_EQ(work.Path(), "");
    EXPECT_NE(work.Error(), "");
  }
  EXPECT_EQ(EntriesIn(temporary.Path()), 1u);
}

// A killed run leaves its work folder; the next run with the same prefix removes it
// once that process no longer runs, and leaves the folders of running ones.
TEST(WorkFolderTest, RemovesTheWorkFoldersOfKilledRuns) {
  TTempFolder temporary;
  TTemporaryFolderAt at(temporary.Path().string());
  const auto killed = "vestrel-save-" + std::to_string(DeadProcess()) + "-42";
  const auto running = "vestrel-save-" + std::to_string(getppid()) + "-42";
  const auto otherProgram = "other-" + std::to_string(DeadProcess()) + "-42";
  for (const auto& name : {killed, running, otherProgram}) temporary.Write(name + "/1.tmp", "x");
  {
    TWorkFolder work("vestrel-save-");
    ASSERT_FALSE(work.Path().empty());
  }
  EXPECT_FALSE(fs::exists(temporary.Path() / killed));
  EXPECT_TRUE(fs::exists(temporary.Path() / running / "1.tmp"));
  EXPECT_TRUE(fs::exists(temporary.Path() / otherProgram / "1.tmp"));
}

TEST(WorkFolderTest, SignalRemovesTheFolderAndItsFiles) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    TTempFolder temporary;
    const int status = InChild([&] {
      TTemporaryFolderAt at(temporary.Path().string());
      TWorkFolder work("vestrel-save-");
      std::ofstream(work.File("1.tmp")) << "head\n";
      std::ofstream(work.File("2.tmp")) << "tail\n";
      raise(signal);
      return 2;
    });
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(EntriesIn(temporary.Path()), 0u);
  }
}

}  // namespace

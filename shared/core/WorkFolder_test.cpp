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
    EXPECT_EQ(EntriesIn(work.Path()), 2u);  // with the lock file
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
// when nobody holds the lock of its lock file, whatever process id its name carries
// (a run in a container may have been process 1, or this process's id). A folder
// whose owner lives, here or on another machine, stays; so do other programs' folders.
TEST(WorkFolderTest, RemovesTheWorkFoldersWhoseLockNobodyHolds) {
  TTempFolder temporary;
  TTemporaryFolderAt at(temporary.Path().string());
  const auto dead = std::to_string(DeadProcess());
  struct Row {
    std::string name;
    bool withLockFile;
    bool locked;
    bool removed;
  };
  const Row rows[] = {
      {"vestrel-save-" + dead + "-42", false, false, true},  // an older run, no lock file
      {"vestrel-save-" + dead + "-43", true, false, true},
      {"vestrel-save-1-42", true, false, true},
      {"vestrel-save-" + std::to_string(getpid()) + "-42", true, false, true},
      {"vestrel-save-" + std::to_string(getppid()) + "-42", false, false, true},
      {"vestrel-save-" + dead + "-44", true, true, false},  // its owner lives
      {"other-" + dead + "-42", false, false, false},
  };
  std::vector<TOwnerLock> locks(std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    temporary.Write(rows[i].name + "/1.tmp", "x");
    const auto lockFile = temporary.File(rows[i].name + "/" + std::string(kFolderLockName));
    if (rows[i].locked)
      ASSERT_TRUE(locks[i].Create(lockFile));
    else if (rows[i].withLockFile)
      temporary.Write(rows[i].name + "/" + std::string(kFolderLockName), "");
  }
  {
    TWorkFolder work("vestrel-save-");
    ASSERT_FALSE(work.Path().empty()) << work.Error();
    TWorkFolder second("vestrel-save-");  // the first one's owner lives: it stays
    ASSERT_FALSE(second.Path().empty()) << second.Error();
    EXPECT_TRUE(fs::exists(work.Path()));
  }
  for (const auto& row : rows)
    EXPECT_EQ(fs::exists(temporary.Path() / row.name / "1.tmp"), !row.removed) << row.name;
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

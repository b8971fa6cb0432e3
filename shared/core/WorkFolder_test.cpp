#include "WorkFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Sets the environment variable `name` (unsets it for nullptr) while it lives.
class TVariable {
 public:
  TVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~TVariable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Points the system's temporary folder (TMPDIR) at `path` while it lives, with no
// runtime folder of the user's before it.
class TTemporaryFolderAt {
 public:
  explicit TTemporaryFolderAt(const std::string& path)
      : temporary_("TMPDIR", path.c_str()), runtime_("XDG_RUNTIME_DIR", nullptr) {}

 private:
  TVariable temporary_;
  TVariable runtime_;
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
// whose owner lives, here or on another machine, stays; so do other programs' folders,
// folders that only look like work folders, and work folders holding more than files.
TEST(WorkFolderTest, RemovesTheWorkFoldersWhoseLockNobodyHolds) {
  TTempFolder temporary;
  TTemporaryFolderAt at(temporary.Path().string());
  const long dead = DeadProcess();
  const auto marked = [&](long pid, unsigned long number) {
    return MarkedName(temporary.Path().string(), "vestrel-save-", pid, number);
  };
  struct Row {
    std::string name;
    bool withLockFile;
    bool locked;
    bool withFolder;  // holds a folder of its own besides the work file
    bool removed;
  };
  const Row rows[] = {
      {marked(dead, 43), true, false, false, true},
      {marked(1, 42), true, false, false, true},
      {marked(getpid(), 42), true, false, false, true},
      {marked(dead, 44), true, true, false, false},    // its owner lives
      {marked(dead, 45), false, false, false, false},  // nobody's lock file: not a work folder
      {marked(dead, 46), true, false, true, false},
      {"vestrel-save-" + std::to_string(dead) + "-42", true, false, false, false},  // alike
      {"vestrel-save-2024-05", true, false, false, false},
      {"other-" + std::to_string(dead) + "-42", false, false, false, false},
  };
  std::vector<TOwnerLock> locks(std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    temporary.Write(rows[i].name + "/1.tmp", "x");
    if (rows[i].withFolder) temporary.Write(rows[i].name + "/inner/2.tmp", "x");
    const auto lockFile = temporary.File(rows[i].name + "/" + std::string(kFolderLockName));
    if (rows[i].locked)
      ASSERT_TRUE(locks[i].Create(lockFile));
    else if (rows[i].withLockFile)
      temporary.Write(rows[i].name + "/" + std::string(kFolderLockName), "");
  }
  // Made by a run killed before it locked it: nothing in it yet, and it goes.
  const auto unlocked = temporary.File(marked(dead, 47));
  fs::create_directory(unlocked);
  // Another user's, which a run of root (the only one that could) leaves.
  const auto others = temporary.Write(marked(dead, 48) + "/1.tmp", "x");
  temporary.Write(marked(dead, 48) + "/" + std::string(kFolderLockName), "");
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(temporary.File(marked(dead, 48)).c_str(), 4242, 4242), 0);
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
  EXPECT_FALSE(fs::exists(unlocked));
  EXPECT_EQ(fs::exists(others), root);
}

// The work folder goes into the user's runtime folder when it is the user's own and
// private, else into the system's temporary folder; either way it is private from
// the start.
TEST(WorkFolderTest, LivesInThePrivateRuntimeFolderOfTheUser) {
  TTempFolder temporary;
  TTempFolder runtime;
  TVariable tmpdir("TMPDIR", temporary.Path().c_str());
  struct Row {
    const char* what;
    fs::perms runtimePermissions;
    bool inRuntime;
  };
  const Row rows[] = {
      {"private", fs::perms::owner_all, true},
      {"others may enter", fs::perms::owner_all | fs::perms::others_exec, false},
      {"group may write", fs::perms::owner_all | fs::perms::group_all, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    fs::permissions(runtime.Path(), row.runtimePermissions);
    TVariable xdg("XDG_RUNTIME_DIR", runtime.Path().c_str());
    TWorkFolder work("vestrel-save-");
    ASSERT_FALSE(work.Path().empty()) << work.Error();
    EXPECT_EQ(fs::path(work.Path()).parent_path(),
              row.inRuntime ? runtime.Path() : temporary.Path());
    EXPECT_EQ(fs::status(work.Path()).permissions() & fs::perms::all, fs::perms::owner_all);
  }
  TVariable relative("XDG_RUNTIME_DIR", "run/user");
  TWorkFolder work("vestrel-save-");
  EXPECT_EQ(fs::path(work.Path()).parent_path(), temporary.Path());
}

// Saves that start at once each remove the leftovers they find, and may find another's
// folder before its owner has locked it: that owner starts again under a fresh name,
// and every Save gets its work folder.
TEST(WorkFolderTest, WorkFoldersMadeAtOnceAllStart) {
  TTempFolder temporary;
  TTemporaryFolderAt at(temporary.Path().string());
  std::atomic<int> failed = 0;
  std::vector<std::thread> saves;
  for (int t = 0; t < 8; ++t)
    saves.emplace_back([&failed] {
      for (int i = 0; i < 1000; ++i)
        if (TWorkFolder("vestrel-save-").Path().empty()) ++failed;
    });
  for (auto& save : saves) save.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(EntriesIn(temporary.Path()), 0u);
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

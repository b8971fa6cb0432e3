#include "FileReplacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>

#include "ChildProcess.h"
#include "FileSizeLimit.h"
#include "FolderListing.h"
#include "TempFolder.h"

namespace {

// Writes `lines` through a replacement of `target`; the result of Commit.
bool Replace(const std::string& target, const std::vector<std::string>& lines) {
  TFileReplacement replacement(target);
  TLineFile file;
  if (!replacement.Open(file)) return false;
  for (const auto& line : lines) WriteLine(file, line, true);
  return static_cast<bool>(replacement.Commit(file));
}

std::size_t FilesIn(const std::filesystem::path& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                std::filesystem::directory_iterator()));
}

TEST(FileReplacementTest, CommitPutsTheNewFileInPlace) {
  TTempFolder folder;
  const auto target = folder.Write("doc.ini", "old\n");
  ASSERT_TRUE(Replace(target, {"new", "lines"}));
  EXPECT_EQ(TTempFolder::Read(target), "new\nlines\n");
  EXPECT_EQ(FilesIn(folder.Path()), 1u);
}

TEST(FileReplacementTest, CreatesAMissingTarget) {
  TTempFolder folder;
  ASSERT_TRUE(Replace(folder.File("fresh.ini"), {"x"}));
  EXPECT_EQ(TTempFolder::Read(folder.File("fresh.ini")), "x\n");
}

TEST(FileReplacementTest, FullDiskLeavesTheOldFileAndNoLeftovers) {
  TTempFolder folder;
  const auto target = folder.Write("doc.ini", "old content\n");
  {
    TFileSizeLimit limit(4096);
    EXPECT_FALSE(Replace(target, std::vector<std::string>(1000, std::string(80, 'n'))));
  }
  EXPECT_EQ(TTempFolder::Read(target), "old content\n");
  EXPECT_EQ(FilesIn(folder.Path()), 1u);
}

// Several files all or none: each finished first, then each put in place. One that
// is finished but never put in place leaves its target and no new file.
TEST(FileReplacementTest, FinishedButNotPutInPlaceLeavesTheTarget) {
  TTempFolder folder;
  const auto target = folder.Write("page.html", "old\n");
  {
    TFileReplacement replacement(target);
    TLineFile file;
    ASSERT_TRUE(replacement.Open(file));
    WriteLine(file, "new", true);
    ASSERT_TRUE(replacement.Finish(file));
    EXPECT_EQ(TTempFolder::Read(target), "old\n");
  }
  EXPECT_EQ(TTempFolder::Read(target), "old\n");
  EXPECT_EQ(FilesIn(folder.Path()), 1u);

  TFileReplacement replacement(target);
  TLineFile file;
  ASSERT_TRUE(replacement.Open(file));
  EXPECT_EQ(replacement.PutInPlace().error, target + ": not finished");
  WriteLine(file, "new", true);
  ASSERT_TRUE(replacement.Finish(file));
  ASSERT_TRUE(replacement.PutInPlace());
  EXPECT_EQ(TTempFolder::Read(target), "new\n");
}

TEST(FileReplacementTest, MissingFolderFailsToOpenWithTheReason) {
  TTempFolder folder;
  const auto target = folder.File("no/such/folder/doc.ini");
  TFileReplacement replacement(target);
  TLineFile file;
  const auto opened = replacement.Open(file);
  EXPECT_FALSE(opened);
  EXPECT_EQ(opened.error, target + ": No such file or directory");
  EXPECT_FALSE(replacement.Commit(file));
}

// A folder with something in it at the target's path: the rename fails.
TEST(FileReplacementTest, FailedRenameKeepsTheTargetAndRemovesTheNewFile) {
  TTempFolder folder;
  folder.Write("doc.ini/inside.txt", "kept\n");
  const auto target = folder.File("doc.ini");
  {
    TFileReplacement replacement(target);
    TLineFile file;
    ASSERT_TRUE(replacement.Open(file));
    ASSERT_TRUE(WriteLine(file, "new", true));
    const auto committed = replacement.Commit(file);
    EXPECT_FALSE(committed);
    EXPECT_EQ(committed.error.rfind(target + ": ", 0), 0u) << committed.error;
    EXPECT_GT(committed.error.size(), target.size() + 2);
  }
  EXPECT_EQ(FilesIn(folder.Path()), 1u);
  EXPECT_EQ(TTempFolder::Read(folder.File("doc.ini/inside.txt")), "kept\n");
}

// The system calls of a replacement, recorded in order, each then made for real. A
// sync of the new file records how much of it the disk was given: all its bytes.
struct TRecordedCalls : TReplacementCalls {
  int SyncFile(int fd, const std::string& path) override {
    struct stat status {};
    ::fstat(fd, &status);
    calls.push_back("sync file " + std::string(FileNameOf(path)).substr(0, 12) + " of " +
                    std::to_string(status.st_size) + " bytes");
    return TReplacementCalls::SyncFile(fd, path);
  }
  int Rename(const std::string& from, const std::string& to) override {
    calls.push_back("rename " + std::string(FileNameOf(from)).substr(0, 12) + " to " +
                    std::string(FileNameOf(to)));
    return failRename ? EACCES : TReplacementCalls::Rename(from, to);
  }
  int SyncFolder(const std::string& folder) override {
    calls.push_back("sync folder " + folder);
    return TReplacementCalls::SyncFolder(folder);
  }
  std::vector<std::string> calls;
  bool failRename = false;
};

// Durable before visible: the new file's data reaches the disk before the name points
// at it, and the rename reaches the disk after it. A rename that fails is reported
// with the system's reason and nothing after it is done.
TEST(FileReplacementTest, DataIsDurableBeforeTheRenameAndTheFolderAfterIt) {
  TTempFolder folder;
  for (const bool failRename : {false, true}) {
    SCOPED_TRACE(failRename);
    const auto target = folder.Write("doc.ini", "old\n");
    TRecordedCalls recorded;
    recorded.failRename = failRename;
    {
      TFileReplacement replacement(target, recorded);
      TLineFile file;
      ASSERT_TRUE(replacement.Open(file));
      ASSERT_TRUE(WriteLine(file, std::string(99, 'n'), true));
      const auto committed = replacement.Commit(file);
      EXPECT_EQ(committed.error, failRename ? target + ": Permission denied" : "");
    }
    std::vector<std::string> expected = {"sync file doc.ini.new- of 100 bytes",
                                         "rename doc.ini.new- to doc.ini"};
    if (!failRename) expected.push_back("sync folder " + std::string(FolderOf(target)));
    EXPECT_EQ(recorded.calls, expected);
    EXPECT_EQ(TTempFolder::Read(target), failRename ? "old\n" : std::string(99, 'n') + "\n");
    EXPECT_EQ(FilesIn(folder.Path()), 1u);
  }
}

// A killed Save leaves TARGET.new-PID-N behind; the next Save in that folder, of any
// target, removes it when nobody holds its lock, whatever process id its name carries: a run
// in another PID namespace, or on another machine sharing the folder, may have any id,
// this process's own or one of a process that runs here. A name that only looks like
// one (no check that holds, or the check of another folder) is a user's file.
TEST(FileReplacementTest, OpenRemovesOnlyTheNewFilesWhoseLockNobodyHolds) {
  TTempFolder folder;
  TTempFolder elsewhere;
  const auto target = folder.Write("doc.ini", "old\n");
  const auto marked = [&](long pid, unsigned long number) {
    return MarkedName(folder.Path().string(), "doc.ini.new-", pid, number);
  };
  const long dead = DeadProcess();
  struct Row {
    std::string name;
    bool locked;  // held by a live owner
    bool removed;
  };
  const Row rows[] = {
      {marked(dead, 123), false, true},
      {marked(getpid(), 123), false, true},   // same id, another namespace
      {marked(getppid(), 123), false, true},  // an id that runs here
      {marked(1, 123), false, true},          // a container's first process
      {marked(dead, 124), true, false},       // a live owner elsewhere
      {marked(getpid(), 124), true, false},
      {MarkedName(folder.Path().string(), "other.ini.new-", dead, 5), false, true},
      {MarkedName(folder.Path().string(), "other.ini.new-", dead, 9), true, false},
      {"other.ini.new-" + std::to_string(dead) + "-123", false, false},
      {MarkedName(elsewhere.Path().string(), "doc.ini.new-", dead, 6), false, false},
      {marked(dead, 7) + "0", false, false},
      {"doc.ini.new-" + std::to_string(dead) + "-123", false, false},  // a user's own
      {"doc.ini.new-2024-05", false, false},
      {"doc.ini.new-" + std::to_string(dead), false, false},
      {"doc.ini.new-" + std::to_string(dead) + "-x1", false, false},
      {"doc.ini.new-123456789", false, false},
  };
  std::vector<TOwnerLock> locks(std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const auto path = folder.Write(rows[i].name, "left\n");
    if (!rows[i].locked) continue;
    // Another open file description of the file: its lock keeps this process out too.
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_TRUE(locks[i].Take(fd, path)) << strerror(errno);
    close(fd);
  }
  // A folder of the pattern is never a Save's new file.
  const auto folderLike = folder.File(marked(dead, 8));
  std::filesystem::create_directory(folderLike);
  folder.Write(marked(dead, 8) + "/inside", "kept\n");
  ASSERT_TRUE(Replace(target, {"new"}));
  for (const auto& row : rows)
    EXPECT_EQ(std::filesystem::exists(folder.File(row.name)), !row.removed) << row.name;
  EXPECT_TRUE(std::filesystem::exists(folderLike + "/inside"));
  EXPECT_EQ(TTempFolder::Read(target), "new\n");
}

// Two Saves of one target at once, in two processes: neither removes the other's new
// file, however the ids in their names look.
TEST(FileReplacementTest, ALiveSaveKeepsItsNewFileWhileAnotherSaveRuns) {
  TTempFolder folder;
  const auto target = folder.Write("doc.ini", "old\n");
  int toChild[2], toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TFileReplacement first(target);
    TLineFile file;
    char go = 0;
    const bool opened = static_cast<bool>(first.Open(file)) && WriteLine(file, "first", true);
    (void)!write(toParent[1], "o", 1);
    (void)!read(toChild[0], &go, 1);  // the other Save has run
    _exit(opened && first.Commit(file) ? 0 : 1);
  }
  char opened = 0;
  ASSERT_EQ(read(toParent[0], &opened, 1), 1);
  EXPECT_TRUE(Replace(target, {"second"}));
  EXPECT_EQ(FilesIn(folder.Path()), 2u);  // the first Save's new file is still there
  ASSERT_EQ(write(toChild[1], "g", 1), 1);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(TTempFolder::Read(target), "first\n");
  EXPECT_EQ(FilesIn(folder.Path()), 1u);
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
}

// SIGINT, SIGTERM and SIGHUP in the middle of a Save remove its new file, and the
// program still ends by that signal.
TEST(FileReplacementTest, SignalDuringASaveRemovesTheNewFile) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    TTempFolder folder;
    const auto target = folder.Write("doc.ini", "old\n");
    const int status = InChild([&] {
      TFileReplacement replacement(target);
      TLineFile file;
      if (!replacement.Open(file) || !WriteLine(file, "new", true)) return 1;
      std::fflush(file.stream);
      raise(signal);
      return 2;
    });
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(FilesIn(folder.Path()), 1u);
    EXPECT_EQ(TTempFolder::Read(target), "old\n");
  }
}

// A file-size limit must fail the write, not kill the program by SIGXFSZ.
TEST(FileReplacementTest, FileSizeLimitFailsTheSaveInsteadOfEndingTheProgram) {
  TTempFolder folder;
  const auto target = folder.Write("doc.ini", "old\n");
  const int status = InChild([&] {
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{4096, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    return Replace(target, std::vector<std::string>(1000, std::string(80, 'n'))) ? 1 : 7;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_EQ(TTempFolder::Read(target), "old\n");
  EXPECT_EQ(FilesIn(folder.Path()), 1u);
}

TEST(FileReplacementTest, KeepsThePermissionsOfTheOldFile) {
  TTempFolder folder;
  const auto target = folder.Write("doc.ini", "old\n");
  namespace fs = std::filesystem;
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(Replace(target, {"new"}));
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(FileReplacementTest, SavesThroughALinkAndKeepsIt) {
  TTempFolder folder;
  namespace fs = std::filesystem;
  const auto real = folder.Write("real/doc.ini", "old\n");
  const auto link = folder.File("doc.ini");
  fs::create_symlink(real, link);
  ASSERT_TRUE(Replace(link, {"new"}));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(TTempFolder::Read(real), "new\n");
}

// A run that saves many targets in one folder lists it once, and each target looks at
// the names that begin with its own: every one of them, and no other.
TEST(FileReplacementTest, AFolderListedOnceGivesEachTargetItsOwnNames) {
  TTempFolder folder;
  for (const std::string name : {"T.html", "T.html.new-1-2", "T_Function.html", "TT.html", "S.html",
                                 "U.html", "T\xC3\xA9.html", "T.html\xFF"})
    folder.Write(name, "");
  const TFolderNames names(folder.Path().string());
  struct Row {
    std::string lead;
    std::vector<std::string> names;
  };
  const Row rows[] = {
      {"T.html", {"T.html", "T.html.new-1-2", "T.html\xFF"}},
      {"T.html.", {"T.html.new-1-2"}},
      {"T_", {"T_Function.html"}},
      {"T",
       {"T.html", "T.html.new-1-2", "T.html\xFF", "TT.html", "T_Function.html", "T\xC3\xA9.html"}},
      {"",
       {"S.html", "T.html", "T.html.new-1-2", "T.html\xFF", "TT.html", "T_Function.html",
        "T\xC3\xA9.html", "U.html"}},
      {"R", {}},
      {"U.html.", {}},
      {"V", {}},
  };
  for (const auto& row : rows) {
    const auto found = names.StartingWith(row.lead);
    EXPECT_EQ(std::vector<std::string>(found.begin(), found.end()), row.names) << row.lead;
  }
  EXPECT_EQ(names.PathOf("T.html"), folder.File("T.html"));
}

}  // namespace

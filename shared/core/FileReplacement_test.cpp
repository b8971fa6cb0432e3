#include "FileReplacement.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>

#include "ChildProcess.h"
#include "FileSizeLimit.h"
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

// A killed Save leaves TARGET.new-PID-N behind; the next Save of the same target
// removes it once that process no longer runs, and nothing else.
TEST(FileReplacementTest, OpenRemovesTheNewFilesOfAKilledSave) {
  TTempFolder folder;
  const auto target = folder.Write("doc.ini", "old\n");
  const auto dead = std::to_string(DeadProcess());
  const auto live = std::to_string(getppid());
  const std::vector<std::string> removed = {"doc.ini.new-" + dead + "-123"};
  const std::vector<std::string> kept = {"doc.ini.new-" + live + "-123",  // still running
                                         "other.ini.new-" + dead + "-5",  // another target
                                         "doc.ini.new-" + dead,           // not our name
                                         "doc.ini.new-" + dead + "-x1", "doc.ini.new-123456789"};
  for (const auto& name : removed) folder.Write(name, "left\n");
  for (const auto& name : kept) folder.Write(name, "mine\n");
  ASSERT_TRUE(Replace(target, {"new"}));
  for (const auto& name : removed) EXPECT_FALSE(std::filesystem::exists(folder.File(name))) << name;
  for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(folder.File(name))) << name;
  EXPECT_EQ(TTempFolder::Read(target), "new\n");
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

}  // namespace

/*
 * Exercises the replacement of a file on a real temporary folder: success, a new target, a failed
 * write, a failed open, permissions and links. Most tests go through Replace, which runs the
 * required order of Open, writes and Commit. Counting the folder's entries shows whether a
 * temporary file was left behind.
 */
#include "FileReplacement.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "FileSizeLimit.h"
#include "TempFolder.h"

namespace {

// Writes `lines` through a replacement of `target`; the result of Commit.
bool Replace(const std::string& target, const std::vector<std::string>& lines) {
  // Destroyed on return, so a failed Commit has its temporary file removed before the caller looks
  // at the folder.
  TFileReplacement replacement(target);
  TLineFile file;
  if (!replacement.Open(file)) return false;
  // Results are ignored on purpose: a failed write closes the record, and Commit then returns
  // false for the missing stream.
  for (const auto& line : lines) WriteLine(file, line, true);
  return replacement.Commit(file);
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
    // 1000 lines of 81 bytes make 81,000 bytes, more than the 65,536 of the stream's buffer, so
    // data goes out before Commit flushes.
    EXPECT_FALSE(Replace(target, std::vector<std::string>(1000, std::string(80, 'n'))));
  }
  EXPECT_EQ(TTempFolder::Read(target), "old content\n");
  EXPECT_EQ(FilesIn(folder.Path()), 1u);
}

TEST(FileReplacementTest, MissingFolderFailsToOpen) {
  TTempFolder folder;
  TFileReplacement replacement(folder.File("no/such/folder/doc.ini"));
  TLineFile file;
  EXPECT_FALSE(replacement.Open(file));
  // The failed Open cleared the temporary name, so Commit stops at once.
  EXPECT_FALSE(replacement.Commit(file));
}

TEST(FileReplacementTest, KeepsThePermissionsOfTheOldFile) {
  TTempFolder folder;
  const auto target = folder.Write("doc.ini", "old\n");
  namespace fs = std::filesystem;
  // Set explicitly, since a new file's own mode would depend on the umask.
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
  // A rename over the link itself would have turned it into an ordinary file.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(TTempFolder::Read(real), "new\n");
}

}  // namespace

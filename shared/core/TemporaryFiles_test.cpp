// Leftovers of killed runs: found by their names, and within one batch by one reading
// of their folder.
#include "TemporaryFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"

namespace {

TEST(LeftoversTest, ABatchReadsEachFolderOnceExceptToFinishARun) {
  TTempFolder folder;
  const auto dir = folder.Path().string();
  const auto exists = [&](const char* name) { return std::filesystem::exists(folder.File(name)); };
  folder.Write("p.new-123-1", "left by a killed run");
  folder.Write("p.html", "a page");
  {
    const TLeftoverScanOnce once;
    RemoveLeftovers(dir, "p.new-");
    EXPECT_FALSE(exists("p.new-123-1"));
    // Left after the batch read the folder: the next run removes it.
    folder.Write("p.new-123-2", "");
    folder.Write("q.new-123-3", "");
    RemoveLeftovers(dir, "p.new-");
    RemoveLeftovers(dir, "q.new-");
    EXPECT_TRUE(exists("p.new-123-2"));
    EXPECT_TRUE(exists("q.new-123-3"));
    // What finishes a run cut short always reads the folder.
    std::vector<std::string> finished;
    RemoveLeftovers(dir, "q.new-", [&](const std::string& path) {
      finished.push_back(path);
      return true;
    });
    EXPECT_EQ(finished, std::vector{folder.File("q.new-123-3")});
    EXPECT_FALSE(exists("q.new-123-3"));
  }
  RemoveLeftovers(dir, "p.new-");
  EXPECT_FALSE(exists("p.new-123-2"));
  EXPECT_TRUE(exists("p.html"));
}

}  // namespace

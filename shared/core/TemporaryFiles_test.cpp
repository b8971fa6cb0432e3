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
  const auto exists = [&](const std::string& name) {
    return std::filesystem::exists(folder.File(name));
  };
  // Temporaries whose owner holds no lock on them: those of a run that was killed.
  const auto leftover = [&](std::string_view prefix) {
    const auto name = TemporaryName(dir, prefix);
    folder.Write(name, "");
    return name;
  };
  const auto first = leftover("p.new-");
  folder.Write("p.html", "a page");
  std::string second;
  {
    const TLeftoverScanOnce once;
    RemoveLeftovers(dir, "p.new-", TLeftoverKind::File);
    EXPECT_FALSE(exists(first));
    // Left after the batch read the folder: the next run removes it.
    second = leftover("p.new-");
    const auto third = leftover("q.new-");
    RemoveLeftovers(dir, "p.new-", TLeftoverKind::File);
    RemoveLeftovers(dir, "q.new-", TLeftoverKind::File);
    EXPECT_TRUE(exists(second));
    EXPECT_TRUE(exists(third));
    // What finishes a run cut short always reads the folder.
    std::vector<std::string> finished;
    RemoveLeftovers(dir, "q.new-", TLeftoverKind::File, [&](const std::string& path) {
      finished.push_back(path);
      return true;
    });
    EXPECT_EQ(finished, std::vector{folder.File(third)});
    EXPECT_FALSE(exists(third));
  }
  RemoveLeftovers(dir, "p.new-", TLeftoverKind::File);
  EXPECT_FALSE(exists(second));
  EXPECT_TRUE(exists("p.html"));
}

}  // namespace

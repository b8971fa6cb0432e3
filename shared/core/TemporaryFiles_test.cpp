// Leftovers of killed runs: found by their names, and within one batch by one reading
// of their folder.
#include "TemporaryFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"

namespace {

TEST(LeftoversTest, ARunReadsEachFolderOnceForAllItsTargets) {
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
    TListedFolders folders;
    RemoveLeftovers(folders.Of(dir), "p.new-", TLeftoverKind::File);
    EXPECT_FALSE(exists(first));
    // Left after the run read the folder: the next run removes it.
    second = leftover("p.new-");
    const auto third = leftover("q.new-");
    RemoveLeftovers(folders.Of(dir), "p.new-", TLeftoverKind::File);
    RemoveLeftovers(folders.Of(dir), "q.new-", TLeftoverKind::File);
    EXPECT_TRUE(exists(second));
    EXPECT_TRUE(exists(third));
    // A removal given the folder's path reads it as it is now.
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

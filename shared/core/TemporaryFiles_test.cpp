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

// A run's listing follows its folder: after Refresh it holds what was made, renamed and
// removed since it was read, by this run or any other, as a new reading would; a
// folder that is replaced meanwhile is read again.
TEST(LeftoversTest, AFollowedListingIsTheFolderAsItIsNow) {
  namespace fs = std::filesystem;
  TTempFolder folder;
  const auto dir = folder.Path().string();
  for (const std::string name : {"a", "b", "c"}) folder.Write(name, "");
  const auto names = [](const TFolderNames& listed) {
    const auto all = listed.StartingWith("");
    return std::vector<std::string>(all.begin(), all.end());
  };
  TListedFolders folders;
  TFolderNames& listed = folders.Of(dir);
  EXPECT_EQ(names(listed), (std::vector<std::string>{"a", "b", "c"}));
  folder.Write("d", "");
  fs::remove(folder.File("a"));
  fs::rename(folder.File("b"), folder.File("e"));
  fs::create_directory(folder.File("f"));
  folder.Write("g", "");
  fs::remove(folder.File("g"));  // made and gone between two looks
  fs::create_hard_link(folder.File("c"), folder.File("h"));
  EXPECT_EQ(names(listed), (std::vector<std::string>{"a", "b", "c"}));  // until asked
  listed.Refresh();
  EXPECT_EQ(names(listed), (std::vector<std::string>{"c", "d", "e", "f", "h"}));
  EXPECT_EQ(names(listed), names(TFolderNames(dir)));
  // The folder moved away and another in its place.
  fs::rename(folder.Path(), folder.File("../moved-" + folder.Path().filename().string()));
  fs::create_directories(folder.Path());
  folder.Write("x", "");
  listed.Refresh();
  EXPECT_EQ(names(listed), std::vector<std::string>{"x"});
  fs::remove_all(folder.File("../moved-" + folder.Path().filename().string()));
}

}  // namespace

/*
 * Runs the listing on real files in a TTempFolder and the path helpers mostly on plain strings.
 * Whole lists are compared, so a wrong order fails a test just as a wrong name does.
 */
#include "FolderListing.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace {

using Names = std::vector<std::string>;

// The current folder goes in front of a relative path, and nothing else changes.
TEST(FolderListingTest, AbsolutePathPutsTheCurrentFolderInFrontOfARelativePath) {
  const struct {
    std::string path, folder, absolute;
  } cases[] = {{"help/a.htm", "/work", "/work/help/a.htm"},
               {"../x/./b.htm", "/work/", "/work/../x/./b.htm"},
               {"/abs/c.htm", "/work", "/abs/c.htm"},
               {"d.htm", "", "d.htm"},  // the current folder is gone
               {"", "/work", ""}};
  for (const auto& c : cases) EXPECT_EQ(AbsolutePath(c.path, c.folder), c.absolute) << c.path;
  // The folder the test runs in is not fixed, so the expected path is built from CurrentFolder.
  EXPECT_EQ(AbsolutePath("e.htm"), CurrentFolder() + "/e.htm");
}

TEST(FolderListingTest, MatchesAndSortsWithoutRegardToCase) {
  TTempFolder folder;
  // Written out of order, so the sort has work to do. "A.HTML" and "a.html" are two files only
  // where the file system tells case apart.
  for (const char* name : {"b.html", "A.HTML", "c.htm", "notes.txt", "a.html"})
    folder.Write(name, "x");
  // Its name matches "*.html", so only the check for a regular file keeps it out.
  std::filesystem::create_directory(folder.Path() / "sub.html");  // folders are left out
  EXPECT_EQ(ListFiles(folder.Path().string(), {"*.html"}), (Names{"A.HTML", "a.html", "b.html"}));
  // "c.htm" needs its own pattern: neither ending, ".htm" or ".html", is a suffix of the other.
  EXPECT_EQ(ListFiles(folder.Path().string(), {"*.htm", "*.html"}),
            (Names{"A.HTML", "a.html", "b.html", "c.htm"}));
  EXPECT_EQ(ListFiles(folder.Path().string(), {"*"}),
            (Names{"A.HTML", "a.html", "b.html", "c.htm", "notes.txt"}));
}

TEST(FolderListingTest, EmptyAndMissingFoldersDiffer) {
  TTempFolder folder;
  // An empty folder gives a list without names, a missing one gives no list.
  EXPECT_EQ(ListFiles(folder.Path().string(), {"*"}), Names{});
  EXPECT_EQ(ListFiles(folder.File("missing"), {"*"}), std::nullopt);
}

TEST(FolderListingTest, FirstFileIsTheFirstInCaselessOrder) {
  TTempFolder folder;
  EXPECT_EQ(FirstFile(folder.Path().string(), {"*.html"}), std::nullopt);
  EXPECT_EQ(FirstFile(folder.File("missing"), {"*.html"}), std::nullopt);
  folder.Write("b.html", "x");
  folder.Write("A.html", "x");
  // "0.txt" would sort before both pages, so this shows that the pattern is applied before the
  // first is taken.
  folder.Write("0.txt", "x");
  EXPECT_EQ(FirstFile(folder.Path().string(), {"*.html"}), folder.File("A.html"));
}

TEST(FolderListingTest, JoinPathPutsOneSeparator) {
  EXPECT_EQ(JoinPath("/opt/q", "template"), "/opt/q/template");
  EXPECT_EQ(JoinPath("/opt/q/", "template"), "/opt/q/template");
  EXPECT_EQ(JoinPath("", "x.html"), "x.html");
}

TEST(FolderListingTest, FolderAndFileNameSplitAtTheLastSeparator) {
  EXPECT_EQ(FolderOf("/h/sub/a.htm"), "/h/sub/");
  EXPECT_EQ(FileNameOf("/h/sub/a.htm"), "a.htm");
  EXPECT_EQ(FolderOf("a.htm"), "");
  EXPECT_EQ(FileNameOf("a.htm"), "a.htm");
}

}  // namespace

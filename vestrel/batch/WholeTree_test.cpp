// `vestrel --new` with the shipped settings over a generated documentation tree shaped
// like the real ones: every page is indexed whole, and the run ends with 0.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GeneratedHelpTree.h"
#include "RunProgram.h"

namespace {

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

TEST(WholeTreeTest, TheShippedSettingsIndexAGeneratedTreeWhole) {
  TTempFolder folder;
  // Pages of about 6 KB, every third on one line (longer than an index line).
  const auto pages = WriteGeneratedHelpTree(folder.Path() / "help", 24, 6000, 3);
  const auto templatePath =
      folder.Write("template.html",
                   "<html><script>\n//...here update...//\n//...end here update...//\n"
                   "</script></html>\n");
  std::vector<std::string> args{"--new",      "index.html", "--template",
                                templatePath, "--settings", SHIPPED_SETFIND};
  int links = 0;
  for (const auto& page : pages) {
    args.push_back(page.path);
    links += page.links + page.members + page.summaries;  // every key of the shipped file
  }
  const auto run = RunProgram(VESTREL_EXE, args, folder.File("help"));
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  const auto index = TTempFolder::Read(folder.File("help/index.html"));
  // One triple for each page and each link: n counts them all.
  const int triples = static_cast<int>(pages.size()) + links;
  EXPECT_NE(index.find("my_link[" + std::to_string(triples - 1) + "] = "), std::string::npos);
  EXPECT_EQ(index.find("my_link[" + std::to_string(triples) + "] = "), std::string::npos);
  // Each page is indexed under its title; the style sheets are no links.
  EXPECT_NE(index.find("my_linkname[0] = \"File - class0.html\";\n"
                       "my_indexs[0] = \"Class 0 & its members \u2013 Reference\";"),
            std::string::npos);
  EXPECT_EQ(Count(index, "File - class"), pages.size());
  EXPECT_EQ(Count(index, "style.css"), 0u);
  // A text over three lines, its entities decoded and its blanks folded.
  EXPECT_NE(index.find("\"class1.html - the routine 0 &hellip; of class 13\";\n"
                       "my_indexs["),
            std::string::npos);
  EXPECT_NE(index.find("= \"the routine 0 \u2026 of class 13\";"), std::string::npos);
  // The book index's terms and the sections' headings are entries; permalinks are not.
  EXPECT_NE(index.find("= \"class5.html - term_0 \u2014 Section 0\";\nmy_indexs["),
            std::string::npos);
  EXPECT_NE(index.find("= \"term_0\";"), std::string::npos);
  EXPECT_NE(index.find("class1.html#s0\";\nmy_linkname["), std::string::npos);
  EXPECT_NE(index.find("= \"Section 0 of class 1\";"), std::string::npos);
  EXPECT_EQ(Count(index, "&para;") + Count(index, "\u00b6"), 0u);
  // A Javadoc class's members under its name, its constructor's id as the browser
  // finds it, its first sentences; a qdoc class's page read by its title.
  EXPECT_NE(index.find("= \"Widget3.member0\";"), std::string::npos);
  EXPECT_NE(index.find("class3.html#%3Cinit%3E(int)\";"), std::string::npos);
  EXPECT_EQ(Count(index, "&lt;init"), 0u);
  EXPECT_NE(index.find("= \"Summary - The widget 3 of the library.\";"), std::string::npos);
  EXPECT_NE(index.find("= \"QWidget9 Class | Library 1.0\";"), std::string::npos);
}

}  // namespace

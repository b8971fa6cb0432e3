#include "PageTitle.h"

#include <gtest/gtest.h>

#include "PageScanner.h"
#include "TempFolder.h"

namespace {

TEST(PageTitleTest, TheTitleIsReadAsTheSaveReadsIt) {
  TTempFolder folder;
  TSearchSettings settings;
  PrepareSearch(settings);
  const struct {
    const char* name;
    std::string page;
    std::optional<std::string> title;
  } cases[] = {
      {"decoded, over lines", "<html><head><title>Tom &amp;\n Jerry</title>\n<a href=\"x\">X</a>\n",
       "Tom & Jerry"},
      {"after the first link it is none", "<a href=\"x\">X</a>\n<title>T</title>\n", std::nullopt},
      {"a page without one", "<p>no title</p>\n", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadPageTitle(settings, folder.Write("page.htm", c.page)), c.title);
  }
  EXPECT_EQ(ReadPageTitle(settings, folder.File("missing.htm")), std::nullopt);
}

// The page list reads titles on the window thread: a large page is read only as far as
// a head goes, whether it is of many lines or of one.
TEST(PageTitleTest, OnlyThePagesHeadIsRead) {
  TTempFolder folder;
  TSearchSettings settings;
  PrepareSearch(settings);
  const std::string text(300 * 1024, 'w');  // past the head, no link in it
  std::string lines;
  for (int i = 0; i < 2000; ++i) lines += "<p>" + std::string(4000, 'w') + "</p>\n";  // 8 MB
  const struct {
    const char* name;
    std::string page;
    std::optional<std::string> title;
  } cases[] = {
      {"a minified page",
       "<html><head><title>Small</title></head><body>" + text + text + "<a href=\"x\">X</a>",
       "Small"},
      {"a title after the head's bytes, on one line", text + "<title>Late</title>\n", std::nullopt},
      {"a title after the head's bytes, on a line of its own", text + "\n<title>Late</title>\n",
       std::nullopt},
      {"a large page without one", lines + "<a href=\"x\">X</a>\n", std::nullopt},
      {"a large page with one", "<title>Big</title>\n" + lines, "Big"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadPageTitle(settings, folder.Write("page.htm", c.page)), c.title);
  }
}

}  // namespace

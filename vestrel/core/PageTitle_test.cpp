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

}  // namespace

// Runs the built vestrel executable in batch mode, as a script would.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RunProgram.h"

namespace {

namespace fs = std::filesystem;
using TArgs = std::vector<std::string>;

// The test framework builds a new fixture for each test, so a test may rewrite pages without
// disturbing the next. The example pages are copied to "help" and the template is put beside that
// folder. The executable is started inside "help": arguments can be as short as "intro.htm", while
// the messages it prints carry the full path.
class BatchModeTest : public ::testing::Test {
 public:
  BatchModeTest() {
    fs::copy(CORE_TESTDATA_DIR "/example", folder.Path() / "help", fs::copy_options::recursive);
    templatePath = folder.Write("template.html", TTempFolder::Read(kExampleTemplate));
  }

  // Runs `exe` with `args` in the folder "help" (relative paths are relative to it).
  TProgramRun Run(const TArgs& args, const std::string& exe = VESTREL_EXE) {
    return RunProgram(exe, args, folder.File("help"));
  }

  // Two pages in order, the first marked with "Start here". Template and settings are both named,
  // so the result does not depend on what lies beside the built program. Other tests use this run
  // to get a valid index.html to work on.
  TArgs NewExample() const {
    return {"--new",   "index.html", "--template", templatePath, "--settings",
            kSettings, "intro.htm",  "--mark",     "Start here", "sub/list.htm"};
  }

  static constexpr const char* kExampleTemplate = CORE_TESTDATA_DIR "/example-template.html";
  static constexpr const char* kExampleIndex = CORE_TESTDATA_DIR "/example-index.html";
  static constexpr const char* kSettings = SHIPPED_SETFIND;

  TTempFolder folder;
  std::string templatePath;
};

// Compares the whole output with a stored index, so a change in page order, marks or layout fails
// here.
TEST_F(BatchModeTest, NewWritesTheIndexOfThePagesGiven) {
  const auto run = Run(NewExample());
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(TTempFolder::Read(folder.File("help/index.html")), TTempFolder::Read(kExampleIndex));
}

TEST_F(BatchModeTest, UpdateScansThePagesAgainAndKeepsTheList) {
  ASSERT_EQ(Run(NewExample()).status, 0);
  // The page changes between the two runs, so new.htm can only come from a fresh scan. The comment
  // "Start here" is not on the update's command line, so it can only come from the old index.
  folder.Write("help/intro.htm", "<a href=\"new.htm\">New</a>\n");
  const auto run = Run({"--update", "index.html", "--settings", kSettings});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  const auto index = TTempFolder::Read(folder.File("help/index.html"));
  // The name of a link joins page and link text: intro.htm and New give "intro.htm - New".
  EXPECT_NE(index.find("my_link[1] = \"new.htm\";\nmy_linkname[1] = \"intro.htm - New\";"),
            std::string::npos);
  EXPECT_NE(index.find("my_linkfiles += '<a href=\"intro.htm\">intro.htm</a> - Start here<BR>';"),
            std::string::npos);
}

// Each case expects one exact message and status 1; `written` tells whether index.html must exist
// afterwards. Trouble with a page or with the settings lets the Save finish, but without a
// readable index or template there is nothing to fill.
TEST_F(BatchModeTest, MessagesGoToStandardErrorAndEndTheRunWithOne) {
  const struct {
    const char* name;
    TArgs args;
    std::string err;
    bool written;
  } cases[] = {
      {"a page that cannot be opened does not stop the Save",
       {"--new", "index.html", "--template", templatePath, "--settings", kSettings, "gone.htm"},
       "vestrel: Canot open " + folder.File("help/gone.htm") + ": No such file or directory\n",
       true},
      {"settings that cannot be opened do not stop the Save",
       {"--new", "index.html", "--template", templatePath, "--settings", "none.ini"},
       "vestrel: Canot open setfind.ini!!!: " + folder.File("help/none.ini") + "\n",
       true},
      {"a failed Open ends the run",
       {"--update", "index.html", "--settings", kSettings},
       "vestrel: Canot open !!!: " + folder.File("help/index.html") + "\n",
       false},
      {"a template that cannot be opened",
       {"--new", "index.html", "--template", "none.html", "--settings", kSettings},
       "vestrel: Canot open !!!: " + folder.File("help/none.html") +
           ": No such file or directory\n",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the file written by an earlier case would count as output of the next one. It
    // also provides the missing index that the failed Open case needs.
    fs::remove(folder.File("help/index.html"));
    const auto run = Run(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(fs::exists(folder.File("help/index.html")), c.written);
  }
}

TEST_F(BatchModeTest, AFailedUpdateLeavesTheIndexAsItWas) {
  ASSERT_EQ(Run(NewExample()).status, 0);
  // Scanning one link a line, a page line longer than 2046 bytes ends the Save.
  folder.Write("help/sub/list.htm", std::string(2047, 'x') + "\n");
  // The setting matters as much as the long page: alllinks=0 selects the scan of one link a line,
  // and 2047 bytes is one more than that scan accepts.
  const auto oneLinkALine = folder.Write("help/setfind.ini", "alllinks=0\n");
  // Taken just before the update, so the comparison at the end shows what the failed run did and
  // not what the setup did.
  const auto before = TTempFolder::Read(folder.File("help/index.html"));
  const auto run = Run({"--update", "index.html", "--settings", oneLinkALine});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "vestrel: Error read !!!: " + folder.File("help/sub/list.htm") + "\n");
  EXPECT_EQ(TTempFolder::Read(folder.File("help/index.html")), before);
}

// Several of these lines name index.html as the output, so its absence shows that parsing ended
// the run before anything was saved. The --update lines with a page or --template check that both
// belong to --new alone.
TEST_F(BatchModeTest, AWrongCommandLineShowsTheUsageAndEndsWithTwo) {
  const TArgs cases[] = {
      {"--bogus"},
      {"--new"},
      {"--new", "--template", "t.html"},
      {"--new", "index.html", "--mark", "comment before any page"},
      {"--new", "index.html", "page.htm", "--mark"},
      {"--new", "index.html", "--unknown"},
      {"--update", "index.html", "page.htm"},
      {"--update", "index.html", "--template", "t.html"},
      {"--help", "extra"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    const auto run = Run(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.starts_with("vestrel: ")) << run.err;
    EXPECT_NE(run.err.find("Usage:"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder.File("help/index.html")));
  }
}

TEST_F(BatchModeTest, HelpAndVersion) {
  const auto help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage:\n  vestrel --update INDEX [--settings SETFIND]\n"));
  // Only the start of the text is checked, so a new version number does not break the test.
  const auto version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("vestrel ")) << version.out;
}

TEST_F(BatchModeTest, TemplateAndSettingsDefaultToTheFilesBesideTheProgram) {
  // The defaults are looked up beside the executable, so a copy in "bin" lets the test decide what
  // lies there.
  const auto exe = folder.File("bin/vestrel");
  fs::create_directories(folder.Path() / "bin");
  fs::copy_file(VESTREL_EXE, exe);
  folder.Write("bin/TemplateIndex/b.html", "<p>b</p>\n");
  // A.html must win although b.html was written first. 0.htm would come before both by name, but
  // does not match *.html.
  folder.Write("bin/TemplateIndex/A.html", "<p>A</p>\n//...here update...//\n");
  folder.Write("bin/TemplateIndex/0.htm", "<p>not a template</p>\n");
  folder.Write("bin/setfind.ini", "..noifadressbegin..\nSUB/\n..endnoifadressbegin..\n");
  const auto run = Run({"--new", "index.html", "intro.htm"}, exe);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  const auto index = TTempFolder::Read(folder.File("help/index.html"));
  EXPECT_TRUE(index.starts_with("<p>A</p>\n//...here update...//\n")) << index;
  EXPECT_EQ(index.find("the list"), std::string::npos);  // excluded by the settings

  // With the folder gone there is no default template. The second run writes to another name
  // because index.html already exists from the first.
  fs::remove_all(folder.Path() / "bin/TemplateIndex");
  const auto without = Run({"--new", "other.html", "intro.htm"}, exe);
  EXPECT_EQ(without.status, 1);
  EXPECT_EQ(without.err,
            "vestrel: No template found !!!: " + folder.File("bin/TemplateIndex") + "\n");
  EXPECT_FALSE(fs::exists(folder.File("help/other.html")));
}

}  // namespace

// Vestrel's batch mode: in this process through RunBatch, and end to end through the
// built executable, as a script would run it.

#include "BatchMode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PageList.h"
#include "RunProgram.h"
#include "Version.h"

namespace {

namespace fs = std::filesystem;
using TArgs = std::vector<std::string>;

// All tests but the last call RunBatch in this process, which is faster to follow in a debugger
// but keeps the test program's own current folder. Their paths therefore start with Help(). Each
// test gets its own temporary folder with a copy of the example pages, so it may change them
// freely.
class BatchModeTest : public ::testing::Test {
 public:
  BatchModeTest() {
    fs::copy(CORE_TESTDATA_DIR "/example", folder.Path() / "help", fs::copy_options::recursive);
    templatePath = folder.Write("template.html", TTempFolder::Read(kExampleTemplate));
  }

  // Runs the batch mode in this process; "TemplateIndex" and setfind.ini of
  // `programFolder` are the defaults.
  static TProgramRun Run(const TArgs& args, const std::string& programFolder = "/nonexistent") {
    // The default folder name is one that should not exist, so a test that leaves out --template
    // or --settings finds no files beside the program by accident.
    return RunInProcess(RunBatch, VestrelSyntax(), args, programFolder);
  }

  // The example, with paths relative to the folder "help" or (`in`) inside it.
  TArgs NewExample(const std::string& in = {}) const {
    // `in` goes before the index and the pages only; the template and settings paths are complete
    // without it. Tests in this process pass Help(), and the test of the built program leaves it
    // empty because it runs inside "help".
    return {"--new",   in + "index.html", "--template", templatePath, "--settings",
            kSettings, in + "intro.htm",  "--mark",     "Start here", in + "sub/list.htm"};
  }
  // Ends with a slash, so a file name can be added directly.
  std::string Help() const { return folder.File("help") + "/"; }

  static constexpr const char* kExampleTemplate = CORE_TESTDATA_DIR "/example-template.html";
  static constexpr const char* kExampleIndex = CORE_TESTDATA_DIR "/example-index.html";
  static constexpr const char* kSettings = SHIPPED_SETFIND;

  TTempFolder folder;
  std::string templatePath;
};

TEST_F(BatchModeTest, UpdateScansThePagesAgainAndKeepsTheList) {
  ASSERT_EQ(Run(NewExample(Help())).status, 0);
  // Replaces the page after the first run: the update must find new.htm by scanning again, yet
  // take the page list and the comment "Start here" from the index, as its arguments name neither.
  folder.Write("help/intro.htm", "<a href=\"new.htm\">New</a>\n");
  const auto run = Run({"--update", Help() + "index.html", "--settings", kSettings});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  const auto index = TTempFolder::Read(folder.File("help/index.html"));
  EXPECT_NE(index.find("my_link[1] = \"new.htm\";\nmy_linkname[1] = \"intro.htm - New\";"),
            std::string::npos);
  EXPECT_NE(index.find("my_linkfiles += '<a href=\"intro.htm\">intro.htm</a> - Start here<BR>';"),
            std::string::npos);
}

// Shows which failures let the Save finish. A missing page or a settings file that cannot be
// opened costs one message, and the index is still written. A missing index or template leaves
// nothing to fill, so no file appears. The status is 1 in every case.
TEST_F(BatchModeTest, MessagesGoToStandardErrorAndEndTheRunWithOne) {
  const struct {
    const char* name;
    TArgs args;
    std::string err;
    bool written;
  } cases[] = {
      {"a page that cannot be opened does not stop the Save",
       {"--new", Help() + "index.html", "--template", templatePath, "--settings", kSettings,
        Help() + "gone.htm"},
       "vestrel: Canot open " + folder.File("help/gone.htm") + ": No such file or directory\n",
       true},
      {"settings that cannot be opened do not stop the Save",
       {"--new", Help() + "index.html", "--template", templatePath, "--settings",
        Help() + "none.ini"},
       "vestrel: Canot open setfind.ini!!!: " + folder.File("help/none.ini") + "\n",
       true},
      {"a failed Open ends the run",
       {"--update", Help() + "index.html", "--settings", kSettings},
       "vestrel: Canot open !!!: " + folder.File("help/index.html") +
           ": No such file or directory\n",
       false},
      {"a template that cannot be opened",
       {"--new", Help() + "index.html", "--template", Help() + "none.html", "--settings",
        kSettings},
       "vestrel: Canot open !!!: " + folder.File("help/none.html") +
           ": No such file or directory\n",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case must start without an index: a leftover would hide a Save that did not happen, and
    // would let the failed Open case succeed.
    fs::remove(folder.File("help/index.html"));
    const auto run = Run(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(fs::exists(folder.File("help/index.html")), c.written);
  }
}

// The OUTPUT of --new is replaced, never the file a link there leads to.
TEST_F(BatchModeTest, ANewIndexIsNotWrittenThroughALink) {
  const auto target = folder.Write("home/notes.txt", "alias ll=ls\n");
  fs::create_symlink(target, folder.File("help/index.html"));
  const auto run = Run({"--new", Help() + "index.html", "--template", templatePath, "--settings",
                        kSettings, Help() + "intro.htm"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "vestrel: Error write !!!: " + folder.File("help/index.html") +
                         ": it is a link, which a new index does not replace\n");
  EXPECT_EQ(TTempFolder::Read(target), "alias ll=ls\n");
}

TEST_F(BatchModeTest, AFailedUpdateLeavesTheIndexAsItWas) {
  ASSERT_EQ(Run(NewExample(Help())).status, 0);
  // Scanning one link a line, a page line longer than 2046 bytes ends the Save.
  folder.Write("help/sub/list.htm", std::string(2047, 'x') + "\n");
  // The long line is an error only with alllinks=0, which selects the scan of one link a line;
  // 2047 bytes is one over its limit.
  const auto oneLinkALine = folder.Write("help/setfind.ini", "alllinks=0\n");
  const auto before = TTempFolder::Read(folder.File("help/index.html"));
  const auto run = Run({"--update", Help() + "index.html", "--settings", oneLinkALine});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "vestrel: Error read !!!: " + folder.File("help/sub/list.htm") + "\n");
  EXPECT_EQ(TTempFolder::Read(folder.File("help/index.html")), before);
}

// The list holds at most 10000 pages: --new says how many it left out and which, and
// --update does not save a list longer than that (the pages past it would be dropped).
TEST_F(BatchModeTest, PagesPastTheLimitAreNamedAndAnUpdateOfThemIsRefused) {
  const auto noLinks = folder.Write("help/setfind.ini", "alllinks=0\n");
  TArgs args{"--new", Help() + "index.html", "--template", templatePath, "--settings", noLinks};
  for (int i = 0; i < TPageList::kMaxFiles + 4; ++i)
    args.push_back(Help() + std::to_string(i) + ".htm");
  const auto made = Run(args);
  EXPECT_EQ(made.status, 1);
  const auto named = [&](int i) { return folder.File("help/" + std::to_string(i) + ".htm"); };
  const auto leftOut = named(10000) + ", " + named(10001) + ", " + named(10002) + " and 1 more";
  EXPECT_EQ(made.err.substr(0, made.err.find('\n') + 1),
            "vestrel: Maximum files: 4 pages left out: " + leftOut + "\n");
  const auto index = folder.File("help/index.html");
  auto text = TTempFolder::Read(index);
  EXPECT_NE(text.find("//9999.htm\n//...end name files"), std::string::npos);

  // An index listing more, as an older program or a hand may have written it.
  const auto end = text.find("//...end name files in index...//");
  text.insert(end, "//more1.htm\n//more2.htm\n");
  folder.Write("help/index.html", text);
  const auto update = Run({"--update", index, "--settings", noLinks});
  EXPECT_EQ(update.status, 1);
  EXPECT_EQ(update.err, "vestrel: Maximum files: 2 pages left out: " + Help() + "more1.htm, " +
                            Help() + "more2.htm\n");
  EXPECT_EQ(TTempFolder::Read(index), text);
}

// Settings that cannot be read whole would scan by other rules than the user wrote:
// neither command writes anything, and the message names the line and why.
TEST_F(BatchModeTest, SettingsThatCannotBeReadWholeStopTheRunBeforeAnythingIsWritten) {
  // A good run first, so that the --update case has a real index that a faulty Save could damage.
  ASSERT_EQ(Run(NewExample(Help())).status, 0);
  const auto index = folder.File("help/index.html");
  const auto before = TTempFolder::Read(index);
  const auto broken = folder.Write(
      "help/broken.ini", "alllinks=1\n..noifadressbegin..\n" + std::string(1023, 'x') + "\n");
  // One text serves both commands, because Run reads the settings before it looks at which command
  // was given.
  const std::string message = "vestrel: Error read setfind.ini !!!: " + broken +
                              ", line 3: the line is longer than 1022 bytes\n";
  const struct {
    const char* name;
    TArgs args;
    std::string output;
  } cases[] = {
      {"--update", {"--update", index, "--settings", broken}, index},
      {"--new",
       {"--new", Help() + "new.html", "--template", templatePath, "--settings", broken,
        Help() + "intro.htm"},
       Help() + "new.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = Run(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, message);
  }
  // The two commands need different proof: --update must leave the old content as it was, and
  // --new must not create its output at all.
  EXPECT_EQ(TTempFolder::Read(index), before);
  EXPECT_FALSE(fs::exists(Help() + "new.html"));
}

// An update of a page without a block makes it an index of its own: the page, less
// its empty lines, then an empty block. A file with NUL bytes is refused and keeps
// its bytes.
TEST_F(BatchModeTest, AnUpdateOfAPageWithoutABlockAppendsOneAndNulBytesAreRefused) {
  using namespace std::string_literals;
  const auto page = folder.Write("help/plain.html", "<html>\n\n<p>help</p>\n</html>\n");
  auto run = Run({"--update", page, "--settings", kSettings});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(TTempFolder::Read(page),
            "<html>\n<p>help</p>\n</html>\n"
            "//...here update...//\n//index=my_indexs\n//link=my_link\n"
            "//linkname=my_linkname\n//linktofiles=my_linkfiles\n//filenames=my_filenames\n"
            "//places=1\n"  // the shipped settings read places whole
            "//...name files in index...//\n//...end name files in index...//\n"
            "//...introduce files in index...//\n//...better better...//\n"
            "//...end introduce files in index...//\n//...YES files in index...//\n"
            "//...end YES files in index...//\nvar my_linkfiles = \"\";\n"
            "//...end here update...//\n");

  const auto binary = "<html>\n\0\x01\n</html>\n"s;
  const auto nul = folder.Write("help/binary.html", binary);
  run = Run({"--update", nul, "--settings", kSettings});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "vestrel: " + nul + " holds no index: a NUL byte\n");
  EXPECT_EQ(TTempFolder::Read(nul), binary);
}

// The whole of `err` is compared: the problem, then the usage text made from the same syntax
// table, so new help wording does not break the test. `out` must stay empty, since usage goes
// there only when --help asks for it.
TEST_F(BatchModeTest, AWrongCommandLineShowsTheUsageAndEndsWithTwo) {
  // An option is never taken for a missing file: "--new --template t.html" reports the same
  // problem as "--new" alone. An option without a command, as in "--settings s.ini", is answered
  // with the commands that accept it.
  const struct {
    TArgs args;
    std::string problem;
  } cases[] = {
      {{"--bogus"}, "unexpected argument: --bogus"},
      {{"--new"}, "--new needs an OUTPUT"},
      {{"--new", "--template", "t.html"}, "--new needs an OUTPUT"},
      {{"--new", "index.html", "--mark", "comment before any page"}, "--mark must follow a PAGE"},
      {{"--new", "index.html", "page.htm", "--mark"}, "--mark needs a COMMENT"},
      {{"--new", "index.html", "--unknown"}, "unexpected argument: --unknown"},
      {{"--update", "index.html", "page.htm"}, "unexpected argument: page.htm"},
      {{"--update", "index.html", "--template", "t.html"}, "unexpected argument: --template"},
      {{"--update", "index.html", "--new", "other.html"}, "unexpected argument: --new"},
      {{"--settings", "s.ini"}, "--settings needs --update INDEX or --new OUTPUT"},
      {{"--help", "extra"}, "unexpected argument: extra"},
  };
  for (const auto& c : cases) {
    // Some cases have a single argument, so the second is added to the trace only when it is
    // there.
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    const auto run = Run(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "vestrel: " + c.problem + "\n" + UsageText(VestrelSyntax()));
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(BatchModeTest, HelpAndVersion) {
  const auto help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  // Fixes the order and form of the usage lines that come from VestrelSyntax. "[FILE]" is its
  // windowArgument, and --mark stands after PAGE because it follows one.
  EXPECT_TRUE(
      help.out.starts_with("Usage:\n"
                           "  vestrel --update INDEX [--settings SETFIND]\n"
                           "  vestrel --new OUTPUT [--template TEMPLATE] [--settings SETFIND] PAGE "
                           "[--mark COMMENT] ...\n"
                           "  vestrel [FILE]\n"
                           "  vestrel --help | --version\n"))
      << help.out;
  const auto version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("vestrel ") + TOOLKIT_VERSION + "\n");
}

TEST_F(BatchModeTest, TemplateAndSettingsDefaultToTheFilesBesideTheProgram) {
  // Passed to Run as the program's folder, so the defaults can be tested without copying the
  // executable.
  const auto bin = folder.File("bin");
  folder.Write("bin/TemplateIndex/b.html", "<p>b</p>\n");
  // The expected choice: A.html comes before b.html by name though it is written later, and 0.htm
  // is passed over because it does not end in .html.
  folder.Write("bin/TemplateIndex/A.html", "<p>A</p>\n//...here update...//\n");
  folder.Write("bin/TemplateIndex/0.htm", "<p>not a template</p>\n");
  folder.Write("bin/setfind.ini", "..noifadressbegin..\nSUB/\n..endnoifadressbegin..\n");
  // Neither --template nor --settings is given. The first lines of the output then show which
  // template was used, and the missing "the list" shows that setfind.ini from "bin" was applied.
  const auto run = Run({"--new", Help() + "index.html", Help() + "intro.htm"}, bin);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  const auto index = TTempFolder::Read(folder.File("help/index.html"));
  EXPECT_TRUE(index.starts_with("<p>A</p>\n//...here update...//\n")) << index;
  EXPECT_EQ(index.find("the list"), std::string::npos);  // excluded by the settings

  // Removes the only templates this run could find. The output gets a new name, because index.html
  // from the run above would make the last check fail.
  fs::remove_all(folder.Path() / "bin/TemplateIndex");
  const auto without = Run({"--new", Help() + "other.html", Help() + "intro.htm"}, bin);
  EXPECT_EQ(without.status, 1);
  EXPECT_EQ(without.err,
            "vestrel: No template found !!!: " + folder.File("bin/TemplateIndex") + "\n");
  EXPECT_FALSE(fs::exists(folder.File("help/other.html")));
}

// The built program, from a script's current folder: relative paths are taken from it.
TEST_F(BatchModeTest, TheProgramWritesTheIndexOfThePagesGiven) {
  const auto run = RunProgram(VESTREL_EXE, NewExample(), folder.File("help"));
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  // The shipped settings read places whole, which the block's key lines say; the
  // example's pages have no heading that a first sentence would follow.
  auto expected = TTempFolder::Read(kExampleIndex);
  const std::string keys = "//filenames=my_filenames\n";
  expected.insert(expected.find(keys) + keys.size(), "//places=1\n");
  EXPECT_EQ(TTempFolder::Read(folder.File("help/index.html")), expected);
}

}  // namespace

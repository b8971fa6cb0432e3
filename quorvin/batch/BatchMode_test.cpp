// The batch export: in this process through RunBatch, and end to end through the
// built program, run as a script would run it.

#include "BatchMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "RunProgram.h"
#include "Version.h"

namespace {

namespace fs = std::filesystem;
using TArgs = std::vector<std::string>;

// Runs quorvin's batch mode in this process; "template" of `programFolder` holds the
// default templates.
TProgramRun RunQuorvin(const TArgs& args, const std::string& programFolder = "/nonexistent") {
  // The default folder does not exist, so a test that relies on a default template must pass its
  // own `programFolder`.
  return RunInProcess(RunBatch, QuorvinSyntax(), args, programFolder);
}

// Searches subfolders too but keeps bare file names, so equal names in two folders count once. A
// template ending in .html is listed as well, which is why failing runs below expect "t.html" and
// not an empty set.
std::set<std::string> PagesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.path().extension() == ".html") names.insert(entry.path().filename().string());
  return names;
}

// The option stands before the command here, and the page lands beside T.ini, not beside the
// template in tpl.
TEST(BatchExportTest, TemplateGivenOnTheCommandLine) {
  TTempFolder folder;
  const auto document = folder.Write("T.ini", "class=T\n");
  const auto mine = folder.Write("tpl/mine.txt", "<p>mine</p>\n");
  const TProgramRun run = RunQuorvin({"--template", mine, "--export", document});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The page is the template's line followed by one empty line, hence the second line end here and
  // in the other tests.
  EXPECT_EQ(TTempFolder::Read(folder.File("T.html")), "<p>mine</p>\n\n");
}

// Many documents in one run: each exported beside itself; one that cannot be read is
// named and the others still go.
TEST(BatchExportTest, ManyDocumentsInOneRun) {
  TTempFolder folder;
  const auto a = folder.Write("a/A.ini", "class=A\n");
  const auto b = folder.Write("b/B.ini", "class=B\n");
  const auto mine = folder.Write("tpl/mine.txt", "<p>{{..TITLE..}}</p>\n");
  const TProgramRun run =
      RunQuorvin({"--export", a, folder.File("none.ini"), b, "--template", mine});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.substr(0, run.err.find(':', 9)), "quorvin: Canot open !!!");
  EXPECT_EQ(TTempFolder::Read(folder.File("a/A.html")), "<p>A</p>\n\n");
  EXPECT_EQ(TTempFolder::Read(folder.File("b/B.html")), "<p>B</p>\n\n");
}

TEST(BatchExportTest, TheDefaultTemplateIsTheFirstFileBesideTheProgram) {
  TTempFolder folder;
  const auto document = folder.Write("doc/T.ini", "class=T\n");
  folder.Write("bin/template/b.html", "<p>b</p>\n");
  // Written second and with another extension, yet it must win over b.html: neither creation order
  // nor the .html ending decides.
  folder.Write("bin/template/A.txt", "<p>A</p>\n");
  const TProgramRun run = RunQuorvin({"--export", document}, folder.File("bin"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(TTempFolder::Read(folder.File("doc/T.html")), "<p>A</p>\n\n");
}

// A path whose bytes are not UTF-8 (a Latin-1 "é") reaches the export as it is.
TEST(BatchExportTest, PathsAreTheirBytes) {
  TTempFolder folder;
  const auto document = folder.Write("T.ini", "class=T\n");
  // A hex escape swallows every hex digit after it, so \xE9 must be followed by a character such
  // as "." or "<"; a letter from a to f would become part of it.
  const auto latin1 = folder.Write("caf\xE9.html", "<p>caf\xE9</p>\n");
  const TProgramRun run = RunQuorvin({"--export", document, "--template", latin1});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(TTempFolder::Read(folder.File("T.html")), "<p>caf\xE9</p>\n\n");

  // Such a template where a page would go is still refused, and stays as it was.
  const auto named = folder.Write("caf\xE9.ini", "class=caf\xE9\n");
  // The class name gives the page the same name and folder as the template, which makes the two
  // collide.
  const TProgramRun refused = RunQuorvin({"--export", named, "--template", latin1});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "quorvin: A page of the export would overwrite the template: " + latin1 + "\n");
  EXPECT_EQ(TTempFolder::Read(latin1), "<p>caf\xE9</p>\n");
}

TEST(BatchExportTest, OutputFolderTakesThePagesAndIsMadeWhenMissing) {
  TTempFolder folder;
  // One event and no functions or properties, so exactly one page for a kind of item is expected
  // besides the class page.
  const std::string text = "class=T\n{{..ITEM..3.1415927???}}e=OnX\n{{..END..3.1415927???}}\n";
  const auto document = folder.Write("doc/T.ini", text);
  const auto templatePath = folder.Write("t.html", "<p>t</p>\n");
  const TProgramRun run = RunQuorvin(
      {"--export", document, "--template", templatePath, "--output", folder.File("out/pages")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(PagesIn(folder.Path() / "out"), (std::set<std::string>{"T.html", "T_Events.html"}));
  EXPECT_EQ(TTempFolder::Read(folder.File("out/pages/T.html")), "<p>t</p>\n\n");
  // With --output, nothing may appear beside the document.
  EXPECT_EQ(PagesIn(folder.Path() / "doc"), std::set<std::string>{});
  // The text leaves out most keys. A save would write all of them, so the comparison would notice
  // one.
  EXPECT_EQ(TTempFolder::Read(document), text) << "the document is not written";
}

// A file where the folder or one of its parents should be: nothing is written.
TEST(BatchExportTest, OutputFolderThatCannotBeMadeEndsWithOne) {
  // First the output folder itself is a file, then its parent is.
  for (const std::string output : {"blocker", "blocker/pages"}) {
    SCOPED_TRACE(output);
    TTempFolder folder;
    const auto document = folder.Write("T.ini", "class=T\n");
    const auto templatePath = folder.Write("t.html", "<p>t</p>\n");
    folder.Write("blocker", "a file");
    const TProgramRun run = RunQuorvin(
        {"--export", document, "--template", templatePath, "--output", folder.File(output)});
    EXPECT_EQ(run.status, 1);
    const std::string message = "quorvin: Cannot make the output folder: " + folder.File(output);
    // Only the start is compared, leaving the rest of the line, after the path, open.
    EXPECT_EQ(run.err.substr(0, message.size()), message) << run.err;
    // A second message, for instance one for each page that could not be written, would raise the
    // count above 1.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "one line";
    EXPECT_EQ(PagesIn(folder.Path()), std::set<std::string>{"t.html"});
    EXPECT_EQ(TTempFolder::Read(folder.File("blocker")), "a file");
  }
}

// A run that fails removes the output folders it made, and only those.
TEST(BatchExportTest, AFailedRunRemovesTheOutputFoldersItMade) {
  // One folder serves all cases, so anything a failed run leaves behind would also be there for
  // the next case.
  TTempFolder folder;
  // Makes "out" exist beforehand, with a file in it: the first two cases must remove only what
  // they made below it, while the third makes "new" itself and must remove that too.
  folder.Write("out/kept.txt", "the user's");
  folder.Write("long.html", std::string(1023, 'x') + "\n");
  folder.Write("t.html", "<p>t</p>\n");
  const struct {
    const char* name;
    std::string className;
    std::string templateName;
    std::string output;
  } cases[] = {
      {"a missing template", "T", "missing.html", "out/new/deeper/pages"},
      {"a template line that cannot be read", "T", "long.html", "out/new"},
      {"a page name too long", std::string(300, 'T'), "t.html", "new/pages"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Written before the snapshot is taken, so that any difference between the two sets comes from
    // the run.
    const auto document = folder.Write("T.ini", "class=" + c.className + "\n");
    // The snapshot holds the paths of files and folders, so it shows what was added or removed but
    // not changed contents.
    std::set<std::string> before;
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path()))
      before.insert(entry.path().string());
    const TProgramRun run =
        RunQuorvin({"--export", document, "--template", folder.File(c.templateName), "--output",
                    folder.File(c.output)});
    EXPECT_EQ(run.status, 1) << run.err;
    std::set<std::string> after;
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path()))
      after.insert(entry.path().string());
    EXPECT_EQ(after, before);
  }
}

TEST(BatchExportTest, FailuresPrintTheirMessageAndEndWithOne) {
  // `error` is the start of the expected message and must match the program's wording letter for
  // letter, odd spellings included.
  const struct {
    const char* name;
    std::string document;  // written as T.ini, or nothing
    std::string templateName;
    std::string error;
  } cases[] = {
      {"an empty class", "class=\n", "t.html", "quorvin: Sorry the class have to be filled\n"},
      {"a missing template", "class=T\n", "missing.html", "quorvin: Canot open template.html!!!: "},
      {"a missing document", "", "t.html", "quorvin: Canot open !!!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder folder;
    if (!c.document.empty()) folder.Write("T.ini", c.document);
    folder.Write("t.html", "<p>t</p>\n");
    const TProgramRun run =
        RunQuorvin({"--export", folder.File("T.ini"), "--template", folder.File(c.templateName)});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.substr(0, c.error.size()), c.error);
    // Failures belong on standard error; a script that reads standard output gets nothing.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(PagesIn(folder.Path()), std::set<std::string>{"t.html"});
  }
}

// A file of another kind is refused as the window refuses it: no page, no change.
TEST(BatchExportTest, AFileOfAnotherKindIsRefused) {
  TTempFolder folder;
  // The name ends in .ini, so only the content can give it away: its lines hold text, but none
  // holds a key such as "class=".
  const auto page = folder.Write("T.ini", "<html>\n<p>help</p>\n</html>\n");
  folder.Write("t.html", "<p>t</p>\n");
  const TProgramRun run = RunQuorvin({"--export", page, "--template", folder.File("t.html")});
  EXPECT_EQ(run.status, 1);
  // The whole message is compared here, so neither a second line nor a system reason may follow
  // it.
  EXPECT_EQ(run.err, "quorvin: " + page +
                         " is not a class document: none of its lines holds a key of a class "
                         "document\n");
  EXPECT_EQ(PagesIn(folder.Path()), std::set<std::string>{"t.html"});
  EXPECT_EQ(TTempFolder::Read(page), "<html>\n<p>help</p>\n</html>\n");
}

TEST(BatchExportTest, CommandLine) {
  const struct {
    TArgs args;
    int status;
    std::string out;  // the start of standard output
    std::string err;  // the start of standard error
  } cases[] = {
      {{"--help"},
       0,
       "Usage:\n  quorvin --export DOCUMENT [--template TEMPLATE] [--output DIR] [DOCUMENT] ...\n"
       "  quorvin --import HEADER [--output DIR] [--class NAME] [--include DIR]... "
       "[--define NAME[=VALUE]]... [--flags FLAGS]... [--import-timeout SECONDS] "
       "DOCUMENT|HEADER ...\n"
       "  quorvin --import-list FILE [--output DIR] [--class NAME] [--include DIR]... "
       "[--define NAME[=VALUE]]... [--flags FLAGS]... [--import-timeout SECONDS]\n"
       "  quorvin [FILE]\n  quorvin --help | --version\n",
       ""},
      {{"--version"}, 0, std::string("quorvin ") + TOOLKIT_VERSION + "\n", ""},
      {{"--export"}, 2, "", "quorvin: --export needs a DOCUMENT\nUsage:\n"},
      {{"--template", "t.html"}, 2, "", "quorvin: --template needs --export DOCUMENT\nUsage:"},
      {{"--output", "out"},
       2,
       "",
       "quorvin: --output needs --export DOCUMENT or --import HEADER or --import-list "
       "FILE\nUsage:"},
      {{"--export", "a.ini", "--export", "b.ini"},
       2,
       "",
       "quorvin: unexpected argument: --export\n"},
      // One FILE is the window's (it opens the document); a second is too many.
      {{"a.ini", "b.ini"}, 2, "", "quorvin: unexpected argument: b.ini\nUsage:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    const TProgramRun run = RunQuorvin(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
    if (c.out.empty()) {
      EXPECT_EQ(run.out, "");
    }
    if (c.err.empty()) {
      EXPECT_EQ(run.err, "");
    }
  }
}

// The built program, from a script's current folder.

// Runs the built quorvin in `folder`; its "template" folder holds the shipped ones.
TProgramRun RunQuorvinProgram(const TTempFolder& folder, const TArgs& args) {
  // The last argument is the program's current folder, from which relative paths in `args` are
  // resolved.
  return RunProgram(QUORVIN_EXE, args, folder.Path().string());
}

TEST(BatchExportProgramTest, ExampleDocumentGivesItsPagesBesideIt) {
  TTempFolder folder;
  fs::create_directories(folder.Path() / "doc");
  // Works on a copy, so the pages land in the temporary folder and the original stays available
  // for the comparison at the end.
  fs::copy_file(EXAMPLES_DIR "/TRingBuffer.ini", folder.Path() / "doc/TRingBuffer.ini");

  // A relative document path is taken from the current folder; the first shipped
  // template is used.
  const TProgramRun run = RunQuorvinProgram(folder, {"--export", "doc/TRingBuffer.ini"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // All four pages are expected because the example has items of every kind.
  EXPECT_EQ(PagesIn(folder.Path()),
            (std::set<std::string>{"TRingBuffer.html", "TRingBuffer_Functions.html",
                                   "TRingBuffer_Properties.html", "TRingBuffer_Events.html"}));
  const std::string page = TTempFolder::Read(folder.File("doc/TRingBuffer.html"));
  EXPECT_NE(page.find("<!DOCTYPE html>"), std::string::npos);
  EXPECT_NE(page.find("<H2>Class: TRingBuffer</H2><HR>"), std::string::npos);
  EXPECT_EQ(TTempFolder::Read(folder.File("doc/TRingBuffer.ini")),
            TTempFolder::Read(EXAMPLES_DIR "/TRingBuffer.ini"))
      << "the batch export does not save the document";
}

// The pages are written; the links that lead nowhere are named, and the run ends with 1.
// An export looks for what earlier runs left beside the pages it writes in the run's
// one listing of the folder, not in a listing a page: documents of four pages each read
// the folders as often as documents of one page.
TEST(BatchExportProgramTest, AFolderIsNotListedAgainForEachPage) {
  const auto listings = [](bool items) {
    TTempFolder folder;
    const auto mine = folder.Write("tpl/mine.txt", "<p>{{..TITLE..}}</p>\n");
    // LeakSanitizer cannot watch a traced program: a sanitizer build checks leaks elsewhere.
    TArgs args = {"-f", "-qq",
                  "-e", "trace=getdents64",
                  "-o", folder.File("calls"),
                  "-E", "ASAN_OPTIONS=detect_leaks=0"};
    args.insert(args.end(), {QUORVIN_EXE, "--template", mine, "--output", folder.File("pages")});
    args.push_back("--export");
    const std::string item = "{{..ITEM..3.1415927???}}";
    const std::string end = "{{..END..3.1415927???}}\n";
    for (int i = 0; i < 6; ++i) {
      const std::string name = "C" + std::to_string(i);
      std::string text = "class=" + name + "\n";
      if (items)
        for (const std::string kind : {"f", "p", "e"}) text += item + kind + "=x\n" + end + end;
      args.push_back(folder.Write("docs/" + name + ".ini", text));
    }
    const TProgramRun run = RunProgram("strace", args, folder.Path().string());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(PagesIn(folder.File("pages")).size(), items ? 24u : 6u);
    const std::string calls = TTempFolder::Read(folder.File("calls"));
    return std::ranges::count(calls, '\n');
  };
  const auto onePage = listings(false);
  EXPECT_GT(onePage, 0);
  EXPECT_EQ(listings(true), onePage);
}

TEST(BatchExportProgramTest, ALinkByNameToNoItemIsNamedAndEndsWithOne) {
  TTempFolder folder;
  folder.Write("T.ini",
               "class=TStopwatch\n{{..ITEM..3.1415927???}}f=Stop\n<HTML>See [[Elaped]].\n"
               "{{..END..3.1415927???}}\n");
  const TProgramRun run = RunQuorvinProgram(folder, {"--export", "T.ini"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "quorvin: TStopwatch: [[Elaped]] links to no item\n");
  EXPECT_NE(TTempFolder::Read(folder.File("TStopwatch_Function.html")).find("See Elaped.<BR>"),
            std::string::npos);
}

// The words of argv reach the export as bytes, relative ones made absolute.
TEST(BatchExportProgramTest, ALatin1TemplatePathWorks) {
  TTempFolder folder;
  folder.Write("T.ini", "class=T\n");
  folder.Write("caf\xE9.html", "<p>caf\xE9</p>\n");
  // Both paths are relative, so this covers the program's own handling of its words, which the
  // in-process test of the same bytes does not.
  const TProgramRun run =
      RunQuorvinProgram(folder, {"--export", "T.ini", "--template", "caf\xE9.html"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(TTempFolder::Read(folder.File("T.html")), "<p>caf\xE9</p>\n\n");
}

TEST(BatchExportProgramTest, AWrongCommandLineEndsWithTwo) {
  TTempFolder folder;
  // Checks that the status RunBatch returns also becomes the exit status of the process.
  const TProgramRun run = RunQuorvinProgram(folder, {"--export"});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.err.starts_with("quorvin: --export needs a DOCUMENT\nUsage:\n")) << run.err;
}

}  // namespace

// The batch export end to end: the built program, run as a script would run it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "RunProgram.h"

namespace {

namespace fs = std::filesystem;

// Runs quorvin in `folder` with `arguments`, words separated by single blanks.
TProgramRun RunQuorvin(const TTempFolder& folder, const std::string& arguments) {
  // For "--export T.ini" the first blank is at 8, which gives "--export" and goes on from 9; the
  // next search finds none and takes the rest up to 14. Two blanks in a row would give an empty
  // argument.
  std::vector<std::string> args;
  for (std::size_t from = 0; from < arguments.size();) {
    // The minimum turns "no blank found" into the end of the text. Left as npos, the step past the
    // blank would wrap to 0 and the loop would start over without end.
    const auto blank = std::min(arguments.find(' ', from), arguments.size());
    args.push_back(arguments.substr(from, blank - from));
    from = blank + 1;
  }
  return RunProgram(QUORVIN_EXE, args, folder.Path().string());
}

// Gathers bare file names from all levels below the folder, so a page counts wherever it was
// written; a test that cares about the place has to read the page by its path.
std::set<std::string> PagesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.path().extension() == ".html") names.insert(entry.path().filename().string());
  return names;
}

// The class page and one page for each kind of item the example has. The comparison is between
// whole sets, so an extra page fails the test as a missing one does.
const std::set<std::string> RingBufferPages = {"TRingBuffer.html", "TRingBuffer_Functions.html",
                                               "TRingBuffer_Properties.html",
                                               "TRingBuffer_Events.html"};

TEST(BatchExportTest, ExampleDocumentGivesItsPagesBesideIt) {
  TTempFolder folder;
  fs::create_directories(folder.Path() / "doc");
  fs::copy_file(EXAMPLES_DIR "/TRingBuffer.ini", folder.Path() / "doc/TRingBuffer.ini");

  // A relative document path is taken from the current folder; the first shipped
  // template is used.
  const TProgramRun run = RunQuorvin(folder, "--export doc/TRingBuffer.ini");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(PagesIn(folder.Path()), RingBufferPages);
  // Reading the page under doc shows that it went beside the document and not into the current
  // folder.
  const std::string page = TTempFolder::Read(folder.File("doc/TRingBuffer.html"));
  EXPECT_NE(page.find("<!DOCTYPE html>"), std::string::npos);
  EXPECT_NE(page.find("<H2>Class: TRingBuffer</H2><HR>"), std::string::npos);
  EXPECT_EQ(TTempFolder::Read(folder.File("doc/TRingBuffer.ini")),
            TTempFolder::Read(EXAMPLES_DIR "/TRingBuffer.ini"))
      << "the batch export does not save the document";
}

TEST(BatchExportTest, TemplateGivenOnTheCommandLine) {
  TTempFolder folder;
  folder.Write("T.ini", "class=T\n");
  folder.Write("tpl/mine.txt", "<p>mine</p>\n");
  // The option stands before the command here and after it in the failure cases: both orders are
  // accepted. The template path is relative to the current folder, like the document's.
  const TProgramRun run = RunQuorvin(folder, "--template tpl/mine.txt --export T.ini");
  EXPECT_EQ(run.status, 0) << run.err;
  // The template ends in one line feed and the page in two: the export adds one after the
  // template's text.
  EXPECT_EQ(TTempFolder::Read(folder.File("T.html")), "<p>mine</p>\n\n");
}

TEST(BatchExportTest, FailuresPrintTheirMessageAndEndWithOne) {
  const struct {
    const char* name;
    std::string document;  // written as T.ini, or nothing
    std::string arguments;
    std::string error;
  } cases[] = {
      {"an empty class", "class=\n", "--export T.ini",
       "quorvin: Sorry the class have to be filled\n"},
      {"a missing template", "class=T\n", "--export T.ini --template missing.html",
       "quorvin: Canot open template.html!!!: "},
      {"a missing document", "", "--export T.ini", "quorvin: Canot open !!!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder folder;
    // An empty text means that no T.ini is made, which is what the missing document case needs.
    if (!c.document.empty()) folder.Write("T.ini", c.document);
    const TProgramRun run = RunQuorvin(folder, c.arguments);
    EXPECT_EQ(run.status, 1);
    // Only the beginning is compared, so an expected text may stop before the part of a message
    // that the test leaves open.
    EXPECT_EQ(run.err.substr(0, c.error.size()), c.error);
    EXPECT_EQ(run.out, "");
    // A failed export leaves no page at all, not even the class page.
    EXPECT_EQ(PagesIn(folder.Path()), std::set<std::string>{});
  }
}

// A wrong command line ends with 2, where an export that fails ends with 1. A repeated --export is
// itself the unexpected argument, while --help followed by --version is refused at --help.
TEST(BatchExportTest, CommandLine) {
  const struct {
    const char* arguments;
    int status;
    std::string out;  // the start of standard output
    std::string err;  // the start of standard error
  } cases[] = {
      {"--help", 0, "usage: quorvin --export DOCUMENT [--template TEMPLATE]\n", ""},
      {"--version", 0, "quorvin 0.1.0\n", ""},
      {"--export", 2, "", "quorvin: --export needs a DOCUMENT\nusage: quorvin"},
      {"--template t.html", 2, "", "quorvin: --template needs --export DOCUMENT\nusage:"},
      {"--export a.ini --export b.ini", 2, "", "quorvin: unexpected argument: --export\n"},
      {"--export a.ini extra", 2, "", "quorvin: unexpected argument: extra\nusage:"},
      {"--help --version", 2, "", "quorvin: unexpected argument: --help\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    TTempFolder folder;
    const TProgramRun run = RunQuorvin(folder, c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
    // Comparing the start with an empty text holds for any output, so a stream that must stay
    // silent needs a check of its own. The same goes for standard error below.
    if (c.out.empty()) {
      EXPECT_EQ(run.out, "");
    }
    if (c.err.empty()) {
      EXPECT_EQ(run.err, "");
    }
  }
}

}  // namespace

#include "IndexWriter.h"

#include <sched.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "FileSizeLimit.h"
#include "GeneratedHelpTree.h"
#include "IndexLineFile.h"
#include "IndexTestFixture.h"
#include "PageLineReader.h"
#include "ScanAhead.h"

namespace {

namespace fs = std::filesystem;
using TLines = std::vector<std::string>;

class IndexWriterTest : public TIndexFixture {};

TEST_F(IndexWriterTest, WritesTheExampleIndexByteForByte) {
  fs::copy(CORE_TESTDATA_DIR "/example", folder.Path() / "help", fs::copy_options::recursive);
  templatePath = CORE_TESTDATA_DIR "/example-template.html";
  document.Pages.AppendPage(folder.File("help/intro.htm"));
  document.Pages.AppendPage(folder.File("help/sub/list.htm"));
  document.Pages.SetIndexFlag(0, true);
  document.Pages.SetComment(0, "Start here");
  const auto output = folder.File("help/index.html");

  ASSERT_TRUE(Save(output));
  EXPECT_TRUE(prompter.Messages().empty());
  EXPECT_EQ(TTempFolder::Read(output), TTempFolder::Read(CORE_TESTDATA_DIR "/example-index.html"));
  EXPECT_EQ(document.IndexFileName, output);
}

TEST_F(IndexWriterTest, TheSaveKeepsTheCallersSettings) {
  settings.NameExclusions = {"skip"};
  document.Pages.AppendPage(
      Page("a.htm", "<a href=\"x.htm\">SKIP me</a><a href=\"y.htm\">Y</a>\n"));
  ASSERT_TRUE(Save(folder.File("help/index.html")));
  EXPECT_EQ(settings.LinkStart, "<a");  // upper-cased in the Save's own copy only
  EXPECT_EQ(settings.NameExclusions, TLines{"skip"});
  EXPECT_EQ(BlockOf(folder.File("help/index.html"))[18], "var my_linkfiles = \"\";")
      << "the line's one link is excluded without regard to case";
}

TEST_F(IndexWriterTest, EmptyListWritesTheBareBlock) {
  const auto output = folder.File("help/index.html");
  fs::create_directories(folder.Path() / "help");
  ASSERT_TRUE(Save(output));
  EXPECT_EQ(BlockOf(output),
            (TLines{"//...here update...//", "//index=my_indexs", "//link=my_link",
                    "//linkname=my_linkname", "//linktofiles=my_linkfiles",
                    "//filenames=my_filenames", "//...name files in index...//",
                    "//...end name files in index...//", "//...introduce files in index...//",
                    "//...better better...//", "//...end introduce files in index...//",
                    "//...YES files in index...//", "//...end YES files in index...//",
                    "var my_linkfiles = \"\";", "//...end here update...//"}));
  // The template's empty and semicolon lines are gone; its own lines stay around the block.
  const auto text = TTempFolder::Read(output);
  EXPECT_EQ(text.substr(0, 17), "<html>\n<script>\n/");
  EXPECT_TRUE(
      text.ends_with("//...end here update...//\nfunction show() {}\n</script>\n</html>\n"));
}

TEST_F(IndexWriterTest, NoEntryMarkedWritesNoCommentsFlagsOrLinkFiles) {
  document.Pages.AppendPage(Page("a.htm"));
  document.Pages.AppendPage(Page("b.htm"));
  document.Pages.SetComment(1, "not written without the flag");
  ASSERT_TRUE(Save(folder.File("help/index.html")));
  const auto block = BlockOf(folder.File("help/index.html"));
  const TLines middle(block.begin() + 11, block.begin() + 16);
  EXPECT_EQ(middle, (TLines{"//...better better...//", "//...end introduce files in index...//",
                            "//...YES files in index...//", "//...end YES files in index...//",
                            "my_filenames[0] = \"a.htm\";"}));
  EXPECT_EQ(block[block.size() - 2], "var my_linkfiles = \"\";");
}

TEST_F(IndexWriterTest, FlaggedEntriesGetTheirCommentsYesLinesAndLinkFiles) {
  for (const char* name : {"a.htm", "b.htm", "c.htm"}) document.Pages.AppendPage(Page(name));
  document.Pages.SetIndexFlag(0, true);
  document.Pages.SetIndexFlag(2, true);
  document.Pages.SetComment(2, "Third");
  ASSERT_TRUE(Save(folder.File("help/index.html")));
  const auto block = BlockOf(folder.File("help/index.html"));
  EXPECT_EQ(TLines(block.begin() + 12, block.begin() + 22),
            (TLines{"//...better better...//", "//0", "//", "//2", "//Third",
                    "//...end introduce files in index...//", "//...YES files in index...//", "//0",
                    "//2", "//...end YES files in index...//"}));
  EXPECT_EQ(TLines(block.end() - 3, block.end() - 1),
            (TLines{"my_linkfiles += '<a href=\"a.htm\">a.htm</a> - <BR>';",
                    "my_linkfiles += '<a href=\"c.htm\">c.htm</a> - Third<BR>';"}));
}

TEST_F(IndexWriterTest, SourceWithoutMarkersIsTheHeadAndTheBlockIsAppended) {
  templatePath = folder.Write("plain.html", "<html>\n\n<p>text</p>\n</html>\n");
  const auto output = folder.File("index.html");
  ASSERT_TRUE(Save(output));
  const auto text = TTempFolder::Read(output);
  EXPECT_TRUE(text.starts_with("<html>\n<p>text</p>\n</html>\n//...here update...//\n"));
  EXPECT_TRUE(text.ends_with("var my_linkfiles = \"\";\n//...end here update...//\n"));
}

TEST_F(IndexWriterTest, SourceWithOnlyTheFirstMarkerLosesWhatFollowsIt) {
  templatePath =
      folder.Write("half.html", "<script>\nx //...here update...// y\nlost\n</script>\n");
  const auto output = folder.File("index.html");
  ASSERT_TRUE(Save(output));
  const auto text = TTempFolder::Read(output);
  EXPECT_TRUE(text.starts_with("<script>\n//...here update...//\n"));
  EXPECT_TRUE(text.ends_with("\n//...end here update...//\n"));
  EXPECT_EQ(text.find("lost"), std::string::npos);
}

TEST_F(IndexWriterTest, MissingPageKeepsItsOwnTripleAndTheNumbersGoOn) {
  document.Pages.AppendPage(folder.File("help/gone.htm"));
  document.Pages.AppendPage(Page("b.htm", "<a href=\"c.htm\">C</a>\n"));
  const auto output = folder.File("help/index.html");
  ASSERT_TRUE(Save(output));
  EXPECT_EQ(prompter.Messages(), TLines{"Canot open " + folder.File("help/gone.htm")});
  const auto block = BlockOf(output);
  EXPECT_EQ(TLines(block.begin() + 17, block.begin() + 26),
            (TLines{"my_link[0] = \"gone.htm\";", "my_linkname[0] = \"File - gone.htm\";",
                    "my_indexs[0] = \"gone.htm\";", "my_link[1] = \"b.htm\";",
                    "my_linkname[1] = \"File - b.htm\";", "my_indexs[1] = \"b.htm\";",
                    "my_link[2] = \"c.htm\";", "my_linkname[2] = \"b.htm - C\";",
                    "my_indexs[2] = \"C\";"}));
  EXPECT_EQ(document.IndexFileName, output);
}

TEST_F(IndexWriterTest, PageOutsideTheOutputFolderGetsItsRealRelativePath) {
  document.Pages.AppendPage(folder.Write("other/x.htm", "<a href=\"y.htm\">Y</a>\n"));
  fs::create_directories(folder.Path() / "help");
  ASSERT_TRUE(Save(folder.File("help/index.html")));
  const auto block = BlockOf(folder.File("help/index.html"));
  EXPECT_EQ(block[7], "//../other/x.htm");
  EXPECT_EQ(block[14], "my_filenames[0] = \"../other/x.htm\";");
  EXPECT_EQ(block[15], "my_link[0] = \"../other/x.htm\";");
  EXPECT_EQ(block[18], "my_link[1] = \"../other/y.htm\";");
}

TEST_F(IndexWriterTest, SavingTwiceGivesTheSameFile) {
  document.Pages.AppendPage(Page("a.htm", "<a href=\"b.htm\">B</a>\n"));
  document.Pages.AppendPage(Page("sub/b.htm"));
  document.Pages.SetIndexFlag(1, true);
  document.Pages.SetComment(1, "bee");
  const auto output = folder.File("help/index.html");
  ASSERT_TRUE(Save(output));
  const auto first = TTempFolder::Read(output);
  ASSERT_TRUE(Save());  // IndexFileName is set: no dialog, the output is its own source
  EXPECT_EQ(TTempFolder::Read(output), first);
  EXPECT_TRUE(prompter.unexpected.empty());
  EXPECT_TRUE(prompter.Messages().empty());
  // No work file or half-written output is left beside the index.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path() / "help"), {}), 3);
}

TEST_F(IndexWriterTest, QuotesAndBackslashesInNamesTextsAndCommentsGiveValidJavaScript) {
  if (!NodeIsThere()) GTEST_SKIP() << "node is not installed";
  const auto page = Page(R"(it's "a"\b.htm)", R"(<a href="x\y.htm">it's a \"quote\" \</a>)"
                                              "\n"
                                              R"(<a href="z.htm">end</script><b>x</b>\</a>)"
                                              "\n");
  document.Pages.AppendPage(page);
  document.Pages.SetIndexFlag(0, true);
  document.Pages.SetComment(0, R"(Tom's "best" \ <SCRIPT page\)");
  document.IndexVar = "my_indexs";
  const auto output = folder.File("help/index.html");
  ASSERT_TRUE(Save(output));
  EXPECT_TRUE(BlockIsValidJavaScript(output));
  const auto block = BlockOf(output);
  // The comment lines keep the texts as they are; the literals escape them once.
  EXPECT_EQ(block[7], R"(//it's "a"\b.htm)");
  EXPECT_EQ(block[12], R"(//Tom's "best" \ <SCRIPT page\)");
  EXPECT_EQ(block[17], R"(my_filenames[0] = "it's \"a\"\\b.htm";)");
  EXPECT_EQ(block[19], R"(my_linkname[0] = "File - it's \"a\"\\b.htm";)");
  EXPECT_EQ(block[20], R"(my_indexs[0] = "it's a\\b.htm";)");
  EXPECT_EQ(block[21], R"(my_link[1] = "x\\y.htm";)");
  EXPECT_EQ(block[22], R"(my_linkname[1] = "it's 'a'\\b.htm - it's a \\'quote\\' \\";)");
  EXPECT_EQ(block[23], R"(my_indexs[1] = "it's a \\quote\\ \\";)");
  EXPECT_EQ(block[25], R"(my_linkname[2] = "it's 'a'\\b.htm - end<\/script><b>x</b>\\";)");
  // The names as HTML too, in the list of marked pages; the comment as written.
  EXPECT_EQ(block[28],
            R"(my_linkfiles += '<a href="it&#39;s &quot;a&quot;\\b.htm">)"
            R"(it&#39;s &quot;a&quot;\\b.htm</a> - Tom\'s "best" \\ <\SCRIPT page\\<BR>';)");
}

TEST_F(IndexWriterTest, ReportsProgressPerPage) {
  struct TRecorder : TSaveProgress {
    bool Page(int done, int total) override {
      calls.push_back(std::to_string(done) + "/" + std::to_string(total));
      return true;
    }
    TLines calls;
  } progress;
  document.Pages.AppendPage(Page("a.htm"));
  document.Pages.AppendPage(Page("b.htm"));
  ASSERT_TRUE(Save(folder.File("help/index.html"), &progress));
  EXPECT_EQ(progress.calls, (TLines{"0/2", "1/2", "2/2"}));
}

// Each case starts from an index saved before, breaks something and saves again:
// the old index must stay byte for byte, IndexFileName too, and no file is left beside it.
struct TFailureCase {
  const char* name;
  std::function<void(class IndexWriterFailureTest&)> breakIt;
  TLines messages;
};

// The Cancel button of the progress dialog, pressed before page `page` is scanned.
struct TCancelAt : TSaveProgress {
  explicit TCancelAt(int page) : page_(page) {}
  bool Page(int done, int) override { return done < page_; }
  int page_;
};

class IndexWriterFailureTest : public TIndexFixture,
                               public ::testing::WithParamInterface<TFailureCase> {
 public:
  std::string output;
  std::unique_ptr<TSaveProgress> progress;
  std::unique_ptr<TFileSizeLimit> limit;
};

TEST_P(IndexWriterFailureTest, LeavesTheOldIndexAsItWas) {
  document.Pages.AppendPage(Page("a.htm", "<a href=\"b.htm\">B</a>\n"));
  document.Pages.AppendPage(Page("b.htm"));
  output = folder.File("help/index.html");
  ASSERT_TRUE(Save(output)) << ::testing::PrintToString(prompter.Messages());
  GetParam().breakIt(*this);
  const auto before = TTempFolder::Read(output);
  const bool saved = Save({}, progress.get());
  limit.reset();
  EXPECT_FALSE(saved);
  EXPECT_EQ(prompter.Messages(), GetParam().messages);
  EXPECT_EQ(TTempFolder::Read(output), before);
  EXPECT_EQ(document.IndexFileName, output);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path() / "help"), {}), 3);
}

// A write that the system refuses, which the output thread makes, names the index and
// the system's reason, and leaves no part of an index: in the last block, which the
// Save waits for, and in a block handed while the Save goes on.
TEST_F(IndexWriterTest, AWriteTheSystemRefusesSaysWhy) {
  const struct {
    const char* name;
    int links;  // of the one page: enough that the index outgrows the stream's buffer
  } cases[] = {{"the last block", 2000}, {"a block before the last", 20000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    for (int i = 0; i < c.links; ++i)
      text += "<a href=\"p" + std::to_string(i) + ".htm\">Link " + std::to_string(i) + "</a>\n";
    document = {};
    document.Pages.AppendPage(Page("a.htm", text));
    const auto output = folder.File(std::string("help/") + c.name + ".html");
    {
      TFileSizeLimit limit(200);
      EXPECT_FALSE(Save(output));
    }
    ASSERT_TRUE(outcome.failure.has_value());
    EXPECT_EQ(outcome.failure->kind, TSaveMessageKind::WriteError);
    EXPECT_EQ(outcome.failure->detail, output + ": File too large");
    EXPECT_FALSE(fs::exists(output));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path() / "help"), {}), 1)
        << "the page, and no new file";
  }
}

const TFailureCase kFailureCases[] = {
    {"FileSizeLimit",
     [](IndexWriterFailureTest& t) { t.limit = std::make_unique<TFileSizeLimit>(200); },
     {"Error write !!!"}},
    {"IndexLineTooLong",
     [](IndexWriterFailureTest& t) {
       std::ofstream(t.output, std::ios::app) << std::string(2047, 'x') << "\n";
     },
     {"Error read !!!"}},
    {"PageLineTooLong",
     [](IndexWriterFailureTest& t) { t.Page("b.htm", std::string(3000, 'y')); },
     {"Error read !!!"}},
    {"GeneratedLineTooLong",
     [](IndexWriterFailureTest& t) {
       // "//" and the comment fit; the "+=" line that holds it does not.
       t.document.Pages.SetIndexFlag(0, true);
       t.document.Pages.SetComment(0, std::string(2040, 'c'));
     },
     {"Error write !!!"}},
    {"CommentWithALineBreak",
     [](IndexWriterFailureTest& t) {
       t.document.Pages.SetIndexFlag(0, true);
       t.document.Pages.SetComment(0, "two\nlines");
     },
     {"Error write !!!"}},
    {"CommentThatEndsTheScript",
     [](IndexWriterFailureTest& t) {
       t.document.Pages.SetIndexFlag(1, true);
       t.document.Pages.SetComment(1, "see </ScRiPt> here");
     },
     {"Error write !!!"}},
    {"PageNameWithACommentOpening",
     [](IndexWriterFailureTest& t) {
       t.document.Pages.AppendPage(t.folder.File("help/a<!--b.htm"));
     },
     {"Error write !!!"}},
    {"NameWithU2028",
     [](IndexWriterFailureTest& t) {
       t.document.LinkVar =
           "x\xE2\x80\xA8"
           "alert(1)";
     },
     {"Error write !!!"}},
    {"CancelBeforeTheFirstPage",
     [](IndexWriterFailureTest& t) { t.progress = std::make_unique<TCancelAt>(0); },
     {}},
    {"CancelBeforeTheSecondPage",
     [](IndexWriterFailureTest& t) { t.progress = std::make_unique<TCancelAt>(1); },
     {}},
    {"CancelAtTheEnd",
     [](IndexWriterFailureTest& t) { t.progress = std::make_unique<TCancelAt>(2); },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, IndexWriterFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The "//" lines are written as they stand, so what would end the script there is
// refused before anything is written, with the page and what it holds.
TEST_F(IndexWriterTest, RefusesNamesAndCommentsThatWouldEndTheScript) {
  const struct {
    std::string name, comment;
    bool marked;
    std::string detail;  // after "the page PATH: "
  } cases[] = {
      {"a.htm", "x</SCRIPT>", true, "its comment holds \"</script\""},
      {"a.htm", "x<!-- y", true, "its comment holds \"<!--\""},
      {"a.htm", "x\xE2\x80\xA9y", true, "its comment holds U+2029"},
      {"a.htm", "two\nlines", true, "its comment holds a line break"},
      {"x</script.htm", "", false, "its name holds \"</script\""},
      {"x\xE2\x80\xA8.htm", "", false, "its name holds U+2028"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.detail);
    document.New();
    const auto page = Page(c.name);
    document.Pages.AppendPage(page);
    document.Pages.SetIndexFlag(0, c.marked);
    document.Pages.SetComment(0, c.comment);
    EXPECT_FALSE(Save(folder.File("help/index.html")));
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(SaveMessageLine(*outcome.failure),
              "Error write !!!: the page " + page + ": " + c.detail);
    EXPECT_FALSE(fs::exists(folder.File("help/index.html")));
  }
  // The comment of an unmarked page is not written, so it may hold anything.
  document.New();
  document.Pages.AppendPage(Page("a.htm"));
  document.Pages.SetComment(0, "</script>");
  EXPECT_TRUE(Save(folder.File("help/index.html")));
}

// Every link scanned: no page ends the Save; what a page cannot give is told at the end.
TEST_F(IndexWriterTest, ScanningEveryLinkNoPageEndsTheSave) {
  settings.AllLinks = true;
  const std::string longAddress(2100, 'x');
  // "titled.htm - " and 2012 bytes leave one byte of an element line for a two-byte character.
  const std::string longText = std::string(2012, 'y') + "\u00e9\u00e9\u00e9";
  document.Pages.AppendPage(Page("titled.htm",
                                 "<html><head><title>The &lt;Titled&gt;\n page</title>"
                                 "<link href=\"s.css\"></head><body><a href=\"a.htm\">A</a>"
                                 "<a href=\"" +
                                     longAddress +
                                     "\">Long</a>\n"
                                     "<a href=\"b.htm\">" +
                                     longText + "</a></body></html>"));
  document.Pages.AppendPage(folder.File("help/gone.htm"));
  document.Pages.AppendPage(Page("c.htm", "<a href=\"a.htm\">A</a><a href=\"a.htm\">A</a>"));
  const auto output = folder.File("help/index.html");
  ASSERT_TRUE(Save(output));
  EXPECT_EQ(outcome.notes,
            (std::vector<TSaveMessage>{
                {TSaveMessageKind::LinkTooLong, folder.File("help/titled.htm") + ", line 2",
                 folder.File("help/titled.htm")},
                {TSaveMessageKind::PageCannotOpen, "No such file or directory",
                 folder.File("help/gone.htm")}}));
  const auto block = BlockOf(output);
  const TLines elements(block.begin() + 19, block.end() - 2);
  ASSERT_EQ(elements.size(), 18u) << ::testing::PrintToString(elements);
  EXPECT_EQ(TLines(elements.begin(), elements.begin() + 6),
            (TLines{"my_link[0] = \"titled.htm\";", "my_linkname[0] = \"File - titled.htm\";",
                    "my_indexs[0] = \"The page\";", "my_link[1] = \"a.htm\";",
                    "my_linkname[1] = \"titled.htm - A\";", "my_indexs[1] = \"A\";"}));
  // A text too long for its line is cut to fit, between two characters.
  EXPECT_EQ(elements[7].size(), kIndexLineLongest - 1);
  EXPECT_TRUE(elements[7].ends_with("yy\";")) << elements[7];
  EXPECT_EQ(elements[9], "my_link[3] = \"gone.htm\";");
  EXPECT_EQ(TLines(elements.begin() + 12, elements.end()),
            (TLines{"my_link[4] = \"c.htm\";", "my_linkname[4] = \"File - c.htm\";",
                    "my_indexs[4] = \"c.htm\";", "my_link[5] = \"a.htm\";",
                    "my_linkname[5] = \"c.htm - A\";", "my_indexs[5] = \"A\";"}));
  EXPECT_EQ(document.IndexFileName, output);
}

// The element lines of an array in the written block.
TLines ElementsOf(const TLines& block, const std::string& name) {
  TLines lines;
  for (const auto& line : block)
    if (line.starts_with(name + "[")) lines.push_back(line);
  return lines;
}

// Scanning every link, a link's target must fit its element line whole, the array's
// name counted: a target that fills the line to its last byte is written, one a byte
// longer is left out with a note. The scanning threads escape a triple when its lines
// fit whatever their numbers, and hand it as it is for the writer to fit otherwise:
// both ways must agree at either limit.
TEST_F(IndexWriterTest, ScanningEveryLinkATargetFitsItsLineWithTheArraysName) {
  settings.AllLinks = true;
  // NAME[1] = "TARGET";  is 9 bytes more than its name and its escaped target.
  const auto room = [](std::size_t name) { return kIndexLineLongest - name - 9; };
  // The threads escape a triple whose longest name and escaped values leave room for
  // any number: "linkname" (11) is the longest of the other two.
  const auto escapedByTheThreads = kIndexLineLongest - 11 - ElementLineFrame();
  const struct {
    const char* name;
    std::size_t nameSize;  // of the array of the link targets
    std::size_t escaped;   // the target's size, escaped
    bool quotes;           // the target is made of double quotes, escaped to two bytes
    std::size_t textSize;  // of the link's text
    bool written;
  } cases[] = {
      {"short name, the line full", 7, room(7), false, 1, true},
      {"short name, a byte over", 7, room(7) + 1, false, 1, false},
      {"short name, the threads' limit", 7, escapedByTheThreads, false, 1, true},
      {"short name, a byte over the threads' limit", 7, escapedByTheThreads + 1, false, 1, true},
      {"long name, the line full", 1500, room(1500), false, 1, true},
      {"long name, a byte over", 1500, room(1500) + 1, false, 1, false},
      {"long name and text, the line full", 1500, room(1500), false, 600, true},
      {"long name and text, a byte over", 1500, room(1500) + 1, false, 600, false},
      {"escaped quotes, the line full", 1500, room(1500), true, 1, true},
      {"escaped quotes, a byte over", 1500, room(1500) + 1, true, 1, false},
      {"the longest name, the line full", 2030, room(2030), false, 1, true},
      {"the longest name, a byte over", 2030, room(2030) + 1, false, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target =
        c.quotes ? std::string(c.escaped / 2, '"') + std::string(c.escaped % 2, 'x')
                 : std::string(c.escaped, 'x');
    const std::string escaped = c.quotes ? JsEscaped(target, '"') : target;
    ASSERT_EQ(escaped.size(), c.escaped);
    document.New();
    document.LinkVar = std::string(c.nameSize, 'L');
    const auto page = Page("p.htm", "<a href='" + target + "'>" + std::string(c.textSize, 't') +
                                        "</a> <a href=\"b.htm\">B</a>\n");
    document.Pages.AppendPage(page);
    const auto output = folder.File("help/index.html");
    std::filesystem::remove(output);
    ASSERT_TRUE(Save(output)) << ::testing::PrintToString(outcome.Messages());
    const auto& name = document.LinkVar;
    TLines expected = {name + "[0] = \"p.htm\";"};
    if (c.written) expected.push_back(name + "[1] = \"" + escaped + "\";");
    expected.push_back(name + "[" + std::to_string(expected.size()) + "] = \"b.htm\";");
    EXPECT_EQ(ElementsOf(BlockOf(output), name), expected);
    if (c.written) {
      EXPECT_TRUE(outcome.notes.empty());
    } else {
      EXPECT_EQ(
          outcome.notes,
          (std::vector<TSaveMessage>{{TSaveMessageKind::LinkTooLong, page + ", line 1", page}}));
    }
  }
}

// Scanning every link, a page's own entry is indexed under its title when the title
// stands before the page's first link, and under its file name otherwise.
TEST_F(IndexWriterTest, ScanningEveryLinkAPageIsIndexedUnderATitleBeforeItsFirstLink) {
  settings.AllLinks = true;
  const struct {
    const char* name;
    std::string text;
    std::string indexText;  // of the page's own entry
  } cases[] = {
      {"title first", "<title>T</title>\n<a href=\"x.htm\">X</a>\n", "T"},
      {"title after the first link", "<a href=\"x.htm\">X</a>\n<title>T</title>\n", "p.htm"},
      {"title after the first link on its line", "<a href=\"x.htm\">X</a><title>T</title>\n",
       "p.htm"},
      {"title and no link", "<p>\n<title>T</title>\n", "T"},
      {"no title", "<a href=\"x.htm\">X</a>\n", "p.htm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    document.New();
    document.Pages.AppendPage(Page("p.htm", c.text));
    const auto output = folder.File("help/index.html");
    std::filesystem::remove(output);
    ASSERT_TRUE(Save(output));
    const auto own = ElementsOf(BlockOf(output), document.IndexVar);
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(own[0], document.IndexVar + "[0] = \"" + c.indexText + "\";");
  }
}

// Scanning every link, a page line longer than a page line may be is a note naming
// the page and the line: the rest of that page is left out, and the pages after it
// are indexed.
TEST_F(IndexWriterTest, ScanningEveryLinkAPageLineTooLongIsANote) {
  settings.AllLinks = true;
  const std::string first = "<a href=\"x.htm\">X</a>\n";
  const auto longPage = Page("long.htm", first);
  {
    // Line 2: zeros, one more than a page line holds, as a hole in the file.
    std::ofstream file(longPage, std::ios::binary | std::ios::in);
    file.seekp(static_cast<std::streamoff>(first.size() + kPageLineLongest + 1));
    file << "\n<a href=\"z.htm\">Z</a>\n";
  }
  document.Pages.AppendPage(Page("a.htm", "<a href=\"w.htm\">W</a>\n"));
  document.Pages.AppendPage(longPage);
  document.Pages.AppendPage(Page("c.htm", "<a href=\"y.htm\">Y</a>\n"));
  const auto output = folder.File("help/index.html");
  ASSERT_TRUE(Save(output));
  EXPECT_EQ(outcome.notes, (std::vector<TSaveMessage>{{TSaveMessageKind::PageLineTooLong,
                                                       longPage + ", line 2", longPage}}));
  EXPECT_EQ(
      ElementsOf(BlockOf(output), document.LinkVar),
      (TLines{"my_link[0] = \"a.htm\";", "my_link[1] = \"w.htm\";", "my_link[2] = \"long.htm\";",
              "my_link[3] = \"x.htm\";", "my_link[4] = \"c.htm\";", "my_link[5] = \"y.htm\";"}));
}

// Scanning every link, the Save tells of its progress while it waits for a long page,
// so that the window paints and hears its Cancel button: a Cancel then ends the Save
// inside that page, without a message, the output as it was.
TEST_F(IndexWriterTest, ScanningEveryLinkACancelIsHeardInsideALongPage) {
  settings.AllLinks = true;
  struct TCancelOnSecondCall : TSaveProgress {
    bool Page(int done, int total) override {
      calls.push_back(std::to_string(done) + "/" + std::to_string(total));
      return calls.size() < 2;
    }
    TLines calls;
  } progress;
  document.Pages.AppendPage(Page("long.htm", std::string(20'000'000, '\n')));
  document.Pages.AppendPage(Page("b.htm", "<a href=\"y.htm\">Y</a>\n"));
  const auto output = folder.Write("help/index.html", "old index\n");
  document.IndexFileName = output;
  EXPECT_FALSE(Save({}, &progress));
  EXPECT_EQ(progress.calls, (TLines{"0/2", "0/2"}));
  EXPECT_FALSE(outcome.failure);
  EXPECT_TRUE(outcome.notes.empty());
  EXPECT_EQ(TTempFolder::Read(output), "old index\n");
}

// Runs `step` on a thread of its own that may run on the first `cpus` CPUs the test
// may use; the number of CPUs it got.
int OnCpus(int cpus, const std::function<void()>& step) {
  int got = 0;
  std::thread([&] {
    cpu_set_t allowed, chosen;
    CPU_ZERO(&chosen);
    sched_getaffinity(0, sizeof allowed, &allowed);
    for (int cpu = 0; cpu < CPU_SETSIZE && got < cpus; ++cpu)
      if (CPU_ISSET(cpu, &allowed)) {
        CPU_SET(cpu, &chosen);
        ++got;
      }
    sched_setaffinity(0, sizeof chosen, &chosen);
    step();
  }).join();
  return got;
}

// The Save scans with a thread for each CPU it may run on: whatever their number, in
// either way of scanning, the index is the same byte for byte. The pages give more
// than a batch of the scan holds; among them a page is missing, one has a line that
// begins with a semicolon and, scanning every link, one a link too long for its line.
TEST_F(IndexWriterTest, TheIndexIsTheSameWhateverTheNumberOfThreads) {
  const auto tree = WriteGeneratedHelpTree(folder.Path() / "help" / "tree", 60, 12000, 0);
  const auto gone = folder.File("help/gone.htm");
  const auto semicolon =
      Page("semicolon.htm", ";<a href=\"x.htm\">X</a>\n<a href=\"y.htm\">Y</a>\n");
  const auto longLink = Page(
      "long.htm", "<a href=\"" + std::string(2100, 'x') + "\">L</a> <a href=\"b.htm\">B</a>\n");
  const struct {
    const char* name;
    bool allLinks;
    std::size_t notes;
  } modes[] = {{"one link a line", false, 1},
               {"every link, with terms, headings and places", true, 2}};
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.name);
    settings.AllLinks = settings.IndexTerms = settings.Headings = settings.Places = mode.allLinks;
    document.Pages.ClearPages();
    for (std::size_t i = 0; i < tree.size(); ++i) {
      document.Pages.AppendPage(tree[i].path);
      if (i == 6) document.Pages.AppendPage(gone);
      if (i == 8) document.Pages.AppendPage(semicolon);
      if (i == 10 && mode.allLinks) document.Pages.AppendPage(longLink);
    }
    std::string first;
    for (int cpus = 1; cpus <= 8; ++cpus) {
      const auto output = folder.File("help/index-" + std::to_string(cpus) + ".html");
      document.IndexFileName.clear();
      int threads = 0;
      const int got = OnCpus(cpus, [&] {
        threads = TScanAhead::Threads(document.Pages.Count());
        Save(output);
      });
      if (got < cpus) break;  // the machine has no more
      SCOPED_TRACE(threads);
      EXPECT_EQ(threads, cpus);
      ASSERT_TRUE(outcome.saved);
      EXPECT_EQ(outcome.notes.size(), mode.notes);
      const auto written = TTempFolder::Read(output);
      if (cpus == 1) {
        first = written;
        // The numbers count on from 0 in each array, past every power of ten.
        const auto block = BlockOf(output);
        for (const std::string name : {"my_link", "my_linkname", "my_indexs"}) {
          const auto lines = ElementsOf(block, name);
          ASSERT_GT(lines.size(), 3000u);
          for (std::size_t n = 0; n < lines.size(); ++n)
            ASSERT_TRUE(lines[n].starts_with(name + "[" + std::to_string(n) + "] = \""))
                << lines[n];
        }
      } else {
        EXPECT_TRUE(written == first) << "the index differs from the one a single thread wrote";
      }
    }
  }
}

TEST_F(IndexWriterTest, NewDocumentFailuresKeepItWithoutAFile) {
  const struct {
    std::string templateFile, output, message;
  } cases[] = {
      {templatePath, folder.File("missing/index.html"), "Canot open tmp!!!"},
      {folder.File("TemplateIndex/missing.html"), folder.File("index.html"), "Canot open !!!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    prompter = {};
    templatePath = c.templateFile;
    EXPECT_FALSE(Save(c.output));
    EXPECT_EQ(prompter.Messages(), TLines{c.message});
    EXPECT_EQ(document.IndexFileName, "");
    EXPECT_FALSE(fs::exists(c.output));
  }
}

}  // namespace

namespace {

// With places, the key line says so, and a page that links lead to but the list does
// not hold is named by its own title when it lies in the folder and can be read.
TEST_F(IndexWriterTest, WithPlacesUnlistedPagesAreNamedByTheirTitles) {
  settings.AllLinks = true;
  settings.Headings = true;
  settings.Places = true;
  Page("glossary.htm", "<html><head><title>Glossary</title></head><body><a href=\"a.htm\">A</a>");
  Page("sub/untitled.htm", "<p>No title.</p>");
  document.Pages.AppendPage(Page(
      "a.htm",
      "<a href=\"glossary.htm#term-lambda\">lambda</a><a href=\"./glossary.htm\">glossary</a>"
      "<a href=\"sub/untitled.htm\">u</a><a href=\"gone.htm\">gone</a><a href=\"a.htm#x\">self</a>"
      "<a href=\"https://example.org/x.htm\">web</a><a href=\"../outside.htm\">out</a>"));
  const auto output = folder.File("help/index.html");
  ASSERT_TRUE(Save(output));
  const auto block = BlockOf(output);
  EXPECT_EQ(block[6], "//places=1");
  const TLines last(block.end() - 5, block.end() - 2);
  EXPECT_EQ(last,
            (TLines{"my_link[8] = \"glossary.htm\";", "my_linkname[8] = \"Title - glossary.htm\";",
                    "my_indexs[8] = \"Glossary\";"}));
}

TEST_F(IndexWriterTest, WithoutPlacesNoKeyLineAndNoTitlesOfUnlistedPages) {
  settings.AllLinks = true;
  settings.Headings = true;
  Page("glossary.htm", "<title>Glossary</title>");
  document.Pages.AppendPage(Page("a.htm", "<a href=\"glossary.htm\">g</a>"));
  const auto output = folder.File("help/index.html");
  ASSERT_TRUE(Save(output));
  const auto block = BlockOf(output);
  EXPECT_EQ(block[6], "//...name files in index...//");
  EXPECT_EQ(block.end()[-3], "my_indexs[1] = \"g\";");
}

}  // namespace

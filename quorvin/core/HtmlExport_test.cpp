/*
 * Runs the HTML export on small documents in temporary folders and compares the pages, the
 * messages and the files left behind with the expected ones. Most tests fill the fixture's
 * document, then go through Export, which writes a template first, or Run, which takes a template
 * path. Run passes the outcome to ExportMessages and keeps the messages for the checks. GoogleTest
 * builds a new fixture for each test, so folders, document and counter start fresh; within a test
 * they carry over from case to case, and the loops reset what must not.
 */
#include "HtmlExport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "FileSizeLimit.h"
#include "MessageTexts.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

// CORE_TESTDATA_DIR comes from the build as a string literal; the conversion to std::string is
// what lets the parts be joined with +.
std::string Golden(const std::string& name) {
  return TTempFolder::Read(std::string(CORE_TESTDATA_DIR) + "/export/circle/" + name);
}

// The names of the files in a folder.
std::set<std::string> FilesIn(const fs::path& folder) {
  // A set, because a directory iterator gives its entries in no fixed order.
  std::set<std::string> names;
  // The iterator does not descend, and a subfolder is listed like a file. The test of the open
  // failures relies on that: the folder it puts in the place of a page must show up here.
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// A rule block of the template format from its four sections.
std::string RuleBlock(const std::string& replacements, const std::string& bold,
                      const std::string& italic, const std::string& operators) {
  // The sections are joined as they are, so a section that is not empty must end with a line
  // break, or its last rule would run into the marker that follows. With four empty sections the
  // block is five marker lines.
  return "{{..HERE..}}\n" + replacements + "{{..ENDHERE..}}\n" + bold + "{{..HEREENDBOLD..}}\n" +
         italic + "{{..HEREENDBITALIC..}}\n" + operators + "{{..HEREENDOPERATORS..}}\n";
}

// Keeps the pages and the template in separate folders, so that a listing of `folder` shows the
// pages and whatever the export left beside them, without the template.
class HtmlExportTest : public ::testing::Test {
 protected:
  HtmlExportTest() {
    // The document file itself is never written: its path just tells the export which folder the
    // pages go into. That is why T.ini is missing from the expected listings.
    document.Class = "T";
    document.FileName = folder.File("T.ini");
  }

  // Exports `document` through a template of `templateText` (kept outside the
  // document's folder); the pages stay in the folder.
  void Export(const std::string& templateText, TSS_String::TReallocate reallocate = nullptr) {
    // Kept in the member because a message's detail can begin with this path, which differs from
    // run to run.
    templatePath = templates.Write("template.html", templateText);
    TExportOptions options;
    options.reallocate = reallocate;
    Run(templatePath, options);
  }

  // ExportHtml, counting the starts of its run (where the hourglass shows), and the
  // messages its outcome gives.
  TExportResult Run(const std::string& path, TExportOptions options = {}) {
    // Replaces any runStarts the caller has set. The options are a copy, so the caller can use its
    // own again for another run. The counter adds up over the runs of a test; a loop that expects
    // 1 sets it to 0 first.
    options.runStarts = [this] { ++runStarts; };
    const TExportResult result = ExportHtml(document, path, options);
    // Replaced by each run, so the checks see the messages of the last one. An empty list stands
    // for a run with nothing to report.
    shown = ExportMessages(result);
    return result;
  }

  // The texts without their details; a test that cares about the page, the line or the system's
  // reason looks at shown[0].detail, after making sure that there is a message.
  std::vector<std::string> Messages() const { return MessageTexts(shown); }

  // Takes the page's file name with its extension, as in "T_Events.html".
  std::string Page(const std::string& name) const { return TTempFolder::Read(folder.File(name)); }

  TTempFolder folder;
  TTempFolder templates;
  std::string templatePath;
  TClassDocument document;
  std::vector<TMessage> shown;  // the messages of the last run
  int runStarts = 0;
};

// The pages take their names from the class and not from the document file: shapes.ini with the
// class TCircle gives TCircle.html. The item page ends in "_Function" because the test leaves the
// caption of the functions at its default.
TEST_F(HtmlExportTest, CircleExampleGivesItsPagesByteForByte) {
  document.HeaderFile = "shapes.h";
  document.Class = "TCircle";
  document.FileName = folder.File("shapes.ini");
  document.Introduce = {"A circle in the plane."};
  document.Functions.AddItem("double Area() const");
  document.Functions.SetItemText(0, {"// area of the circle", "<HTML>Never <I>negative</I>."});

  Export(Golden("template.html"));

  EXPECT_EQ(Messages(), std::vector<std::string>{});
  // Compared as a whole set: a temporary file left behind, or a page for a kind without items,
  // would fail here.
  EXPECT_EQ(FilesIn(folder.Path()),
            (std::set<std::string>{"TCircle.html", "TCircle_Function.html"}));
  EXPECT_EQ(Page("TCircle.html"), Golden("TCircle.html"));
  EXPECT_EQ(Page("TCircle_Function.html"), Golden("TCircle_Function.html"));
  EXPECT_EQ(runStarts, 1);
}

// The document of the table: a class T with two introduction lines and no items.
TEST_F(HtmlExportTest, TemplateLinesCommentsAndRuleBlocks) {
  // The first line gives the rules something to match: a word, an operator and a "<". The second
  // opens a comment that nothing closes, which shows whether italics carry over into the next
  // block.
  document.Introduce = {"xy = a<b", "/* c = d"};
  // What the export writes after the last text line. Its second line break makes an empty line,
  // which comes before the template's next line.
  const std::string tail = "<P><BR><P><BR><P><BR>\n\n";
  const std::string head = "<H2>Class: T</H2><HR>\n<P>\n";
  // Without rules the "<" of the text reaches the page as it is, and the lines still get their
  // <BR>.
  const std::string noRules = head + "xy = a<b<BR>\n/* c = d<BR>\n" + tail;
  const std::string italicRules =
      RuleBlock("<{=}&lt;\n", "", "betweenstart=/*\nbetweenend=*/\n", "=\n");
  // The two sides of the limit for a template line: 1022 bytes are copied, 1023 stop the run.
  const std::string long1022(1022, 'A');
  const std::string long1023(1023, 'A');

  const struct {
    const char* name;
    std::string templateText;
    std::string classPage;
    std::vector<std::string> messages;
  } cases[] = {
      {"no rule block: a copy without comments",
       "top\n<!-- gone -->\nbottom\n",
       "top\nbottom\n\n",
       {}},
      {"a rule block with empty rules",
       "<body>\n" + RuleBlock("", "", "", "") + "</body>",
       "<body>\n" + noRules + "</body>\n",
       {}},
      {"two rule blocks: each its rules, the italic block carries over",
       italicRules + "mid\n" + italicRules,
       head + "xy <B>=</B> a&lt;b<BR>\n<I>/* c = d<BR>\n" + tail + "mid\n" + head +
           "xy = a&lt;b<BR>\n<I>/* c = d<BR>\n" + tail + "\n",
       {}},
      {"a rule block cut off by the end of the file keeps the rules read",
       "{{..HERE..}}\n<{=}&lt;\n",
       head + "xy = a&lt;b<BR>\n/* c = d<BR>\n" + tail,
       {}},
      {"a marker out of its order belongs to its section",
       "{{..HERE..}}\n{{..HEREENDBOLD..}}\n{{..ENDHERE..}}\nxy\n{{..HEREENDBOLD..}}\n"
       "{{..HEREENDBITALIC..}}\n{{..HEREENDOPERATORS..}}\nend",
       head + "<B>xy</B> = a<b<BR>\n/* c = d<BR>\n" + tail + "end\n",
       {}},
      {"\"<!--\" and \"{{..HERE..}}\" on one line open a comment",
       "<!-- {{..HERE..}}\nhidden\n-->\nz",
       "z\n",
       {}},
      {"text before \"<!--\" is lost too", "keep\nlost <!-- c\nx -->\nafter", "keep\nafter\n", {}},
      {"a comment on one line removes that line only", "a <!-- c --> b\nnext", "next\n", {}},
      {"a comment without its end runs to the end of the file", "a\n<!-- open\nb\n", "a\n", {}},
      {"a line beginning with \";\" is an empty line", ";x\ny", "\ny\n", {}},
      {"\"{=}\" at the start, at the end, twice",
       RuleBlock("{=}x\nx{=}\ny{=}Y{=}Z\n", "", "", ""),
       head + "Y{=}Z = a<b<BR>\n/* c = d<BR>\n" + tail + "\n",
       {}},
      {"a line of 1022 bytes is copied", long1022 + "\n", long1022 + "\n\n", {}},
      {"a line of 1023 bytes stops the export and keeps the old page",
       "ok\n" + long1023 + "\nmore\n",
       "the old page",
       {"Error read template!!!"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Put back before each case, since the cases share the folder: a successful run must replace
    // this text, and the run that fails must leave it.
    folder.Write("T.html", "the old page");
    Export(c.templateText);
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_EQ(Page("T.html"), c.classPage);
    // Holds for the failing case too, so a stopped run may not leave its temporary page behind.
    EXPECT_EQ(FilesIn(folder.Path()), std::set<std::string>{"T.html"});
  }
}

// The title field: each page gets its own title, escaped; only ordinary lines take it.
TEST_F(HtmlExportTest, TitleFieldNamesEachPage) {
  const std::string dash = " \xE2\x80\x93 ";  // an en dash between blanks
  // classPage and eventsPage are compared with the first line of a page, without its line break.
  // classPageHolds is text to be found anywhere in the class page; left empty it is found at
  // position 0, so that check passes for the cases that do not need it.
  const struct {
    const char* name;
    std::string className;
    std::string eventsName;
    std::string templateText;
    std::string classPage;   // the class page's first line
    std::string eventsPage;  // the events page's first line
    std::string classPageHolds = {};
  } cases[] = {
      {"class page and item page", "TRingBuffer", "Events", "<title>{{..TITLE..}}</title>",
       "<title>TRingBuffer</title>", "<title>TRingBuffer" + dash + "Events</title>"},
      {"every field of the line", "T", "Events", "{{..TITLE..}}|{{..TITLE..}}", "T|T",
       "T" + dash + "Events|T" + dash + "Events"},
      {"an \"<HTML>\" class loses its prefix", "<HTML>T<I>x", "Events", "{{..TITLE..}}",
       "T&lt;I&gt;x", "T&lt;I&gt;x" + dash + "Events"},
      {"class and caption escaped", "A&\"B\"", "<On>", "[{{..TITLE..}}]", "[A&amp;&quot;B&quot;]",
       "[A&amp;&quot;B&quot;" + dash + "&lt;On&gt;]"},
      {"in a comment block: dropped", "T", "Events", "<!-- {{..TITLE..}}\n{{..TITLE..}} -->\nx",
       "x", "x"},
      // The introduction holds the field: the generated lines never take it.
      {"in a rule block: a rule like any other", "T", "Events",
       RuleBlock("{{..TITLE..}}{=}replaced\n", "", "", ""), "<H2>Class: T</H2><HR>",
       "<H2>Class: T</H2><BR><H3>Events</H3>", "<P>\nreplaced<BR>\n"},
      {"a misspelt field stays as it is", "T", "Events", "{{..TITLE.}}", "{{..TITLE.}}",
       "{{..TITLE.}}"},
  };
  // One event is enough to give the run an item page beside the class page.
  document.Events.AddItem("e");
  document.Introduce = {"{{..TITLE..}}"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder for each case, because the class and the caption, and with them the file names,
    // change from case to case.
    TTempFolder pages;
    document.FileName = pages.File("doc.ini");
    document.Class = c.className;
    document.EventsName = c.eventsName;
    Run(templates.Write("template.html", c.templateText));
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    // The file name takes the class name as written, while the title is prepared: the class
    // "<HTML>T<I>x" is looked for in "<HTML>T<I>x.html", though its title reads "T&lt;I&gt;x".
    const std::string classPage = TTempFolder::Read(pages.File(c.className + ".html"));
    const std::string eventsPage =
        TTempFolder::Read(pages.File(c.className + "_" + c.eventsName + ".html"));
    EXPECT_EQ(classPage.substr(0, classPage.find('\n')), c.classPage);
    EXPECT_EQ(eventsPage.substr(0, eventsPage.find('\n')), c.eventsPage);
    EXPECT_NE(classPage.find(c.classPageHolds), std::string::npos) << classPage;
  }
}

TEST_F(HtmlExportTest, TemplateReadErrorRestoresTheCursorAndTellsTheLine) {
  // 2000 bytes are well over the 1022 that a template line may have, and the short line before it
  // makes the failing line number 2.
  Export("ok\n" + std::string(2000, 'A') + "\n");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Error read template!!!");
  EXPECT_EQ(shown[0].detail, templatePath + ", line 2");
  // The run had already started when the line failed: the start is reported once, also for a run
  // that ends in an error.
  EXPECT_EQ(runStarts, 1);
}

// The items are added in another order than the pages are written in, properties, functions,
// events and then the class page, which the italic block running through them makes visible.
TEST_F(HtmlExportTest, ItemPagesInTheirOrderWithLinksAndAnchors) {
  document.FunctionsName = "Methods";
  // Twelve functions take the numbers into two digits, so the last entry must link to "#11".
  for (int i = 0; i < 12; ++i) document.Functions.AddItem("f" + std::to_string(i));
  document.Functions.SetItemText(11, {"int y;"});
  document.Properties.AddItem("Count");
  document.Properties.SetItemText(0, {"/* a block over", "int x;"});
  document.Events.AddItem("OnChange");
  document.Introduce = {"done */ int"};
  const std::string rules = RuleBlock("", "int\n", "betweenstart=/*\nbetweenend=*/\n", "");

  Export("<body>\n" + rules + "</body>");

  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_EQ(FilesIn(folder.Path()), (std::set<std::string>{"T.html", "T_Methods.html",
                                                           "T_Properties.html", "T_Events.html"}));
  // The italic block opened by a property runs through the functions and the
  // events into the introduction, where it ends.
  EXPECT_EQ(Page("T.html"),
            "<body>\n<H2>Class: T</H2><HR>\n"
            "<A href=\"T_Properties.html\">Properties</A>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
            "<A href=\"T_Methods.html\">Methods</A>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
            "<A href=\"T_Events.html\">Events</A><HR>\n"
            "<P>\ndone */</I> int<BR>\n<P><BR><P><BR><P><BR>\n\n</body>\n");
  // The anchor "000" marks the top of the page and "0" the first item, so the two never collide.
  // The <I> stays open at the end of this page; its </I> is written on the class page, where the
  // comment ends.
  EXPECT_EQ(Page("T_Properties.html"),
            "<body>\n<H2>Class: T</H2><BR><H3>Properties</H3>\n"
            "<A href=\"T.html\">Back to T</A>\n<HR><A name=\"000\"></A>\n"
            "<LI><A href=\"#0\">Count</A></LI>\n<HR>\n"
            "<A name=\"0\"></A><FONT SIZE=4><DIV NOWRAP>Count</DIV></FONT><BR>\n"
            "<I>/* a block over<BR>\nint x;<BR>\n<P><A href=\"#000\">Top</A><HR>\n"
            "<BR><P>\n<A href=\"T.html\">Back to T</A>\n<P><BR><P><BR><P><BR>\n\n</body>\n");
  // The long page is checked in pieces: the end of the contents followed by the first item, an
  // item without text, and the last item with its text.
  const std::string methods = Page("T_Methods.html");
  EXPECT_NE(methods.find("<H3>Methods</H3>"), std::string::npos);
  EXPECT_NE(methods.find("<LI><A href=\"#11\">f11</A></LI>\n<HR>\n<A name=\"0\"></A>"),
            std::string::npos);
  // An item without text: its heading directly followed by the link to the top.
  EXPECT_NE(methods.find("<DIV NOWRAP>f0</DIV></FONT><BR>\n<P><A href=\"#000\">Top</A><HR>\n"
                         "<A name=\"1\"></A>"),
            std::string::npos);
  EXPECT_NE(methods.find("<DIV NOWRAP>f11</DIV></FONT><BR>\nint y;<BR>\n"), std::string::npos);
  EXPECT_NE(Page("T_Events.html").find("<H3>Events</H3>"), std::string::npos);
}

TEST_F(HtmlExportTest, HeaderFieldsArePreparedAndCaptionsAreNot) {
  // Passes through the replacement rules, so the "<" and ">" come out escaped; the quotes around
  // the name on the page are added by the export.
  document.HeaderFile = "a<b>.h";
  document.Library = "core";
  // The prefix "<HTML>" is dropped and the rest goes to the page as markup, so the <I> here is not
  // escaped although the rules would replace its "<".
  document.PlaceInLibrary = "<HTML><I>x</I>";
  document.Class = "<HTML>T y";
  // A caption is written as it stands: its "<" reaches the page unescaped, beside the escaped one
  // of the header file.
  document.LibraryName = "Lib<";
  document.Events.AddItem("OnX");
  Export(RuleBlock("<{=}&lt;\n>{=}&gt;\n", "", "", ""));
  // The heading shows the class without its "<HTML>" prefix, but the file names and the links keep
  // it, so that a link matches the file it leads to.
  EXPECT_EQ(Page("<HTML>T y.html"),
            "<H3>Header file: &quot;a&lt;b&gt;.h&quot;</H3>\n<H3>Lib<: core</H3>\n"
            "Place in library: <I>x</I><P>\n<H2>Class: T y</H2><HR>\n"
            "<A href=\"<HTML>T y_Events.html\">Events</A><HR>\n<P>\n"
            "<P><BR><P><BR><P><BR>\n\n\n");
  const std::string events = Page("<HTML>T y_Events.html");
  EXPECT_EQ(events.substr(0, events.find("<HR>")),
            "<H2>Class: T y</H2><BR><H3>Events</H3>\n"
            "<A href=\"<HTML>T y.html\">Back to <HTML>T y</A>\n");
}

TEST_F(HtmlExportTest, SaveComesFirstAndDecidesTheFolder) {
  int saves = 0;
  const std::string elsewhere = folder.File("saved/T.ini");
  // Made here so that the folder the Save moves the document to is there before the run writes
  // into it.
  fs::create_directories(folder.Path() / "saved");
  templatePath = templates.Write("template.html", "x");
  TExportOptions options;
  // Changes FileName in the middle of the export, as a Save under another name would. The page
  // must then appear in "saved", which proves that the folder is worked out after this call.
  options.saveFirst = [&](TClassDocument& d) {
    ++saves;
    EXPECT_EQ(runStarts, 0) << "no hourglass during the Save";
    d.FileName = elsewhere;
  };
  Run(templatePath, options);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(TTempFolder::Read(folder.File("saved/T.html")), "x\n");

  // A document never saved goes into the current folder.
  document.FileName.clear();
  // The current folder belongs to the whole process, so it is put back right after the run, before
  // the check, and later tests are not affected.
  const fs::path before = fs::current_path();
  fs::current_path(folder.Path());
  // The first callback would set FileName again, and the run would not see the empty name.
  options.saveFirst = [](TClassDocument&) {};
  Run(templatePath, options);
  fs::current_path(before);
  EXPECT_EQ(Page("T.html"), "x\n");
}

TEST_F(HtmlExportTest, EmptyClassIsRefusedBeforeTheSave) {
  document.Class.clear();
  // With an item the run would also have an item page to write, so an empty folder afterwards
  // shows that the refusal came before any page.
  document.Functions.AddItem("f");
  bool saved = false;
  TExportOptions options;
  options.saveFirst = [&](TClassDocument&) { saved = true; };
  Run(templates.Write("t.html", "x"), options);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Sorry the class have to be filled"});
  EXPECT_FALSE(saved);
  EXPECT_TRUE(FilesIn(folder.Path()).empty());
  // A refusal is not a run: the hourglass never shows.
  EXPECT_EQ(runStarts, 0);
}

// The pages of an earlier export, which a failed run must leave as they were.
const std::vector<std::string> kAllPages = {"T.html", "T_Function.html", "T_Properties.html",
                                            "T_Events.html"};

// The text carries the page's own name, so a page that ended up in another's place would be
// noticed too.
void WriteEarlierPages(const TTempFolder& pages) {
  for (const auto& name : kAllPages) pages.Write(name, "earlier " + name);
}

// Every earlier page as it was, and nothing else in the folder: no temporary file.
void ExpectEarlierPagesOnly(const TTempFolder& pages, const std::set<std::string>& besides = {}) {
  // `besides` adds names to the expected listing. A name that is also an earlier page is then
  // excused from the comparison of contents: it may be a folder by now, with no text to read.
  std::set<std::string> expected(kAllPages.begin(), kAllPages.end());
  expected.insert(besides.begin(), besides.end());
  EXPECT_EQ(FilesIn(pages.Path()), expected);
  for (const auto& name : kAllPages)
    if (!besides.contains(name)) {
      EXPECT_EQ(TTempFolder::Read(pages.File(name)), "earlier " + name);
    }
}

// Pages that cannot be started, from the first to the last one the run starts.
TEST_F(HtmlExportTest, OpenFailuresStopAndReplaceNothing) {
  const struct {
    const char* name;
    const char* blocked;  // a folder in the place of this page, or nullptr
    bool templateMissing;
    std::string message;
    std::string detail;
  } cases[] = {
      {"the events page", "T_Events.html", false, "Canot write!!!",
       "T_Events.html: Is a directory"},
      {"the template", nullptr, true, "Canot open template.html!!!",
       "missing.html: No such file or directory"},
      {"the class page", "T.html", false, "Canot write !!!", "T.html: Is a directory"},
  };
  // Items in each kind make the run write its full set of pages, so a failure at the last one
  // comes when the others have been started.
  for (const auto kind : AllItemKinds) document.Items(kind).AddItem("x");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder pages;
    document.FileName = pages.File("T.ini");
    WriteEarlierPages(pages);
    if (c.blocked != nullptr) {
      // The earlier page is a file of the same name and must go first, or the folder could not be
      // made. The export then finds a folder where it wants to put its page.
      fs::remove(pages.Path() / c.blocked);
      fs::create_directories(pages.Path() / c.blocked);
    }
    runStarts = 0;
    // missing.html is not created anywhere, so opening it fails with the system's reason.
    const std::string path =
        c.templateMissing ? pages.File("missing.html") : templates.Write("template.html", "x\n");
    const TExportResult result = Run(path);
    EXPECT_FALSE(result.Ok());
    ASSERT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_TRUE(shown[0].detail.ends_with(c.detail)) << shown[0].detail;
    EXPECT_EQ(runStarts, 1);
    // A blocked page is now a folder and is excused from the comparison. The case without a
    // blocked page yields an empty name, which the next line takes out again, since no listing
    // could hold it.
    std::set<std::string> besides = {c.templateMissing ? "" : c.blocked};
    besides.erase("");
    ExpectEarlierPagesOnly(pages, besides);
  }
  // An empty template path gives the same message as a missing file. The cases above wrote into
  // folders of their own, so this one is still empty and must stay so.
  document.FileName = folder.File("T.ini");
  Run("");
  EXPECT_EQ(Messages(), std::vector<std::string>{"Canot open template.html!!!"});
  EXPECT_TRUE(FilesIn(folder.Path()).empty());
}

// Storage that runs out above `gLimit` bytes.
std::size_t gLimit = 0;
// Refuses in the way realloc does: a null result, with the old block left valid and still owned by
// the caller. A request for exactly gLimit bytes is served. The limit is a global because the
// function gets nothing but the block and the size.
void* LimitedRealloc(void* block, std::size_t n) {
  return n > gLimit ? nullptr : std::realloc(block, n);
}

// A line that the run cannot read or compose: it stops with its message, no page of
// it replaces its old file, and no temporary file is left.
TEST_F(HtmlExportTest, LinesThatDoNotFitStopTheRunAndReplaceNoPage) {
  const std::string templateText = "<body>\n" + RuleBlock("", "", "", "") + "</body>\n";
  // The first case has storage to spare and fails at the template line. The others run out of
  // storage at different points: 2047 bytes are enough to start, but not for the text line of
  // 3000, while with 100 or 16 even the first line of the template cannot be held, and the message
  // speaks of reading instead of writing.
  const struct {
    const char* name;
    std::string templateText;
    std::vector<std::string> functionText;
    std::size_t storage;  // bytes the run may compose its lines in
    std::string message;
    std::string detail;  // all of it, or after the template's path when it starts with ", "
  } cases[] = {
      {"a template line of 1023 bytes, after a generated block",
       templateText + std::string(1023, 'x') + "\nnever read\n",
       {"x"},
       1 << 20,
       "Error read template!!!",
       ", line 8"},
      {"a composed line longer than the storage can grow",
       templateText,
       {"short", std::string(3000, 'x'), "never written"},
       2047,
       "Error write !!!",
       "ESS_String_Error"},
      {"no storage for a line of the run's first size",
       templateText,
       {"x"},
       100,
       "Error read template.html!!!",
       "ESS_String_Error"},
      {"no storage at all",
       templateText,
       {"x"},
       16,
       "Error read template.html!!!",
       "ESS_String_Error"},
  };
  for (const auto kind : AllItemKinds) document.Items(kind).AddItem("x");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteEarlierPages(folder);
    runStarts = 0;
    document.Functions.SetItemText(0, c.functionText);
    // Must be set before Export, because the run asks for its storage inside that call.
    gLimit = c.storage;
    Export(c.templateText, &LimitedRealloc);
    ASSERT_EQ(Messages(), std::vector<std::string>{c.message});
    // The template's path is known after Export has written it, so the table holds what follows
    // the path and the two are joined here.
    EXPECT_EQ(shown[0].detail, c.detail.starts_with(", ") ? templatePath + c.detail : c.detail);
    EXPECT_EQ(runStarts, 1);
    ExpectEarlierPagesOnly(folder);
  }
}

// Each page line is composed from the template line in hand, which composing never
// overwrites, also when a line outgrows the storage the run starts with.
TEST_F(HtmlExportTest, LongComposedLinesAreWrittenWhole) {
  // Long enough that the title fields outgrow 2047 bytes on both pages: the class page's line has
  // 900 + 8 * 202 = 2516 bytes, and the events page's, with a title of 211 bytes, has 900 + 8 *
  // 213 = 2604.
  document.Class = std::string(200, 'C');
  document.Events.AddItem("e");
  document.Events.SetItemText(0, {std::string(3000, 'e')});
  const std::string filler(900, 't');
  std::string titled = filler;  // 1020 bytes, each page's line longer than 2047
  // Eight fields of 15 bytes with their brackets on top of the 900 make 1020, still under the 1022
  // that a template line may have.
  for (int i = 0; i < 8; ++i) titled += "[{{..TITLE..}}]";
  Export(titled + "\n" + RuleBlock("", "", "", ""));
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  // Builds the expected line from the title alone, independently of the export, with the title in
  // the place of each field.
  const auto titledFor = [&](const std::string& title) {
    std::string line = filler;
    for (int i = 0; i < 8; ++i) line += "[" + title + "]";
    return line + "\n";
  };
  const std::string classPage = Page(document.Class + ".html");
  const std::string eventsPage = Page(document.Class + "_Events.html");
  EXPECT_EQ(classPage.substr(0, classPage.find('\n') + 1), titledFor(document.Class));
  EXPECT_EQ(eventsPage.substr(0, eventsPage.find('\n') + 1),
            titledFor(document.Class + " \xE2\x80\x93 Events"));
  EXPECT_NE(eventsPage.find("\n" + std::string(3000, 'e') + "<BR>\n"), std::string::npos);
}

// A page that the system refuses to write, while the run writes it or when its last
// bytes go out: the message names the page and the system's reason, and no page of
// the run replaces its old file.
TEST_F(HtmlExportTest, AWriteTheSystemRefusesNamesThePageAndTheReason) {
  for (const auto kind : AllItemKinds) document.Items(kind).AddItem("x");
  const std::string templateText = "<body>\n" + RuleBlock("", "", "", "") + "</body>\n";
  // Both texts go far beyond the 4096 bytes allowed below. What differs is when the system's
  // refusal comes to light: during the writing, or when the bytes still held back go out at the
  // end.
  const struct {
    const char* name;
    int lines;  // of the function's text, 28 bytes each and a line break
  } cases[] = {
      {"beyond the block the page is written in, while the run writes", 8000},
      {"within that block, when the page is finished", 2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteEarlierPages(folder);
    document.Functions.SetItemText(
        0, std::vector<std::string>(c.lines, "a line of the function text"));
    {
      // Lives just for the export, so that the checks and the next case's pages are written and
      // read without it. The short template fits well below 4096 bytes, and so do the pages
      // without the long text.
      TFileSizeLimit fullDisk(4096);
      Export(templateText);
    }
    ASSERT_EQ(Messages(), std::vector<std::string>{"Error write !!!"});
    // The detail gives the page's final path, not the temporary name that the bytes were being
    // written under.
    EXPECT_EQ(shown[0].detail, folder.File("T_Function.html") + ": File too large");
    ExpectEarlierPagesOnly(folder);
  }
}

TEST_F(HtmlExportTest, PagesThatWouldHitAnotherFileAreRefusedBeforeAnyFileIsTouched) {
  TTempFolder elsewhere;  // the user's own files, outside the pages' folder
  // The page is already there as a file, and a symbolic link cannot be created over an existing
  // name, so the file is removed first.
  const auto linkTo = [&](const std::string& page, const std::string& target) {
    std::filesystem::remove(page);
    std::filesystem::create_symlink(target, page);
  };
  // setUp turns an ordinary export into one that must be refused. "../T" would lead out of the
  // folder. The name with a zero byte needs its length of 7 spelled out, or the string would end
  // at the zero; the system's calls would stop there as well and see "T.ini", the document's own
  // file. Naming the events "Function" gives two kinds the path T_Function.html.
  const struct {
    const char* name;
    std::function<void(TClassDocument&, const std::string& folder)> setUp;
    std::string message;
    std::string detail;
  } cases[] = {
      {"a class name with a slash", [](TClassDocument& d, auto&) { d.Class = "../T"; },
       "The class name must not contain \"/\"", "../T"},
      {"a class name with a zero byte",
       [](TClassDocument& d, auto&) { d.Class = std::string("T.ini\0x", 7); },
       "The class name must not contain a zero byte", std::string("T.ini\0x", 7)},
      {"a caption with a slash",
       [](TClassDocument& d, auto&) {
         d.Events.AddItem("e");
         d.EventsName = "a/b";
       },
       "The caption of a kind with items must not contain \"/\"", "a/b"},
      {"two kinds with one caption",
       [](TClassDocument& d, auto&) {
         d.Events.AddItem("e");
         d.Functions.AddItem("f");
         d.EventsName = "Function";
       },
       "Two pages of the export would have the same name", "T_Function.html"},
      {"the class page on the template",
       [](TClassDocument& d, auto& f) { d.FileName = f + "/doc.ini", d.Class = "template"; },
       "A page of the export would overwrite the template", "template.html"},
      {"the class page on the document",
       [](TClassDocument& d, auto& f) { d.FileName = f + "/T.html"; },
       "A page of the export would overwrite the document", "T.html"},
      {"the class page a link to a file of the user's",
       [&](TClassDocument&, auto& f) {
         linkTo(f + "/T.html", elsewhere.Write("precious", "old page"));
       },
       "A page of the export is a link: the export does not write through it", "T.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder pages;
    // A document for each case, so that the items and captions one case adds do not reach the
    // next.
    TClassDocument doc;
    doc.Class = "T";
    doc.FileName = pages.File("T.ini");
    pages.Write("T.html", "old page");
    pages.Write("T.ini", "document");
    const std::string templateFile = pages.Write("template.html", "template");
    // Called after the files are in place, because the case with the link replaces T.html.
    c.setUp(doc, pages.Path().string());
    const auto refusal = ExportMessages(ExportHtml(doc, templateFile));
    ASSERT_EQ(MessageTexts(refusal), std::vector<std::string>{c.message});
    EXPECT_TRUE(refusal[0].detail.ends_with(c.detail)) << refusal[0].detail;
    EXPECT_EQ(FilesIn(pages.Path()), (std::set<std::string>{"T.html", "T.ini", "template.html"}));
    // In the case with the link this reads through it: the user's file holds the same text, so the
    // one check also shows that the file behind the link was not overwritten.
    EXPECT_EQ(TTempFolder::Read(pages.File("T.html")), "old page");
    EXPECT_EQ(TTempFolder::Read(templateFile), "template");
  }
}

// The rule blocks of the templates shipped with the program: escapes that hold,
// indentation kept in a code block, comments in italics, bold keywords and operators
// in the modern one.
TEST_F(HtmlExportTest, ShippedTemplatesEscapeAndMarkCode) {
  // The first line mixes characters to escape with operators, and ends in a comment that holds
  // such characters again. The second begins with four blanks, which must survive.
  document.Introduce = {"if (a < b && c->d) x = y; // <b> & c", "    return;"};
  // The modern template makes keywords and operators bold, also where the operator is escaped, as
  // in "-&gt;". The plain one escapes the same text and marks nothing but the comment. Within the
  // comment neither adds bold.
  const struct {
    const char* name;
    std::string lines;
  } cases[] = {
      {"modern.html",
       "<PRE class=\"code\">\n<B>if</B> (a &lt; b <B>&amp;&amp;</B> c<B>-&gt;</B>d) x <B>=</B> y; "
       "<I>// &lt;b&gt; &amp; c</I>\n    <B>return</B>;</PRE>\n"},
      {"plain.html",
       "<PRE class=\"code\">\nif (a &lt; b &amp;&amp; c-&gt;d) x = y; <I>// &lt;b&gt; &amp; c</I>\n"
       "    return;</PRE>\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Run(std::string(SHIPPED_TEMPLATE_DIR) + "/" + c.name);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    const std::string page = Page("T.html");
    // Searched for together with what surrounds it, so that the code block must be the whole
    // introduction.
    EXPECT_NE(page.find("<P>\n" + c.lines + "<P><BR>"), std::string::npos) << page;
    EXPECT_EQ(page.find("{{.."), std::string::npos) << "no marker reaches the page";
  }
}

TEST_F(HtmlExportTest, SlashInTheCaptionOfAKindWithoutItemsIsHarmless) {
  // The same caption is refused in the test above, where the kind has an item. Here no page would
  // be named after it, so the export goes through.
  document.EventsName = "a/b";
  Export("x");
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_EQ(Page("T.html"), "x\n");
}

}  // namespace

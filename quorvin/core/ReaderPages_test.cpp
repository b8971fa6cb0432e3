// The pages a template with the keys for readers of a reference gives: code blocks,
// links by name, the summary of the contents and the class's outline.
#include <gtest/gtest.h>

#include <filesystem>

#include "ClassDocumentFile.h"
#include "HtmlExport.h"
#include "MessageTexts.h"
#include "Messages.h"
#include "NameLinks.h"
#include "TempFolder.h"

namespace {

// A template of one rule block: the three escapes, "//" comments and the keys given.
std::string Template(const std::string& keys) {
  // The keys go in as they are, so each must bring its own line end. In the expected pages "int"
  // therefore stands in <B> and a "//" comment in <I>.
  return "{{..HERE..}}\n&{=}&amp;\n<{=}&lt;\n>{=}&gt;\n{{..ENDHERE..}}\nint\n{{..HEREENDBOLD..}}\n"
         "after=//\n" +
         keys + "{{..HEREENDBITALIC..}}\n{{..HEREENDOPERATORS..}}\n";
}

// Holds a document, its folder and the last export's result. Templates lie in a second folder,
// apart from the documents and pages.
class ReaderPagesTest : public ::testing::Test {
 protected:
  ReaderPagesTest() {
    document.Class = "TStopwatch";
    // With no output folder in the options the pages are written beside this file, which is where
    // Page looks for them.
    document.FileName = folder.File("TStopwatch.ini");
  }

  TExportResult Export(const std::string& keys) {
    const auto templatePath = templates.Write("t.html", Template(keys));
    // The result is kept as well as returned, so a test can look at the messages after its last
    // export.
    result = ExportHtml(document, templatePath, {});
    return result;
  }
  std::string Page(const std::string& name) const { return TTempFolder::Read(folder.File(name)); }
  std::string Functions() const { return Page("TStopwatch_Function.html"); }

  // Saves another class's document beside this one.
  void SaveOther(TClassDocument other) {
    other.FileName = folder.File(other.Class + ".ini");
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_EQ(SaveToFile(other, other.FileName).status, TSaveStatus::Saved);
  }

  TTempFolder folder;
  TTempFolder templates;
  TClassDocument document;
  TExportResult result;
};

bool Holds(const std::string& page, const std::string& text) {
  return page.find(text) != std::string::npos;
}

TEST_F(ReaderPagesTest, WithoutTheKeysAnImportedOutlineChangesNoPage) {
  document.Functions.AddItem("Start");
  document.Functions.SetItemText(0, {"void Start();", "  // two  spaces", "<HTML>See [[Stop]]."});
  document.Functions.AddItem("Stop");
  // The comma runs the export first and reads both pages after it. They have to be copied now,
  // because the second export writes to the same files.
  const auto before = (Export(""), std::array{Page("TStopwatch.html"), Functions()});
  document.Functions.SetSection(0, "Slots");
  document.Bases = {"TClock"};
  document.Enums = {{"TMode", "How.", {{"Fast", "1", "Quick."}}}};
  Export("");
  EXPECT_EQ(Page("TStopwatch.html"), before[0]);
  EXPECT_EQ(Functions(), before[1]);
  // Without the keys a code line keeps its two leading spaces and ends in <BR>, and a [[...]] mark
  // stays as written.
  EXPECT_TRUE(Holds(before[1], "  <I>// two  spaces</I><BR>\nSee [[Stop]].<BR>\n")) << before[1];
}

// Each run of code lines is one block that keeps its spaces and tabs; a prose line
// that closes a block of its own gets no line break after it.
TEST_F(ReaderPagesTest, CodeLinesGoIntoBlocksThatKeepEverySpace) {
  struct TCase {
    const char* name;
    std::vector<std::string> text;
    const char* lines;
  };
  // Empty lines are held back until more code follows: in the second case the one between "a;" and
  // "b;" stays in the block, while the two at the end come out as <BR> lines after it.
  const TCase cases[] = {
      {"a run of code between prose",
       {"<HTML>Use:", "int a;   // three", "\tb();", "<HTML>Done."},
       "Use:<BR>\n<PRE class=\"code\">\n<B>int</B> a;   <I>// "
       "three</I>\n\tb();</PRE>\nDone.<BR>\n"},
      {"empty lines inside stay, at the end go out",
       {"a;", "", "b;", "", ""},
       "<PRE class=\"code\">\na;\n\nb;</PRE>\n<BR>\n<BR>\n"},
      {"an empty line before any code is a line break", {"", "<HTML>x"}, "<BR>\nx<BR>\n"},
      {"prose that closes a block",
       {"<HTML><TABLE class=\"grid\">", "<HTML><TR><TD>a</TD></TR>", "<HTML></TABLE>",
        "<HTML><P class=\"prose\">p</P>", "<HTML>text <B>b</B>"},
       "<TABLE class=\"grid\">\n<TR><TD>a</TD></TR>\n</TABLE>\n<P class=\"prose\">p</P>\ntext "
       "<B>b</B><BR>\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one document. Replacing the introduction and exporting again overwrites the
    // page of the case before.
    document.Introduce = c.text;
    ASSERT_TRUE(Export("lines=blocks\n").Ok());
    const auto page = Page("TStopwatch.html");
    // The text around the expected lines ties down both ends, so an extra line or break before or
    // after them fails the case.
    EXPECT_TRUE(Holds(page, std::string("<P>\n") + c.lines + "<P><BR><P>")) << page;
  }
}

TEST_F(ReaderPagesTest, LinksByNameLeadToTheItemsNameAnchor) {
  document.Functions.AddItem("Start");
  document.Functions.AddItem("Elapsed");
  document.Functions.AddItem("bool operator<(const TStopwatch& other) const");
  // The second "Start" is there on purpose: the plain link must lead to the first, and this one
  // must get the anchor "Start-2".
  document.Functions.AddItem("Start");
  document.Properties.AddItem("Interval");
  TClassDocument clock;
  clock.Class = "TClock";
  clock.Functions.AddItem("Now");
  // A link to TClock::Now needs only this saved document; no TClock page is written in this test.
  SaveOther(clock);
  struct TCase {
    const char* name;
    const char* prose;
    const char* html;
  };
  const TCase cases[] = {
      {"same page", "[[Elapsed]]", "<A href=\"#Elapsed\">Elapsed</A>"},
      {"own text", "[[Elapsed|the elapsed time]]", "<A href=\"#Elapsed\">the elapsed time</A>"},
      {"another kind by its caption", "[[Properties:Interval]]",
       "<A href=\"TStopwatch_Properties.html#Interval\">Properties:Interval</A>"},
      {"another kind by the name alone", "[[Interval]]",
       "<A href=\"TStopwatch_Properties.html#Interval\">Interval</A>"},
      {"another class of the folder", "[[TClock::Now]]",
       "<A href=\"TClock_Function.html#Now\">TClock::Now</A>"},
      {"the class's own name before the item", "[[TStopwatch::Elapsed]]",
       "<A href=\"#Elapsed\">TStopwatch::Elapsed</A>"},
      {"a second item of one name", "[[Start]]", "<A href=\"#Start\">Start</A>"},
      {"a name an anchor cannot hold, by its operator", "[[operator&lt;]]",
       "<A href=\"#operator.3C\">operator&lt;</A>"},
      {"unresolved: its text alone", "a [[Elaped]] b [[TClock::Never|never]]", "a Elaped b never"},
  };
  document.Events.AddItem("Tick");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    document.Events.SetItemText(0, {});
    // Item 1 is Elapsed. Its text is replaced for each case, so an export holds one case's prose,
    // next to a code line whose brackets must not be taken for a link.
    document.Functions.SetItemText(
        1, {"[[nodiscard]] int Elapsed();", std::string("<HTML>") + c.prose});
    ASSERT_TRUE(Export("links=names\n").Ok());
    EXPECT_TRUE(Holds(Functions(), std::string(c.html) + "<BR>\n")) << Functions();
  }
  // `result` is that of the last case, so exactly its two marks are reported, each with its
  // brackets and own text. The [[nodiscard]] of the code line is not among them.
  EXPECT_EQ(MessageTexts(ExportMessages(result)),
            (std::vector<std::string>{"TStopwatch: [[Elaped]] links to no item",
                                      "TStopwatch: [[TClock::Never|never]] links to no item"}));
  const auto page = Functions();
  EXPECT_TRUE(Holds(page, "[[nodiscard]] <B>int</B> Elapsed();<BR>")) << "code keeps its brackets";
  // Each item has two anchors: its place in the list, and its name.
  for (const auto* anchor :
       {"<A name=\"0\"></A><A name=\"Start\"></A>", "<A name=\"1\"></A><A name=\"Elapsed\"></A>",
        "<A name=\"2\"></A><A name=\"operator.3C\"></A>",
        "<A name=\"3\"></A><A name=\"Start-2\"></A>"})
    EXPECT_TRUE(Holds(page, anchor)) << anchor;
}

// The preview writes the pages elsewhere: the links to the other classes lead to
// their pages beside the document, the links within the class stay in the preview.
TEST_F(ReaderPagesTest, PagesWrittenElsewhereLinkToTheOtherClassesPagesBesideTheDocument) {
  document.Functions.AddItem("Start");
  document.Properties.AddItem("Interval");
  document.Bases = {"TClock"};
  // The five marks go different ways: an item of this page, one of another page of the class,
  // another class, an item of that class, and a class that has neither document nor page.
  document.Functions.SetItemText(
      0, {"<HTML>[[Start]], [[Properties:Interval]], [[TClock]], [[TClock::Now]], [[TMissing]]."});
  TClassDocument clock;
  clock.Class = "TClock";
  clock.Functions.AddItem("Now");
  SaveOther(clock);
  // A link to a class alone is made only when its page is a file in the folder. The content does
  // not matter.
  folder.Write("TClock.html", "page");
  TTempFolder preview;
  // Built with the function the export uses, so characters of the temporary path that need
  // escaping come out alike on both sides.
  const auto at = FileUrl(folder.Path().string());
  TExportOptions options;
  options.outputFolder = preview.File("pages");
  options.otherPagesFolder = folder.Path().string();
  ASSERT_TRUE(ExportHtml(document,
                         templates.Write("t.html", Template("links=names\ncontents=summary\n")),
                         options)
                  .Ok());
  // Links within the class stay relative and so work in any folder. Those to TClock carry the
  // whole address of the document's folder.
  const auto functions = TTempFolder::Read(preview.File("pages/TStopwatch_Function.html"));
  EXPECT_TRUE(Holds(functions,
                    "<A href=\"#Start\">Start</A>, "
                    "<A href=\"TStopwatch_Properties.html#Interval\">Properties:Interval</A>, "
                    "<A href=\"" +
                        at +
                        "/TClock.html\">TClock</A>, "
                        "<A href=\"" +
                        at +
                        "/TClock_Function.html#Now\">TClock::Now</A>, "
                        "TMissing."))
      << functions;
  const auto classPage = TTempFolder::Read(preview.File("pages/TStopwatch.html"));
  EXPECT_TRUE(Holds(classPage, "Inherits <A href=\"" + at + "/TClock.html\">TClock</A>"))
      << classPage;
  // The document's own folder must get no page from an export that was sent elsewhere.
  EXPECT_FALSE(std::filesystem::exists(folder.File("TStopwatch.html")));
}

TEST(FileUrlTest, EveryByteAnAddressCannotHoldIsEscaped) {
  // The percent sign is escaped too, as "%25"; left alone, it could be read as the start of an
  // escape.
  EXPECT_EQ(FileUrl("/home/a b/x#1%.html"), "file:///home/a%20b/x%231%25.html");
  // Escaping goes byte by byte, so a letter of two UTF-8 bytes gives two escapes, "%C3%A9".
  EXPECT_EQ(FileUrl("/d/\xC3\xA9t\xC3\xA9/T_Kind-2~.html"),
            "file:///d/%C3%A9t%C3%A9/T_Kind-2~.html");
}

TEST_F(ReaderPagesTest, ALinkByNameFollowsItsItemWhenItemsAreReordered) {
  document.Functions.AddItem("Stop");
  document.Functions.SetItemText(0, {"<HTML>Then read [[Elapsed]]."});
  document.Functions.AddItem("Elapsed");
  // The exchange moves the text along with its item: Elapsed is now at place 0, and Stop, whose
  // prose holds the link, at place 1.
  ASSERT_TRUE(document.Functions.ExchangeItems(0, 1));
  ASSERT_TRUE(Export("links=names\n").Ok());
  const auto page = Functions();
  // The number belongs to the place and the name to the item, so only the name still leads to the
  // same item after the exchange.
  EXPECT_TRUE(Holds(page, "<A name=\"0\"></A><A name=\"Elapsed\"></A>")) << page;
  EXPECT_TRUE(Holds(page, "Then read <A href=\"#Elapsed\">Elapsed</A>.")) << page;
  EXPECT_TRUE(result.unresolvedLinks.empty());
}

TEST_F(ReaderPagesTest, TheContentsSummarizeEachItemInItsSection) {
  const struct {
    const char* name;
    const char* section;
    std::vector<std::string> text;
  } items[] = {
      {"start",
       "Slots",
       {"void start();", "<HTML>Starts it. Then more.", "void start(int msec);", "t.start(5);",
        "p->start();"}},
      {"bool Other(int x)", "", {"<HTML>Written by hand.", "if (t.Other(1))", "x = Other(2);"}},
      {"create", "Static functions", {"static T* create();"}},
      {"alpha", "Public functions", {"int alpha() const;", "<HTML>The <B>alpha</B> value."}},
      {"Zeta", "Public functions", {"int Zeta();"}},
      {"hidden", "Protected functions", {"void hidden();"}},
  };
  // The items are added in table order, so their indices are 0 for start, 1 for Other, 2 for
  // create, 3 for alpha, 4 for Zeta and 5 for hidden. The "#" links below use these numbers.
  for (const auto& item : items) {
    const int i = document.Functions.AddItem(item.name);
    document.Functions.SetItemText(i, item.text);
    document.Functions.SetSection(i, item.section);
  }
  ASSERT_TRUE(Export("contents=summary\n").Ok());
  const auto page = Functions();
  // The item without a section comes first, then Public, Static, Slots and Protected, although the
  // list has them in another order. start counts 2 overloads, since its two example calls do not
  // declare it. Other is named by its declaration, so its second cell holds the brief alone. The
  // last three parts check that the items below the contents follow the same groups.
  const char* const inOrder[] = {
      "<TABLE class=\"summary\">\n<TR><TD><A href=\"#1\">bool Other(<B>int</B> x)</A></TD><TD><DIV "
      "class=\"brief\">Written by hand.</DIV></TD></TR>",
      "<H4 class=\"group\">Public functions</H4>",
      "<TR><TD><A href=\"#3\">alpha</A></TD><TD><CODE><B>int</B> alpha() const;</CODE><DIV "
      "class=\"brief\">The alpha value.</DIV></TD></TR>",
      "<A href=\"#4\">Zeta</A>",
      "<H4 class=\"group\">Static functions</H4>",
      "<H4 class=\"group\">Slots</H4>",
      "<TR><TD><A href=\"#0\">start</A></TD><TD><CODE>void start();</CODE> <SPAN "
      "class=\"overloads\">2 overloads</SPAN>"
      "<DIV class=\"brief\">Starts it.</DIV></TD></TR>",
      "<H4 class=\"group\">Protected functions</H4>",
      "<HR>\n<A name=\"1\"></A>",
      "<H3 class=\"group\">Public functions</H3>\n<A name=\"3\"></A>",
      "<H3 class=\"group\">Protected functions</H3>\n<A name=\"5\"></A>",
  };
  std::size_t from = 0;
  for (const auto* part : inOrder) {
    // Each search begins where the part before was found, so a part that is missing or stands too
    // early fails. ASSERT stops there, as the next search would have no valid start.
    const auto at = page.find(part, from);
    ASSERT_NE(at, std::string::npos) << part << "\n" << page;
    from = at;
  }

  ASSERT_TRUE(Export("contents=summary\n{{..SORT..}}\n").Ok());
  const auto sorted = Functions();
  std::string order;
  // The searched text is 18 characters long, so the character at offset 18 is the item's index.
  // This works for one digit only, which six items keep to.
  for (auto at = sorted.find("<TR><TD><A href=\"#"); at != std::string::npos;
       at = sorted.find("<TR><TD><A href=\"#", at + 1))
    order += sorted[at + 18];
  EXPECT_EQ(order, "325104") << "alpha create hidden Other start Zeta";
  // Sorted by name, the items form one group without a section, so no group heading may appear.
  EXPECT_FALSE(Holds(sorted, "class=\"group\"")) << sorted;
}

TEST_F(ReaderPagesTest, TheClassPageShowsItsPlaceAndItsEnums) {
  document.Bases = {"TClock", "TMissing"};
  // TMode has one described value, which is enough for a table with an empty cell for Slow. TBare
  // has none, so its values share a line, and Two, which has no value, shows its name alone. The
  // "&lt;&lt;" is HTML already and must not be escaped again.
  document.Enums = {
      {"TMode", "How it counts.", {{"Fast", "1", "Quickly."}, {"Slow", "Fast &lt;&lt; 1", ""}}},
      {"TBare", "", {{"One", "0", ""}, {"Two", "", ""}}}};
  TClassDocument lap;
  lap.Class = "TLapwatch";
  // Naming TStopwatch as a base in a saved document is what puts a class on the "Inherited by"
  // line.
  lap.Bases = {"TStopwatch"};
  SaveOther(lap);
  TClassDocument split = lap;
  split.Class = "TSplitwatch";
  SaveOther(split);
  // Only TClock and TSplitwatch get a page file, so only they become links; TMissing and TLapwatch
  // stay plain names.
  folder.Write("TClock.html", "page");
  folder.Write("TSplitwatch.html", "page");
  ASSERT_TRUE(Export("contents=summary\n").Ok());
  const auto page = Page("TStopwatch.html");
  // The "<P>" at the end ties the two lines to the place between the heading and the introduction.
  EXPECT_TRUE(
      Holds(page,
            "<H2>Class: TStopwatch</H2><HR>\n"
            "<P class=\"inherits\">Inherits <A href=\"TClock.html\">TClock</A>, TMissing</P>\n"
            "<P class=\"inherits\">Inherited by TLapwatch, <A "
            "href=\"TSplitwatch.html\">TSplitwatch</A></P>\n"
            "<P>\n"))
      << page;
  EXPECT_TRUE(Holds(page,
                    "<H3 class=\"enums\">Enums</H3>\n"
                    "<P class=\"enum\"><CODE>enum TMode</CODE> \xE2\x80\x94 How it counts.</P>\n"
                    "<TABLE class=\"grid enum\"><TR><TH>Constant</TH><TH>Description</TH></TR>\n"
                    "<TR><TD><CODE>Fast = 1</CODE></TD><TD>Quickly.</TD></TR>\n"
                    "<TR><TD><CODE>Slow = Fast &lt;&lt; 1</CODE></TD><TD></TD></TR>\n"
                    "</TABLE>\n<P class=\"enum\"><CODE>enum TBare</CODE></P>\n"
                    "<P class=\"values\"><CODE>One = 0</CODE>, <CODE>Two</CODE></P>\n<P><BR>"))
      << page;
}

}  // namespace

namespace {

TEST(ShortNameTest, TheNameALinkGivesForAnItem) {
  // The cases cover each way a name is cut. A "(" inside "<...>" does not end the name, as in
  // OnFull; "operator()" keeps its own brackets, and "operator bool" its type. "a b (" is cut at
  // the bracket, trimmed, and gives the last word, "b". "<weird>" has nothing left once its
  // brackets are cut and comes back whole.
  const std::pair<const char*, const char*> cases[] = {
      {"Start", "Start"},
      {"explicit TRingBuffer(size_t capacity)", "TRingBuffer"},
      {"size_t Capacity", "Capacity"},
      {"std::function<void(const T& rejected)> OnFull", "OnFull"},
      {"~map<_Key, _Tp>", "~map"},
      {"bool operator==(const T& other) const", "operator=="},
      {"int operator()(int x)", "operator()"},
      {"operator bool() const", "operator bool"},
      {"a b (", "b"},
      {"<weird>", "<weird>"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(ShortName(name), expected) << name;
}

}  // namespace

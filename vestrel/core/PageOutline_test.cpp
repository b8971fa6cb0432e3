// The every-link scan following a page's outline: index terms of list items and
// definition terms, headings with ids, permalink signs and links to the page itself;
// and the scan's time on hostile lines against a plain page of the same size.

#include "PageOutline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "AllLinksScanner.h"
#include "CharacterReferences.h"
#include "CollectedLinks.h"

// PrintTo(TLinkTriple) is in PageScanner_test.cpp, linked into the same test.

namespace {

using TLinks = std::vector<TLinkTriple>;
using TLines = std::vector<std::string>;

// Settings for a scan of every link, with the two outline keys chosen by the caller. The keys are
// set before PrepareSearch runs, so it sees the settings complete; the other settings built in
// these tests follow the same order.
TSearchSettings Prepared(bool terms, bool headings) {
  TSearchSettings settings;
  settings.AllLinks = true;
  settings.IndexTerms = terms;
  settings.Headings = headings;
  PrepareSearch(settings);
  return settings;
}

// These constants are built at start-up by calls, in the order written here. PrepareSearch
// therefore must not lean on a global that another source file fills at run time, since the order
// between source files is not fixed. kPlain has neither key and is the baseline that the other
// settings are compared with.
const TSearchSettings kPlain = Prepared(false, false);
const TSearchSettings kTerms = Prepared(true, false);
const TSearchSettings kHeadings = Prepared(false, true);
// Used where the two keys could disturb each other: an item's text must not become a heading's,
// nor a heading's id an item's term.
const TSearchSettings kBoth = Prepared(true, true);
// The first string is the page's path, which targets are built on, the second the name that
// display names begin with. So `func.html#F` leads to "sub/func.html#F", `#x` to "sub/page.htm#x",
// and both are shown after "page.htm - ".
const TScannedPage kPage{"sub/page.htm", "page.htm"};

// Each string is given as one line of the page, so a tag or text split over two strings tests what
// the scanner carries from line to line. The links come back in the order they were collected, and
// the comparisons below depend on that order.
TLinks Scan(const TLines& lines, const TSearchSettings& settings) {
  return ScanLines(settings, lines, kPage).links;
}

// An entry whose display name shows `shown` after the page's file name.
TLinkTriple Entry(const std::string& target, const std::string& shown, const std::string& index) {
  // `shown` is markup and keeps its references, while `index` is plain decoded text. The term of
  // `operator&lt;&lt;()` is thus shown with the references but indexed as "operator<<()", and a
  // test has to spell out both forms.
  return {target, "page.htm - " + shown, index};
}

// `links` is the whole expected result, in order: an extra, missing or moved entry fails the case,
// and an empty list says that the lines give nothing.
struct TCase {
  const char* name;
  TLines lines;
  TLinks links;
};

// Every case gets a scan of its own, so links given in one case do not count as given before in
// the next. EXPECT rather than ASSERT lets the later cases run after one fails.
void ExpectCases(const std::vector<TCase>& cases, const TSearchSettings& settings) {
  for (const auto& c : cases) {
    // All cases fail at the same source line, so the trace is what tells which one it was.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Scan(c.lines, settings), c.links);
  }
}

// With a term, the entry is indexed under the term instead of the link's text, and the display
// name joins the two with a dash. Later links of the same item share its term: the ", " between A
// and B does not start a new one. Without a term the link keeps its own text in both places.
TEST(IndexTermsTest, AnItemsLinksAreIndexedUnderTheTextBeforeItsFirstLink) {
  // The cases fix where a term is taken from. Trailing blanks, no-break spaces, "," and ":" are
  // cut, so "array_agg ," gives "array_agg". A nested item with no text borrows the enclosing
  // item's, one with text replaces it. An id makes the rule stricter: a <dt> then needs a text
  // ending in ",", and an <li> gives no term even with one. In the last case kTermLongest letters
  // and a colon are already too long, and the link falls back to its own text "A".
  ExpectCases(
      {
          {"a book index: the term replaces the link's own entry",
           {R"(<dl><dt>array_agg, <a href="func.html#F">Aggregate Functions</a></dt></dl>)"},
           {Entry("sub/func.html#F", "array_agg \u2014 Aggregate Functions", "array_agg")}},
          {"a term over lines, two links under it",
           {"<dl><dt>", "  array_agg ,", R"(<a href="a.html">A</a>, <a href="b.html">B</a></dt>)"},
           {Entry("sub/a.html", "array_agg \u2014 A", "array_agg"),
            Entry("sub/b.html", "array_agg \u2014 B", "array_agg")}},
          {"a members index: references and tags in the term",
           {R"(<ul><li><code>operator&lt;&lt;()</code> : <a class="el" href="c.html#a1">)"
            R"(std::map&lt;K&gt;</a>, <a href="d.html#a2">std::set</a></li></ul>)"},
           {Entry("sub/c.html#a1", "operator&lt;&lt;() \u2014 std::map&lt;K&gt;", "operator<<()"),
            Entry("sub/d.html#a2", "operator&lt;&lt;() \u2014 std::set", "operator<<()")}},
          {"a members index as written, with no-break spaces around its \":\"",
           {R"(<ul><li>lower_bound()&#160;:&#160;<a class="el" href="a01595.html#ga0">std</a>)"
            "</li></ul>"},
           {Entry("sub/a01595.html#ga0", "lower_bound() \u2014 std", "lower_bound()")}},
          {"a generated index's <dt> without punctuation",
           {R"(<dl><dt>os.path (module) <a href="lib/os.path.html#m">[1]</a></dt></dl>)"},
           {Entry("sub/lib/os.path.html#m", "os.path (module) \u2014 [1]", "os.path (module)")}},
          {"nested items without a text of their own take the enclosing item's term",
           {"<ul><li>abs()", R"(<ul><li><a href="f.html#abs">built-in function</a></li>)",
            R"(<li><a href="op.html#abs">(in module operator)</a></li></ul></li>)",
            R"(<li><a href="x.html">exit()</a></li></ul>)"},
           {Entry("sub/f.html#abs", "abs() \u2014 built-in function", "abs()"),
            Entry("sub/op.html#abs", "abs() \u2014 (in module operator)", "abs()"),
            Entry("sub/x.html", "exit()", "exit()")}},
          {"a nested item with a text of its own has its own term",
           {"<dl><dt>abs()</dt><dd><dl>", R"(<dt><a href="f.html">built-in</a></dt>)",
            R"(<dt>of a vector: <a href="v.html">vectors</a></dt></dl></dd></dl>)"},
           {Entry("sub/f.html", "abs() \u2014 built-in", "abs()"),
            Entry("sub/v.html", "of a vector \u2014 vectors", "of a vector")}},
          {"prose in a list item is no term",
           {R"(<ul><li>The <a href="area.htm">Area function</a> of every figure</li>)",
            R"(<li>Printing: see <a href="p.htm">Print</a></li></ul>)"},
           {Entry("sub/area.htm", "Area function", "Area function"),
            Entry("sub/p.htm", "Print", "Print")}},
          {"a link after the item's end has no term; an item without text none either",
           {R"(<ul><li>x: <a href="a.htm">A</a></li></ul><p><a href="b.htm">B</a></p>)",
            R"(<ul><li><a href="c.htm">C</a></li></ul>)"},
           {Entry("sub/a.htm", "x \u2014 A", "x"), Entry("sub/b.htm", "B", "B"),
            Entry("sub/c.htm", "C", "C")}},
          {"an item's term ends where a nested list begins",
           {R"(<ul><li>outer<ul><li>inner: <a href="a.htm">A</a></li></ul></li></ul>)",
            R"(<ul><li>outer<ul><li><a href="b.htm">B</a></li></ul></li></ul>)"},
           {Entry("sub/a.htm", "inner \u2014 A", "inner"),
            Entry("sub/b.htm", "outer \u2014 B", "outer")}},
          {"a declaration's <dt> (it has an id) gives no term to the types linked in it",
           {R"(<dl><dt class="sig" id="c.PyObject_New">TYPE *PyObject_New(TYPE, )"
            R"(<a href="t.html#PyTypeObject">PyTypeObject</a> *type)</dt></dl>)"},
           {Entry("sub/t.html#PyTypeObject", "PyTypeObject", "PyTypeObject")}},
          {"a book index's <dt> with an id: a text ending in \",\" is a term",
           {R"(<dl><dt id="ientry-id25984">array_agg, <a class="indexterm" href="f.html">)"
            R"(Aggregate Functions</a>, <a href="i.html#id-1.11">Functions</a></dt></dl>)"},
           {Entry("sub/f.html", "array_agg \u2014 Aggregate Functions", "array_agg"),
            Entry("sub/i.html#id-1.11", "array_agg \u2014 Functions", "array_agg")}},
          {"a <dt> with an id whose text ends in \":\" or leaves a bracket open is none",
           {R"(<dl><dt id="p.x">property x: <a href="int.html">int</a></dt>)",
            R"(<dt id="ientry-id7">BLOB (see <a href="lo.html">large object</a>)</dt>)",
            R"(<dt id="f">f(a, [b, <a href="t.html">T</a>]) -&gt; int</dt></dl>)"},
           {Entry("sub/int.html", "int", "int"),
            Entry("sub/lo.html", "large object", "large object"), Entry("sub/t.html", "T", "T")}},
          {"a list item with an id is a paragraph an index points into, its \",\" no term's",
           {R"(<ul><li id="index-3">If this is not the case, <a href="e.html">TypeError</a>)"
            " is raised.</li></ul>"},
           {Entry("sub/e.html", "TypeError", "TypeError")}},
          {"a text too long for a term is prose",
           {"<li>" + std::string(kTermLongest, 'x') + R"(: <a href="a.htm">A</a></li>)"},
           {Entry("sub/a.htm", "A", "A")}},
      },
      kTerms);
}

// A heading's entry is added when the heading ends, since its text is not complete before. That is
// why a link inside a heading comes first in the expected lists: "Other page" before "Other page
// notes".
TEST(HeadingsTest, AHeadingWithAnIdIsAnEntryLeadingToItsPlace) {
  // An id may stand on the heading, inside it, or before it on an anchor, section or div, as long
  // as no text comes between. Of several the nearest wins: after "one", "two" and "three" the
  // heading leads to #three. An anchor without an id does not displace "first", but the closed div
  // "five" leaves nothing for the next heading. Section numbers need their dots: "5. Views"
  // becomes "Views" and "A.2. Tables" becomes "Tables", while "2023 releases" and "A note" stay
  // whole. A "#" is dropped as the text of a permalink, not as part of "C#".
  ExpectCases(
      {
          {"an id on the heading, in double, single or no quotes",
           {R"(<h2 id="intro">Introduction</h2><H3 ID=up>Upper</H3><h4 id='low'>Lower</h4>)"},
           {Entry("sub/page.htm#intro", "Introduction", "Introduction"),
            Entry("sub/page.htm#up", "Upper", "Upper"),
            Entry("sub/page.htm#low", "Lower", "Lower")}},
          {"no id, no entry", {"<h2>Classes</h2>", "<h1 id=\"\">Empty id</h1>"}, {}},
          {"a section's id; the section number and permalink left out",
           {R"(<section id="os-path">)",
            R"(<h1><span class="section-number">11.2. </span>os.path &mdash; Paths)"
            R"(<a class="headerlink" href="#os-path" title="Permalink">&para;</a></h1>)"},
           {Entry("sub/page.htm#os-path", "os.path \u2014 Paths", "os.path \u2014 Paths")}},
          {"a div's id through divs without one; a '#' link as permalink",
           {R"(<div class="sect1" id="arch"><div class="titlepage"><div><div>)",
            R"(<h2 class="title">1.2. Architecture <a href="#arch" class="id_link">#</a></h2>)"},
           {Entry("sub/page.htm#arch", "Architecture", "Architecture")}},
          {"an anchor inside the heading",
           {R"(<h2><a class="anchor" id="pub-methods"></a>Public Member Functions</h2>)"},
           {Entry("sub/page.htm#pub-methods", "Public Member Functions",
                  "Public Member Functions")}},
          {"a named link inside the heading",
           {R"(<h2><a name="x" href="other.htm">Title</a></h2>)"},
           {Entry("sub/other.htm", "Title", "Title"), Entry("sub/page.htm#x", "Title", "Title")}},
          {"a named anchor just before; references in the text",
           {R"(<a name="licence"></a>)", "<h3>Licence &amp; terms</h3>"},
           {Entry("sub/page.htm#licence", "Licence &amp; terms", "Licence & terms")}},
          {"text between an anchor and the heading",
           {R"(<a name="x"></a><p>Some text</p><h3>Later</h3>)",
            R"(<div id="y"><p>More</p></div><h3>Later still</h3>)"},
           {}},
          {"anchors one after another: the last with an id names the heading",
           {R"(<a name="first"></a><a class="plain"></a><h3>First</h3>)",
            R"(<a name="one"></a><a name="two"></a><section id="three"><h3>Three</h3>)",
            R"(<a name="four"></a><div id="five"></div><h3>None</h3>)"},
           {Entry("sub/page.htm#first", "First", "First"),
            Entry("sub/page.htm#three", "Three", "Three")}},
          {"a heading over lines",
           {R"(<h2 id="m">)", "  2.3.1.  Multi", "line </h2>"},
           {Entry("sub/page.htm#m", "Multi line", "Multi line")}},
          {"a link in a heading is an entry too, its text part of the heading's",
           {R"(<h2 id="see"><a href="other.htm">Other page</a> notes</h2>)"},
           {Entry("sub/other.htm", "Other page", "Other page"),
            Entry("sub/page.htm#see", "Other page notes", "Other page notes")}},
          {"numbers that are no section numbers",
           {R"(<h2 id="y">2023 releases</h2><h2 id="n">A note</h2><h2 id="a">A.2. Tables</h2>)",
            R"(<h2 id="v">5. Views</h2><h2 id="c">C#</h2>)"},
           {Entry("sub/page.htm#y", "2023 releases", "2023 releases"),
            Entry("sub/page.htm#n", "A note", "A note"),
            Entry("sub/page.htm#a", "Tables", "Tables"), Entry("sub/page.htm#v", "Views", "Views"),
            Entry("sub/page.htm#c", "C#", "C#")}},
          {"a member's title: its anchor before it, a sign and a no-break space as permalink",
           {R"(<a id="ga0" name="ga0"></a>)",
            R"(<h2 class="memtitle"><span class="permalink"><a href="#ga0">&#9670;&nbsp;</a>)"
            R"(</span>lower_bound() <span class="overload">[2/2]</span></h2>)"},
           {Entry("sub/page.htm#ga0", "lower_bound() [2/2]", "lower_bound() [2/2]")}},
          {"a heading of a permalink sign only",
           {R"(<h2 id="e"><a href="#e">&para;</a></h2><h2 id="f"> </h2>)"},
           {}},
          {"links whose text is only a permalink sign",
           {R"(<a href="#x">&#182;</a><a href="#y">&sect;</a><a href="z.htm"></a>)",
            R"(<a href="#w">)"
            "\U0001f517"
            R"(</a><a href="v.htm"> # </a><a href="u.htm">#1</a>)"},
           {Entry("sub/u.htm", "#1", "#1")}},
      },
      kHeadings);
}

// A link's own id names the heading it stands in, or the heading just after it when
// nothing is read between them: its text, when it has one, ends what the id names.
TEST(HeadingsTest, ALinksIdNamesTheHeadingItStandsInOrOneItsTextDoesNotPrecede) {
  // Built here and not beside the shared constants because the exclusions matter to this test
  // alone. It lives until the end of the test, so the cases may point to it.
  TSearchSettings excluding;
  excluding.AllLinks = true;
  excluding.Headings = true;
  // The two kinds of exclusion act differently on the id. A link left out by its address still has
  // its text read as the page's, so "Mail" comes between the id "m" and the heading, and the
  // heading gets no entry.
  excluding.AddressExclusions = {"mailto:"};
  // A link left out by its text is dropped together with that text, so nothing stands between the
  // id "w" and the heading, and the heading leads to #w. A link dropped for its length behaves the
  // same way in the last case.
  excluding.NameExclusions = {"skip"};
  PrepareSearch(excluding);
  const struct {
    const char* name;
    TLines lines;
    TLinks links;
    // The default lets a case leave the settings out; the two that need exclusions name them last.
    // A pointer avoids copying prepared settings into every case.
    const TSearchSettings* settings = &kHeadings;
  } cases[] = {
      {"in the heading, with text",
       {R"(<h2><a id="api" href="api.htm">API</a> reference</h2>)"},
       {Entry("sub/api.htm", "API", "API"),
        Entry("sub/page.htm#api", "API reference", "API reference")}},
      {"before the heading, without text",
       {R"(<a id="x" href="#x"></a>)", "<h3>Named by a link</h3>"},
       {Entry("sub/page.htm#x", "Named by a link", "Named by a link")}},
      {"before the heading, with text",
       {R"(<a id="y" href="y.htm">Y</a><h3>After</h3>)"},
       {Entry("sub/y.htm", "Y", "Y")}},
      {"before the heading, with text over lines",
       {R"(<a id="z" href="z.htm">Over)", "lines</a><h3>After</h3>"},
       {Entry("sub/z.htm", "Over lines", "Over lines")}},
      {"before the heading, a text left out of the index",
       {R"(<a id="w" href="w.htm">skip this</a><h3>Named by a left-out link</h3>)"},
       {Entry("sub/page.htm#w", "Named by a left-out link", "Named by a left-out link")},
       &excluding},
      {"before the heading, an address left out: its text is the page's",
       {R"(<a id="m" href="mailto:x">Mail</a><h3>After</h3>)"},
       {},
       &excluding},
      {"before the heading, a text too long for a link",
       {R"(<a id="v" href="v.htm">)" + std::string(kLinkTextLongest, 'v'), "</a>",
        "<h3>Named by a dropped link</h3>"},
       {Entry("sub/page.htm#v", "Named by a dropped link", "Named by a dropped link")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Scan(c.lines, *c.settings), c.links);
  }
}

// The walk over the text between links finds the links too: one inside a tag, or in a
// tag begun on an earlier line, is found as the scan without the outline finds it.
TEST(HeadingsTest, LinksInsideTagsAreFoundByTheWalk) {
  // In the second case the quote opened on the first line is closed after "here", so the heading
  // that follows is read as usual. In the third, the id "d" is taken from the cut tag, but the
  // link's text "C" is read before the heading, which therefore has no id to lead to. The heading
  // tag written inside the unfinished second div gives no entry either.
  ExpectCases(
      {
          {"a link in an attribute's value",
           {R"(<span title='<a href="in.htm">In</a>'>Text</span>)"},
           {Entry("sub/in.htm", "In", "In")}},
          {"a link in a tag begun on an earlier line, a heading after the tag",
           {R"(<img alt="see)", R"(<a href="two.htm">Two</a> here"><h2 id="t">T</h2>)"},
           {Entry("sub/two.htm", "Two", "Two"), Entry("sub/page.htm#t", "T", "T")}},
          {"a tag cut short by a link: its id is read, the link's text ends it",
           {R"(<div id="d" <a href="c.htm">C</a>><h2>No id</h2><div id="e"<h2>E</h2>)"},
           {Entry("sub/c.htm", "C", "C")}},
      },
      kBoth);
}

// The outline follows tags by their names, in any case: names that begin like theirs
// are other tags.
TEST(HeadingsTest, OnlyTheTagsOfItemsListsHeadingsAndSectionsAreFollowed) {
  // Each line mixes real tags with longer or similar names, and the look-alikes must neither give
  // an id nor open an item or heading. The first case also shows that an id is used up: "s" names
  // the heading "Section", and the headings after it, behind <dfn>, <divx> and <sections>, get no
  // entry from it.
  ExpectCases(
      {
          {"sections and divisions",
           {R"(<DIV ID="d"><H2>Div</H2><Section id="s"><h3>Section</h3>)",
            R"(<dfn id="f"><h2>Dfn</h2><divx id="g"><h2>Divx</h2><sections id="i"><h2>S</h2>)"},
           {Entry("sub/page.htm#d", "Div", "Div"), Entry("sub/page.htm#s", "Section", "Section")}},
          {"headings and anchors",
           {R"(<h7 id="j">Seven</h7><h10 id="k">Ten</h10><H6 id="six">Six</H6>)",
            R"(<a1 id="l"></a1><h2>A1</h2><A id="m"></A><h2>A</h2>)"},
           {Entry("sub/page.htm#six", "Six", "Six"), Entry("sub/page.htm#m", "A", "A")}},
          {"items and lists",
           {R"(<lix>x: <a href="a.htm">A</a></lix><UL><LI>y: <a href="b.htm">B</a></LI></UL>)",
            R"(<dl><dtx>z, <a href="c.htm">C</a></dtx><DT>t, <a href="d.htm">D</a></DT></dl>)"},
           {Entry("sub/a.htm", "A", "A"), Entry("sub/b.htm", "y \u2014 B", "y"),
            Entry("sub/c.htm", "C", "C"), Entry("sub/d.htm", "t \u2014 D", "t")}},
      },
      kBoth);
}

// A link given before gives nothing, whatever its text decodes to; in a heading its
// text is the heading's all the same.
TEST(HeadingsTest, ALinkGivenBeforeGivesNothingAgain) {
  // In the second case `y.htm` stands in two headings. It is collected once, from the first, yet
  // its text still goes into the second heading, which becomes "Y &amp; I" with its own entry at
  // #i. Skipping a repeated link altogether would leave that heading as "& I".
  ExpectCases(
      {
          {"outside headings",
           {R"(<a href="z.htm">Z &amp; more</a> <a href="z.htm">Z &amp; more</a>)",
            R"(<a href="#p">&para;</a><a href="#p">&para;</a><a href="z.htm">Z &amp; more</a>)"},
           {Entry("sub/z.htm", "Z &amp; more", "Z & more")}},
          {"in headings",
           {R"(<h2 id="h"><a href="y.htm">Y</a></h2><h2 id="i"><a href="y.htm">Y</a> &amp; I</h2>)",
            R"(<h2 id="j">J<a href="#j">&para;</a></h2><p><a href="#j">&para;</a></p>)"},
           {Entry("sub/y.htm", "Y", "Y"), Entry("sub/page.htm#h", "Y", "Y"),
            Entry("sub/page.htm#i", "Y &amp; I", "Y & I"), Entry("sub/page.htm#j", "J", "J")}},
      },
      kBoth);
}

// The heading ends before the list begins, so its entry comes first, and its text "A" must not
// slip into the term "abs".
TEST(HeadingsTest, TermsAndHeadingsTogether) {
  ExpectCases(
      {{"a heading over an index",
        {R"(<h2 id="A">A</h2><dl><dt>abs, <a href="f.html">Functions</a></dt></dl>)"},
        {Entry("sub/page.htm#A", "A", "A"), Entry("sub/f.html", "abs \u2014 Functions", "abs")}}},
      kBoth);
}

// Without either key the index is what it always was: "" the page's folder, "#" the
// page with a bare "#", a permalink sign an entry, a list item's term nothing.
TEST(SelfLinksTest, APageLinkingToItselfLeadsToThePageWithEitherKey) {
  // The four addresses differ in what they leave out: an empty one, a bare "#", a fragment and a
  // query. They share one line, so one scan compares them under the same settings.
  const TLines lines = {
      R"(<a href="">This page</a><a href="#">Top</a><a href="#x">X</a><a href='?q'>Query</a>)"};
  // With either key, "" and "#" both lead to the page itself without a fragment. The last two
  // targets are the same as in the plain result below, so the keys change just the first two.
  const TLinks mended = {Entry("sub/page.htm", "This page", "This page"),
                         Entry("sub/page.htm", "Top", "Top"), Entry("sub/page.htm#x", "X", "X"),
                         Entry("sub/?q", "Query", "Query")};
  // Each key is tried alone, to show that either one is enough and that they need not be set
  // together.
  EXPECT_EQ(Scan(lines, kTerms), mended);
  EXPECT_EQ(Scan(lines, kHeadings), mended);
  // The expected list stands in parentheses because the preprocessor would otherwise split the
  // macro's arguments at the commas between the braces.
  EXPECT_EQ(Scan(lines, kPlain),
            (TLinks{Entry("sub/", "This page", "This page"), Entry("sub/page.htm#", "Top", "Top"),
                    Entry("sub/page.htm#x", "X", "X"), Entry("sub/?q", "Query", "Query")}));
  // Here the term "t" and the heading "H" are both ignored, and the sign is an entry like other
  // links: shown as the reference it was written with, indexed as the decoded character.
  EXPECT_EQ(Scan({R"(<ul><li>t: <a href="#p">&para;</a></li></ul><h2 id="h">H</h2>)"}, kPlain),
            (TLinks{Entry("sub/page.htm#p", "&para;", "\u00b6")}));
}

// Times one scan of a one-line page, driving the scanner directly. The collection is new for each
// call, so a repeated scan does the same work and does not find its links already given. It is
// declared before the scanner and so outlives it.
double ScanSeconds(const std::string& line, const TSearchSettings& settings) {
  TCollected collected;
  // A steady clock does not jump when the system time is set. Both the building of the scanner and
  // its End count towards the time.
  const auto start = std::chrono::steady_clock::now();
  TAllLinksScanner scanner(settings, kPage, collected);
  scanner.Line(line, 1);
  scanner.End();
  // The clock is read before the locals are destroyed, so freeing the collected links is not part
  // of the result, which is in seconds.
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best of five scans of `line`, or of fewer once one took less than `budget`.
double BestScanSeconds(const std::string& line, const TSearchSettings& settings,
                       double budget = 0) {
  // The smallest time is kept because other load on the machine can lengthen a scan but hardly
  // shorten it.
  double best = ScanSeconds(line, settings);
  // With a budget of 0 the condition always holds, and all five scans are made. With a budget of 2
  // s and scans of 3 s and 1.5 s, the loop stops after the second and 1.5 is returned. A fast line
  // thus costs one scan, a slow one up to five.
  for (int i = 1; i < 5 && best >= budget; ++i) best = std::min(best, ScanSeconds(line, settings));
  return best;
}

// Repeats whole pieces until the line has at least `size` bytes, so it may run over by less than
// one piece: "<a>" for 1,000,000 gives 333,334 copies, 1,000,002 bytes. The piece must not be
// empty, or the line would never grow to its size.
std::string Repeated(const std::string& piece, std::size_t size) {
  std::string line;
  // Room for the overrun too, so the line is not moved while it grows.
  line.reserve(size + piece.size());
  while (line.size() < size) line += piece;
  return line;
}

// Each attribute is looked for only in its own tag, each tag read once: a line of a
// million tags without HREF took minutes when each searched the rest of the line.
// Against a line of ordinary links of the same size, with and without the outline.
TEST(LinearScanTest, HostileLinesStayWithinARatioOfAPlainLineOfTheSameSize) {
  // Linear lines take up to 12 times the plain one (a million "<" each looked at as a
  // possible <title>); the quadratic scan took 250 times and more.
  constexpr std::size_t kSize = 1'000'000;
  // Lies between the two measured ranges: about three times above the slowest linear line, for
  // noise, and about six times below the quadratic scan. As a ratio to a line timed on the same
  // machine, it does not depend on how fast that machine is.
  constexpr double kRatio = 40;
  // Timed with no budget, so it is the best of five, and with both keys on. The same figure serves
  // as the yardstick for the scans without the outline.
  const auto plain = BestScanSeconds(
      Repeated(R"(<p>Text <a href="p.htm">Page</a> and more text.</p>)", kSize), kBoth);
  // Each line makes one search run far if it is not bounded. In "<a <a <a ... >" the only end of a
  // tag is the last byte; after the many "<a >" the only HREF is in the last tag, where a search
  // from any earlier one would find it; links without an end leave each text open to the end of
  // the line.
  const struct {
    const char* name;
    std::string line;
  } cases[] = {
      {"<a> without HREF", Repeated("<a>", kSize)},
      {"named anchors", Repeated(R"(<a name="section-anchor-0001"></a>)", kSize)},
      {"openings without an end", Repeated("<a ", kSize) + ">"},
      {"an HREF at the far end", Repeated("<a >", kSize) + R"(<a href="x">X</a>)"},
      {"angle brackets only", Repeated("<", kSize) + ">"},
      {"list items and headings", Repeated("<li><h2 id=x><ul>", kSize)},
      {"links without an end", Repeated(R"(<a href="x">)", kSize)},
  };
  for (const auto& c : cases) {
    // Every line is scanned without the outline as well, since a slow search could be in either
    // walk. The addresses also tell the two settings apart in the failure message.
    for (const auto* settings : {&kPlain, &kBoth}) {
      // The budget is the limit itself, so scanning stops at the first run that passes, and a
      // chance slow run is given up to four more tries.
      const auto seconds = BestScanSeconds(c.line, *settings, kRatio * plain);
      // ASSERT ends the test at the first line that is too slow, because going on with more such
      // lines could take very long.
      ASSERT_LT(seconds, kRatio * plain)
          << c.name << (settings == &kBoth ? ", with terms and headings: " : ": ") << seconds
          << " s against " << plain << " s";
    }
  }
}

}  // namespace

namespace {

// The same as kBoth with Places added, so a difference between the results under the two comes
// from that key.
TSearchSettings PreparedPlaces() {
  TSearchSettings settings;
  settings.AllLinks = true;
  settings.IndexTerms = true;
  settings.Headings = true;
  settings.Places = true;
  PrepareSearch(settings);
  return settings;
}

const TSearchSettings kPlaces = PreparedPlaces();

// A target is brought to one spelling: references are decoded once, then characters that a browser
// escapes in a fragment are escaped. Two ways of writing one place thus become equal and are given
// once.
TEST(PlacesTest, IdsAndAddressesAreReadAsTheBrowserReadsThem) {
  // In the first case `&lt;init&gt;(int)` is decoded to "<init>(int)" and escaped to
  // "%3Cinit%3E(int)", which is how the first link already writes it, so the heading and both
  // links make one entry. Decoding once turns `&amp;amp;c` into "&amp;c" and no further. An escape
  // already there stays, %25 not becoming %2525, and "é" becomes its two UTF-8 bytes, %C3%A9.
  // Parentheses, commas and colons are left as they are.
  ExpectCases(
      {
          {"a Javadoc id and a link to it are one spot, found by the browser",
           {R"x(<section id="&lt;init&gt;(int)"><h3>HashMap</h3>)x",
            R"x(<a href="#%3Cinit%3E(int)">HashMap</a> <a href="#&lt;init&gt;(int)">HashMap</a>)x"},
           {Entry("sub/page.htm#%3Cinit%3E(int)", "HashMap", "HashMap")}},
          {"a Sphinx id with a type's angle brackets",
           {R"x(<section id="variable:CMAKE_&lt;LANG&gt;_FLAGS">)x",
            R"x(<h2>Flags of a language<a class="headerlink" href="#variable:CMAKE_&lt;LANG&gt;_FLAGS">¶</a></h2>)x"},
           {Entry("sub/page.htm#variable:CMAKE_%3CLANG%3E_FLAGS", "Flags of a language",
                  "Flags of a language")}},
          {"an external address keeps its query's &, decoded once",
           {R"x(<a href="https://example.org/q?a=1&amp;b=2&amp;amp;c">Ask</a>)x"},
           {Entry("https://example.org/q?a=1&b=2&amp;c", "Ask", "Ask")}},
          {"blanks, quotes and bytes past ASCII in a fragment are escaped, % too",
           {R"x(<a href="other.htm#a b&quot;%25é">There</a>)x"},
           {Entry("sub/other.htm#a%20b%22%25%C3%A9", "There", "There")}},
          {"an address without anything to decode stays as written",
           {R"x(<a href="../up.htm#sec-2.1">Up</a>)x"},
           {Entry("sub/../up.htm#sec-2.1", "Up", "Up")}},
      },
      kPlaces);
}

// The counterpart of the test above: under kBoth the id keeps its `&lt;` and the query its `&amp;`
// in the target, so pages indexed without the key keep their targets.
TEST(PlacesTest, WithoutTheKeyIdsAndAddressesStayAsWritten) {
  EXPECT_EQ(Scan({R"x(<h3 id="&lt;init&gt;">HashMap</h3><a href="x.htm?a&amp;b">X</a>)x"}, kBoth),
            (TLinks{Entry("sub/page.htm#&lt;init&gt;", "HashMap", "HashMap"),
                    Entry("sub/x.htm?a&amp;b", "X", "X")}));
}

// The second entry leads to the same place as the first and joins the class, a separator and the
// heading's text. It is an addition: the member can still be found under its bare name.
TEST(PlacesTest, AMemberHeadingIsIndexedUnderItsClassToo) {
  // The class comes from the title or, where that names none, from the first heading: "Files (Java
  // SE 17 & JDK 17)" gives nothing and "Class Files" gives "Files". Type arguments are cut, so
  // "HashMap<K,V>" leads to "HashMap.put". No second entry is made for "Method Summary", which is
  // no member, nor for a heading that already contains "QThread::wait".
  ExpectCases(
      {
          {"Javadoc: the class from the first heading, members in sections with ids",
           {"<title>Files (Java SE 17 &amp; JDK 17)</title>",
            R"x(<h1 title="Class Files" class="title">Class Files</h1>)x",
            R"x(<section class="detail" id="readAllLines(java.nio.file.Path)"><h3>readAllLines</h3>)x",
            R"x(<section id="method-summary"><h2>Method Summary</h2>)x"},
           {Entry("sub/page.htm#readAllLines(java.nio.file.Path)", "readAllLines", "readAllLines"),
            Entry("sub/page.htm#readAllLines(java.nio.file.Path)", "Files.readAllLines",
                  "Files.readAllLines"),
            Entry("sub/page.htm#method-summary", "Method Summary", "Method Summary")}},
          {"Javadoc: type arguments of the class are left out",
           {R"x(<h1 class="title">Class HashMap&lt;K,V&gt;</h1>)x",
            R"x(<section id="put(K,V)"><h3>put</h3></section>)x"},
           {Entry("sub/page.htm#put(K,V)", "put", "put"),
            Entry("sub/page.htm#put(K,V)", "HashMap.put", "HashMap.put")}},
          {"Doxygen: the class from the title, a call's parentheses and overloads",
           {"<title>wxWidgets: wxFrame Class Reference</title>",
            R"x(<div class="title">wxFrame Class Reference</div>)x",
            R"x(<a id="a1b2c3"></a><h2 class="memtitle"><span class="permalink"><a href="#a1b2c3">&#9670;&#160;</a></span>SetStatusText() <span class="overload">[1/2]</span></h2>)x"},
           {Entry("sub/page.htm#a1b2c3", "SetStatusText() [1/2]", "SetStatusText() [1/2]"),
            Entry("sub/page.htm#a1b2c3", "wxFrame::SetStatusText() [1/2]",
                  "wxFrame::SetStatusText() [1/2]")}},
          {"qdoc: a heading named with its class already is not named again",
           {"<title>QThread Class | Qt Core 5.15.8</title>",
            R"x(<h3 class="fn" id="wait">bool QThread::wait(unsigned long time)</h3>)x"},
           {Entry("sub/page.htm#wait", "bool QThread::wait(unsigned long time)",
                  "bool QThread::wait(unsigned long time)")}},
          {"a page that names no class gives no member names",
           {"<title>Regular Expression HOWTO</title>", R"x(<h2 id="match">match</h2>)x"},
           {Entry("sub/page.htm#match", "match", "match")}},
      },
      kPlaces);
}

// The place of the keyword decides the separator. Before the name, as in "Class Files" or
// "Interface Map<K,V>", it gives "."; after it, as in "QThread Class", it gives "::". A project's
// name before ": " is cut, and so are type arguments and what follows "|". Prose that merely
// begins with the keyword, such as "Class Loading and Linking", must name no class, or every
// heading of such a page would get a false second entry.
TEST(PlacesTest, TheClassOfATitleOrHeading) {
  const struct {
    const char* text;
    const char* name;
    // Empty together with the name when the text names no class.
    const char* separator;
  } cases[] = {
      {"Class Files", "Files", "."},
      {"Interface Map<K,V>", "Map", "."},
      {"Files (Java SE 17 & JDK 17)", "", ""},
      {"QThread Class | Qt Core 5.15.8", "QThread", "::"},
      {"wxWidgets: wxFrame Class Reference", "wxFrame", "::"},
      {"libstdc++: std::shared_ptr< _Tp > Class Template Reference", "", ""},
      {"std::vector Class Template Reference", "std::vector", "::"},
      {"Enum java.util.concurrent.TimeUnit", "java.util.concurrent.TimeUnit", "."},
      {"The Event System", "", ""},
      {"Class Loading and Linking", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto found = ClassNamedBy(c.text);
    EXPECT_EQ(found.name, c.name);
    EXPECT_EQ(found.separator, c.separator);
  }
}

}  // namespace

namespace {

// Places is on as well, so the summaries of a section lead to the escaped form of its id, the same
// target as the section's heading. IndexTerms keeps its default.
TSearchSettings PreparedSummaries() {
  TSearchSettings settings;
  settings.AllLinks = true;
  settings.Headings = true;
  settings.Places = true;
  settings.Summaries = true;
  PrepareSearch(settings);
  return settings;
}

const TSearchSettings kSummaries = PreparedSummaries();

// The display name starts with "Summary - " and not with the page's file name. The helper fits
// sentences that read the same as markup and as plain text; one with "&" differs in the two
// fields, so its case writes the entry out.
TLinkTriple Summary(const std::string& target, const std::string& sentence) {
  return {target, "Summary - " + sentence, sentence};
}

// A place gets at most one summary, from the first paragraph of prose after its heading. The
// summary follows the links of its paragraph in the list, because the sentence is known only once
// they have been read.
TEST(SummariesTest, TheFirstSentenceOfThePageAndOfEachSectionWithAnId) {
  // A first heading without an id stands for the page, so its summary leads to "sub/page.htm"; the
  // later "Untitled" has no place and its paragraph gives nothing. A paragraph holding just links
  // is passed over and the next one tried, while one before the first heading is never used. A div
  // of class "block" counts as a paragraph, the signature before it does not. In the last case the
  // quotation marks are dropped from both the display name and the index.
  ExpectCases(
      {
          {"qdoc: the page's first paragraph, a link's text in it",
           {"<h1 class=\"title\">The Event System</h1>",
            "<p>In Qt, events are objects, derived from the abstract <a "
            "href=\"qevent.html\">QEvent</a>",
            "class, that represent things. They are delivered.</p><p>Later.</p>"},
           {{"sub/qevent.html", "page.htm - QEvent", "QEvent"},
            Summary("sub/page.htm",
                    "In Qt, events are objects, derived from the abstract QEvent class, that "
                    "represent things.")}},
          {"Sphinx: each section's first paragraph, markup left out",
           {R"x(<section id="match-objects"><h2>Match Objects<a class="headerlink" href="#match-objects">¶</a></h2>)x",
            R"x(<p>Match objects always have a <em>boolean</em> value of <code>True</code>!</p>)x",
            R"x(<h3>Untitled</h3><p>Not a section with a place.</p>)x"},
           {Entry("sub/page.htm#match-objects", "Match Objects", "Match Objects"),
            Summary("sub/page.htm#match-objects",
                    "Match objects always have a boolean value of True!")}},
          {"Javadoc: a description block after the member's signature",
           {R"x(<section class="detail" id="&lt;init&gt;(int)"><h3>Pattern</h3>)x",
            R"x(<div class="member-signature">Pattern(int)</div><div class="block">A compiled representation of a regular expression.</div>)x"},
           {Entry("sub/page.htm#%3Cinit%3E(int)", "Pattern", "Pattern"),
            Summary("sub/page.htm#%3Cinit%3E(int)",
                    "A compiled representation of a regular expression.")}},
          {"a paragraph of links only gives none: the next one does",
           {R"x(<h1>Page</h1><p><a href="a.htm">A</a> <a href="b.htm">B</a></p><p>Some prose.</p>)x"},
           {{"sub/a.htm", "page.htm - A", "A"},
            {"sub/b.htm", "page.htm - B", "B"},
            Summary("sub/page.htm", "Some prose.")}},
          {"paragraphs before the first heading are navigation",
           {R"x(<p class="topless">Previous topic: Counting</p><h1>Exceptions</h1><p>Handled here.</p>)x"},
           {Summary("sub/page.htm", "Handled here.")}},
          {"the display name writes & as a reference, as it shows texts",
           {R"x(<h1>Say</h1><p>Say "hi" &amp; go.</p>)x"},
           {{"sub/page.htm", "Summary - Say hi &amp; go.", "Say hi & go."}}},
      },
      kSummaries);
}

// Covers a paragraph with no heading before it and one in a place with an id: neither adds
// anything, and the heading's own entry stays.
TEST(SummariesTest, WithoutTheKeyNoSummaries) {
  EXPECT_EQ(Scan({"<p>Prose only.</p>", R"x(<h2 id="a">A</h2><p>More prose.</p>)x"}, kPlaces),
            (TLinks{Entry("sub/page.htm#a", "A", "A")}));
}

// A full stop ends the sentence unless it belongs to an abbreviation or an initial: "e.g. a" and a
// single capital before a name read on. A text over the limit is cut at a blank where there is
// one, so 150 "a", a blank and 100 "b" keep just the "a"s. Without a blank, 197 letters and the
// three bytes of the ellipsis make 200. The last text has 201 bytes, and its two-byte letters are
// dropped whole, not cut in half.
TEST(SummariesTest, TheFirstSentence) {
  const struct {
    // Strings and not literals, because the long texts are put together at run time.
    std::string text;
    std::string sentence;
  } cases[] = {
      {"One. Two.", "One."},
      {"Use e.g. a map. Then more.", "Use e.g. a map."},
      {"Written by J. Smith in 2001. More.", "Written by J. Smith in 2001."},
      {"Is it? Yes.", "Is it?"},
      {"No end", "No end"},
      {std::string(150, 'a') + " " + std::string(100, 'b'), std::string(150, 'a') + "\u2026"},
      {std::string(300, 'c'), std::string(197, 'c') + "\u2026"},
      {std::string(197, 'd') + "\u00e9\u00e9", std::string(197, 'd') + "\u2026"},
  };
  for (const auto& c : cases) {
    // FirstSentence shortens its argument in place, so it works on a copy and the original remains
    // for the message.
    auto text = c.text;
    FirstSentence(text, kSentenceLongest);
    EXPECT_EQ(text, c.sentence) << c.text;
    // size() counts bytes, so the limit covers the ellipsis and every byte of a letter past ASCII,
    // not the number of characters.
    EXPECT_LE(text.size(), kSentenceLongest);
  }
}

}  // namespace

/*
 * Checks the scan that takes at most one link from a page line, in three ways. Tables of lines and
 * link texts fix the exact triples and index texts expected, and pages written to a temporary
 * folder show how ScanPage orders links, skips comment lines, fails and stops. Differential tests
 * then run the fast forms and the plain ones on the same random, realistic and generated input and
 * require equal results. Settings must go through PrepareSearch before ScanLine, ScanLines or
 * ScanPage sees them, so the shared constants below are prepared once, while the plain form gets
 * its settings unprepared.
 */
#include "PageScanner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "AllLinksScanner.h"
#include "CollectedLinks.h"
#include "GeneratedHelpTree.h"
#include "PlainForms.h"
#include "TempFolder.h"

// How a failed expectation shows a link (found by the argument's namespace).
void PrintTo(const TLinkTriple& t, std::ostream* out) {
  *out << "{" << t.target << " | " << t.displayName << " | " << t.indexText << "}";
}

namespace {

// Works on a copy, so the caller keeps the settings as read. Without this step a default LinkStart
// of "<a" would be looked for in an upper-cased line, which holds "<A", and no link would be
// found.
TSearchSettings Prepared(TSearchSettings settings) {
  PrepareSearch(settings);
  return settings;
}

const TSearchSettings kDefaults = Prepared({});
TSearchSettings CaseSensitive() {
  TSearchSettings settings;
  settings.CaseSensitive = true;
  return settings;
}

const TSearchSettings kCaseSensitive = Prepared(CaseSensitive());
// The empty entry stands beside a real one to show that it does not match every address, although
// every text begins with an empty string. "mailto:" is stored as "MAILTO:", which is how
// "MailTo:me" reads in the search form.
const TSearchSettings kExcluding =
    Prepared({.AddressExclusions = {"", "mailto:"}, .NameExclusions = {"skip"}});

// The two names must agree: the file name is the end of the relative name. Local addresses in the
// expected links get "sub/" in front, anchors the whole "sub/page.htm".
const TScannedPage kPage{"sub/page.htm", "page.htm"};

struct TLineCase {
  const char* name;
  // A pointer, so the settings must outlive the table; the constants above do.
  const TSearchSettings* settings;
  std::string line;
  // {} means that ScanLine must find nothing. An empty vector in the next field is something else:
  // ScanLine finds a link there, but scanning every link finds none.
  std::optional<TLinkTriple> link;
  // Scanning every link: the links of the line when they differ from `link`.
  std::optional<std::vector<TLinkTriple>> allLinks = std::nullopt;
};

TEST(PageScannerTest, OneLineGivesItsFirstLinkOrNothing) {
  // Each case changes one thing, so a failure points to one rule. Some results follow from plain
  // searching: with HREF before LinkStart a link is still found, since LinkStart may stand
  // anywhere in the line, and "hTTp:" gets the folder in front because it is not among the
  // spellings looked for. In the encoded tags case "&lt;b&gt;" first becomes "<b>" and is then
  // removed as a tag, which leaves "Bold name".
  const TLineCase cases[] = {
      {"local link: the page's folder in front", &kDefaults, R"(<a href="other.htm">Other</a>)",
       TLinkTriple{"sub/other.htm", "page.htm - Other", "Other"}},
      {"anchor: the page itself in front", &kDefaults, R"(<a href="#part2">Two</a>)",
       TLinkTriple{"sub/page.htm#part2", "page.htm - Two", "Two"}},
      {"http: alone", &kDefaults, R"(<a href="http://x.org/">X</a>)",
       TLinkTriple{"http://x.org/", "page.htm - X", "X"}},
      {"HTTP: alone", &kDefaults, R"(<a href="HTTP://x.org/">X</a>)",
       TLinkTriple{"HTTP://x.org/", "page.htm - X", "X"}},
      {"Http: alone", &kDefaults, R"(<a href="Http://x.org/">X</a>)",
       TLinkTriple{"Http://x.org/", "page.htm - X", "X"}},
      {"ftp: anywhere in the address", &kDefaults, R"(<a href="get.htm?from=ftp:x">G</a>)",
       TLinkTriple{"get.htm?from=ftp:x", "page.htm - G", "G"}},
      {"FTP: and Ftp:", &kDefaults, R"(<a href="FTP://a Ftp:">F</a>)",
       TLinkTriple{"FTP://a Ftp:", "page.htm - F", "F"}},
      {"HTTPS: alone", &kDefaults, R"(<a href="HTTPS://x.org/">S</a>)",
       TLinkTriple{"HTTPS://x.org/", "page.htm - S", "S"}},
      {"https: alone", &kDefaults, R"(<a href="https://x.org/a.htm">S</a>)",
       TLinkTriple{"https://x.org/a.htm", "page.htm - S", "S"}},
      {"another mix of capitals is local", &kDefaults, R"(<a href="hTTp://x">H</a>)",
       TLinkTriple{"sub/hTTp://x", "page.htm - H", "H"}},
      {"dots are not interpreted", &kDefaults, R"(<a href="../up.htm">Up</a>)",
       TLinkTriple{"sub/../up.htm", "page.htm - Up", "Up"}},
      {"empty address: the folder", &kDefaults, R"(<a href="">E</a>)",
       TLinkTriple{"sub/", "page.htm - E", "E"}},
      {"two links: the first only", &kDefaults, R"(<a href="a.htm">A</a> <a href="b.htm">B</a>)",
       TLinkTriple{"sub/a.htm", "page.htm - A", "A"},
       std::vector<TLinkTriple>{{"sub/a.htm", "page.htm - A", "A"},
                                {"sub/b.htm", "page.htm - B", "B"}}},
      {"lower-case href without regard to case", &kDefaults, R"(<A HrEf="x.htm">X</A>)",
       TLinkTriple{"sub/x.htm", "page.htm - X", "X"}},
      {"lower-case href with regard to case", &kCaseSensitive, R"(<a href="x.htm">X</a>)", {}},
      {"capital HREF with regard to case", &kCaseSensitive, R"(<a HREF="x.htm">X</a>)",
       TLinkTriple{"sub/x.htm", "page.htm - X", "X"}},
      {"LinkStart with regard to case", &kCaseSensitive, R"(<A HREF="x.htm">X</a>)", {}},
      {"HREF without LinkStart", &kDefaults, R"(<span HREF="y.htm">Y</a>)", {}},
      {"HREF before LinkStart", &kDefaults, R"(HREF="x.htm" <a>X</a>)",
       TLinkTriple{"sub/x.htm", "page.htm - X", "X"}, std::vector<TLinkTriple>{}},
      {"no quote after the address", &kDefaults, R"(<a href="x.htm>X</a>)", {}},
      {"no LinkMiddle after the address", &kDefaults, R"(<a href="x.htm" X</a)", {}},
      {"no LinkEnd", &kDefaults, R"(<a href="x.htm">X)", {}},
      {"link on two lines", &kDefaults, R"(<a href="x.htm">)", {}},
      {"address exclusion in any case", &kExcluding, R"(<a href="MailTo:me">Me</a>)", {}},
      {"an empty exclusion excludes nothing", &kExcluding, R"(<a href="me.htm">Me</a>)",
       TLinkTriple{"sub/me.htm", "page.htm - Me", "Me"}},
      {"name exclusion in any case", &kExcluding, R"(<a href="x.htm">SKIP this</a>)", {}},
      {"entities: display as written, index decoded", &kDefaults,
       R"(<a href="t.htm">Tom &amp; Jerry</a>)",
       TLinkTriple{"sub/t.htm", "page.htm - Tom &amp; Jerry", "Tom & Jerry"}},
      {"encoded tags", &kDefaults, R"(<a href="b.htm">&lt;b&gt;Bold&lt;/b&gt; name</a>)",
       TLinkTriple{"sub/b.htm", "page.htm - &lt;b&gt;Bold&lt;/b&gt; name", "Bold name"}},
      {"&quot; entities", &kDefaults, R"(<a href="q.htm">&quot;Q&quot;</a>)",
       TLinkTriple{"sub/q.htm", "page.htm - &quot;Q&quot;", "Q"}},
      {"double quotes in the text", &kDefaults, R"(<a href="q.htm">say "hi"</a>)",
       TLinkTriple{"sub/q.htm", "page.htm - say 'hi'", "say hi"}},
      {"apostrophe and backslash kept", &kDefaults, R"(<a href="q.htm">it's a\b\</a>)",
       TLinkTriple{"sub/q.htm", R"(page.htm - it's a\b\)", R"(it's a\b\)"}},
      {"real tags in the text", &kDefaults, R"(<a href="c.htm"><code>Close</code>()</a>)",
       TLinkTriple{"sub/c.htm", "page.htm - <code>Close</code>()", "Close()"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ScanLine(*c.settings, c.line, kPage), c.link);
    // What scanning every link must give when the case names no list of its own: the one link, or
    // none.
    std::vector<TLinkTriple> all;
    if (c.link) all.push_back(*c.link);
    EXPECT_EQ(ScanLines(*c.settings, {c.line}, kPage).links, c.allLinks.value_or(all))
        << "scanning every link";
  }
}

// Without a slash in the relative name there is no folder to cut out, so the address stays "b.htm"
// and does not become "/b.htm" or "page.htm/b.htm".
TEST(PageScannerTest, APageAtTheTopHasNoFolderInFront) {
  EXPECT_EQ(ScanLine(kDefaults, R"(<a href="b.htm">B</a>)", {"page.htm", "page.htm"}),
            (TLinkTriple{"b.htm", "page.htm - B", "B"}));
}

TEST(PageScannerTest, PrepareSearchUpperCasesAsciiOnlyAndOnlyOnce) {
  // The byte 0xE9 is no ASCII letter and must come through unchanged. LinkMiddle and LinkEnd are
  // left at their defaults, which shows that those are prepared too.
  TSearchSettings settings{
      .LinkStart = "<a\xe9", .AddressExclusions = {"mailto:"}, .NameExclusions = {"skip\xe9"}};
  PrepareSearch(settings);
  PrepareSearch(settings);
  EXPECT_EQ(settings.LinkStart, "<A\xe9");
  EXPECT_EQ(settings.LinkMiddle, ">");
  EXPECT_EQ(settings.LinkEnd, "</A>");
  EXPECT_EQ(settings.AddressExclusions, std::vector<std::string>{"MAILTO:"});
  EXPECT_EQ(settings.NameExclusions, std::vector<std::string>{"SKIP\xe9"});

  // With regard to case the marks and the lists must stay as written, because the line is then
  // searched as it stands.
  TSearchSettings sensitive = CaseSensitive();
  sensitive.AddressExclusions = {"mailto:"};
  PrepareSearch(sensitive);
  EXPECT_EQ(sensitive.LinkStart, "<a");
  EXPECT_EQ(sensitive.AddressExclusions, std::vector<std::string>{"mailto:"});
}

// Without regard to case only the ASCII letters compare as capitals: the bytes next to
// them in ASCII, and bytes above 127 that differ from a letter in their high bit only,
// must match exactly, wherever they stand in a line.
TEST(PageScannerTest, OnlyAsciiLettersMatchWithoutRegardToCase) {
  TSearchSettings raw;
  // The neighbours of the letters in ASCII are ` before a, { after z, @ before A and [ after Z;
  // 0xE1, 0xFA and 0xC1 are a, z and A with the high bit set. The final m also ends the escape
  // \xc1: a hex digit in its place would be read as part of it.
  raw.NameExclusions = {"`z{a@Z[\xe1\xfa\xc1m"};
  const TSearchSettings settings = Prepared(raw);
  // The two excluded texts change only the case of real letters. Each of the others differs from
  // the entry in a single byte, by 0x20, the distance between a small letter and its capital: `
  // (0x60) becomes @ (0x40), for example. An upper-casing that took too wide a range would make
  // them equal and drop the link.
  const struct {
    std::string text;
    bool excluded;
  } cases[] = {
      {"`z{a@Z[\xe1\xfa\xc1m", true},  {"`Z{A@z[\xe1\xfa\xc1M tail", true},
      {"@z{a@Z[\xe1\xfa\xc1m", false}, {"`z[a@Z[\xe1\xfa\xc1m", false},
      {"`z{a`Z[\xe1\xfa\xc1m", false}, {"`z{a@Z{\xe1\xfa\xc1m", false},
      {"`z{a@Z[\xc1\xfa\xc1m", false}, {"`z{a@Z[\xe1\xda\xc1m", false},
      {"`z{a@Z[\xe1\xfa\xe1m", false},
  };
  // The leads of 0, 1, 5 and 7 bytes shift the text to different offsets, so a conversion that
  // takes several bytes at a time would meet the critical ones in different places.
  for (const std::string lead : {"", "1", "12345", "1234567"}) {
    for (const auto& c : cases) {
      const std::string line = lead + "<a hReF=\"x.htm\">" + c.text + "</A>";
      SCOPED_TRACE(line);
      const auto link = ScanLine(settings, line, kPage);
      EXPECT_EQ(!link, c.excluded);
      if (link) {
        // The text is cut from the line as written, not from its upper-cased form, so the small
        // letters must still be there.
        EXPECT_EQ(link->indexText, c.text);
      }
    }
  }
}

TEST(PageScannerTest, DecodeLinkText) {
  // The order of the steps decides many of these. "&amp;amp;" becomes "&amp;" and then "&", since
  // the search goes back over each replacement. Entity names are matched with regard to case, so
  // "&AMP;" stays. In "a > b <i>c</i>" the first ">" stands before the first "<", which ends tag
  // removal at once and keeps even the complete tags.
  const std::pair<std::string, std::string> cases[] = {
      {"Tom &amp; Jerry", "Tom & Jerry"},
      {"a&nbsp;b", "a b"},
      {"x &gt; y", "x > y"},
      {"a &brvbar; b", "a | b"},
      {"&amp;amp;", "&"},
      {"&amp;lt;", "<"},
      {"&amp;quot;x&amp;quot;", "x"},
      {"&AMP; &Lt;", "&AMP; &Lt;"},
      {"&lt;b&gt;Bold&lt;/b&gt; name", "Bold name"},
      {"<b>unclosed <i", "unclosed <i"},
      {"operator<", "operator<"},
      {"a > b <i>c</i>", "a > b <i>c</i>"},
      {"operator&lt;&lt;", "operator<<"},
      {"&&amp;gt;", "&>"},
      {"&amp;nbsp;&amp;brvbar; &", " | &"},
      {"x &", "x &"},
      {"", ""},
  };
  for (const auto& [text, decoded] : cases) EXPECT_EQ(DecodeLinkText(text), decoded) << text;
}

// DecodeLinkText searches only for the entities that may occur; it must give what
// searching for each of them in turn gives.
TEST(PageScannerTest, DecodeLinkTextAgreesWithThePlainFormOnRandomTexts) {
  // Entities are broken into parts that can join again, also by way of a replacement: "&amp", ";"
  // and "lt;" give "&amp;lt;", then "&lt;", then "<". The lone "a" and "b" after an "&" look like
  // the start of an entity that is not there. The 14 in the loop is the number of pieces and must
  // change with it.
  const std::string pieces[] = {"&",    "amp;", "nbsp;", "lt;", "gt;", "quot;", "brvbar;",
                                "&amp", "\"",   "<",     ">",   "b",   "a",     ";"};
  // A fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 random(11);
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    for (int n = static_cast<int>(random() % 12); n > 0; --n) text += pieces[random() % 14];
    ASSERT_EQ(DecodeLinkText(text), DecodeLinkTextPlain(text)) << text;
  }
}

TEST(PageScannerTest, ScanPageYieldsTheLinksInLineOrder) {
  TTempFolder folder;
  // The first line ends in a carriage return and newline, the second holds a link but begins with
  // a semicolon, and the last has no newline. The first and the last must still give their links,
  // the second none.
  const auto path = folder.Write("page.htm",
                                 "<p><a href=\"a.htm\">A</a></p>\r\n"
                                 ";<a href=\"hidden.htm\">H</a>\n"
                                 "no link here\n"
                                 "<a href=\"b.htm\">B</a>");
  std::vector<TLinkTriple> links;
  const auto result = ScanPage(kDefaults, path, kPage, [&](const TLinkTriple& link) {
    // ScanPage reuses one triple for all lines, so a receiver has to copy what it wants to keep; a
    // kept reference would show later links.
    links.push_back(link);
    return true;
  });
  EXPECT_EQ(result, TScanResult::Done);
  EXPECT_EQ(links, (std::vector<TLinkTriple>{{"sub/a.htm", "page.htm - A", "A"},
                                             {"sub/b.htm", "page.htm - B", "B"}}));
}

// One link's texts must not leak into the next one's: each link of a page is yielded
// as if it were the only one, whatever came before it.
TEST(PageScannerTest, ScanPageYieldsEachLinkOnItsOwn) {
  const std::pair<std::string, TLinkTriple> lines[] = {
      {R"(<a href="a/long/way/down.htm">Tom &amp; Jerry &gt; all</a>)",
       {"sub/a/long/way/down.htm", "page.htm - Tom &amp; Jerry &gt; all", "Tom & Jerry > all"}},
      {R"(<a href="http://x.org/">X</a>)", {"http://x.org/", "page.htm - X", "X"}},
      {R"(<a href="#p">say "a"</a>)", {"sub/page.htm#p", "page.htm - say 'a'", "say a"}},
      {R"(<a href="c.htm"><i>C</i></a>)", {"sub/c.htm", "page.htm - <i>C</i>", "C"}},
      {R"(<a href="d.htm">D</a>)", {"sub/d.htm", "page.htm - D", "D"}},
  };
  std::string text;
  std::vector<TLinkTriple> expected;
  for (const auto& [line, link] : lines) {
    text += line + "\n";
    expected.push_back(link);
  }
  TTempFolder folder;
  std::vector<TLinkTriple> links;
  ScanPage(kDefaults, folder.Write("page.htm", text), kPage, [&](const TLinkTriple& link) {
    links.push_back(link);
    return true;
  });
  EXPECT_EQ(links, expected);
}

TEST(PageScannerTest, ScanPageFailures) {
  TTempFolder folder;
  const auto collect = [](std::vector<std::string>& targets) {
    // The receiver holds a reference to the vector, which must therefore live as long as the scan.
    return [&targets](const TLinkTriple& link) {
      targets.push_back(link.target);
      return true;
    };
  };
  std::vector<std::string> targets;
  EXPECT_EQ(ScanPage(kDefaults, folder.File("missing.htm"), kPage, collect(targets)),
            TScanResult::CannotOpen);
  // A folder in place of a page fails on opening, not later as a read error.
  EXPECT_EQ(ScanPage(kDefaults, folder.Path().string(), kPage, collect(targets)),
            TScanResult::CannotOpen);
  EXPECT_TRUE(targets.empty());

  // The middle line has 2047 bytes, one more than may be read. The link before it has already been
  // handed over when the scan fails, and the one after it is never reached.
  const auto longLine =
      folder.Write("long.htm", "<a href=\"a.htm\">A</a>\n" + std::string(2047, 'x') +
                                   "\n<a href=\"b.htm\">B</a>\n");
  EXPECT_EQ(ScanPage(kDefaults, longLine, kPage, collect(targets)), TScanResult::ReadError);
  EXPECT_EQ(targets, std::vector<std::string>{"sub/a.htm"});

  const auto twoLinks =
      folder.Write("two.htm", "<a href=\"a.htm\">A</a>\n<a href=\"b.htm\">B</a>\n");
  // A receiver that returns false ends the scan at that link, so the second line gives no call.
  int yielded = 0;
  EXPECT_EQ(ScanPage(kDefaults, twoLinks, kPage,
                     [&](const TLinkTriple&) {
                       ++yielded;
                       return false;
                     }),
            TScanResult::Stopped);
  EXPECT_EQ(yielded, 1);
}

// The settings a Save may read, as read: the differential tests below prepare them for
// the fast form and hand them as they are to the plain one.
std::vector<TSearchSettings> SettingsAsRead() {
  TSearchSettings excluding;
  excluding.AddressExclusions = {"", "mailto:", "http://ex", "#"};
  excluding.NameExclusions = {"skip", "&amp;", ""};
  TSearchSettings caseSensitiveExcluding = excluding;
  caseSensitiveExcluding.CaseSensitive = true;
  TSearchSettings ownMarks;  // texts of several bytes, in mixed case, one of them empty
  ownMarks.LinkStart = "<Link";
  ownMarks.LinkMiddle = "]]";
  // An empty LinkEnd is found right where the text begins, so each link found has an empty text.
  ownMarks.LinkEnd = "";
  // An empty LinkStart is found in any line. An empty LinkMiddle is found at the start of the
  // address, so the text begins there: <a href="x.htm">X</a> gives the text x.htm">X and, without
  // the quote, the index text x.htm>X.
  TSearchSettings noStart;
  noStart.LinkStart = "";
  noStart.LinkMiddle = "";
  // The position in this list is the number that a failure message prints after "settings".
  return {{}, CaseSensitive(), excluding, caseSensitiveExcluding, ownMarks, noStart};
}

// The assertion leaves only this function when it fails, so callers must ask HasFatalFailure()
// after each call to stop at the first bad line.
void ExpectScanLineAgreesWithThePlainForm(const std::vector<TSearchSettings>& settings,
                                          std::string_view line) {
  // One page in a folder and one at the top, for both ways of building a local address.
  static const TScannedPage pages[] = {{"sub/page.htm", "page.htm"}, {"top.htm", "top.htm"}};
  for (std::size_t k = 0; k < settings.size(); ++k) {
    // Only the fast form gets prepared settings. The plain one upper-cases for itself, so the
    // comparison covers PrepareSearch as well.
    const auto prepared = Prepared(settings[k]);
    for (const auto& page : pages)
      ASSERT_EQ(ScanLine(prepared, line, page), ScanLinePlain(settings[k], line, page))
          << "settings " << k << ", page " << page.relativeName << ", line: " << line;
  }
}

}  // namespace

// ScanLine skips lines without =", upper-cases into storage it keeps, looks exclusions
// up in sorted sets and decodes only the entities a text may hold: on lines made of the
// pieces that steer it, it must give what the steps taken one by one give.
TEST(PageScannerTest, ScanLineAgreesWithThePlainFormOnRandomLines) {
  // Some pieces are near misses or halves: "href=" followed by a quote makes a whole attribute,
  // while =" alone passes the quick check for a possible link without there being an HREF.
  const std::string pieces[] = {
      "<a ",     "<A ",   "<abbr>", "href=\"",   "HREF=\"", "Href = \"", "href='",   "href=",
      "\"",      "'",     ">",      "]]",        "</a>",    "</A>",      "<link",    "<LINK",
      "#",       "x.htm", "sub/",   "\\",        "http:",   "hTTp:",     "HTTPS:",   "ftp:",
      "mailto:", "&amp;", "&lt;",   "&gt;",      "&quot;",  "&nbsp;",    "&brvbar;", "&",
      "skip",    "SKIP",  "<b>",    "</b>",      "<",       " ",         "text",     "\xC3\xA9",
      ";",       "<!--",  "-->",    "<![CDATA[", "]]>",     "<script>",  "='",       "=\""};
  const auto settings = SettingsAsRead();
  std::mt19937 random(35);
  for (int i = 0; i < 20000; ++i) {
    std::string line;
    for (int n = static_cast<int>(random() % 16); n > 0; --n)
      line += pieces[random() % std::size(pieces)];
    ExpectScanLineAgreesWithThePlainForm(settings, line);
    if (HasFatalFailure()) return;
  }
}

// The same on lines as pages hold them: tags over two lines, comments, script and
// CDATA, entities, tags and attributes in capitals, values without quotes; and on
// every line of generated pages shaped like those of documentation generators.
TEST(PageScannerTest, ScanLineAgreesWithThePlainFormOnRealShapedLines) {
  // ScanLine knows nothing of comments, scripts or the leading semicolon, which ScanPage handles,
  // so links in such lines count here too. The input line holds =" but no HREF, and so gets past
  // the quick check only to be refused later.
  const std::string lines[] = {
      R"(<p>See <a class="ref" href="../lib/x.htm#part">the &lt;x&gt; &amp; y</a>.</p>)",
      R"(<a)",
      R"(   href="split.htm">split over lines</a>)",
      R"(<!-- <a href="commented.htm">old</a> -->)",
      R"(<script>document.write('<a href="w.htm">' + "q" + '</a>');</script>)",
      R"(<![CDATA[<a href="cdata.htm">c</a>]]>)",
      R"(<A HREF="UPPER.HTM"><B>Upper</B> case</A>)",
      R"(<a href=unquoted.htm>no quotes</a> then <a href="q.htm">quoted</a>)",
      R"(<a href='single.htm'>single quotes</a>)",
      R"(<a title="t" href="http://example.org/a?b=c">remote</a>)",
      R"(<a href="mailto:someone@example.org">mail</a>)",
      R"(<a href="">empty</a>)",
      R"(<a href="#top">&quot;Top&quot; &nbsp;&brvbar;</a>)",
      R"(<td><a href="x.htm">&amp;lt;b&amp;gt;encoded&amp;lt;/b&amp;gt;</a></td>)",
      R"(<a href="y.htm">text "quoted" it's \back</a>)",
      R"(;<a href="comment.htm">a line that begins with a semicolon</a>)",
      R"(<input value="=&quot;"> no link)",
      "<a href=\"tab.htm\">\ttab\tand\xC3\xA9</a>",
  };
  const auto settings = SettingsAsRead();
  for (const auto& line : lines) {
    ExpectScanLineAgreesWithThePlainForm(settings, line);
    if (HasFatalFailure()) return;
  }
  TTempFolder folder;
  for (const auto& page : WriteGeneratedHelpTree(folder.Path() / "tree", 20, 6000, 7)) {
    // Binary mode keeps a carriage return at the end of a line on every platform, so both forms
    // are given the bytes as they are in the file.
    std::ifstream in(page.path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      ExpectScanLineAgreesWithThePlainForm(settings, line);
      if (HasFatalFailure()) return;
    }
  }
}

/*
 * Checks the all-links scan of a page, from single lines up to whole files, together with white
 * space folding, reference decoding, line reading, substring search and the hash set. The scanner
 * cases feed lines through Scan with settings that have passed PrepareSearch, then compare what
 * the TCollected sink holds: links, line numbers, title. Fast text helpers are compared on random
 * texts with a plain reference, such as string_view::find. Reader and whole-page cases write real
 * files into a temporary folder, and one scans in a forked child. The random seeds are fixed, so a
 * failing text comes back on the next run.
 */
#include "AllLinksScanner.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "CharacterReferences.h"
#include "CollectedLinks.h"
#include "PageLineReader.h"
#include "ScanText.h"
#include "TempFolder.h"

// PrintTo(TLinkTriple) is in PageScanner_test.cpp, linked into the same test.

namespace {

using TLinks = std::vector<TLinkTriple>;

// Takes its settings by value and switches AllLinks on before PrepareSearch, so that whatever is
// prepared from them is prepared for this mode.
TSearchSettings Prepared(TSearchSettings settings) {
  settings.AllLinks = true;
  PrepareSearch(settings);
  return settings;
}

const TSearchSettings kDefaults = Prepared({});
const TSearchSettings kExcluding =
    Prepared({.AddressExclusions = {"mailto:"}, .NameExclusions = {"skip"}});
// The folder of the first string is what relative addresses are resolved against; the second
// string leads the told text. "#top" therefore becomes "sub/page.htm#top".
const TScannedPage kPage{"sub/page.htm", "page.htm"};

TCollected Scan(const std::vector<std::string>& lines,
                const TSearchSettings& settings = kDefaults) {
  return ScanLines(settings, lines, kPage);
}

// The triple expected for an address relative to the page's folder: Local("a.htm", "A", "A") is
// {"sub/a.htm", "page.htm - A", "A"}. `text` keeps its character references as written, while
// `index` has them decoded, so the two differ where a link text holds references.
TLinkTriple Local(const std::string& address, const std::string& text, const std::string& index) {
  return {"sub/" + address, "page.htm - " + text, index};
}

TEST(AllLinksScannerTest, FindsEveryLinkOfAPage) {
  const struct {
    const char* name;
    std::vector<std::string> lines;
    TLinks links;
    // Cases that name no settings take the defaults; the exclusions case points to kExcluding
    // instead.
    const TSearchSettings* settings = &kDefaults;
  } cases[] = {
      {"three links on a line",
       {R"(<p><a href="a.htm">A</a>, <a href="b.htm">B</a> and <a href="c.htm">C</a></p>)"},
       {Local("a.htm", "A", "A"), Local("b.htm", "B", "B"), Local("c.htm", "C", "C")}},
      {"<abbr> and <address> open no link",
       {R"(<abbr href="x.htm">X</a><address href="y.htm">Y</a><a href="z.htm">Z</a>)"},
       {Local("z.htm", "Z", "Z")}},
      {"<link>, <base> and a bare href are no links",
       {R"(<link href="style.css"><base href="up/"><span href="s.htm">S</span>)",
        R"(<a/href="slash.htm">Slash</a>)"},
       {Local("slash.htm", "Slash", "Slash")}},
      {"quotes, blanks around =, other attributes first",
       {R"(<a class="x" href = 'one.htm' title="t">One</a><a	href="two.htm">Two</a>)"},
       {Local("one.htm", "One", "One"), Local("two.htm", "Two", "Two")}},
      {"an attribute that ends in href is another one",
       {R"(<a data-href="no.htm" href="yes.htm">Yes</a>)"},
       {Local("yes.htm", "Yes", "Yes")}},
      {"an anchor without href is passed over",
       {R"(<a name="top"></a><a id="x" href="#top">Top</a>)"},
       {{"sub/page.htm#top", "page.htm - Top", "Top"}}},
      {"an unquoted address",
       {R"(<a href=plain.htm>Plain</a>)"},
       {Local("plain.htm", "Plain", "Plain")}},
      {"a text over three lines, then a link after it",
       {R"(<a href="x.htm">the first)", "  second  ", R"(third</a> <a href="y.htm">Y</a>)"},
       {Local("x.htm", "the first second third", "the first second third"),
        Local("y.htm", "Y", "Y")}},
      {"a text that the page ends in is dropped", {R"(<a href="x.htm">never ends)", "still"}, {}},
      {"each link once per page, the first",
       {R"(<a href="x.htm">X</a><a href="x.htm">X</a>)", R"(<a href="x.htm"> X </a>)",
        R"(<a href="x.htm">Other</a>)"},
       {Local("x.htm", "X", "X"), Local("x.htm", "Other", "Other")}},
      {"character references and white space",
       {"<a href=\"r.htm\">it&#8217;s&nbsp;&#x27;q&#X27;\t&hellip; &copy;&#150; &#0; &foo; "
        "&amp;eacute;</a>"},
       {Local("r.htm",
              "it&#8217;s&nbsp;&#x27;q&#X27; &hellip; &copy;&#150; &#0; &foo; &amp;eacute;",
              "it\u2019s 'q' \u2026 \u00a9\u2013 \ufffd &foo; \u00e9")}},
      {"exclusions, also of a text over lines",
       {R"(<a href="MAILTO:me">Me</a><a href="x.htm">Skip)", R"(this</a><a href="y.htm">Y</a>)"},
       {Local("y.htm", "Y", "Y")},
       &kExcluding},
  };
  // Some results need tracing. A repeated link is dropped by address and folded text together, so
  // " X " repeats "X" but "Other" is kept. In the index text "&#150;" is looked up at 150 - 128 =
  // 22 in the Windows table and gives U+2013, "&#0;" gives U+FFFD, the unknown "&foo;" stays, and
  // "&amp;eacute;" is decoded twice, first to "&eacute;" and then to the letter.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Scan(c.lines, *c.settings).links, c.links);
  }
}

TEST(AllLinksScannerTest, ALinkIsToldWithTheLineItsTextEndsOn) {
  const auto collected =
      Scan({"<a href=\"a.htm\">A</a>", "", "<a href=\"b.htm\">B", "</a><a href=\"c.htm\">C</a>"});
  EXPECT_EQ(collected.lines, (std::vector<long>{1, 4, 4}));
}

TEST(AllLinksScannerTest, ALinkTextLongerThan64KiBIsDropped) {
  const std::string part(16 * 1024, 'x');
  // Four parts and the three blanks that join them.
  const auto fits = Scan({"<a href=\"a.htm\">" + part, part, part, part.substr(3) + "</a>"});
  // An ASSERT, because the next line reads links[0]. The text is 3 * 16384 + 3 + 16381 = 65536
  // bytes, exactly the limit.
  ASSERT_EQ(fits.links.size(), 1u);
  EXPECT_EQ(fits.links[0].indexText.size(), kLinkTextLongest);
  // One byte more than above: 3 * 16384 + 3 + 16382 = 65537. Dropping that text must not end the
  // scan, so the link on the following line is still expected.
  const auto over = Scan({"<a href=\"a.htm\">" + part, part, part, part.substr(2) + "</a>",
                          "<a href=\"b.htm\">B</a>"});
  EXPECT_EQ(over.links, TLinks{Local("b.htm", "B", "B")});
}

// The title counts until the first anchor with an href has been seen; an anchor with only a name,
// or a <link>, does not close that window. Its text is folded and decoded like a link text, and
// one that folds to nothing is told as no title.
TEST(AllLinksScannerTest, TheTitleBeforeTheFirstLinkNamesThePage) {
  const struct {
    const char* name;
    std::vector<std::string> lines;
    std::optional<std::string> title;
  } cases[] = {
      {"one line",
       {"<html><head><TITLE>Tom &amp; Jerry&#8217;s</TITLE></head>", "<a href=\"x\">X</a>"},
       "Tom & Jerry\u2019s"},
      {"over lines", {"<title>", "  The   class", "list</title>"}, "The class list"},
      {"on the line of the first link", {"<title>T</title><a href=\"x\">X</a>"}, "T"},
      {"after the first link", {"<a href=\"x\">X</a><title>T</title>"}, std::nullopt},
      {"a line after the first link", {"<a href=\"x\">X</a>", "<title>T</title>"}, std::nullopt},
      {"after a link text over lines", {"<a href=\"x\">X", "</a><title>T</title>"}, std::nullopt},
      {"after an anchor without href", {"<a name=\"top\"></a><title>T</title>"}, "T"},
      {"after a <link> of the head", {"<link href=\"s.css\">", "<title>T</title>"}, "T"},
      {"no title", {"<a href=\"x\">X</a>"}, std::nullopt},
      {"an empty title", {"<title> </title>"}, std::nullopt},
      {"<titles> is no title", {"<titles>T</titles>"}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Scan(c.lines).title, c.title);
  }
}

TEST(AllLinksScannerTest, TheSinkCanStopTheScan) {
  TCollected collected;
  // Both links stand on one line, so the refusal after the first has to take effect in the middle
  // of a line, and Line passes it on to its caller as false.
  collected.stopAfter = 1;
  TAllLinksScanner scanner(kDefaults, kPage, collected);
  EXPECT_FALSE(scanner.Line(R"(<a href="a">A</a><a href="b">B</a>)", 1));
  EXPECT_EQ(collected.links.size(), 1u);
}

// The scan decodes a link text after folding its white space: decoding the folded
// text must give what decoding the text as written gives. Texts of references, tags,
// quotes and white space of every kind, entities broken by white space among them.
TEST(CharacterReferencesTest, DecodingAFoldedTextGivesWhatDecodingTheTextGives) {
  // The loose pieces let references arise by chance: "&", "amp", ";" join to "&amp;", and "&amp;",
  // "lt", ";" give "&amp;lt;", which decodes to "&lt;" and then to "<".
  const std::string_view pieces[] = {"&amp;", "&nbsp;", "&lt;",     "&gt;", "&quot;", "&#32;",
                                     "&#10;", "&#x9;",  "&hellip;", "&",    "#",      ";",
                                     "amp",   "<",      ">",        "<b>",  "\"",     " ",
                                     "\n",    "\t",     "\r",       "\f",   "a",      "lt"};
  std::mt19937 random(13);
  for (int i = 0; i < 50000; ++i) {
    std::string text;
    for (int k = random() % 10; k > 0; --k) text += pieces[random() % std::size(pieces)];
    std::string folded = text;
    FoldWhiteSpace(folded);
    DecodeEveryReference(folded);
    // This copy is not folded first, so the two results can agree only if DecodeEveryReference
    // also folds the white space it meets or uncovers.
    std::string decoded = text;
    DecodeEveryReference(decoded);
    ASSERT_EQ(folded, decoded) << text;
  }
}

// Names come without "&" and ";", as NamedReference cuts them out. Case matters, so "Amp" is not
// "amp"; one name may give two code points; and an empty result means an unknown name, which the
// decoder leaves as written.
TEST(CharacterReferencesTest, NamedReferencesComeFromTheTableOfHtml) {
  EXPECT_EQ(NamedCharacters("amp"), "&");
  EXPECT_EQ(NamedCharacters("AElig"), "\u00c6");
  EXPECT_EQ(NamedCharacters("zwnj"), "\u200c");
  EXPECT_EQ(NamedCharacters("NotNestedGreaterGreater"), "\u2aa2\u0338");
  EXPECT_EQ(NamedCharacters("nosuchname"), "");
  EXPECT_EQ(NamedCharacters("Amp"), "");
}

TEST(CharacterReferencesTest, FoldWhiteSpace) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {" \t\r\n ", ""}, {"a", "a"}, {"  a  b\t\tc \n", "a b c"}, {"a\fb", "a b"}};
  // Copies each pair, since the fold works in place and the table is const.
  for (auto [text, folded] : cases) {
    FoldWhiteSpace(text);
    EXPECT_EQ(text, folded);
  }
}

// The fold passes over what needs no change sixteen characters at a time: it must
// give what folding one character at a time gives, whatever the place of the first
// change (in the first vector, the next, at a vector's edge, at either end).
TEST(CharacterReferencesTest, FoldWhiteSpaceAgreesWithFoldingACharacterAtATime) {
  // The reference: white space adds a blank only after a character that is not one, so leading
  // white space vanishes and a run gives one blank. At most one blank can then be left at the end
  // to remove.
  const auto folded = [](const std::string& text) {
    std::string out;
    for (const char c : text) {
      const bool white = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
      if (!white)
        out += c;
      else if (!out.empty() && out.back() != ' ')
        out += ' ';
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  };
  std::mt19937 random(9);
  for (int i = 0; i < 50000; ++i) {
    // Lengths 0 to 79 reach both ways of FirstFold: byte by byte below 17, by vectors from 17 on.
    // With 40 characters the vectors start at 0, 16 and 23; the last overlaps the one before and
    // masks out the 9 places already looked at.
    std::string text(random() % 80, ' ');
    // Mostly letters, so that texts needing no change are frequent.
    for (char& c : text) c = random() % 6 == 0 ? " \t\n\r\f\v"[random() % 6] : 'a' + random() % 3;
    std::string fast = text;
    FoldWhiteSpace(fast);
    ASSERT_EQ(fast, folded(text)) << text;
  }
}

// Lines of a page as the reader gives them, with a limit of 8 bytes a line.
TEST(PageLineReaderTest, ReadsLinesOfAnyLengthUpToItsLimit) {
  const struct {
    const char* name;
    std::string file;
    std::vector<std::string> lines;
    TPageLineReader::TRead last;
  } cases[] = {
      {"empty file", "", {}, TPageLineReader::TRead::End},
      {"LF and CR LF; a last line without its end",
       "a\r\nbb\n\nccc",
       {"a", "bb", "", "ccc"},
       TPageLineReader::TRead::End},
      {"eight bytes and CR LF", "12345678\r\nx\n", {"12345678", "x"}, TPageLineReader::TRead::End},
      {"nine bytes are too long",
       "ok\n123456789\nnot read\n",
       {"ok"},
       TPageLineReader::TRead::TooLong},
      {"nine bytes without a line end", "123456789", {}, TPageLineReader::TRead::TooLong},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder folder;
    // The limit counts the line without its end: "12345678\r\n" passes with eight bytes, while
    // "123456789" fails.
    TPageLineReader reader(8);
    ASSERT_TRUE(reader.Open(folder.Write("page.htm", c.file)));
    std::vector<std::string> lines;
    std::string line;
    auto read = TPageLineReader::TRead::Line;
    while ((read = reader.Next(line)) == TPageLineReader::TRead::Line) lines.push_back(line);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(read, c.last);
    if (read == TPageLineReader::TRead::TooLong) {
      EXPECT_EQ(reader.LineNumber(), static_cast<long>(c.lines.size()) + 1);
    }
  }
}

TEST(PageLineReaderTest, ALineAcrossManyReadBlocksComesBackWhole) {
  TTempFolder folder;
  std::string longLine;
  // Running numbers instead of one repeated letter, so that a block read twice or put in the wrong
  // place changes the text.
  for (int i = 0; longLine.size() < 200 * 1024; ++i) longLine += std::to_string(i) + ",";
  TPageLineReader reader;
  ASSERT_TRUE(reader.Open(folder.Write("page.htm", "a\n" + longLine + "\r\nz")));
  std::string line;
  EXPECT_EQ(reader.Next(line), TPageLineReader::TRead::Line);
  EXPECT_EQ(reader.Next(line), TPageLineReader::TRead::Line);
  EXPECT_EQ(line, longLine);
  EXPECT_EQ(reader.Next(line), TPageLineReader::TRead::Line);
  EXPECT_EQ(line, "z");
}

// A line at the limit whose end falls on the boundary of two read blocks.
TEST(PageLineReaderTest, ALineAtItsLimitAcrossTwoReadBlocks) {
  // One byte short of a block, so for a file that starts with `full` and "\r\n" the CR is the last
  // byte of the first block and the LF the first byte of the second. The CR must not be counted
  // against the limit before the LF is seen.
  constexpr std::size_t kLongest = TBlockLineReader::kBlockSize - 1;
  const std::string full(kLongest, 'x');
  const struct {
    const char* name;
    std::string file;
    std::vector<std::size_t> sizes;  // of the lines read, each all 'x' but a last "z"
    TPageLineReader::TRead last;
  } cases[] = {
      {"CR ends the first block, LF begins the next",
       full + "\r\nz",
       {kLongest, 1},
       TPageLineReader::TRead::End},
      {"LF begins the next block", full + "\nz", {kLongest, 1}, TPageLineReader::TRead::End},
      {"a last line at the limit", full, {kLongest}, TPageLineReader::TRead::End},
      {"one byte more before the LF", full + "x\nz", {}, TPageLineReader::TRead::TooLong},
      {"one byte more before the CR LF", full + "x\r\nz", {}, TPageLineReader::TRead::TooLong},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder folder;
    TPageLineReader reader(kLongest);
    ASSERT_TRUE(reader.Open(folder.Write("page.htm", c.file)));
    std::vector<std::size_t> sizes;
    std::string line;
    auto read = TPageLineReader::TRead::Line;
    while ((read = reader.Next(line)) == TPageLineReader::TRead::Line) {
      // Checks the content as well as the size: a CR left on a line would be neither 'x' nor 'z'.
      EXPECT_EQ(line.find_first_not_of(line.size() == 1 ? 'z' : 'x'), std::string::npos);
      sizes.push_back(line.size());
    }
    EXPECT_EQ(sizes, c.sizes);
    EXPECT_EQ(read, c.last);
  }
}

TEST(PageLineReaderTest, OnlyRegularFilesOpen) {
  TTempFolder folder;
  TPageLineReader reader;
  EXPECT_FALSE(reader.Open(folder.File("missing.htm")));
  // POSIX lets a directory be opened for reading, so refusing it takes a look at the file type,
  // not just a successful open.
  EXPECT_FALSE(reader.Open(folder.Path().string()));
  const auto fifo = folder.File("fifo.htm");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(reader.Open(fifo));  // would block for ever
}

TEST(ScanPageAllLinksTest, APageOnOneFiveMegabyteLineGivesAllItsLinks) {
  TTempFolder folder;
  const auto path = folder.File("one-line.htm");
  int written = 0;
  {
    // The inner block closes the stream, which flushes the page to disk before the scan opens it.
    std::ofstream page(path, std::ios::binary);
    page << "<html><head><title>One line</title><link href=\"style.css\"></head><body>";
    // `written` is raised after each link, so it ends as their number and the last address is
    // p(written - 1).htm. Addresses differ, so no link is dropped as a repeat.
    for (std::size_t size = 0; size < 5'000'000; ++written) {
      const std::string link = "<p>Text <a href=\"p" + std::to_string(written) + ".htm\">Page " +
                               std::to_string(written) + "</a> and more text.</p>";
      page << link;
      size += link.size();
    }
    page << "</body></html>";
  }
  TCollected collected;
  const auto scan = ScanPageAllLinks(kDefaults, path, kPage, collected);
  EXPECT_EQ(scan.result, TScanResult::Done);
  EXPECT_EQ(collected.title, "One line");
  ASSERT_EQ(collected.links.size(), static_cast<std::size_t>(written));
  EXPECT_EQ(collected.links.back(),
            Local("p" + std::to_string(written - 1) + ".htm", "Page " + std::to_string(written - 1),
                  "Page " + std::to_string(written - 1)));
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(UNDER_ADDRESS_SANITIZER)
// GCC defines __SANITIZE_ADDRESS__, while Clang answers through __has_feature; either one sets
// this.
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

// The page is scanned in a child process, whose peak memory the parent reads.
TEST(ScanPageAllLinksTest, A100MegabytePageWithoutLineBreakStaysInBoundedMemory) {
  TTempFolder folder;
  const auto path = folder.File("huge.htm");
  {
    std::ofstream page(path, std::ios::binary);
    // A complete link at the start of the overlong line: it must not be told, because the line is
    // refused as a whole.
    page << "<a href=\"first.htm\">First</a>";
    // Written piece by piece, so that the parent does not hold the page and pass that memory on to
    // the forked child.
    const std::string chunk(1 << 20, 'x');
    for (int i = 0; i < 100; ++i) page << chunk;
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TCollected collected;
    const auto scan = ScanPageAllLinks(kDefaults, path, kPage, collected);
    const bool asExpected =
        scan.result == TScanResult::TooLong && scan.line == 1 && collected.links.empty();
    // The child reports by exit status, since a gtest failure recorded in it would not reach the
    // parent. _exit also keeps it from returning into gtest and running the remaining tests a
    // second time, and from flushing output buffers copied from the parent.
    _exit(asExpected ? 0 : 1);
  }
  int status = 0;
  rusage usage{};
  // wait4 gives the usage of this one child, where RUSAGE_CHILDREN would give the largest of all
  // children waited for.
  ASSERT_EQ(wait4(child, &status, 0, &usage), child);
  // An exit status has a meaning only after a normal exit; a child killed by a signal fails here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a message for the line, no link from it";
  // The line is held up to its limit of 64 MiB, never the whole page. AddressSanitizer
  // keeps freed blocks in quarantine and adds its shadow: the figure means nothing there.
  if (kUnderAddressSanitizer) GTEST_SKIP() << "peak memory is measured without AddressSanitizer";
  // Linux counts ru_maxrss in kilobytes, so the bound is 100 MiB. The page is slightly larger than
  // that, so holding it whole would fail, while a 64 MiB line leaves 36 MiB for the rest.
  EXPECT_LT(usage.ru_maxrss, 100 * 1024) << "peak kilobytes";
}

TEST(ScanPageAllLinksTest, FailuresNameTheLine) {
  TTempFolder folder;
  TCollected none;
  EXPECT_EQ(ScanPageAllLinks(kDefaults, folder.File("missing.htm"), kPage, none).result,
            TScanResult::CannotOpen);
  EXPECT_EQ(none.starts, 0) << "a page that cannot be opened has no start";
}

// FindText must find what string_view::find finds: texts of few letters, so that the
// first byte stands often and the rest differs, needles at the very end, and starts
// past it.
TEST(ScanTextTest, FindTextAgreesWithFind) {
  std::mt19937 random(7);
  // "<<A" and "AAA" can match one byte after a false start, as in "<<<A". The empty needle is
  // found at `from` itself, unless that lies past the end.
  const std::string_view needles[] = {"<A", "</A>", "HREF", ">", "", "<<A", "AAA"};
  for (int i = 0; i < 50000; ++i) {
    std::string text(random() % 24, ' ');
    // R, E and F are not among the letters, so "HREF" must give npos however often its H appears.
    for (char& c : text) c = "<A/>H"[random() % 5];
    const auto what = needles[random() % std::size(needles)];
    // Starts go up to 27 and texts to 23 characters, so some searches begin past the end.
    const std::size_t from = random() % 28;
    ASSERT_EQ(FindText(text, what, from), std::string_view(text).find(what, from))
        << text << " / " << what << " from " << from;
  }
}

TEST(HashSetTest, KeepsEachHashOnceThroughItsGrowth) {
  THashSet set;
  std::mt19937_64 random(3);
  std::vector<std::uint64_t> hashes{0, 2, 64, 128};  // 0 stands for 1, which is not given
  // Setting bit 1 keeps the random hashes from being 0 or 1, which the set does not tell apart.
  for (int i = 0; i < 100000; ++i) hashes.push_back(random() | 2);
  for (const auto hash : hashes) ASSERT_TRUE(set.Insert(hash)) << hash;
  // A separate pass after all insertions: a hash lost while the table grew would be taken as new
  // here.
  for (const auto hash : hashes) ASSERT_FALSE(set.Insert(hash)) << hash;
  EXPECT_FALSE(set.Insert(1)) << "a hash of 0 is kept as 1";
}

TEST(HashSetTest, ContainsWhatWasInsertedAndInsertsNothing) {
  THashSet set;
  EXPECT_FALSE(set.Contains(5)) << "an empty set";
  std::mt19937_64 random(4);
  std::vector<std::uint64_t> in{0}, out;
  // Odd turns go to `in`, even ones to `out`, 5000 each, besides the 0 already in `in`.
  for (int i = 0; i < 10000; ++i) (i % 2 ? in : out).push_back(random() | 2);
  for (const auto hash : in) set.Insert(hash);
  for (const auto hash : in) ASSERT_TRUE(set.Contains(hash)) << hash;
  for (const auto hash : out) ASSERT_FALSE(set.Contains(hash)) << hash;
  EXPECT_TRUE(set.Contains(1)) << "a hash of 0 is kept as 1";
  // Insert returns true only for a new hash, so this shows that the Contains calls above left
  // nothing behind.
  for (const auto hash : out) ASSERT_TRUE(set.Insert(hash)) << hash << " was not inserted";
}

}  // namespace

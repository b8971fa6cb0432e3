/*
 * Checks how ReadSearchSettings turns the text of a setfind.ini into a TSearchSettings, and what
 * it reports when the reading fails. The table tests write a case's text to a file in a new
 * temporary folder, read it into settings that still hold their defaults, and compare the fields
 * the case is about. One table covers the link texts, the exclusion blocks and the length limit,
 * and three smaller ones cover the switches that follow the older keys. Two further tests read a
 * file that does not exist and the shipped one.
 */
#include "SearchSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Messages.h"
#include "TempFolder.h"

namespace {

using TList = std::vector<std::string>;

// A file's text and what reading it must give. The cases fill the fields by position, so a field
// added or moved here shifts the values of the whole table. An empty `messages` also says that the
// file is read whole.
struct TSettingsCase {
  const char* name;
  std::string file;
  bool caseSensitive;
  std::string start, middle, end;
  TList addresses, names;
  TList messages;
};

// As long as the longest line allowed. Cut by 6 it makes "begin=" plus 1016 bytes, a line of
// exactly 1022; cut by 5 the line has 1023 and is refused.
const std::string kLong1022(1022, 'x');

// The texts of the messages reading the file gives, as the user sees them.
TList Messages(const TReadOutcome& outcome) {
  const auto text = SettingsMessageText(outcome);
  // No text becomes an empty list, not a list of one empty string, so that it equals the `{}` of a
  // case without messages.
  return text.empty() ? TList{} : TList{text};
}

// Compares the case flag, the three link texts and the two exclusion lists. The switches such as
// AllLinks are left out, so a test that cares about them must check them itself.
void ExpectSettings(const TSearchSettings& actual, const TSearchSettings& expected) {
  EXPECT_EQ(actual.CaseSensitive, expected.CaseSensitive);
  EXPECT_EQ(actual.LinkStart, expected.LinkStart);
  EXPECT_EQ(actual.LinkMiddle, expected.LinkMiddle);
  EXPECT_EQ(actual.LinkEnd, expected.LinkEnd);
  EXPECT_EQ(actual.AddressExclusions, expected.AddressExclusions);
  EXPECT_EQ(actual.NameExclusions, expected.NameExclusions);
}

TEST(SearchSettingsTest, ReadsKeysAndBlocksAsTheFileSays) {
  // Empty lines matter inside a block: "http:", an empty line, ";comment" and "mailto:" give four
  // entries, the middle two empty. For the same reason "A\n" in a block without an end line gives
  // "A" and "", because the text after the last line break counts as one more line.
  const TSettingsCase cases[] = {
      {"empty file keeps the defaults", "", false, "<a", ">", "</a>", {}, {}, {}},
      {"the three texts and case",
       "casesensitive=1\nbegin=<A\nmiddle=\">\nend=</A>\n",
       true,
       "<A",
       "\">",
       "</A>",
       {},
       {},
       {}},
      {"casesensitive=0 leaves it false",
       "casesensitive=0\n",
       false,
       "<a",
       ">",
       "</a>",
       {},
       {},
       {}},
      {"casesensitive=10 holds casesensitive=1",
       "casesensitive=10\n",
       true,
       "<a",
       ">",
       "</a>",
       {},
       {},
       {}},
      {"empty value", "begin=\n", false, "", ">", "</a>", {}, {}, {}},
      {"blanks are kept", "begin= <a \n", false, " <a ", ">", "</a>", {}, {}, {}},
      {"a key anywhere in a line", "legend=</b>\n", false, "<a", ">", "</b>", {}, {}, {}},
      {"the first test wins", "casesensitive=1 begin=<x\n", true, "<a", ">", "</a>", {}, {}, {}},
      {"a later value replaces an earlier",
       "begin=<b\r\nbegin=<c\r\n",
       false,
       "<c",
       ">",
       "</a>",
       {},
       {},
       {}},
      {"a semicolon line outside a block is empty",
       ";begin=<x\n",
       false,
       "<a",
       ">",
       "</a>",
       {},
       {},
       {}},
      {"address block with an empty line in it",
       "..noifadressbegin..\nhttp:\n\n;comment\nmailto:\n..endnoifadressbegin..\n",
       false,
       "<a",
       ">",
       "</a>",
       {"http:", "", "", "mailto:"},
       {},
       {}},
      {"lines inside a block are not keys",
       "..noifnamebegin..\nbegin=<x\n..endnoifnamebegin..\n",
       false,
       "<a",
       ">",
       "</a>",
       {},
       {"begin=<x"},
       {}},
      {"two name blocks add up",
       "..noifnamebegin..\nA\n..endnoifnamebegin..\n"
       "..noifnamebegin..\nB\n..endnoifnamebegin..\n",
       false,
       "<a",
       ">",
       "</a>",
       {},
       {"A", "B"},
       {}},
      {"an unterminated block ending with a line break gets an empty entry",
       "..noifnamebegin..\nA\n",
       false,
       "<a",
       ">",
       "</a>",
       {},
       {"A", ""},
       {}},
      {"an unterminated block without the line break",
       "..noifnamebegin..\nA",
       false,
       "<a",
       ">",
       "</a>",
       {},
       {"A"},
       {}},
      {"an end line outside a block is ignored",
       "..endnoifadressbegin..\nend=</x>\n",
       false,
       "<a",
       ">",
       "</x>",
       {},
       {},
       {}},
      {"a line of 1022 bytes is read",
       "begin=" + kLong1022.substr(6) + "\n",
       false,
       kLong1022.substr(6),
       ">",
       "</a>",
       {},
       {},
       {}},
      {"a line of 1023 bytes stops the reading; earlier lines stay",
       "end=</x>\nbegin=" + kLong1022.substr(5) + "\nmiddle=]\n",
       false,
       "<a",
       ">",
       "</x>",
       {},
       {},
       {"Error read setfind.ini !!!"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder folder;
    const auto path = folder.Write("setfind.ini", c.file);
    // New for each case: the reader resets CaseSensitive alone, so link texts and list entries
    // would otherwise carry over from the case before.
    TSearchSettings settings;
    const auto outcome = ReadSearchSettings(settings, path);
    EXPECT_EQ(SettingsWhole(outcome), c.messages.empty());
    // The braces fill the first six members of TSearchSettings in their declared order, and the
    // others keep their defaults.
    ExpectSettings(settings, {c.caseSensitive, c.start, c.middle, c.end, c.addresses, c.names});
    EXPECT_EQ(Messages(outcome), c.messages);
    if (!c.messages.empty()) {  // the line that stopped it, and why
      EXPECT_EQ(outcome.detail, path + ", line 2: the line is longer than 1022 bytes");
    }
  }
}

// The older keys return before the switches are looked at. So "begin=<a alllinks=1" stores "<a
// alllinks=1" as the link start and leaves AllLinks false, and inside a block the same words
// become an entry.
TEST(SearchSettingsTest, AllLinksIsSetOnlyByALineNoEarlierTestTakes) {
  const struct {
    const char* name;
    std::string file;
    bool allLinks;
    std::string start;
    TList addresses;
  } cases[] = {
      {"no such line", "begin=<a\n", false, "<a", {}},
      {"on", "alllinks=1\n", true, "<a", {}},
      {"off", "alllinks=0\n", false, "<a", {}},
      {"anywhere in a line", "; comment\nscan alllinks=1 please\n", true, "<a", {}},
      {"a comment line", ";alllinks=1\n", false, "<a", {}},
      {"an earlier test wins", "begin=<a alllinks=1\n", false, "<a alllinks=1", {}},
      {"a line of a block is an entry",
       "..noifadressbegin..\nalllinks=1\n..endnoifadressbegin..\n",
       false,
       "<a",
       {"alllinks=1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder folder;
    TSearchSettings settings;
    ReadSearchSettings(settings, folder.Write("setfind.ini", c.file));
    EXPECT_EQ(settings.AllLinks, c.allLinks);
    EXPECT_EQ(settings.LinkStart, c.start);
    EXPECT_EQ(settings.AddressExclusions, c.addresses);
  }
}

// Finding one switch does not end the look at a line, so a single line can set several. A value of
// 0 matches no key and leaves the default.
TEST(SearchSettingsTest, IndexTermsAndHeadingsAreSetEachByItsOwnLine) {
  const struct {
    const char* name;
    std::string file;
    bool terms;
    bool headings;
  } cases[] = {
      {"neither", "alllinks=1\n", false, false},
      {"both", "alllinks=1\nindexterms=1\nheadings=1\n", true, true},
      {"terms only", "indexterms=1\nheadings=0\n", true, false},
      {"headings only", "indexterms=0\nheadings=1\n", false, true},
      {"on one line with alllinks", "alllinks=1 indexterms=1 headings=1\n", true, true},
      {"comment lines", ";indexterms=1\n;headings=1\n", false, false},
      {"an earlier test wins", "end=</a> headings=1\n", false, false},
      {"lines of a block are entries", "..noifnamebegin..\nheadings=1\nindexterms=1\n", false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder folder;
    TSearchSettings settings;
    ReadSearchSettings(settings, folder.Write("setfind.ini", c.file));
    EXPECT_EQ(settings.IndexTerms, c.terms);
    EXPECT_EQ(settings.Headings, c.headings);
  }
}

TEST(SearchSettingsTest, MissingFileKeepsTheDefaultsAndSaysSo) {
  TTempFolder folder;
  TSearchSettings settings;
  settings.CaseSensitive = true;  // set to false again before the file is read
  const auto outcome = ReadSearchSettings(settings, folder.File("setfind.ini"));
  // A file that cannot be opened counts as whole, since the defaults are complete, although the
  // user still gets a message.
  EXPECT_TRUE(SettingsWhole(outcome));
  EXPECT_EQ(Messages(outcome), TList{"Canot open setfind.ini!!!"});
  ExpectSettings(settings, {false, "<a", ">", "</a>", {}, {}});
}

TEST(SearchSettingsTest, TheShippedFileHoldsTheDefaultsAndScansAllLinks) {
  TSearchSettings settings;
  // Checked first because a file that could not be opened would leave the defaults and pass the
  // comparison below.
  EXPECT_TRUE(Messages(ReadSearchSettings(settings, SHIPPED_SETFIND)).empty());
  ExpectSettings(settings, TSearchSettings{});
  EXPECT_TRUE(settings.AllLinks);
  EXPECT_TRUE(settings.IndexTerms);
  EXPECT_TRUE(settings.Headings);
  EXPECT_TRUE(settings.Places);
  EXPECT_TRUE(settings.Summaries);
}

// The texts that set one switch leave the other false, which would show two keys mixed up.
TEST(SearchSettingsTest, PlacesAndSummariesAreSetEachByItsOwnLine) {
  const struct {
    const char* name;
    std::string file;
    bool places;
    bool summaries;
  } cases[] = {
      {"neither", "alllinks=1\nheadings=1\n", false, false},
      {"places only", "places=1\nsummaries=0\n", true, false},
      {"summaries only", "summaries=1\n", false, true},
      {"comment lines", ";places=1\n;summaries=1\n", false, false},
      {"an earlier test wins", "begin=<a places=1\n", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder folder;
    TSearchSettings settings;
    ReadSearchSettings(settings, folder.Write("setfind.ini", c.file));
    EXPECT_EQ(settings.Places, c.places);
    EXPECT_EQ(settings.Summaries, c.summaries);
  }
}

}  // namespace

/*
 * Tests how a template.ini becomes menu entries and messages, and how one entry is cut into the
 * text it inserts. The reading tests write a file into a fresh temporary folder, or take the
 * shipped one, and compare the entries and the messages made from what Read returns. The tests of
 * MacroText and MacroInsertion need neither file nor menu and pass entry strings directly.
 */
#include "MacroMenu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "MessageTexts.h"
#include "TempFolder.h"

namespace {

using Texts = std::vector<std::string>;

struct TReadCase {
  const char* name;
  std::optional<std::string> file;  // template.ini's bytes; nothing: no file
  Texts entries;
  Texts messages;
};

const std::string kLong(1023, 'x');  // one byte past the longest line

// Messages are compared whole, so the texts here must equal the program's letter for letter,
// spaces included.
const TReadCase kReadCases[] = {
    {"NoFileGivesOneMessageAndNoEntries", std::nullopt, {}, {"Canot open template.ini!!!"}},
    {"EmptyFileGivesNoEntries", "", {}, {}},
    {"CommentAndEmptyLinesMakeNoEntries",
     "; macro entries: name=text\n\nnew item=\n;bold=<B>\n\ncode off=<HTML>\n",
     {"new item=", "code off=<HTML>"},
     {}},
    {"OnlyTheFirstCharacterMakesAComment", " ;x\na=;b\n", {" ;x", "a=;b"}, {}},
    {"EveryNonEmptyLineIsAnEntryWithOrWithoutEquals",
     "plain\na=b=c\n=\n",
     {"plain", "a=b=c", "="},
     {}},
    {"CrLfAndAMissingLastLineEnd", "a=1\r\nb=2\r\nc=3", {"a=1", "b=2", "c=3"}, {}},
    {"BytesAreKept", std::string("x=\xE9\0\xFF", 5) + "\n", {std::string("x=\xE9\0\xFF", 5)}, {}},
    {"ALineOf1022BytesIsAnEntry", std::string(1022, 'y') + "\n", {std::string(1022, 'y')}, {}},
    {"ALongerLineStopsReadingAndKeepsTheEntriesBefore",
     "a=1\n" + kLong + "\nb=2\n",
     {"a=1"},
     {"Error read template.ini !!!"}},
};

TEST(MacroMenuTest, ReadTable) {
  for (const auto& c : kReadCases) {
    SCOPED_TRACE(c.name);
    TTempFolder folder;
    // A null optional writes nothing, while an empty string writes a file of no bytes. The first
    // gives a message, the second gives none.
    if (c.file) folder.Write("template.ini", *c.file);
    TMacroMenu menu;
    const auto outcome = menu.Read(folder.File("template.ini"));
    EXPECT_EQ(menu.Entries(), c.entries);
    EXPECT_EQ(MessageTexts(MacroMenuMessages(outcome)), c.messages);
  }
}

// Only a regular file is read: a folder (or a FIFO, which would block) cannot be opened.
TEST(MacroMenuTest, AFolderNamedTemplateIniCannotBeOpened) {
  TTempFolder folder;
  std::filesystem::create_directory(folder.Path() / "template.ini");
  TMacroMenu menu;
  const auto messages = MacroMenuMessages(menu.Read(folder.File("template.ini")));
  EXPECT_EQ(menu.Count(), 0);
  // ASSERT rather than EXPECT, because the next line reads messages[0], which must exist.
  ASSERT_EQ(MessageTexts(messages), Texts{"Canot open template.ini!!!"});
  EXPECT_EQ(messages[0].detail, folder.File("template.ini"));
}

// The shipped entries are whole lines: each one inserts nothing, or a line of HTML
// that begins with "<HTML>" and so reaches the page as written, never HTML that would
// stand inside a code line. The caret lands where the writer types next.
TEST(MacroMenuTest, TheShippedTemplateIniReadsWithoutAMessage) {
  TMacroMenu menu;
  EXPECT_EQ(menu.Read(SHIPPED_TEMPLATE_INI), TReadOutcome{});
  ASSERT_GT(menu.Count(), 1);
  int withCaret = 0;
  for (const auto& entry : menu.Entries()) {
    // front() needs a non-empty entry. That holds because empty lines make no entries, which
    // ReadTable checks.
    EXPECT_NE(entry.front(), ';') << entry;
    const auto insertion = MacroInsertion(entry);
    const std::string text = insertion.beforeCaret + insertion.afterCaret;
    EXPECT_TRUE(text.empty() || text.starts_with("<HTML>")) << entry;
    // The marker is looked for in the text after the equals sign, so one that stands in an entry's
    // name does not count.
    if (MacroText(entry).find(kCaretMarker) != std::string_view::npos) ++withCaret;
  }
  EXPECT_GT(withCaret, 0);
}

// Only the first marker of the text splits it. Later ones are dropped as well, so "a", marker,
// "b", marker, "c" gives "a" and "bc". A marker before the equals sign goes away with the name,
// and one that is not spelled in full stays in the text.
TEST(MacroMenuTest, TheCaretMarkerSplitsTheTextAndIsLeftOut) {
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"bold=<B>{{..CARET..}}</B>", "<B>", "</B>"},
      {"no marker=<HTML>", "<HTML>", ""},
      {"first=a{{..CARET..}}b{{..CARET..}}c", "a", "bc"},
      {"at the start={{..CARET..}}x", "", "x"},
      {"only={{..CARET..}}", "", ""},
      {"name {{..CARET..}} before equals=x", "x", ""},
      {"broken={{..CARET.}}y", "{{..CARET.}}y", ""},
  };
  for (const auto& [entry, before, after] : cases) {
    const auto insertion = MacroInsertion(entry);
    EXPECT_EQ(insertion.beforeCaret, before) << entry;
    EXPECT_EQ(insertion.afterCaret, after) << entry;
  }
}

// An entry without an equals sign is its own text. Later equals signs belong to the text: "a=b=c"
// gives "b=c".
TEST(MacroMenuTest, MacroTextIsWhatFollowsTheFirstEquals) {
  const std::pair<std::string, std::string> cases[] = {
      {"bold=<B></B>", "<B></B>"},
      {"no equals here", "no equals here"},
      {"a=b=c", "b=c"},
      {"=", ""},
      {"new item=", ""},
      {"=lead", "lead"},
  };
  for (const auto& [entry, text] : cases) EXPECT_EQ(MacroText(entry), text) << entry;
}

}  // namespace

/*
 * Checks the message texts letter for letter, then the way a Save's messages are spread over
 * boxes. Both tests walk tables of cases, with SCOPED_TRACE naming the case that fails. Where
 * boxes are expected, a new TScriptedPrompter for each case records them, so that nothing shown in
 * one case counts in the next.
 */
#include "Messages.h"

#include <gtest/gtest.h>

#include "ScriptedPrompter.h"

namespace {

using TTexts = std::vector<std::string>;

// Every outcome the core reports and the message the user reads for it, letter for
// letter: a change of wording shows here first.
TEST(MessagesTest, EachOutcomeHasItsText) {
  using enum TSaveMessageKind;
  // The fields of a message are kind, detail and page, in that order. "d" stands for any detail:
  // it must appear in the line and never in the text.
  const struct {
    TSaveMessage message;
    std::string text;
    std::string line;  // one line of a list: the text and the detail
  } saves[] = {
      {{CannotOpen, "/h/index.html", {}}, "Canot open !!!", "Canot open !!!: /h/index.html"},
      {{CannotCreate, "", {}}, "Canot open tmp!!!", "Canot open tmp!!!"},
      {{ReadError, "d", {}}, "Error read !!!", "Error read !!!: d"},
      {{WriteError, "d", {}}, "Error write !!!", "Error write !!!: d"},
      {{PageCannotOpen, "d", "/h/a.htm"}, "Canot open /h/a.htm", "Canot open /h/a.htm: d"},
      {{PageLineTooLong, "d", "/h/a.htm"},
       "Page line too long, the rest of the page left out",
       "Page line too long, the rest of the page left out: d"},
      {{LinkTooLong, "d", "/h/a.htm"},
       "Link too long for the index, left out",
       "Link too long for the index, left out: d"},
      {{NotAnIndex, "d", "/h/x.html"}, "/h/x.html holds no index", "/h/x.html holds no index: d"},
  };
  for (const auto& c : saves) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SaveMessageText(c.message), c.text);
    EXPECT_EQ(SaveMessageLine(c.message), c.line);
  }
  // The same note serves twice below, because the status line tells only how many notes there are.
  const TSaveMessage note{TSaveMessageKind::PageCannotOpen, "d", "/h/a.htm"};
  // The counts 0, 1 and 300 try both forms of the plural. The failed Save is given 3 pages, which
  // its text must not mention.
  const struct {
    TSaveOutcome outcome;
    int pages;
    std::string text;
  } statuses[] = {
      {{true, {}, {}}, 1, "Saved index.html in ~/doc: 1 page"},
      {{true, {}, {note, note}}, 300, "Saved index.html in ~/doc: 300 pages, 2 messages"},
      {{true, {}, {note}}, 0, "Saved index.html in ~/doc: 0 pages, 1 message"},
      {{false, TSaveMessage{TSaveMessageKind::WriteError, "d", {}}, {}},
       3,
       "Not saved: index.html is as it was"},
  };
  for (const auto& c : statuses) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SaveStatusText(c.outcome, "/home/u/doc/index.html", c.pages, "/home/u"), c.text);
  }
  // A folder outside the home folder keeps its full path, without "~".
  EXPECT_EQ(SaveStatusText({true, {}, {}}, "/srv/doc/index.html", 2, "/home/u"),
            "Saved index.html in /srv/doc: 2 pages");
  EXPECT_EQ(PageWithoutIndexText("/h/plain.html"),
            "/h/plain.html has no index yet: Save adds one at its end.");
  // The message and the flag are separate: CannotOpen has a text and yet counts as whole.
  const struct {
    TReadStatus status;
    std::string text;
    bool whole;  // the settings hold the file or the defaults, all of them
  } settings[] = {
      {TReadStatus::Read, "", true},
      {TReadStatus::CannotOpen, "Canot open setfind.ini!!!", true},
      {TReadStatus::LineFailed, "Error read setfind.ini !!!", false},
      {TReadStatus::Stopped, "Error setfind.ini !!!", false},
  };
  for (const auto& c : settings) {
    SCOPED_TRACE(c.text);
    // The detail is set even for Read, which must still show nothing.
    const TReadOutcome outcome{c.status, "/c/setfind.ini, line 3: why"};
    EXPECT_EQ(SettingsMessageText(outcome), c.text);
    TScriptedPrompter prompter;
    EXPECT_EQ(ShowSettingsRead(outcome, prompter), c.whole);
    // No text means an empty list of boxes, not one box with an empty text.
    EXPECT_EQ(prompter.Messages(), c.text.empty() ? TTexts{} : TTexts{c.text});
    // Without a message there is no first box to look at.
    if (!c.text.empty()) {
      EXPECT_EQ(prompter.shown[0].detail, outcome.detail);
    }
  }
}

// A box each, notes first and the failure last, as the Save met them; or all of them
// in one box under the failure's text or the count of the notes.
TEST(MessagesTest, TheSaveTellsEveryMessageInABoxEachOrAllInOne) {
  using enum TSaveMessageKind;
  // Three messages that differ in both text and detail, so a wrong order or a mixed-up pair shows.
  const TSaveMessage gone{PageCannotOpen, "No such file or directory", "/h/gone.htm"};
  const TSaveMessage link{LinkTooLong, "/h/a.htm, line 2", "/h/a.htm"};
  const TSaveMessage full{WriteError, "/h/index.html: No space left on device", {}};
  // The one-box details are built with SaveMessageLine, whose wording the first test pins down;
  // what counts here is the order, the "\n" between lines and none after the last. The failure
  // comes last among separate boxes but first in the single one, where its text is also the
  // heading.
  const struct {
    const char* name;
    TSaveOutcome outcome;
    TSaveReport report;
    // Texts and details run side by side, one element of each for a box; both are empty when no
    // box is expected.
    TTexts texts;
    TTexts details;
  } cases[] = {
      {"saved without a note", {true, {}, {}}, TSaveReport::EachInABox, {}, {}},
      {"saved without a note, one box", {true, {}, {}}, TSaveReport::AllInOneBox, {}, {}},
      {"notes, then the failure",
       {false, full, {gone, link}},
       TSaveReport::EachInABox,
       {"Canot open /h/gone.htm", "Link too long for the index, left out", "Error write !!!"},
       {gone.detail, link.detail, full.detail}},
      {"one note in one box",
       {true, {}, {gone}},
       TSaveReport::AllInOneBox,
       {"Saved, with 1 message"},
       {"Canot open /h/gone.htm: No such file or directory"}},
      {"two notes in one box",
       {true, {}, {gone, link}},
       TSaveReport::AllInOneBox,
       {"Saved, with 2 messages"},
       {SaveMessageLine(gone) + "\n" + SaveMessageLine(link)}},
      {"the failure heads its box",
       {false, full, {gone}},
       TSaveReport::AllInOneBox,
       {"Error write !!!"},
       {SaveMessageLine(full) + "\n" + SaveMessageLine(gone)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TScriptedPrompter prompter;
    ShowSaveOutcome(c.outcome, c.report, prompter);
    EXPECT_EQ(prompter.Messages(), c.texts);
    // Messages() gives the texts alone, so the details are gathered from the recorded boxes in the
    // order shown.
    TTexts details;
    for (const auto& shown : prompter.shown) details.push_back(shown.detail);
    EXPECT_EQ(details, c.details);
  }
}

}  // namespace

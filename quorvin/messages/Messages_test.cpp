/*
 * Checks the words a user reads for each outcome and the way those words get to the screen. The
 * first test turns hand-made results into message lists and compares them with literal text and
 * detail. The second passes outcomes through the Show functions into a scripted prompter and looks
 * at both the boxes and the returned success. The last one runs real exports in temporary folders,
 * with a prompter that notes at each message whether the hourglass was on.
 */
#include "Messages.h"

#include <gtest/gtest.h>

#include "ScriptedPrompter.h"
#include "TempFolder.h"

namespace {

using TMessages = std::vector<TMessage>;

// Every outcome the core reports and the message the user reads for it, letter for
// letter: a change of wording shows here first.
TEST(MessagesTest, EachOutcomeHasItsText) {
  using enum TExportFailure;
  // The calls under test run while this table is being filled; the loop at the end just compares
  // the two lists of a row. A new outcome therefore needs no more than a new row.
  const struct {
    // Printed through SCOPED_TRACE, so a failing row is known by its outcome and not by its place
    // in the table.
    const char* name;
    // Many rows pass "d" as the detail and expect it back unchanged beside the text. The row for
    // the empty class passes it too but expects an empty detail.
    TMessages actual;
    // An empty list means the outcome is silent. Order counts, because vectors compare element by
    // element: with two exports that were not undone, "j1: why" must come before "j2: why".
    TMessages expected;
  } cases[] = {
      {"saved", SaveMessages({TSaveStatus::Saved, {}}), {}},
      {"save: line too long",
       SaveMessages({TSaveStatus::LineTooLong, "d"}),
       {{"Line too long !!!", "d"}}},
      {"save: line break",
       SaveMessages({TSaveStatus::LineBreak, "d"}),
       {{"Line break in a text !!!", "d"}}},
      {"save: NUL byte",
       SaveMessages({TSaveStatus::NulByte, "d"}),
       {{"NUL byte in a text !!!", "d"}}},
      {"save: cannot create",
       SaveMessages({TSaveStatus::CannotCreate, "d"}),
       {{"Canot write !!!", "d"}}},
      {"save: write failed",
       SaveMessages({TSaveStatus::WriteFailed, "d"}),
       {{"Error write !!!", "d"}}},
      {"opened", OpenMessages({"/f/doc.ini", {TLoadStatus::Loaded, {}}, {}}), {}},
      {"open: cannot open",
       OpenMessages({"/f/doc.ini", {TLoadStatus::CannotOpen, "d"}, {}}),
       {{"Canot open !!!", "d"}}},
      {"open: read failed",
       OpenMessages({"/f/doc.ini", {TLoadStatus::ReadFailed, "d"}, {}}),
       {{"Error read !!!", "d"}}},
      {"open: no document",
       OpenMessages({"/f/doc.ini", {TLoadStatus::NotDocument, "d"}, {}}),
       {{"/f/doc.ini is not a class document", "d"}}},
      {"opened, two earlier exports not undone",
       OpenMessages({"/f/doc.ini", {TLoadStatus::Loaded, {}}, {"j1: why", "j2: why"}}),
       {{kCutShortExportMessage, "j1: why"}, {kCutShortExportMessage, "j2: why"}}},
      {"opened, a journal left as it is",
       OpenMessages({"/f/doc.ini", {TLoadStatus::Loaded, {}}, {"j1: why"}, {"j2: T.ini"}}),
       {{kCutShortExportMessage, "j1: why"}, {kRefusedJournalMessage, "j2: T.ini"}}},
      {"exported", ExportMessages({efNone, "/f/T.html"}), {}},
      {"exported, pages of the earlier export removed",
       ExportMessages({efNone, "/f/T.html", {}, {"T_A.html", "T_B.html"}}),
       {{"Removed a page of the earlier export that this one no longer writes", "T_A.html"},
        {"Removed a page of the earlier export that this one no longer writes", "T_B.html"}}},
      {"export: a journal left as it is",
       ExportMessages({efJournalRefused, "d"}),
       {{kRefusedJournalMessage, "d"}}},
      {"export: empty class",
       ExportMessages({efClassEmpty, "d"}),
       {{"Sorry the class have to be filled", ""}}},
      {"export: slash in the class",
       ExportMessages({efClassNameSlash, "d"}),
       {{"The class name must not contain \"/\"", "d"}}},
      {"export: zero in the class",
       ExportMessages({efClassNameZero, "d"}),
       {{"The class name must not contain a zero byte", "d"}}},
      {"export: slash in a caption",
       ExportMessages({efCaptionSlash, "d"}),
       {{"The caption of a kind with items must not contain \"/\"", "d"}}},
      {"export: zero in a caption",
       ExportMessages({efCaptionZero, "d"}),
       {{"The caption of a kind with items must not contain a zero byte", "d"}}},
      {"export: same page",
       ExportMessages({efSamePage, "d"}),
       {{"Two pages of the export would have the same name", "d"}}},
      {"export: page on the template",
       ExportMessages({efPageOnTemplate, "d"}),
       {{"A page of the export would overwrite the template", "d"}}},
      {"export: page on the document",
       ExportMessages({efPageOnDocument, "d"}),
       {{"A page of the export would overwrite the document", "d"}}},
      {"export: page is a link",
       ExportMessages({efPageIsLink, "d"}),
       {{"A page of the export is a link: the export does not write through it", "d"}}},
      {"export: output folder",
       ExportMessages({efOutputFolder, "d"}),
       {{"Cannot make the output folder", "d"}}},
      {"export: item page", ExportMessages({efItemPage, "d"}), {{"Canot write!!!", "d"}}},
      {"export: template",
       ExportMessages({efTemplate, "d"}),
       {{"Canot open template.html!!!", "d"}}},
      {"export: class page", ExportMessages({efClassPage, "d"}), {{"Canot write !!!", "d"}}},
      {"export: template read",
       ExportMessages({efTemplateRead, "d"}),
       {{"Error read template!!!", "d"}}},
      {"export: write", ExportMessages({efWrite, "d"}), {{"Error write !!!", "d"}}},
      {"export: unexpected",
       ExportMessages({efUnexpected, "d"}),
       {{"Error read template.html!!!", "d"}}},
      {"export: unfinished", ExportMessages({efUnfinished, "d"}), {{kCutShortExportMessage, "d"}}},
      {"macro menu read", MacroMenuMessages({TReadStatus::Read, {}}), {}},
      {"macro menu: cannot open",
       MacroMenuMessages({TReadStatus::CannotOpen, "d"}),
       {{"Canot open template.ini!!!", "d"}}},
      {"macro menu: a line",
       MacroMenuMessages({TReadStatus::LineFailed, "d"}),
       {{"Error read template.ini !!!", "d"}}},
      {"macro menu: stopped",
       MacroMenuMessages({TReadStatus::Stopped, "d"}),
       {{"Error read template!!!", "d"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The defaulted comparison of TMessage covers text and detail, so a right text with a wrong
    // detail fails, and so does a list with one message too many.
    EXPECT_EQ(c.actual, c.expected);
  }
  // The rows above name this constant instead of spelling out its words, so the wording itself is
  // pinned here. EXPECT_STREQ compares the characters, where EXPECT_EQ on two char pointers would
  // compare addresses.
  EXPECT_STREQ(kCutShortExportMessage,
               "An earlier export into this folder was cut short and cannot be undone");
  // Adjacent literals join into one string, so the blank that ends a piece is part of the message.
  EXPECT_STREQ(kRefusedJournalMessage,
               "An export journal in this folder was left as it is: it names other files than "
               "this document's pages, or it was not made here");
}

// One prompter takes four outcomes in a row, so its record at the end is their sum: no box for the
// good save, then one each for the failed save, the open with a journal and the file that is no
// document, which makes 3.
TEST(MessagesTest, ShowingAnOutcomeGivesEachMessageABoxAndTellsSuccess) {
  TScriptedPrompter prompter;
  EXPECT_TRUE(ShowSaved({TSaveStatus::Saved, {}}, prompter));
  EXPECT_FALSE(ShowSaved({TSaveStatus::WriteFailed, "/f/doc.ini"}, prompter));
  // A document that was read is opened, whatever is said of earlier exports.
  EXPECT_TRUE(ShowOpened({"/f/doc.ini", {TLoadStatus::Loaded, {}}, {"j: why"}}, prompter));
  EXPECT_FALSE(ShowOpened({"/f/doc.ini", {TLoadStatus::NotDocument, "d"}, {}}, prompter));
  // An ASSERT, since shown[0] and shown[1] are read below and a shorter list would be indexed past
  // its end.
  ASSERT_EQ(prompter.shown.size(), 3u);
  EXPECT_EQ(prompter.Messages(),
            (std::vector<std::string>{"Error write !!!", kCutShortExportMessage,
                                      "/f/doc.ini is not a class document"}));
  EXPECT_EQ(prompter.shown[0].detail, "/f/doc.ini");
  EXPECT_EQ(prompter.shown[1].detail, "j: why");
}

// Remembers whether the hourglass was on when each message was shown.
class TCursorWatchingPrompter : public TScriptedPrompter {
 public:
  // The cursor's state is noted before the message is passed on, so the entry belongs to the
  // moment of showing. The call of the base class keeps the message in the record that the test
  // later compares.
  void Error(const std::string& text, const std::string& detail = {}) override {
    busyAtMessage.push_back(busy > 0);
    TScriptedPrompter::Error(text, detail);
  }
  // Holds one entry for each call of Error, in order, so entry 0 goes with the first error shown.
  std::vector<bool> busyAtMessage;
};

// The hourglass shows from the start of the run, not during the checks before it; a
// template that cannot be read is told with the normal cursor, every other message
// of the run with the hourglass; the hourglass is off once the export has ended.
TEST(MessagesTest, ExportShowsTheHourglassDuringTheRunAndItsMessage) {
  const struct {
    const char* name;
    std::string className;
    // In the third row a good line "ok" is followed by one of 2000 characters, so the reading
    // fails after the template was opened and not at the opening.
    std::string templateText;  // none: no template file
    // Kept apart from the text because an empty template and a missing one are different cases;
    // when false, templateText is ignored.
    bool templateThere;
    std::vector<std::string> messages;
    // How often the hourglass was put up: 0 for the class refused before the run, 1 for a run that
    // began, whether or not it succeeded.
    int hourglasses;
    // One entry for each expected message. The row with the unreadable line has false here beside
    // 1 hourglass: the run did show it, but it was not on when the message came.
    std::vector<bool> busyAtMessage;
  } cases[] = {
      {"a run that succeeds", "T", "x\n", true, {}, 1, {}},
      {"an empty class, refused before the run",
       "",
       "x\n",
       true,
       {"Sorry the class have to be filled"},
       0,
       {false}},
      {"a template line that cannot be read",
       "T",
       "ok\n" + std::string(2000, 'A') + "\n",
       true,
       {"Error read template!!!"},
       1,
       {false}},
      {"a template that cannot be opened",
       "T",
       "",
       false,
       {"Canot open template.html!!!"},
       1,
       {true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each row, so that files left by one export cannot influence the next.
    TTempFolder folder;
    TClassDocument document;
    document.Class = c.className;
    document.FileName = folder.File("T.ini");
    // Nothing writes missing.html, so that path leads to a template that does not exist.
    const auto templatePath = c.templateThere ? folder.Write("template.html", c.templateText)
                                              : folder.File("missing.html");
    TCursorWatchingPrompter prompter;
    const TExportResult result = ExportShown(document, templatePath, prompter);
    // In these rows the successful run is silent and the failures speak, so success needs no
    // column of its own. This is not a general rule: a successful export that removed old pages
    // has messages as well.
    EXPECT_EQ(result.Ok(), c.messages.empty());
    EXPECT_EQ(prompter.Messages(), c.messages);
    EXPECT_EQ(prompter.busyShown, c.hourglasses);
    EXPECT_EQ(prompter.busyAtMessage, c.busyAtMessage);
    EXPECT_EQ(prompter.busy, 0) << "the hourglass is off when the export has ended";
  }
}

}  // namespace

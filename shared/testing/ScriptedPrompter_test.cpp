/*
 * Checks the scripted prompter against its own promise, then uses it to drive AskFileToSave.
 * Answers are queued first, the prompts consume them from the front, and the record of what was
 * shown is compared last. The folder's files are real, because AskFileToSave looks on disk to
 * decide whether to ask.
 */
#include "ScriptedPrompter.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "TempFolder.h"

namespace {

TEST(ScriptedPrompterTest, AnUnscriptedPromptFailsTheTestByItself) {
  // The prompter lives inside the braces so that its destructor reports while the macro is still
  // catching failures.
  EXPECT_NONFATAL_FAILURE(
      {
        TScriptedPrompter prompter;
        EXPECT_FALSE(prompter.Question("Save ?"));
      },
      "a prompt nobody scripted: Save ?");
  EXPECT_NONFATAL_FAILURE(
      {
        TScriptedPrompter prompter;
        EXPECT_EQ(prompter.AskFile({}), std::nullopt);
      },
      "a prompt nobody scripted: file dialog");
  EXPECT_NONFATAL_FAILURE(
      {
        TScriptedPrompter prompter;
        EXPECT_EQ(prompter.Choose({.text = "Import:"}), std::nullopt);
      },
      "a prompt nobody scripted: Import:");
  // The macro accepts exactly one failure: the assignment reports the prompt and clears the list,
  // so the destructor adds no second one.
  EXPECT_NONFATAL_FAILURE(
      {
        TScriptedPrompter prompter;
        prompter.Question("Sort ?");
        prompter = {};  // a fresh start still tells
      },
      "a prompt nobody scripted: Sort ?");
}

TEST(ScriptedPrompterTest, ScriptedPromptsAndMessagesDoNotFail) {
  TScriptedPrompter prompter;
  prompter.answers = {true};
  prompter.files = {"a.ini"};
  // A queued nullopt is a scripted Cancel; an empty queue gives the same answer but fails the
  // test.
  prompter.picks = {1, std::nullopt};
  EXPECT_TRUE(prompter.Question("Save ?"));
  EXPECT_EQ(prompter.AskFile({}), "a.ini");
  EXPECT_EQ(prompter.Choose({.text = "Import:"}), 1u);
  EXPECT_EQ(prompter.Choose({.text = "Import:"}), std::nullopt);
  prompter.Error("Canot open !!!", "a.ini");
  EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"Canot open !!!"});
}

// A Save's dialog asks before a file is replaced; No goes back to the dialog.
TEST(AskFileToSaveTest, AsksBeforeAFileIsReplaced) {
  TTempFolder folder;
  const auto taken = folder.Write("taken.ini", "");
  // Only a path: nothing creates this file, so choosing it raises no question.
  const auto free = folder.File("free.ini");
  using TFiles = std::deque<std::optional<std::string>>;
  const struct {
    const char* name;
    TFiles files;
    std::deque<bool> answers;
    std::optional<std::string> chosen;
    std::vector<std::string> kinds;  // what was shown, in order
  } cases[] = {
      {"a new file", {free}, {}, free, {"file"}},
      {"a file there, replaced", {taken}, {true}, taken, {"file", "question"}},
      {"a file there, another chosen", {taken, free}, {false}, free, {"file", "question", "file"}},
      {"a file there, then cancelled",
       {taken, std::nullopt},
       {false},
       std::nullopt,
       {"file", "question", "file"}},
      {"cancelled", {std::nullopt}, {}, std::nullopt, {"file"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Destroyed before the trace above, so a prompt left over in a row is reported with that row's
    // name.
    TScriptedPrompter prompter;
    prompter.files = c.files;
    prompter.answers = c.answers;
    TFileDialogRequest request;
    request.defaultExtension = "ini";
    EXPECT_EQ(AskFileToSave(prompter, request), c.chosen);
    std::vector<std::string> kinds;
    for (const auto& shown : prompter.shown) {
      kinds.push_back(shown.kind);
      if (shown.kind == "file") {
        EXPECT_EQ(shown.detail, "Save");
      } else {
        EXPECT_EQ(shown.text, "taken.ini already exists. Replace it ?");
      }
    }
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_TRUE(prompter.lastRequest->forSaving);
  }
}

}  // namespace

#include "ScriptedPrompter.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(ScriptedPrompterTest, AnUnscriptedPromptFailsTheTestByItself) {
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
        prompter.Question("Sort ?");
        prompter = {};  // a fresh start still tells
      },
      "a prompt nobody scripted: Sort ?");
}

TEST(ScriptedPrompterTest, ScriptedPromptsAndMessagesDoNotFail) {
  TScriptedPrompter prompter;
  prompter.answers = {true};
  prompter.files = {"a.ini"};
  EXPECT_TRUE(prompter.Question("Save ?"));
  EXPECT_EQ(prompter.AskFile({}), "a.ini");
  prompter.Error("Canot open !!!", "a.ini");
  EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"Canot open !!!"});
}

}  // namespace

/*
 * Feeds each kind of message to a prompter writing into a string stream, then compares the whole
 * output and the printed flag before and after.
 */
#include "BatchPrompter.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(BatchPrompterTest, PrintsOneLinePerMessageAndAnswersNothing) {
  std::ostringstream err;
  TBatchPrompter prompter("quorvin", err);
  EXPECT_FALSE(prompter.MessagePrinted());
  prompter.Error("Canot open !!!", "/tmp/x.ini");
  prompter.ErrorOk("Maximum files");
  // The line break and the space after it give two spaces in the expected text.
  EXPECT_FALSE(prompter.Question("Will be delete all coments\n Sort ?"));
  EXPECT_FALSE(prompter.AskFile({}).has_value());
  EXPECT_EQ(err.str(),
            "quorvin: Canot open !!!: /tmp/x.ini\n"
            "quorvin: Maximum files\n"
            "quorvin: Will be delete all coments  Sort ?\n");
  EXPECT_TRUE(prompter.MessagePrinted());
}

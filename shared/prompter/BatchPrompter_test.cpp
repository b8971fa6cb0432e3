/*
 * Runs the batch prompter against a string stream and compares the exact text, so spacing, prefix
 * and escapes are all pinned.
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
  // The line break becomes a space beside the one already there, hence two spaces before "Sort"
  // below.
  EXPECT_FALSE(prompter.Question("Will be delete all coments\n Sort ?"));
  EXPECT_FALSE(prompter.AskFile({}).has_value());
  EXPECT_EQ(err.str(),
            "quorvin: Canot open !!!: /tmp/x.ini\n"
            "quorvin: Maximum files\n"
            "quorvin: Will be delete all coments  Sort ?\n");
  EXPECT_TRUE(prompter.MessagePrinted());
}

TEST(BatchPrompterTest, ControlBytesOfADetailAreShownAsHex) {
  std::ostringstream err;
  TBatchPrompter prompter("quorvin", err);
  // The length 17 carries the text past its NUL; without it the string would end at "TCir". Bytes
  // C3 A9 are above 0x7F and pass unchanged.
  prompter.Error("Error write !!!", std::string("TCir\0cle\x1b[2J\n\x7f/\xc3\xa9", 17));
  EXPECT_EQ(err.str(), "quorvin: Error write !!!: TCir\\x00cle\\x1B[2J\\x0A\\x7F/\xc3\xa9\n");
}

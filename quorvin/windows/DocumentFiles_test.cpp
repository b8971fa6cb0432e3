/*
 * Checks saving and opening with file dialogs that are answered from a script. Each test queues
 * the paths the dialogs return, with nullopt for Cancel, then checks the document, the messages
 * and, after a save, the file on disk. The golden document and TCircle.ini serve as each other's
 * expected result.
 */
#include "DocumentFiles.h"

#include <gtest/gtest.h>

#include "ClassDocumentFile.h"
#include "ClassDocuments.h"
#include "ScriptedPrompter.h"
#include "TempFolder.h"

namespace {

// The TCircle golden document's file.
const std::string kExampleFile = CORE_TESTDATA_DIR "/TCircle.ini";

TEST(DocumentFilesTest, FirstSaveAsksForTheFile) {
  TTempFolder folder;
  TClassDocument doc = Circle();
  TScriptedPrompter prompter;
  // Two answers for three Save calls: Cancel for the first, a path for the second, none for the
  // third, which must not ask.
  prompter.files = {std::nullopt, folder.File("chosen.ini")};

  EXPECT_FALSE(SaveDocument(doc, prompter));  // cancelled: nothing written, nothing shown
  EXPECT_TRUE(prompter.Messages().empty());
  EXPECT_EQ(doc.FileName, "");
  ASSERT_TRUE(prompter.lastRequest);
  EXPECT_EQ(prompter.lastRequest->defaultExtension, "ini");
  EXPECT_TRUE(prompter.lastRequest->forSaving);
  ASSERT_EQ(prompter.lastRequest->filters.size(), 2u);
  EXPECT_EQ(prompter.lastRequest->filters[0].patterns, std::vector<std::string>{"*.ini"});
  EXPECT_EQ(prompter.lastRequest->filters[1].patterns, std::vector<std::string>{"*.*"});

  EXPECT_TRUE(SaveDocument(doc, prompter));
  EXPECT_EQ(doc.FileName, folder.File("chosen.ini"));
  // The whole text is compared, so any change in how documents are written shows here.
  EXPECT_EQ(TTempFolder::Read(doc.FileName), TTempFolder::Read(kExampleFile));

  // Once FileName is set, Save writes there without asking.
  doc.Class = "TDisc";
  EXPECT_TRUE(SaveDocument(doc, prompter));
  // A fresh document, so that TDisc can come only from the file.
  TClassDocument saved;
  ASSERT_EQ(LoadFromFile(saved, folder.File("chosen.ini")).status, TLoadStatus::Loaded);
  EXPECT_EQ(saved.Class, "TDisc");
  EXPECT_TRUE(prompter.unexpected.empty());
}

TEST(DocumentFilesTest, OpenReadsTheChosenFile) {
  TClassDocument doc;
  doc.Class = "TOld";
  TScriptedPrompter prompter;
  prompter.files = {kExampleFile};
  EXPECT_TRUE(OpenDocument(doc, prompter));
  ExpectSameDocument(Circle(), doc);
  EXPECT_EQ(doc.FileName, kExampleFile);
  EXPECT_FALSE(prompter.lastRequest->forSaving);
  EXPECT_EQ(prompter.lastRequest->defaultExtension, "ini");
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST(DocumentFilesTest, CancelledOpenLeavesAnEmptyDocument) {
  TClassDocument doc = Circle();
  doc.FileName = "/somewhere/doc.ini";
  TScriptedPrompter prompter;
  prompter.files = {std::nullopt};
  EXPECT_FALSE(OpenDocument(doc, prompter));
  ExpectSameDocument(TClassDocument(), doc);
  // ExpectSameDocument does not compare FileName, so it is checked apart.
  EXPECT_EQ(doc.FileName, "");
  EXPECT_TRUE(prompter.Messages().empty());
}

}  // namespace

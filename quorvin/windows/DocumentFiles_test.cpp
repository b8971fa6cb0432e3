/*
 * Runs Save, Save As and Open with a scripted prompter that gives prepared answers to the file
 * dialogs. The first tests write and read real files and compare them with the TCircle golden
 * document. The last one cancels each dialog and looks at the request alone, for the folder and
 * the name it proposes.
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
  // The answers are used in order: nullopt cancels the first dialog, the path answers the second.
  prompter.files = {std::nullopt, folder.File("chosen.ini")};

  EXPECT_FALSE(SaveDocument(doc, prompter));  // cancelled: nothing written, nothing shown
  EXPECT_TRUE(prompter.Messages().empty());
  EXPECT_EQ(doc.FileName, "");
  // The request is an optional, so it must be known to be there before the lines below look into
  // it.
  ASSERT_TRUE(prompter.lastRequest);
  EXPECT_EQ(prompter.lastRequest->defaultExtension, "ini");
  EXPECT_TRUE(prompter.lastRequest->forSaving);
  ASSERT_EQ(prompter.lastRequest->filters.size(), 2u);
  EXPECT_EQ(prompter.lastRequest->filters[0].patterns, std::vector<std::string>{"*.ini"});
  EXPECT_EQ(prompter.lastRequest->filters[1].patterns, std::vector<std::string>{"*.*"});

  EXPECT_TRUE(SaveDocument(doc, prompter));
  EXPECT_EQ(doc.FileName, folder.File("chosen.ini"));
  // The whole content is compared, so any change in the written format shows here, even one that
  // would still load.
  EXPECT_EQ(TTempFolder::Read(doc.FileName), TTempFolder::Read(kExampleFile));

  // Once FileName is set, Save writes there without asking.
  doc.Class = "TDisc";
  // Both prepared answers are used up by now, so this save has to manage without a dialog.
  EXPECT_TRUE(SaveDocument(doc, prompter));
  TClassDocument saved;
  ASSERT_EQ(LoadFromFile(saved, folder.File("chosen.ini")).status, TLoadStatus::Loaded);
  EXPECT_EQ(saved.Class, "TDisc");
  EXPECT_TRUE(prompter.unexpected.empty());
}

TEST(DocumentFilesTest, OpenReadsTheChosenFile) {
  TClassDocument doc;
  // The old class must be gone after the open; the comparison with Circle() below would find it.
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
  // A path is set so that the test can tell that a cancelled open clears it too.
  doc.FileName = "/somewhere/doc.ini";
  TScriptedPrompter prompter;
  prompter.files = {std::nullopt};
  EXPECT_FALSE(OpenDocument(doc, prompter));
  ExpectSameDocument(TClassDocument(), doc);
  // Checked by itself because ExpectSameDocument leaves FileName out.
  EXPECT_EQ(doc.FileName, "");
  EXPECT_TRUE(prompter.Messages().empty());
}

// Each dialog starts in the folder of the document's file, else in the folder last
// used; a save dialog proposes CLASS.ini.
TEST(DocumentFilesTest, DialogsStartAtTheDocumentAndProposeTheClassName) {
  enum class Op { Save, SaveAs, Open };
  struct TCase {
    const char* name;
    Op op;
    // What the document and the caller know before the dialog opens.
    std::string fileName, className, lastFolder;
    // What the request must then hold. With "/docs/a.ini" open and "/last" remembered, the folder
    // is "/docs": the document's own folder goes first.
    std::string folder, proposed;
  };
  const TCase cases[] = {
      {"firstSaveInTheLastFolder", Op::Save, "", "TStopwatch", "/last", "/last", "TStopwatch.ini"},
      {"saveAsBesideTheDocument", Op::SaveAs, "/docs/a.ini", "TStop", "/last", "/docs",
       "TStop.ini"},
      {"openBesideTheDocument", Op::Open, "/docs/a.ini", "TStop", "/last", "/docs", ""},
      {"openWithNothingKnown", Op::Open, "", "", "", "", ""},
      {"noClassNoName", Op::Save, "", "", "/last", "/last", ""},
      {"aClassThatCannotNameAFile", Op::SaveAs, "", "a/b", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TClassDocument doc;
    doc.FileName = c.fileName;
    doc.Class = c.className;
    TScriptedPrompter prompter;
    // Cancelling keeps the rows free of files, so they can name folders such as /docs that need
    // not exist.
    prompter.files = {std::nullopt};
    const bool done = c.op == Op::Save     ? SaveDocument(doc, prompter, c.lastFolder)
                      : c.op == Op::SaveAs ? SaveDocumentAs(doc, prompter, c.lastFolder)
                                           : OpenDocument(doc, prompter, c.lastFolder);
    EXPECT_FALSE(done);  // the dialog was cancelled
    // Guards the two lines below, which look into the request; it is made even though the dialog
    // is then cancelled.
    ASSERT_TRUE(prompter.lastRequest);
    EXPECT_EQ(prompter.lastRequest->folder, c.folder);
    EXPECT_EQ(prompter.lastRequest->name, c.proposed);
  }
}

}  // namespace

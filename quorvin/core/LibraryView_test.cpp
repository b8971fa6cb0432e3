// The documents of a folder as the exports of one run see them: read once, shared,
// each export's own document taken from memory.
#include "LibraryView.h"

#include <gtest/gtest.h>

#include "ClassDocumentFile.h"
#include "DocumentOpen.h"
#include "HtmlExport.h"
#include "TempFolder.h"

namespace {

const std::string kTemplate =
    "{{..HERE..}}\n{{..ENDHERE..}}\n{{..HEREENDBOLD..}}\nlinks=names\ncontents=summary\n"
    "{{..HEREENDBITALIC..}}\n{{..HEREENDOPERATORS..}}\n";

class LibraryViewTest : public ::testing::Test {
 protected:
  LibraryViewTest() {
    templatePath = templates.Write("t.html", kTemplate);
    Save("TClock", {}, "Start", "<HTML>Starts.");
    Save("TStopwatch", {"TClock"}, "Lap", "<HTML>See [[TClock::Start]].");
  }

  void Save(const std::string& className, std::vector<std::string> bases, const std::string& item,
            const std::string& text) {
    TClassDocument document;
    document.Class = className;
    document.Bases = std::move(bases);
    document.Functions.AddItem(item);
    document.Functions.SetItemText(0, {text});
    ASSERT_EQ(SaveToFile(document, folder.File(className + ".ini")).status, TSaveStatus::Saved);
  }

  TExportResult Export(const std::string& className, TLibraryRun* run) {
    TClassDocument document;
    EXPECT_TRUE(OpenDocumentFile(document, folder.File(className + ".ini")).Ok());
    TExportOptions options;
    options.run = run;
    return ExportHtml(document, templatePath, options);
  }
  std::string Page(const std::string& name) const { return TTempFolder::Read(folder.File(name)); }

  TTempFolder folder;
  TTempFolder templates;
  std::string templatePath;
};

bool Holds(const std::string& page, const std::string& text) {
  return page.find(text) != std::string::npos;
}

TEST_F(LibraryViewTest, ExportsOfOneRunReadTheFolderOnce) {
  TLibraryRun run;
  ASSERT_TRUE(Export("TClock", &run).Ok());
  ASSERT_TRUE(Export("TStopwatch", &run).Ok());
  EXPECT_TRUE(Holds(Page("TClock.html"), "Inherited by TStopwatch</P>")) << Page("TClock.html");
  EXPECT_TRUE(
      Holds(Page("TStopwatch_Function.html"), "See <A href=\"TClock_Function.html#Start\">"))
      << Page("TStopwatch_Function.html");

  // A document that comes after the run's view was read is not in it; a run of its
  // own sees it.
  Save("TTimer", {"TClock"}, "Fire", "");
  const std::string stopwatch = "Inherited by <A href=\"TStopwatch.html\">TStopwatch</A>";
  ASSERT_TRUE(Export("TClock", &run).Ok());
  EXPECT_TRUE(Holds(Page("TClock.html"), stopwatch + "</P>")) << Page("TClock.html");
  ASSERT_TRUE(Export("TClock", nullptr).Ok());
  EXPECT_TRUE(Holds(Page("TClock.html"), stopwatch + ", TTimer</P>")) << Page("TClock.html");
}

TEST_F(LibraryViewTest, TheDocumentBeingExportedIsTakenFromMemory) {
  TLibraryRun run;
  // The file says TStopwatch derives from TClock; the document in memory no longer.
  TClassDocument stopwatch;
  ASSERT_TRUE(OpenDocumentFile(stopwatch, folder.File("TStopwatch.ini")).Ok());
  stopwatch.Bases.clear();
  stopwatch.Class = "TClock";  // and now names the class whose other document is TClock.ini
  TExportOptions options;
  options.run = &run;
  options.outputFolder = folder.File("out");
  ASSERT_TRUE(ExportHtml(stopwatch, templatePath, options).Ok());
  const auto page = Page("out/TClock_Function.html");
  // Its own file is not among the others: no class derives from it, and TClock::Start
  // is the other document's item.
  EXPECT_FALSE(Holds(Page("out/TClock.html"), "Inherited by")) << Page("out/TClock.html");
  EXPECT_TRUE(Holds(page, "See TClock::Start")) << page;
  ASSERT_EQ(ExportHtml(stopwatch, templatePath, options).unresolvedLinks.size(), 1u);
}

TEST(LibraryViewFilesTest, ANameOfTheFileOrALinkToItIsTheSameDocument) {
  TTempFolder folder;
  const auto path = folder.Write("A.ini", "class=A\n");
  std::filesystem::create_symlink(path, folder.File("B.ini"));
  EXPECT_EQ(TLibraryView::FileKey(folder.File("./A.ini")), TLibraryView::FileKey(path));
  EXPECT_EQ(TLibraryView::FileKey(folder.File("B.ini")), TLibraryView::FileKey(path));
  const TLibraryView view(folder.Path().string());
  EXPECT_EQ(view.Find("A", TLibraryView::FileKey(folder.File("B.ini"))), nullptr);
  ASSERT_NE(view.Find("A", ""), nullptr);
  EXPECT_EQ(view.Find("A", "")->className, "A");
}

}  // namespace

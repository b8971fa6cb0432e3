// An export's pages end as they were or as the run made them, never a mix: a rename
// that fails puts the replaced pages back, and a run that a crash cut short between
// its renames is undone by the next export or by opening the document.

#include "ExportJournal.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>

#include "ClassDocumentFile.h"
#include "HtmlExport.h"
#include "MessageTexts.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using TPages = std::map<std::string, std::string>;  // name -> bytes

// Each page of a run through the template "new": its line, and the empty line that
// stands for the generated block of a template without one.
const std::string kNewPage = "new\n\n";

// Every file of the folder but the document, with what it holds.
TPages PagesIn(const TTempFolder& folder) {
  TPages pages;
  for (const auto& entry : fs::directory_iterator(folder.Path())) {
    const auto name = entry.path().filename().string();
    if (name != "T.ini") pages[name] = TTempFolder::Read(entry.path().string());
  }
  return pages;
}

// The renames of a run, counted; the call `failAt` fails as an immutable page would,
// or ends the process (before or after its rename) as a crash would.
struct TRenamePlan {
  int failAt = -1;
  int crashAt = -1;
  bool crashAfter = false;
};

class TRenames : public TReplacementCalls {
 public:
  explicit TRenames(TRenamePlan plan) : plan_(plan) {}

  int Rename(const std::string& from, const std::string& to) override {
    const int call = calls_++;
    if (call == plan_.failAt) return EPERM;
    if (call == plan_.crashAt && !plan_.crashAfter) _exit(9);
    const int error = TReplacementCalls::Rename(from, to);
    if (call == plan_.crashAt) _exit(9);
    return error;
  }

 private:
  TRenamePlan plan_;
  int calls_ = 0;
};

class ExportJournalTest : public ::testing::Test {
 protected:
  ExportJournalTest() {
    document.Class = "T";
    document.FileName = folder.File("T.ini");
    document.Functions.AddItem("f");
    document.Properties.AddItem("p");
    document.Events.AddItem("e");
    templatePath = templates.Write("template.html", "new\n");
    // Three pages of an earlier run; the events page is new in this one.
    for (const std::string name : {"T.html", "T_Function.html", "T_Properties.html"}) {
      earlier[name] = "earlier " + name;
      folder.Write(name, earlier[name]);
    }
  }

  TExportResult Export(TRenames* renames = nullptr) {
    TExportOptions options;
    if (renames) options.replacementCalls = renames;
    const TExportResult result = ExportHtml(document, templatePath, options);
    shown = ExportMessages(result);
    return result;
  }

  // Runs an export in a child process that the rename seam ends; the exit status.
  int ExportInChild(TRenamePlan plan) {
    TRenames renames(plan);
    const pid_t child = fork();
    if (child == 0) {
      Export(&renames);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
  }

  TDocumentPages Pages() const { return PagesOf(document, folder.Path().string()); }
  // A name the program gives its journals in the folder.
  std::string JournalName() const {
    return MarkedName(folder.Path().string(), "quorvin-export-journal-", 1, 2);
  }

  TTempFolder folder;
  TTempFolder templates;
  std::string templatePath;
  TClassDocument document;
  std::vector<TMessage> shown;  // the messages of the last export or Open
  TPages earlier;
};

TEST_F(ExportJournalTest, ARenameThatFailsPutsEveryReplacedPageBack) {
  for (int failAt = 0; failAt < 4; ++failAt) {
    SCOPED_TRACE(failAt);
    TRenames renames({.failAt = failAt});
    const auto result = Export(&renames);
    EXPECT_EQ(result.failure, TExportFailure::efWrite);
    ASSERT_EQ(MessageTexts(shown), std::vector<std::string>{"Error write !!!"});
    EXPECT_TRUE(shown[0].detail.ends_with(": Operation not permitted")) << shown[0].detail;
    EXPECT_EQ(PagesIn(folder), earlier);  // and nothing beside them
  }
  ASSERT_TRUE(Export().Ok());
  EXPECT_EQ(PagesIn(folder).size(), 4u);
  EXPECT_EQ(TTempFolder::Read(folder.File("T_Events.html")), kNewPage);
}

// Killed before or after each rename: the folder holds a mix and the journal, and
// the next export, or opening the document, leaves the earlier pages or the new ones.
TEST_F(ExportJournalTest, ARunCutShortBetweenItsRenamesIsUndoneByTheNextRun) {
  ASSERT_EQ(SaveToFile(document, document.FileName).status, TSaveStatus::Saved);
  for (const bool byOpen : {false, true}) {
    for (int crashAt = 0; crashAt < 4; ++crashAt) {
      for (const bool crashAfter : {false, true}) {
        SCOPED_TRACE(std::to_string(crashAt) + (crashAfter ? " after" : " before") +
                     (byOpen ? ", opened" : ", exported"));
        const int status = ExportInChild({.crashAt = crashAt, .crashAfter = crashAfter});
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << status;
        bool journalLeft = false;
        for (const auto& [name, bytes] : PagesIn(folder))
          journalLeft = journalLeft || name.starts_with("quorvin-export-journal-");
        EXPECT_TRUE(journalLeft);
        shown.clear();
        if (byOpen) {
          TClassDocument opened;
          const auto result = OpenDocumentFile(opened, document.FileName);
          ASSERT_TRUE(result.Ok());
          shown = OpenMessages(result);
          TPages pages = PagesIn(folder);
          std::erase_if(pages, [](const auto& page) {
            return page.first.find(".new-") != std::string::npos;
          });
          EXPECT_EQ(pages, earlier);  // the run's new files go with the next export
        } else {
          ASSERT_TRUE(Export().Ok());
          EXPECT_EQ(PagesIn(folder).size(), 4u);
          for (const auto& [name, bytes] : PagesIn(folder)) EXPECT_EQ(bytes, kNewPage) << name;
        }
        EXPECT_TRUE(shown.empty());
        // The earlier pages again, for the next case.
        for (const auto& entry : fs::directory_iterator(folder.Path()))
          if (entry.path().filename() != "T.ini") fs::remove(entry.path());
        for (const auto& [name, bytes] : earlier) folder.Write(name, bytes);
      }
    }
  }
}

// A journal whose run still lives is not touched: its owner holds it.
TEST_F(ExportJournalTest, AJournalOfALiveRunIsLeftToItsRun) {
  TExportJournal journal{folder.Path().string()};
  ASSERT_TRUE(journal.Begin({folder.File("T.html")}));
  fs::rename(folder.Write("new.tmp", "replaced by the live run"), folder.File("T.html"));
  EXPECT_TRUE(FinishCutShortExports(Pages()).Clean());
  EXPECT_EQ(TTempFolder::Read(folder.File("T.html")), "replaced by the live run");
  ASSERT_TRUE(journal.RollBack());
  EXPECT_EQ(PagesIn(folder), earlier);
}

// A journal that cannot be read is kept, and said so, rather than guessed at.
TEST_F(ExportJournalTest, AJournalThatCannotBeReadStaysAndIsReported) {
  const auto journal = folder.Write(JournalName(), "not a journal\n");
  const auto unfinished = FinishCutShortExports(Pages()).unfinished;
  ASSERT_EQ(unfinished.size(), 1u);
  EXPECT_EQ(unfinished[0], journal + ": the journal cannot be read");
  EXPECT_TRUE(fs::exists(journal));
  const auto result = Export();
  EXPECT_EQ(result.failure, TExportFailure::efUnfinished);
  EXPECT_EQ(MessageTexts(shown), std::vector<std::string>{kCutShortExportMessage});
  fs::remove(journal);
  EXPECT_EQ(PagesIn(folder), earlier);  // that run replaced nothing
}

}  // namespace

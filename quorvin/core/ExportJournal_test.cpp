// An export's pages end as they were or as the run made them, never a mix: a rename
// that fails puts the replaced pages back, and a run that a crash cut short between
// its renames is undone by the next export or by opening the document.

#include "ExportJournal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <span>

#include "ChildProcess.h"
#include "ClassDocumentFile.h"
#include "DocumentOpen.h"
#include "HtmlExport.h"
#include "LibraryView.h"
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

  // The three ways the document meets the journals of its folder.
  enum class TWay { Opened, Exported, ExportedFromElsewhere };
  static constexpr TWay kWays[] = {TWay::Opened, TWay::Exported, TWay::ExportedFromElsewhere};
  static std::string Named(const char* what, TWay way) {
    return std::string(what) + (way == TWay::Opened     ? ", opened"
                                : way == TWay::Exported ? ", exported"
                                                        : ", exported from elsewhere");
  }

  // Opens the document, or exports it (from another folder into this one, for
  // ExportedFromElsewhere); the messages go into `shown`. Whether it went through.
  bool Meet(TWay way) {
    if (way == TWay::Opened) {
      TClassDocument opened;
      const auto result = OpenDocumentFile(opened, document.FileName);
      shown = OpenMessages(result);
      return result.Ok();
    }
    TClassDocument exported = document;
    TExportOptions options;
    if (way == TWay::ExportedFromElsewhere) {
      exported.FileName = templates.File("T.ini");
      options.outputFolder = folder.Path().string();
    }
    const auto result = ExportHtml(exported, templatePath, options);
    shown = ExportMessages(result);
    return result.Ok();
  }

  // A file in the folder that may be a leftover of a run cut short.
  struct TLeftover {
    std::string name;
    bool locked;   // by a run that lives
    bool removed;  // by the next export
  };
  // Writes each of `leftovers`; the locks of the locked ones, held as long as the result.
  std::vector<TOwnerLock> WriteLeftovers(std::span<const TLeftover> leftovers) {
    std::vector<TOwnerLock> locks(leftovers.size());
    for (std::size_t i = 0; i < leftovers.size(); ++i) {
      const auto path = folder.Write(leftovers[i].name, "left");
      if (!leftovers[i].locked) continue;
      const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
      EXPECT_TRUE(locks[i].Take(fd, path)) << path;
      close(fd);
    }
    return locks;
  }

  // The folder as the fixture made it: the document and the earlier run's pages.
  void RestoreFolder() {
    for (const auto& entry : fs::directory_iterator(folder.Path()))
      if (entry.path().filename() != "T.ini") fs::remove_all(entry.path());
    for (const auto& [name, bytes] : earlier) folder.Write(name, bytes);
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

// The journal writes a page's name so that it reads back the same, "%" included: a
// run cut short with pages of such a name is undone like any other.
TEST_F(ExportJournalTest, ARunCutShortWithAPercentSignInItsPagesNamesIsUndone) {
  document.Class = "T%41";  // read back unescaped: "TA"
  ASSERT_EQ(SaveToFile(document, document.FileName).status, TSaveStatus::Saved);
  TPages before;
  for (const std::string name : {"T%41.html", "T%41_Function.html", "T%41_Properties.html"}) {
    before[name] = "earlier " + name;
    folder.Write(name, before[name]);
  }
  const int status = ExportInChild({.crashAt = 1, .crashAfter = true});
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << status;

  TClassDocument opened;
  const auto result = OpenDocumentFile(opened, document.FileName);
  ASSERT_TRUE(result.Ok());
  EXPECT_TRUE(OpenMessages(result).empty());
  TPages pages = PagesIn(folder);
  // The run's new files go with the next export; the pages of class T are no part of it.
  std::erase_if(pages, [&](const auto& page) {
    return earlier.contains(page.first) || page.first.find(".new-") != std::string::npos;
  });
  EXPECT_EQ(pages, before);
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
  const auto journal = folder.Write(JournalName(), "not a journal\nend\n");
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

// A journal that names anything but the document's own pages, or the names a run
// keeps them aside under, in its own folder, is left as it is and named: whether the
// document is opened, exported, or exported into that folder from elsewhere. No file
// it names changes, nor any other.
TEST_F(ExportJournalTest, ACraftedJournalIsLeftAsItIsAndNamed) {
  ASSERT_EQ(SaveToFile(document, document.FileName).status, TSaveStatus::Saved);
  const std::string here = folder.Path().string();
  const auto precious = templates.Write("precious", "precious");
  const auto kept = [&](const std::string& page, unsigned long number) {
    return MarkedName(here, page + ".old-", 1, number);
  };
  struct Row {
    const char* what;
    std::string journal;  // its name
    std::string page, keptName;
    std::string named;                      // what the message names
    std::function<void()> arrange = [] {};  // the folder besides the journal
  };
  const std::string parent = "../" + templates.Path().filename().string() + "/precious";
  const Row rows[] = {
      {"an absolute page", JournalName(), precious, "", precious},
      {"an absolute kept page", JournalName(), "T.html", precious, precious},
      {"a page in the parent", JournalName(), parent, "", parent},
      {"a kept page in the parent", JournalName(), "T.html", parent, parent},
      {"a page in another folder", JournalName(), "sub/T.html", "", "sub/T.html",
       [&] { folder.Write("sub/T.html", "sub"); }},
      {"a page that is a link", JournalName(), "T.html", "", "T.html",
       [&] {
         fs::remove(folder.File("T.html"));
         fs::create_symlink(precious, folder.File("T.html"));
       }},
      {"a kept page that is a link", JournalName(), "T.html", kept("T.html", 5), kept("T.html", 5),
       [&] { fs::create_symlink(precious, folder.File(kept("T.html", 5))); }},
      {"the document itself", JournalName(), "T.ini", "", "T.ini"},
      {"a kept name of no page", JournalName(), "T.html", "payload", "payload",
       [&] { folder.Write("payload", "payload"); }},
      {"a kept name of another page", JournalName(), "T.html", kept("T_Function.html", 6),
       kept("T_Function.html", 6), [&] { folder.Write(kept("T_Function.html", 6), "x"); }},
      {"a kept name without its check", JournalName(), "T.html", "T.html.old-1-2", "T.html.old-1-2",
       [&] { folder.Write("T.html.old-1-2", "x"); }},
      {"a journal that is a link", JournalName(), "T.html", "", JournalName(),
       [&] { fs::create_symlink(templates.File("journal"), folder.File(JournalName())); }},
      {"a journal the program did not make here", "quorvin-export-journal-1-1", "T.html",
       kept("T.html", 7), "quorvin-export-journal-1-1",
       [&] { folder.Write(kept("T.html", 7), "x"); }},
      {"an older journal of full paths", JournalName(), folder.File("T.html"), "",
       folder.File("T.html")},
  };
  for (const TWay way : kWays) {
    for (const auto& row : rows) {
      SCOPED_TRACE(Named(row.what, way));
      row.arrange();
      const auto journal = folder.Write(row.journal, "quorvin export journal\npage=" + row.page +
                                                         "\nkept=" + row.keptName + "\nend\n");
      std::map<std::string, std::string> before;
      for (const auto& entry : fs::recursive_directory_iterator(folder.Path()))
        if (!entry.is_directory())
          before[entry.path().string()] =
              fs::is_symlink(entry) ? "link" : TTempFolder::Read(entry.path().string());
      // An Open goes through and says why it left the journal; an export stops.
      EXPECT_EQ(Meet(way), way == TWay::Opened);
      ASSERT_EQ(MessageTexts(shown), std::vector<std::string>{kRefusedJournalMessage});
      EXPECT_EQ(shown[0].detail, journal + ": " + row.named);
      std::map<std::string, std::string> after;
      for (const auto& entry : fs::recursive_directory_iterator(folder.Path()))
        if (!entry.is_directory())
          after[entry.path().string()] =
              fs::is_symlink(entry) ? "link" : TTempFolder::Read(entry.path().string());
      EXPECT_EQ(after, before);
      EXPECT_EQ(TTempFolder::Read(precious), "precious");
      RestoreFolder();
    }
  }
}

// After a crash while another document of the folder was exported, that document's
// journal is its own: this one opens and exports as if it were not there, leaves it and
// what it names as they are, and the other's next Open finishes it. A journal that is
// not wholly one other document's, as the program writes them, still stops this one.
TEST_F(ExportJournalTest, AJournalOfAnotherDocumentIsLeftForThatDocument) {
  ASSERT_EQ(SaveToFile(document, document.FileName).status, TSaveStatus::Saved);
  const std::string here = folder.Path().string();
  const std::string keptU = MarkedName(here, "U.html.old-", 1, 3);
  const std::string keptX = MarkedName(here, "T_X.html.old-", 1, 4);
  using TFiles = std::map<std::string, std::string>;
  struct Row {
    const char* what;
    std::string otherClass;
    std::string lines;  // of the journal, between its first line and "end"
    TFiles files;       // beside the journal: what the cut-short run left
    TFiles finished;    // the other's files once its Open finished the journal
    bool stops;
  };
  const Row rows[] = {
      {"a page new in that run", "U", "page=U.html\nkept=\n", {{"U.html", "new U"}}, {}, false},
      {"pages kept aside and new",
       "U",
       "page=U.html\nkept=" + keptU + "\npage=U_Function.html\nkept=\n",
       {{"U.html", "new U"}, {keptU, "old U"}, {"U_Function.html", "new"}},
       {{"U.html", "old U"}},
       false},
      {"a class whose name begins with this one's",
       "T_X",
       "page=T_X.html\nkept=" + keptX + "\n",
       {{"T_X.html", "new X"}, {keptX, "old X"}},
       {{"T_X.html", "old X"}},
       false},
      {"pages of two documents", "U", "page=U.html\nkept=\npage=T.html\nkept=\n", {}, {}, true},
      {"a kept name without its check",
       "U",
       "page=U.html\nkept=U.html.old-1-2\n",
       {{"U.html.old-1-2", "x"}},
       {},
       true},
  };
  const auto otherFiles = [&] {
    TFiles files;
    for (auto& [name, bytes] : PagesIn(folder))
      if (!name.ends_with(".ini") && !name.starts_with("T.") && !name.starts_with("T_Function") &&
          !name.starts_with("T_Properties") && !name.starts_with("T_Events"))
        files[name] = bytes;
    return files;
  };
  for (const TWay way : kWays) {
    for (const auto& row : rows) {
      SCOPED_TRACE(Named(row.what, way));
      for (const auto& [name, bytes] : row.files) folder.Write(name, bytes);
      const auto journal =
          folder.Write(JournalName(), "quorvin export journal\n" + row.lines + "end\n");
      const TFiles before = otherFiles();
      EXPECT_EQ(Meet(way), way == TWay::Opened || !row.stops);
      if (way != TWay::Opened && !row.stops) {
        EXPECT_EQ(TTempFolder::Read(folder.File("T_Events.html")), kNewPage);
      }
      EXPECT_EQ(MessageTexts(shown), row.stops ? std::vector<std::string>{kRefusedJournalMessage}
                                               : std::vector<std::string>{});
      EXPECT_EQ(otherFiles(), before);
      if (!row.stops) {
        TClassDocument other;
        other.Class = row.otherClass;
        other.FileName = folder.File(row.otherClass + ".ini");
        ASSERT_EQ(SaveToFile(other, other.FileName).status, TSaveStatus::Saved);
        const std::string path = other.FileName;
        const auto result = OpenDocumentFile(other, path);
        ASSERT_TRUE(result.Ok()) << result.load.detail;
        EXPECT_TRUE(OpenMessages(result).empty());
        EXPECT_EQ(otherFiles(), row.finished);
        fs::remove(path);
      }
      RestoreFolder();
    }
  }
}

// With "earlierpages=remove" in its rule block, the template has the export remove
// the pages its earlier run wrote and this one does not (a renamed kind, a kind
// without items), and say so; a page that is not the very file that run wrote stays,
// and so does everything else.
TEST_F(ExportJournalTest, ThePagesOfTheEarlierRunThatThisOneNoLongerWritesGo) {
  templatePath = templates.Write(
      "record.html",
      "new\n{{..HERE..}}\n{{..ENDHERE..}}\n{{..HEREENDBOLD..}}\nearlierpages=remove\n"
      "{{..HEREENDBITALIC..}}\n{{..HEREENDOPERATORS..}}\n");
  const auto precious = templates.Write("precious", "precious");
  const auto record = folder.File("T.quorvin-pages");
  struct Row {
    const char* what;
    std::function<void()> change;  // of the folder between the two runs
    bool removed;
  };
  const std::string functions = folder.File("T_Function.html");
  const Row rows[] = {
      {"as the run left it", [] {}, true},
      {"edited since", [&] { std::ofstream(functions, std::ios::app) << "mine"; }, false},
      {"copied over with its time",
       [&] {
         const auto time = fs::last_write_time(functions);
         fs::copy_file(functions, functions + ".copy");
         fs::rename(functions + ".copy", functions);
         fs::last_write_time(functions, time);
       },
       false},
      {"a link now",
       [&] {
         fs::remove(functions);
         fs::create_symlink(precious, functions);
       },
       false},
      {"no record: an older export", [&] { fs::remove(record); }, false},
      {"a record made elsewhere",
       [&] {
         folder.Write("T.quorvin-pages",
                      "quorvin export pages\npage=1 2 3 4 5 T_Function.html\n"
                      "page=1 2 3 4 5 ../" +
                          templates.Path().filename().string() + "/precious\n");
       },
       false},
  };
  for (const bool renamed : {true, false}) {
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(row.what) + (renamed ? ", kind renamed" : ", kind emptied"));
      for (const auto& entry : fs::directory_iterator(folder.Path()))
        if (entry.path().filename() != "T.ini") fs::remove(entry.path());
      document.FunctionsName = "Function";
      document.Functions.AddItem("f");
      ASSERT_TRUE(Export().Ok());
      folder.Write("T_Notes.html", "the writer's own");
      row.change();
      if (renamed)
        document.FunctionsName = "Functions";
      else
        document.Functions.Clear();
      const auto result = Export();
      ASSERT_TRUE(result.Ok());
      EXPECT_EQ(fs::exists(fs::symlink_status(functions)), !row.removed);
      if (row.removed) {
        ASSERT_EQ(MessageTexts(shown),
                  std::vector<std::string>{
                      "Removed a page of the earlier export that this one no longer writes"});
        EXPECT_EQ(shown[0].detail, "T_Function.html");
      } else {
        EXPECT_EQ(shown, std::vector<TMessage>{});
      }
      EXPECT_EQ(TTempFolder::Read(folder.File("T_Notes.html")), "the writer's own");
      EXPECT_EQ(TTempFolder::Read(precious), "precious");
      EXPECT_EQ(fs::exists(folder.File("T_Functions.html")), renamed);
      // The record names this run's pages: a third run removes nothing more.
      ASSERT_TRUE(Export().Ok());
      EXPECT_EQ(shown, std::vector<TMessage>{});
      EXPECT_TRUE(fs::exists(folder.File("T_Properties.html")));
    }
  }
}

// What runs cut short left beside the pages of the class goes with the next export,
// also beside pages it does not write; files of live runs, of other documents, and
// files that only look like leftovers stay.
TEST_F(ExportJournalTest, LeftoversBesideTheClassPagesGoAndLookAlikesStay) {
  const std::string here = folder.Path().string();
  const long dead = DeadProcess();
  const TLeftover rows[] = {
      {MarkedName(here, "T_Function.html.old-", dead, 1), false, true},
      {MarkedName(here, "T_Gone.html.old-", dead, 2), false, true},  // a kind renamed since
      {MarkedName(here, "T_Gone.html.new-", dead, 3), false, true},
      {MarkedName(here, "T.html.new-", 1, 4), false, true},
      {MarkedName(here, "T_Gone.html.old-", dead, 5), true, false},  // its run lives
      {MarkedName(here, "U.html.old-", dead, 6), false, false},      // another document's
      {MarkedName(templates.Path().string(), "T.html.old-", dead, 7), false, false},
      {"T.html.old-2023-12", false, false},
      {"T_Gone.html.new-" + std::to_string(dead) + "-8", false, false},
  };
  const auto locks = WriteLeftovers(rows);
  ASSERT_TRUE(Export().Ok());
  for (const auto& row : rows)
    EXPECT_EQ(fs::exists(folder.File(row.name)), !row.removed) << row.name;
}

// A run over many documents of one folder lists it once: each document's export, and
// its Open, finds its own leftovers among the names listed, also when it comes after
// others. The listing follows the folder: what appears in it after the listing, a
// journal of a run cut short meanwhile above all, is found as well.
TEST_F(ExportJournalTest, ARunOfManyDocumentsFindsEachOnesLeftoversInOneListing) {
  const std::string here = folder.Path().string();
  const long dead = DeadProcess();
  TClassDocument other = document;
  other.Class = "U";
  other.FileName = folder.File("U.ini");
  const std::string cutShort = MarkedName(here, "quorvin-export-journal-", dead, 1);
  folder.Write(cutShort, "quorvin export journal\npage=T.html\n");  // written in part
  const TLeftover rows[] = {
      {MarkedName(here, "U.html.new-", dead, 2), false, true},
      {MarkedName(here, "U_Function.html.old-", dead, 3), false, true},
      {MarkedName(here, "T.html.new-", dead, 4), false, true},
      {MarkedName(here, "T_Gone.html.old-", dead, 5), false, true},
      {MarkedName(here, "T_Events.html.new-", dead, 6), true, false},  // its run lives
      {"T.html.old-2023-12", false, false},
      {"U.html.new-2024-05", false, false},
  };
  const auto locks = WriteLeftovers(rows);
  std::optional<TLibraryRun> run;
  run.emplace();
  TExportOptions options;
  options.run = &*run;
  TClassDocument opened;
  ASSERT_EQ(SaveToFile(other, other.FileName).status, TSaveStatus::Saved);
  const auto open = OpenDocumentFile(opened, other.FileName, &run->Folders());
  ASSERT_TRUE(open.Ok());
  EXPECT_EQ(open.unfinishedExports, std::vector<std::string>{});
  EXPECT_EQ(open.refusedJournals, std::vector<std::string>{});
  ASSERT_TRUE(ExportHtml(other, templatePath, options).Ok());
  // A run cut short after its first rename meanwhile: undone first all the same.
  const std::string meanwhile = MarkedName(here, "quorvin-export-journal-", dead, 8);
  folder.Write(meanwhile, "quorvin export journal\npage=T_Events.html\nkept=\nend\n");
  folder.Write("T_Events.html", "of the run cut short");
  const auto journals = [&] {
    return std::count_if(
        fs::directory_iterator(folder.Path()), fs::directory_iterator(),
        [](const fs::directory_entry& entry) {
          return entry.path().filename().string().starts_with("quorvin-export-journal-");
        });
  };
  // That one, and the journal of U's export, which the run removes at its next sync.
  ASSERT_EQ(journals(), 2);
  const std::string later = MarkedName(here, "T.html.old-", dead, 7);
  folder.Write(later, "left after the listing");
  ASSERT_TRUE(ExportHtml(document, templatePath, options).Ok());
  EXPECT_FALSE(fs::exists(meanwhile));
  EXPECT_EQ(journals(), 1);  // T's own, until the run's next sync
  EXPECT_EQ(TTempFolder::Read(folder.File("T_Events.html")), kNewPage);
  for (const auto& row : rows)
    EXPECT_EQ(fs::exists(folder.File(row.name)), !row.removed) << row.name;
  EXPECT_FALSE(fs::exists(folder.File(later)));
  // The run's end removes its journals and what they kept.
  run.reset();
  EXPECT_EQ(journals(), 0);
  for (const auto& [name, bytes] : PagesIn(folder))
    EXPECT_EQ(name.find(".old-" + std::to_string(getpid()) + "-"), std::string::npos) << name;
}

}  // namespace

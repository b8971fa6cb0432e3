// An export killed at each system call that writes, renames, links or removes a file:
// the next run into the folder finds the pages all as they were or all as the killed
// run made them, and once a full export is over no file of the killed run is left (no
// new page, no page kept aside, no journal, no page of a renamed kind).

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ClassDocumentFile.h"
#include "RunProgram.h"

namespace {

namespace fs = std::filesystem;
using TFiles = std::map<std::string, std::string>;  // name -> bytes
using TArgs = std::vector<std::string>;

TFiles FilesIn(const fs::path& folder) {
  TFiles files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] =
        entry.is_regular_file() ? TTempFolder::Read(entry.path().string()) : "(not a file)";
  return files;
}

// The pages of an export (no document, no record of the pages).
TFiles PagesIn(const fs::path& folder) {
  TFiles pages = FilesIn(folder);
  std::erase_if(pages, [](const auto& file) { return !file.first.ends_with(".html"); });
  return pages;
}

bool IsLeftover(const std::string& name) {
  return name.find(".new-") != std::string::npos || name.find(".old-") != std::string::npos ||
         name.starts_with("quorvin-export-journal-");
}

class KilledExportTest : public ::testing::Test {
 protected:
  // The document with the caption of its functions and a word of their text.
  void SaveDocument(const std::string& caption, const std::string& word,
                    const std::string& className = "TKill") {
    TClassDocument document;
    document.Class = className;
    document.FunctionsName = caption;
    for (const auto kind : AllItemKinds)
      document.Items(kind).SetItemText(document.Items(kind).AddItem("item"), {word});
    ASSERT_EQ(SaveToFile(document, folder.File(className + ".ini")).status, TSaveStatus::Saved);
  }

  TProgramRun Export(const std::string& templatePath = QUORVIN_TEMPLATE) {
    TArgs args = {"--export"};
    args.insert(args.end(), documents.begin(), documents.end());
    args.insert(args.end(), {"--template", templatePath});
    return RunProgram(QUORVIN_EXE, args, folder.Path().string());
  }

  // The export under strace, with `injected` (strace's inject= values) made to happen:
  // the run, whose status is 128 + 9 when it was killed. Without links (`linkless`) every
  // hard link fails as on a file system without them, and pages are copied aside.
  TProgramRun ExportWith(const std::string& calls, const std::string& injected, bool linkless) {
    TArgs args = {
        "-f", "-qq", "-o", "/dev/null", "-e", "trace=link," + calls, "-e", "inject=" + injected};
    if (linkless) args.insert(args.end(), {"-e", "inject=link:error=EPERM"});
    // LeakSanitizer cannot watch a traced program: a sanitizer build checks leaks elsewhere.
    args.insert(args.end(), {"-E", "ASAN_OPTIONS=detect_leaks=0", QUORVIN_EXE, "--export"});
    args.insert(args.end(), documents.begin(), documents.end());
    args.insert(args.end(), {"--template", QUORVIN_TEMPLATE});
    return RunProgram("strace", args, folder.Path().string());
  }

  // The earlier run's pages and record, and the documents that rename a kind (or keep
  // their captions).
  void Arrange(bool renameKind = true) {
    for (const auto& entry : fs::directory_iterator(folder.Path())) fs::remove(entry.path());
    for (const auto& document : documents) SaveDocument("Function", "old", ClassOf(document));
    ASSERT_EQ(Export().status, 0);
    for (const auto& document : documents)
      SaveDocument(renameKind ? "Functions" : "Function", "new", ClassOf(document));
  }

  static std::string ClassOf(const std::string& document) {
    return document.substr(0, document.size() - 4);
  }

  TTempFolder folder;
  TArgs documents = {"TKill.ini"};  // exported in one run, in this order
};

TEST_F(KilledExportTest, AKillAtAnyCallLosesNothingAndLeavesNothing) {
  ASSERT_EQ(RunProgram("strace", {"-V"}, folder.Path().string()).status, 0)
      << "strace is needed (scripts/setup installs it)";
  SaveDocument("Function", "old");
  ASSERT_EQ(Export().status, 0);
  const TFiles before = PagesIn(folder.Path());
  SaveDocument("Functions", "new");
  ASSERT_EQ(Export().status, 1);  // says it removed TKill_Function.html
  const TFiles after = PagesIn(folder.Path());
  ASSERT_NE(before, after);
  int cases = 0;
  for (const bool linkless : {false, true}) {
    for (const std::string call : {"write", "fsync", "link", "sendfile", "rename", "unlink"}) {
      for (int n = 1; n < 400; ++n) {
        SCOPED_TRACE(call + " " + std::to_string(n) + (linkless ? ", without links" : ""));
        Arrange();
        const std::string kill = call + ":signal=KILL:when=" + std::to_string(n);
        if (ExportWith(call, kill, linkless).status != 128 + SIGKILL) break;
        ++cases;
        // A run that only finishes what the killed one left: its template cannot be read.
        const auto finished = Export(folder.File("missing.html"));
        EXPECT_EQ(finished.err, "quorvin: Canot open template.html!!!: " +
                                    folder.File("missing.html") + ": No such file or directory\n");
        TFiles pages = PagesIn(folder.Path());
        if (pages.contains("TKill_Functions.html")) {
          // The new pages, and the page of the renamed kind while no run removed it.
          pages.erase("TKill_Function.html");
          EXPECT_EQ(pages, after);
        } else {
          EXPECT_EQ(pages, before);
        }
        const auto again = Export();
        EXPECT_TRUE(again.status == 0 || again.status == 1) << again.err;
        EXPECT_EQ(PagesIn(folder.Path()), after);
        for (const auto& [name, bytes] : FilesIn(folder.Path()))
          EXPECT_FALSE(IsLeftover(name)) << name;
      }
    }
  }
  EXPECT_GT(cases, 40);
  std::cout << "export killed at " << cases << " calls\n";
}

// A page copied aside where the file system has no hard links, when the copy fails
// (a full disk): the export fails with the pages as they were and nothing of its own
// left, at once.
TEST_F(KilledExportTest, AFailedCopyAsideLeavesNothing) {
  int cases = 0;
  for (int n = 1; n < 10; ++n) {
    SCOPED_TRACE(n);
    Arrange();
    const auto arranged = FilesIn(folder.Path());
    const std::string full = "sendfile:error=ENOSPC:when=" + std::to_string(n);
    const auto run = ExportWith("sendfile", full, true);
    if (run.err.find("Error write !!!") == std::string::npos) break;
    ++cases;
    EXPECT_EQ(run.err.rfind("quorvin: Error write !!!: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
    EXPECT_EQ(FilesIn(folder.Path()), arranged);
  }
  EXPECT_EQ(cases, 3);  // one copy a page
}

// A power cut loses what is not on the disk: in a run of two documents, each journal goes
// only after a sync that follows the last page's rename before it, and each page kept
// aside only after a sync that follows the last journal's removal before it.
TEST_F(KilledExportTest, TheRenamesAreDurableBeforeTheJournalGoes) {
  documents = {"TKeep.ini", "TKill.ini"};
  for (const bool renameKind : {true, false}) {
    SCOPED_TRACE(renameKind ? "a kind renamed" : "the same kinds");
    Arrange(renameKind);
    TArgs args = {"-f", "-qq", "-o", folder.File("calls"), "-e", "trace=rename,fsync,unlink",
                  // LeakSanitizer cannot watch a traced program.
                  "-E", "ASAN_OPTIONS=detect_leaks=0"};
    args.insert(args.end(), {QUORVIN_EXE, "--export"});
    args.insert(args.end(), documents.begin(), documents.end());
    args.insert(args.end(), {"--template", QUORVIN_TEMPLATE});
    const auto run = RunProgram("strace", args, folder.Path().string());
    // With a kind renamed, it says it removed the pages of the earlier kind.
    ASSERT_EQ(run.status, renameKind ? 1 : 0) << run.err;
    // Each call as one word: a page's rename, a sync, a journal's removal, a kept page's.
    std::vector<std::string> calls;
    std::istringstream lines(TTempFolder::Read(folder.File("calls")));
    for (std::string line; std::getline(lines, line);) {
      if (line.find("fsync(") != std::string::npos) calls.push_back("sync");
      if (line.find("rename(") != std::string::npos && line.find(".html\")") != std::string::npos)
        calls.push_back("page");
      if (line.find("unlink(\"" + folder.File("quorvin-export-journal-")) != std::string::npos)
        calls.push_back("journal gone");
      if (line.find("unlink(") != std::string::npos && line.find(".html.old-") != std::string::npos)
        calls.push_back("kept gone");
    }
    // Whether a sync lies between the last `before` ahead of `at` and `at`.
    const auto syncedAfter = [&](std::vector<std::string>::iterator at, const std::string& before) {
      const auto last = std::find(std::make_reverse_iterator(at), calls.rend(), before);
      return last != calls.rend() && std::find(last.base(), at, "sync") != at;
    };
    int journals = 0, kept = 0;
    for (auto at = calls.begin(); at != calls.end(); ++at) {
      if (*at == "journal gone") {
        ++journals;
        EXPECT_TRUE(syncedAfter(at, "page")) << "a journal went before its pages were durable";
      } else if (*at == "kept gone") {
        ++kept;
        EXPECT_TRUE(syncedAfter(at, "journal gone")) << "a kept page went before its journal did";
      }
    }
    EXPECT_EQ(journals, 2);
    EXPECT_EQ(kept, renameKind ? 6 : 8);  // each document's pages that were there before
  }
}

// A run over two documents of one folder, killed at any call: each document's pages
// are all as they were or all as the run made them, whichever document the kill met.
TEST_F(KilledExportTest, AKillInARunOfTwoDocumentsLeavesEachWhole) {
  documents = {"TKeep.ini", "TKill.ini"};
  const auto pagesOf = [&](const std::string& className) {
    TFiles pages = PagesIn(folder.Path());
    std::erase_if(pages, [&](const auto& page) { return !page.first.starts_with(className); });
    return pages;
  };
  int cases = 0;
  for (const bool renameKind : {true, false}) {
    Arrange(renameKind);
    std::map<std::string, std::pair<TFiles, TFiles>> states;  // class -> before, after
    for (const auto& document : documents)
      states[ClassOf(document)].first = pagesOf(ClassOf(document));
    ASSERT_EQ(Export().status, renameKind ? 1 : 0);  // 1: says it removed the renamed kind's
    for (const auto& document : documents)
      states[ClassOf(document)].second = pagesOf(ClassOf(document));
    for (const std::string call : {"write", "fsync", "link", "rename", "unlink"}) {
      for (int n = 1; n < 400; ++n) {
        SCOPED_TRACE(call + " " + std::to_string(n) + (renameKind ? ", a kind renamed" : ""));
        Arrange(renameKind);
        const std::string kill = call + ":signal=KILL:when=" + std::to_string(n);
        if (ExportWith(call, kill, false).status != 128 + SIGKILL) break;
        ++cases;
        Export(folder.File("missing.html"));  // finishes what the killed run left
        for (const auto& [className, state] : states) {
          SCOPED_TRACE(className);
          TFiles pages = pagesOf(className);
          // The page of the renamed kind stays with the new pages while no run removed it.
          if (pages.contains(className + "_Functions.html"))
            pages.erase(className + "_Function.html");
          EXPECT_TRUE(pages == state.first || pages == state.second);
        }
        const auto again = Export();
        EXPECT_TRUE(again.status == 0 || again.status == 1) << again.err;
        for (const auto& [className, state] : states) EXPECT_EQ(pagesOf(className), state.second);
        for (const auto& [name, bytes] : FilesIn(folder.Path()))
          EXPECT_FALSE(IsLeftover(name)) << name;
      }
    }
  }
  EXPECT_GT(cases, 120);
  std::cout << "runs of two documents killed at " << cases << " calls\n";
}

}  // namespace

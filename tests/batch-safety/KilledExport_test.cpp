// An export killed at each system call that writes, renames, links or removes a file:
// the next run into the folder finds the pages all as they were or all as the killed
// run made them, and once a full export is over no file of the killed run is left (no
// new page, no page kept aside, no journal, no page of a renamed kind).

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "ClassDocumentFile.h"
#include "RunProgram.h"

namespace {

namespace fs = std::filesystem;
using TFiles = std::map<std::string, std::string>;  // name -> bytes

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
  void SaveDocument(const std::string& caption, const std::string& word) {
    TClassDocument document;
    document.Class = "TKill";
    document.FunctionsName = caption;
    for (const auto kind : AllItemKinds)
      document.Items(kind).SetItemText(document.Items(kind).AddItem("item"), {word});
    ASSERT_EQ(SaveToFile(document, folder.File("TKill.ini")).status, TSaveStatus::Saved);
  }

  TProgramRun Export(const std::string& templatePath = QUORVIN_TEMPLATE) {
    return RunProgram(QUORVIN_EXE, {"--export", "TKill.ini", "--template", templatePath},
                      folder.Path().string());
  }

  // The export under strace, killed at the `n`th call of `call` (from 1); false when
  // the run ended before it. strace ends as its program did: the shell gives 128 + 9.
  bool ExportKilledAt(const std::string& call, int n) {
    const auto run =
        RunProgram("strace",
                   {"-f", "-qq", "-o", "/dev/null", "-e", "trace=" + call, "-e",
                    "inject=" + call + ":signal=KILL:when=" + std::to_string(n), QUORVIN_EXE,
                    "--export", "TKill.ini", "--template", QUORVIN_TEMPLATE},
                   folder.Path().string());
    return run.status == 128 + SIGKILL;
  }

  TTempFolder folder;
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
  const auto original = FilesIn(folder.Path());
  int cases = 0;
  for (const std::string call : {"write", "fsync", "link", "rename", "unlink"}) {
    for (int n = 1; n < 400; ++n) {
      SCOPED_TRACE(call + " " + std::to_string(n));
      // The earlier run's pages and record, the document that renames a kind.
      for (const auto& entry : fs::directory_iterator(folder.Path())) fs::remove(entry.path());
      SaveDocument("Function", "old");
      ASSERT_EQ(Export().status, 0);
      SaveDocument("Functions", "new");
      if (!ExportKilledAt(call, n)) break;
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
  EXPECT_GT(cases, 20);
  std::cout << "export killed at " << cases << " calls\n";
}

}  // namespace

/*
 * Compares the status sentences with literal text, for saves in different folders and for the
 * combinations of save and export outcomes. The documents are built in memory and the paths are
 * plain strings, so nothing is saved or exported here.
 */
#include "StatusLine.h"

#include <gtest/gtest.h>

namespace {

// Puts one item into each of the first kindsWithItems kinds, so Stopwatch(3) stands for 4 pages.
// The argument must not exceed the length of AllItemKinds.
TClassDocument Stopwatch(int kindsWithItems) {
  TClassDocument document;
  document.Class = "TStopwatch";
  document.FileName = "/home/ann/doc/TStopwatch.ini";
  for (int kind = 0; kind < kindsWithItems; ++kind)
    document.Items(AllItemKinds[static_cast<std::size_t>(kind)]).AddItem("x");
  return document;
}

const std::string kHome = "/home/ann";
const TExportResult kWrote{TExportFailure::efNone, "/home/ann/doc/TStopwatch.html"};
// The detail names the template here, and the expected sentences show that it must not be
// mentioned.
const TExportResult kFailed{TExportFailure::efTemplateRead, "/t.html"};

TEST(StatusLineTest, ASaveSaysWhichFileAndWhere) {
  // The folder /home/annex begins with the letters of /home/ann but does not lie under it, so it
  // has to be shown in full.
  const std::pair<std::string, std::string> cases[] = {
      {"/home/ann/doc/TStopwatch.ini", "Saved TStopwatch.ini in ~/doc"},
      {"/home/ann/TStopwatch.ini", "Saved TStopwatch.ini in ~"},
      {"/home/annex/T.ini", "Saved T.ini in /home/annex"},
      {"/srv/help/T.ini", "Saved T.ini in /srv/help"},
  };
  for (const auto& [path, text] : cases) EXPECT_EQ(SavedStatus(path, kHome), text) << path;
}

TEST(StatusLineTest, AnExportSaysWhatItsSaveDidAndWhatItWrote) {
  TClassDocument unsaved = Stopwatch(0);
  unsaved.FileName.clear();
  const struct {
    const char* name;
    // Three states: true and false tell how the save ended, nullopt that the export was refused
    // before it.
    std::optional<bool> saved;
    TClassDocument document;
    TExportResult result;
    std::string text;
  } cases[] = {
      {"all kinds", true, Stopwatch(3), kWrote, "Saved TStopwatch.ini; wrote 4 pages to ~/doc"},
      {"class page only", true, Stopwatch(0), kWrote,
       "Saved TStopwatch.ini; wrote 1 page to ~/doc"},
      {"save failed", false, Stopwatch(1), kWrote,
       "TStopwatch.ini not saved; wrote 2 pages to ~/doc"},
      {"dialog cancelled", false, unsaved, kFailed, "Not saved; no pages written"},
      {"export failed", true, Stopwatch(2), kFailed, "Saved TStopwatch.ini; no pages written"},
      {"refused before the save", std::nullopt, Stopwatch(2), kFailed,
       "Nothing saved, no pages written"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExportStatus(c.saved, c.document, c.result, kHome), c.text) << c.name;
}

}  // namespace

#pragma once
// The renames of one export run, recorded so that a run cut short between them by a
// crash or a power cut is undone by the next run: the pages end as they were before
// the run, or as the run made them, never a mix.
//
// Before the first rename each page that exists is kept aside beside itself (a hard
// link, or a copy where the file system has none) and a journal naming every page and
// what was kept of it is written beside the class page and made durable. The journal
// is the run's: its owner lock (TemporaryFiles.h) is held while the run lives. Once
// every page is in place the journal goes (the run has happened), then what was kept.
// A rename that fails puts every page back from what was kept.
//
// The next export into the same folder, and Quorvin when it opens a document, finish
// each journal there whose lock nobody holds: the pages go back as they were kept.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "FileReplacement.h"
#include "TemporaryFiles.h"

class TExportJournal {
 public:
  // The journal of a run whose pages go into `folder`.
  explicit TExportJournal(std::string folder);
  TExportJournal(const TExportJournal&) = delete;
  TExportJournal& operator=(const TExportJournal&) = delete;

  // Keeps every page of `pages` that exists aside and writes the journal, durable.
  // On failure nothing is replaced yet, nothing is left and the error says why.
  TReplaceResult Begin(const std::vector<std::string>& pages);
  // Every page is in place: the journal, then what was kept, goes.
  void End();
  // A rename failed: every page as it was before the run; the journal goes once that
  // holds, and stays for the next run otherwise.
  TReplaceResult RollBack();

  // One page of the run: where it goes and the path of its old content kept aside
  // (empty when the page did not exist before the run).
  struct TEntry {
    std::string page;
    std::string kept;
  };

 private:
  void LockKept(const std::string& kept);

  std::string folder_;
  std::string path_;
  std::optional<TFileReplacement> file_;  // holds the journal's lock
  std::vector<TEntry> entries_;
  std::deque<TOwnerLock> keptLocks_;
};

// Undoes every run in `folder` that a crash cut short (a journal nobody holds). The
// journals that could not be finished, each with the reason; empty when none.
std::vector<std::string> FinishCutShortExports(const std::string& folder);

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
// Since a folder may come from anywhere (downloaded, unpacked), a journal is acted on
// only when the program made it there (its name's check) and it names nothing but
// plain names in its own folder: the document's own pages, and the names the run
// keeps them aside under. Restoring never follows a link. A journal of another
// document of the folder, naming that class's pages only as the program writes them,
// is left as it is for that document's next Open or export, and stops nothing. Any
// other journal stays as it is and is named in the outcome.
//
// After a run, a record beside the pages (CLASS.quorvin-pages) names each page the
// run wrote with what identifies that very file (device, inode, size, time of its last
// change). The next export removes the pages of the record that it no longer writes
// (a renamed kind, a kind without items), and only those still the same files: a page
// edited, replaced or unpacked since is not the program's any more and stays. A folder
// without a record (an export of an older version) has nothing removed.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ClassDocument.h"
#include "FileReplacement.h"
#include "LineFile.h"
#include "TemporaryFiles.h"

// The pages that the exports of one document write into one folder.
struct TDocumentPages {
  std::string folder;
  std::string className;
  std::vector<std::string> captions;  // of every kind, with items or not

  // CLASS.html, or CLASS_CAPTION.html for one of the captions.
  bool Writes(std::string_view name) const;
  // CLASS.html, or CLASS_ followed by any caption and ".html": a page of an earlier
  // caption too.
  bool OfClass(std::string_view name) const;
  // The record of the pages of the last export.
  std::string RecordPath() const;
};

// The pages of `document`'s exports into `folder`.
TDocumentPages PagesOf(const TClassDocument& document, std::string folder);

// When TExportJournal::End removes the journal and what the run kept aside.
enum class TKeptAside { RemoveNow, RemoveOnceDurable };

class TExportJournal {
 public:
  // The journal of a run whose pages go into `folder`; `folders`, when given, are the
  // run's listings (FinishCutShortExports), which the names it makes are checked for.
  explicit TExportJournal(std::string folder, TListedFolders* folders = nullptr);
  TExportJournal(const TExportJournal&) = delete;
  TExportJournal& operator=(const TExportJournal&) = delete;

  // Keeps every page of `pages` that exists aside and writes the journal, durable.
  // A page that lies in another folder (the target of a link) is put back by
  // RollBack but not named in the journal. On failure nothing is replaced yet,
  // nothing is left and the error says why.
  TReplaceResult Begin(const std::vector<std::string>& pages);
  // Every page is in place: the pages' folders are made durable (the renames need not
  // have been, PutInPlace(TFolderSync::Later)), then the journal goes, then what was kept,
  // once the journal's removal is durable. At once; or, in a run (the journal given the
  // run's listings) and when nothing else waits for it, each step at the folder's next
  // sync (TFolderNames::RemoveOnceDurable): a run cut short meanwhile has the document's
  // pages put back as they were, whole.
  void End(TKeptAside kept = TKeptAside::RemoveNow);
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
  TReplaceResult Write();
  bool InOneFolder() const;  // the journal and every page
  void LockKept(const std::string& kept);

  std::string folder_;
  TListedFolders* folders_;
  std::string path_;
  std::deque<TOwnerLock> lock_;  // of the journal, once it exists
  std::vector<TEntry> entries_;
  std::deque<TOwnerLock> keptLocks_;
};

// What became of the journals that earlier runs left in a folder.
struct TCutShortOutcome {
  // Journals that could not be finished, each with the reason.
  std::vector<std::string> unfinished;
  // Journals left as they are because they name what is not the document's to
  // restore: "JOURNAL: NAME".
  std::vector<std::string> refused;

  bool Clean() const { return unfinished.empty() && refused.empty(); }
};

// Undoes every run of the document's pages that a crash cut short (a journal nobody
// holds), then removes what such runs kept aside and left (only once no journal is
// left that may need it). The folder is looked at through the run's followed listing
// of it, when `folders` are given (a run over many documents reads each folder once),
// else read now.
TCutShortOutcome FinishCutShortExports(const TDocumentPages& pages,
                                       TListedFolders* folders = nullptr);

// The pages of the earlier record that a run did not write and that are still the files
// that run wrote go once the run's pages are in place, and the run's pages are recorded.
class TEarlierPages {
 public:
  // `written`: each page of the run and the new file, written whole, that takes its
  // place. The record is written beside its own place and sent to the disk with the
  // pages, before the run's journal, so that one sync of the journal waits for all.
  // It names this run's pages, and the earlier pages still to go (one that Remove
  // cannot remove is so tried again by the next run; one it removes is passed over
  // then, since no file is that one any more). A record of that name that the program
  // did not write is never replaced. `folders` as for FinishCutShortExports.
  TEarlierPages(const TDocumentPages& pages,
                const std::vector<std::pair<std::string, std::string>>& written,
                TListedFolders* folders = nullptr);
  // Once the pages took their places: the record takes its own, its name made durable
  // with theirs (TExportJournal::End).
  void PutInPlace();
  // After TExportJournal::End: removes the earlier pages; the names of those removed.
  // Only once the journal's removal is durable: a journal back after a power cut would
  // put back the other pages but not these.
  std::vector<std::string> Remove();
  bool RemovesPages() const { return !goners_.empty(); }

 private:
  TDocumentPages pages_;
  bool foreign_ = false;             // a record of that name that the program did not write
  std::vector<std::string> goners_;  // the record's lines of the earlier pages to remove
  std::optional<TFileReplacement> replacement_;  // of the record, while it is written
  TLineFile file_;  // destroyed first: its stream is closed before the file goes
};

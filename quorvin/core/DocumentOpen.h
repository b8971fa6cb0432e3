#pragma once
// Open of a class document: its file read, then the exports into its folder that a
// crash cut short undone, so that the document's pages are as one export left them.
// The file's reader knows nothing of exports; this joins the two.

#include <string>
#include <vector>

#include "ClassDocumentFile.h"
#include "TemporaryFiles.h"

struct TOpenResult {
  std::string path;  // the file that was read
  TLoadResult load;
  // Loaded: the earlier exports into the document's folder that were cut short and
  // could not be undone, each with the reason.
  std::vector<std::string> unfinishedExports;
  // Loaded: the journals there left as they are because they name what is not the
  // document's pages, each as "JOURNAL: NAME".
  std::vector<std::string> refusedJournals = {};

  bool Ok() const { return load.status == TLoadStatus::Loaded; }
};

// Open: clears the document and reads `path` into it, FileName becoming `path`, then
// undoes the exports into its folder that a crash cut short. On failure FileName is
// cleared, so that a later Save asks where to write instead of overwriting the file
// with the part that was read; of another kind of file nothing is kept. `folders`, when
// given, are the run's listings of the folders (FinishCutShortExports).
TOpenResult OpenDocumentFile(TClassDocument& document, const std::string& path,
                             TListedFolders* folders = nullptr);

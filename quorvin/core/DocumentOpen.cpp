/*
 * Reads a class document and, only once it has loaded, settles the journals beside it, since the
 * pages they are checked against come from the loaded class and captions.
 */
#include "DocumentOpen.h"

#include <exception>

#include "ExportJournal.h"
#include "FolderListing.h"

TOpenResult OpenDocumentFile(TClassDocument& document, const std::string& path,
                             TListedFolders* folders) {
  document.Clear();
  document.FileName = path;
  TOpenResult result{path, {}, {}};
  try {
    result.load = LoadFromFile(document, path);
  } catch (const std::exception& error) {
    // A thrown error joins the failures handled below, its reason prefixed with the path.
    result.load = {TLoadStatus::ReadFailed, path + ": " + error.what()};
  }
  if (result.Ok()) {
    // The document's pages are as one export left them, not a mix a crash left.
    auto earlier = FinishCutShortExports(PagesOf(document, std::string(FolderOf(path))), folders);
    result.unfinishedExports = std::move(earlier.unfinished);
    result.refusedJournals = std::move(earlier.refused);
    return result;
  }
  if (result.load.status == TLoadStatus::NotDocument) document.Clear();
  document.FileName.clear();
  return result;
}

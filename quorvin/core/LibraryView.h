#pragma once
// The class documents of a folder as the links of an export see them: each class's
// name, captions, items' names and anchors, and bases. A view is read once, a line at
// a time with the texts passed over, and shared by every export of a run from that
// folder, so that exporting a library's documents reads each of them once.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NameLinks.h"
#include "TemporaryFiles.h"

class TLibraryView {
 public:
  // Reads every class document of `folder` (none for an empty name). A file that is
  // no class document, cannot be read or names no class gives no class: links to it
  // stay unresolved.
  explicit TLibraryView(const std::string& folder);

  // Stands for a document file when a view is asked about the others: two names of
  // one file (a link, "./") give one key.
  static std::string FileKey(const std::string& path);

  // The class of a document other than the one of `ownKey`; of several documents of
  // one class, the first in the folder's order.
  const TClassSketch* Find(const std::string& className, const std::string& ownKey) const;

  // The classes of the documents other than the one of `ownKey` that derive from
  // `className`, sorted.
  std::vector<std::string> DerivedFrom(const std::string& className,
                                       const std::string& ownKey) const;

 private:
  struct TEntry {
    std::string key;  // FileKey of the document
    TClassSketch sketch;
  };
  std::vector<TEntry> entries_;                     // in the folder's order
  std::multimap<std::string, std::size_t> byName_;  // class name -> entry, in that order
  std::multimap<std::string, std::size_t> byBase_;  // base name -> entry deriving from it
};

// What the exports of one run over many documents share, so that each folder is read
// once for the run, not once a document: each folder's class documents as the links
// see them, made when first asked for, and each folder's names, followed, where the
// exports and Opens look for what earlier runs left (TListedFolders). Must outlive
// every export and Open it is given to.
class TLibraryRun {
 public:
  const TLibraryView& ViewOf(const std::string& folder);
  TListedFolders& Folders() { return folders_; }

 private:
  std::map<std::string, std::unique_ptr<TLibraryView>> views_;
  TListedFolders folders_;
};

// What one export sees of the other documents of its document's folder: a view of a
// run's, or one of its own, read when first asked for.
class TFolderClasses {
 public:
  // `shared` may be null; `ownFile` is the document being exported, which the export
  // knows from memory and does not take from the folder.
  TFolderClasses(std::string folder, const std::string& ownFile, TLibraryRun* shared);

  const TClassSketch* Find(const std::string& className);
  std::vector<std::string> DerivedFrom(const std::string& className);

 private:
  const TLibraryView& View();

  std::string folder_;
  std::string ownKey_;
  TLibraryRun* shared_;
  std::optional<TLibraryView> own_;
};

#pragma once
// The class document on disk: a line file of "key=value" lines, the introduction
// by count, and one block of items per kind between markers. SaveToFile and
// LoadFromFile do the file work and report what went wrong; SaveDocumentFile and
// OpenDocumentFile are the Save and the Open of the windows and the batch mode, which
// ask for the file and word the outcome (Messages.h).

#include <string>
#include <vector>

#include "ClassDocument.h"
#include "TemporaryFiles.h"

// The longest line of a document file, line end not counted: lines are read into a
// buffer of 1024 bytes.
inline constexpr int kMaxDocumentLine = 1022;

enum class TSaveStatus {
  Saved,
  LineTooLong,   // a line would be longer than kMaxDocumentLine; nothing was touched
  LineBreak,     // a one-line text holds a line break; nothing was touched
  NulByte,       // a text holds a NUL byte, which Open refuses; nothing was touched
  CannotCreate,  // the new file could not be created; nothing was touched
  WriteFailed,   // a write failed (a full disk, say); the old file is as it was
};

enum class TLoadStatus {
  Loaded,
  CannotOpen,
  ReadFailed,   // a read error, a line too long, or too many items of a kind
  NotDocument,  // NUL bytes, or lines without any key of a document: another kind of file
};

struct TSaveResult {
  TSaveStatus status = TSaveStatus::Saved;
  std::string detail;  // which text could not be written, for the message
};

struct TLoadResult {
  TLoadStatus status = TLoadStatus::Loaded;
  std::string detail;  // which line failed and why, for the message
};

// Writes the whole document to `path`, replacing the file there only when every
// line was written. Before anything is touched, refuses a document with a line the
// file cannot hold (too long, or a line break inside a one-line text).
TSaveResult SaveToFile(const TClassDocument& document, const std::string& path);

// What a read keeps: the whole document, or what links to it need (the captions, the
// class, the items' names and sections, the bases), the introduction, the items'
// texts and the enums being read past, not kept.
enum class TLoadParts { Whole, Names };

// Reads `path` into `document`, which the caller has just cleared. Lines are read
// with the comment rule off, so a line beginning with ";" comes back as written. On
// failure the document keeps what was read up to the failing line. A file that is no
// class document (NotDocument) must not become the document's file: a Save would
// replace it. An empty file, or one of empty lines only, is an empty document.
TLoadResult LoadFromFile(TClassDocument& document, const std::string& path,
                         TLoadParts parts = TLoadParts::Whole);

// Save: SaveToFile to document.FileName, which the caller has chosen; anything thrown
// on the way (memory ran out) is a WriteFailed naming the file and the reason.
TSaveResult SaveDocumentFile(const TClassDocument& document);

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

#pragma once
// The class document on disk: a line file of "key=value" lines, the introduction
// by count, and one block of items per kind between markers. SaveToFile and
// LoadFromFile do the file work and report what went wrong; SaveDocument,
// OpenDocumentFile and OpenDocument are the window's Save and Open around them,
// with their dialog and messages.

#include <string>

#include "ClassDocument.h"
#include "Prompter.h"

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

// Reads `path` into `document`, which the caller has just cleared. Lines are read
// with the comment rule off, so a line beginning with ";" comes back as written. On
// failure the document keeps what was read up to the failing line. A file that is no
// class document (NotDocument) must not become the document's file: a Save would
// replace it. An empty file, or one of empty lines only, is an empty document.
TLoadResult LoadFromFile(TClassDocument& document, const std::string& path);

// Save: asks for a file when FileName is empty (cancelled: false, nothing written),
// writes the document there and shows a message on failure. FileName keeps the
// chosen path also when writing failed. True when the file was written.
bool SaveDocument(TClassDocument& document, Prompter& prompter);

// Save As: asks for a new file (cancelled: false, nothing written) and writes the
// document there. The chosen file becomes FileName only when it was written.
bool SaveDocumentAs(TClassDocument& document, Prompter& prompter);

// Clears the document and reads `path` into it, FileName becoming `path`. On failure
// shows the message ("FILE is not a class document" for another kind of file) and
// clears FileName, so that a later Save asks where to write
// instead of overwriting the file with the part that was read.
bool OpenDocumentFile(TClassDocument& document, const std::string& path, Prompter& prompter);

// Open: clears the document, asks for a file (cancelled: false, the document stays
// cleared), then OpenDocumentFile.
bool OpenDocument(TClassDocument& document, Prompter& prompter);

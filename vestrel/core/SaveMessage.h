#pragma once
// What a Save or an Open met: the kind of each message and the file it is about. The
// core returns them; Messages.h words them.

#include <string>

enum class TSaveMessageKind {
  CannotOpen,       // the source or a work file cannot be read
  CannotCreate,     // a work file or the output cannot be made
  ReadError,        // a line cannot be read, or is too long
  WriteError,       // a line cannot be written, or must not be (too long, unsafe)
  PageCannotOpen,   // a listed page cannot be opened; the Save goes on
  PageLineTooLong,  // every link scanned: a page line is too long; its page's rest is skipped
  LinkTooLong,      // every link scanned: a link does not fit an element line; left out
  NotAnIndex,       // Open: a file with NUL bytes, no page of text; `page` is the file
  TooManyPages,     // the list holds at most 10000 pages; `detail` says which were left out
};

struct TSaveMessage {
  TSaveMessageKind kind;
  // Which file or page, which line, and the system's reason where there is one.
  std::string detail;
  std::string page;  // the page's path, for the kinds about a page
  bool operator==(const TSaveMessage&) const = default;
};

#pragma once
// Save: writes the index page, its update block generated anew from the page list
// and the links found in the listed pages. The Save returns what happened; the
// window and the batch mode turn that into their messages (Messages.h).

#include <optional>
#include <string>
#include <vector>

#include "IndexDocument.h"
#include "SearchSettings.h"

// Told of the Save's progress; may cancel it.
class TSaveProgress {
 public:
  virtual ~TSaveProgress() = default;
  // Called before page `done` (0-based) of `total` is scanned, again every tenth of
  // a second while the Save waits for that page's scan, and once more with
  // done == total at the end. False cancels the Save: the output stays as it was.
  virtual bool Page(int done, int total) = 0;
};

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

struct TSaveOutcome {
  bool saved = false;                   // the output was replaced
  std::optional<TSaveMessage> failure;  // why the Save ended early; none when cancelled
  std::vector<TSaveMessage> notes;      // what the Save passed over and went on

  // The notes, then the failure: every message in the order the Save met them.
  std::vector<TSaveMessage> Messages() const {
    auto all = notes;
    if (failure) all.push_back(*failure);
    return all;
  }
};

// Saves `document` to `output`, its head and tail taken from `source`. The output is
// replaced only when complete. The caller's settings are not changed: the Save
// prepares its own copy for scanning. On success IndexFileName becomes `output`.
TSaveOutcome SaveIndexTo(TIndexDocument& document, const TSearchSettings& settings,
                         const std::string& source, const std::string& output,
                         TSaveProgress* progress = nullptr);

#pragma once
// Save: writes the index page, its update block generated anew from the page list
// and the links found in the listed pages. The Save returns what happened; the
// window and the batch mode turn that into their messages (Messages.h).

#include <optional>
#include <string>
#include <vector>

#include "IndexDocument.h"
#include "SaveMessage.h"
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

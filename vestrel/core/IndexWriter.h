#pragma once
// Save: writes the index page, its update block generated anew from the page list
// and the links found in the listed pages.

#include <string>

#include "IndexDocument.h"
#include "Prompter.h"
#include "SearchSettings.h"

// Told of the Save's progress; may cancel it.
class TSaveProgress {
 public:
  virtual ~TSaveProgress() = default;
  // Called before page `done` (0-based) of `total` is scanned, and once more with
  // done == total at the end. False cancels the Save: the output stays as it was.
  virtual bool Page(int done, int total) = 0;
};

// Saves `document`: the output is IndexFileName, or the file chosen through
// prompter.AskFile when it is empty (cancel: nothing happens); the source is
// IndexFileName, or `templatePath` when it is empty. The output is replaced only
// when complete. On success IndexFileName becomes the output path and true is
// returned; every failure is reported through `prompter`. `settings` is prepared
// for scanning in place (upper-cased when not case-sensitive).
bool SaveIndex(TIndexDocument& document, TSearchSettings& settings, const std::string& templatePath,
               Prompter& prompter, TSaveProgress* progress = nullptr);

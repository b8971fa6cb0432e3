#pragma once
// Open: rebuilds the document from the comment lines of an index page's update block.

#include <string>

#include "IndexDocument.h"
#include "IndexWriter.h"
#include "Prompter.h"

enum class TOpenResult {
  Cancelled,  // the file dialog was cancelled: the document is unchanged
  Opened,     // the document holds what the file says
  Failed,     // a message was shown; the document holds what was read before it
};

// New, then reads the index page at `path`; what made the Open fail, if it failed
// (CannotOpen or ReadError). A failed Open leaves what was read before the failure,
// and no IndexFileName.
std::optional<TSaveMessage> ReadIndexFile(TIndexDocument& document, const std::string& path);

// Asks for the file through `prompter`, then OpenIndexFile.
TOpenResult OpenIndex(TIndexDocument& document, Prompter& prompter);
// ReadIndexFile, its failure shown through `prompter`: the one place that turns a
// failed Open into its message, for the window and the batch mode.
TOpenResult OpenIndexFile(TIndexDocument& document, const std::string& path, Prompter& prompter);

#pragma once
// Open: rebuilds the document from the comment lines of an index page's update block.

#include <string>

#include "IndexDocument.h"
#include "Prompter.h"

enum class TOpenResult {
  Cancelled,  // the file dialog was cancelled: the document is unchanged
  Opened,     // the document holds what the file says
  Failed,     // a message was shown; the document holds what was read before it
};

// Asks for the file through `prompter`, then OpenIndexFile.
TOpenResult OpenIndex(TIndexDocument& document, Prompter& prompter);
// New, then reads the index page at `path`.
TOpenResult OpenIndexFile(TIndexDocument& document, const std::string& path, Prompter& prompter);

#pragma once
// Open: rebuilds the document from the comment lines of an index page's update block.

#include <string>

#include "IndexDocument.h"
#include "IndexWriter.h"

// New, then reads the index page at `path`; what made the Open fail, if it failed
// (CannotOpen or ReadError). A failed Open leaves what was read before the failure,
// and no IndexFileName.
std::optional<TSaveMessage> ReadIndexFile(TIndexDocument& document, const std::string& path);

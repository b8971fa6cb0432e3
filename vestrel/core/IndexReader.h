#pragma once
// Open: rebuilds the document from the comment lines of an index page's update block.

#include <string>
#include <vector>

#include "IndexDocument.h"
#include "IndexWriter.h"

// The pages that the list had no room for, past its limit: how many, and the names of
// the first few (kFirstLeftOutNamed), for a message that names them.
struct TPagesLeftOut {
  static constexpr std::size_t kFirstLeftOutNamed = 3;
  std::size_t count = 0;
  std::vector<std::string> first;
  void Add(const std::string& name) {
    if (first.size() < kFirstLeftOutNamed) first.push_back(name);
    ++count;
  }
};

// New, then reads the index page at `path`; what made the Open fail, if it failed
// (CannotOpen, ReadError, or NotAnIndex for a file with NUL bytes, no page of text,
// which a Save must not write into). A text page without an update block is an
// empty index of that page (its Save appends the block), unless it is a link (NotAnIndex);
// `withoutBlock`, when given, tells whether the page had none.
// A failed Open leaves what was read before the failure, and no IndexFileName.
// A page named with ".." in its relative name is listed by its normal path
// ("docs/ask/../help/x.htm" as "docs/help/x.htm"); Save writes the same relative name.
// Names past the list's limit are left out; `leftOut`, when given, hears of them.
std::optional<TSaveMessage> ReadIndexFile(TIndexDocument& document, const std::string& path,
                                          bool* withoutBlock = nullptr,
                                          TPagesLeftOut* leftOut = nullptr);

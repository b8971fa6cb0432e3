#pragma once
// The macro menu: snippets of text read from template.ini beside the program. Every
// line that is not empty is one entry, in file order; the menu shows the whole line
// and inserts its MacroText.

#include <string>
#include <string_view>
#include <vector>

#include "ReadOutcome.h"

class TMacroMenu {
 public:
  // Appends the entries of the file at `path`. Lines beginning with ";" are comments.
  // The entries read before a failure stay; a line that cannot be read is named by
  // its number ("PATH, line 3").
  TReadOutcome Read(const std::string& path);

  const std::vector<std::string>& Entries() const { return entries_; }
  int Count() const { return static_cast<int>(entries_.size()); }

 private:
  std::vector<std::string> entries_;  // whole lines, bytes as read
};

// What choosing the entry inserts: the line after its first "=", or the whole line
// when it holds none.
std::string_view MacroText(std::string_view entry);

// Where a macro's text takes the name of an item: an entry whose text holds it
// offers the document's items, each inserting the text with its name there.
inline constexpr std::string_view kItemNameMark = "[[Name]]";

// `text` with its first kItemNameMark linking to `name`.
std::string WithItemName(std::string_view text, const std::string& name);

// A macro text may hold this marker where the caret goes after inserting.
inline constexpr std::string_view kCaretMarker = "{{..CARET..}}";

// The MacroText of an entry as it goes into a memo: the part before the caret and
// the part after it. Every marker is left out; the caret goes where the first one
// stood, or after the whole text when there is none.
struct TMacroInsertion {
  std::string beforeCaret;
  std::string afterCaret;
};
TMacroInsertion MacroInsertion(std::string_view entry);

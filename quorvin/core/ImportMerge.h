#pragma once
// An imported class merged into a class document without losing the writer's work:
// items already there keep their texts (only their declaration lines follow the
// header), new members are appended, nothing is reordered or deleted.

#include <array>
#include <string>
#include <vector>

#include "ClassDocument.h"
#include "HeaderImport.h"

struct TMergeOutcome {
  std::array<int, 3> added{};    // new items per kind, in the order of AllItemKinds
  int updatedDeclarations = 0;   // declaration lines replaced in place or added to an item
  int filledFields = 0;          // header file, place, class or introduction, filled when empty
  std::vector<std::string> gone; // items whose member the header no longer has, in list order
  bool limitReached = false;     // members left out: their list holds kMaxItems items
  bool outlineChanged = false;   // the items' sections, the bases or the enums follow the header

  int Added(TItemKind kind) const { return added[static_cast<std::size_t>(kind)]; }
  // Whether the document changed.
  bool Changed() const;
};

// Merges `imported` into `document`. An item of the same kind and name keeps its text,
// except that each declaration the header no longer has, is replaced in place by the
// one that took its place (in order), and a new overload's declaration is appended.
// Merging the same class twice changes nothing the second time.
TMergeOutcome MergeImport(TClassDocument& document, const TImportedClass& imported);

// Whether `line` of an item named `name` is a declaration an import wrote: a code line,
// not a comment, ending in ";" or ")", that holds the name as a whole word.
bool IsDeclarationLine(const std::string& line, const std::string& name);

#pragma once
// An imported class merged into a class document without losing the writer's work.
// The import owns only the declaration lines it writes: in an item's text, the code
// lines that are a declaration the header gives now, and the code lines it wrote as a
// declaration that the header no longer gives: shaped exactly as the import writes a
// declaration of the item's name ("TYPE NAME(...)...;" or "MACRO(... NAME ...)", on one
// line or broken as the import breaks a long one) and recorded with the item (its
// Declared fingerprints, which each merge brings up to date). Every other line is the
// writer's and is never changed or removed: examples, prose, a comment's code block
// that repeats a declaration, a declaration line the writer annotated or typed, and one
// that differs from a declaration the header gives only in its parameters' names or
// default values (the writer's edit of it). An item the import recorded nothing for (a
// document of an older import) loses no line. The comment lines under a declaration
// the header gives follow the header's comment only while they are exactly as the
// import wrote them (recorded with the item as well); a comment the writer changed
// stays his. New items are appended, nothing is reordered.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ClassDocument.h"
#include "HeaderImport.h"

struct TMergeOutcome {
  std::array<int, 3> added{};     // new items per kind, in the order of AllItemKinds
  int updatedDeclarations = 0;    // declarations added to an item that was there
  int refreshedComments = 0;      // comments under a declaration that follow the header's
  int filledFields = 0;           // header file, place, class or introduction, filled when empty
  std::vector<std::string> gone;  // items whose member the header no longer has, in list order
  // Declarations removed from their items, gone from the header: "bool wait(int ms)".
  std::vector<std::string> goneDeclarations;
  bool limitReached = false;    // members left out: their list holds kMaxItems items
  bool outlineChanged = false;  // the items' sections, the bases or the enums follow the header

  int Added(TItemKind kind) const { return added[static_cast<std::size_t>(kind)]; }
  // Whether the document changed.
  bool Changed() const;
};

// Merges `imported` into `document`. An item of the same kind and name keeps its text,
// except that a declaration the header gives and the text lacks goes in after the
// item's last declaration line, and a declaration line the import wrote that the header
// no longer gives is removed. Merging the same class twice changes nothing the second
// time. The fields of the class are filled only when empty.
TMergeOutcome MergeImport(TClassDocument& document, const TImportedClass& imported);

// What an item records of a declaration the import wrote: 16 hex digits of a hash of
// its whole text.
std::string DeclarationFingerprint(std::string_view declaration);

// Whether `line` of an item named `name` (of the class `className`) is shaped as the
// import writes a declaration of that name.
bool IsDeclarationLine(const std::string& line, const std::string& name,
                       const std::string& className = {});

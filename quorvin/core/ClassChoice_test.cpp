/*
 * Runs PreselectedClass on one fixed list of classes with a table of documents, from an exact
 * match down to an empty document.
 */
#include "ClassChoice.h"

#include <gtest/gtest.h>

namespace {

// `chosen` is an index into the list the test builds, so the two must keep the same order; `what`
// names the row that failed.
struct TChoiceCase {
  const char* what;
  const char* documentClass;
  const char* documentPlace;
  std::size_t chosen;
};

// The header declares a::TCircle, b::TCircle and TSquare, in that order.
const TChoiceCase kChoices[] = {
    {"the class in the document's place", "TCircle", "b", 1},
    {"the first of that name in another place", "TCircle", "c", 0},
    {"the class without a place", "TSquare", "", 2},
    {"a name the header does not declare: the first class", "TOval", "a", 0},
    {"an empty document: the first class", "", "", 0},
};

TEST(PreselectedClass, TakesTheClassTheDocumentNames) {
  std::vector<TImportedClass> classes(3);
  classes[0].name = "TCircle", classes[0].place = "a";
  classes[1].name = "TCircle", classes[1].place = "b";
  // Its place stays empty and so equals the empty place of the third row, which gives 2.
  classes[2].name = "TSquare";
  for (const auto& c : kChoices) {
    TClassDocument document;
    document.Class = c.documentClass;
    document.PlaceInLibrary = c.documentPlace;
    EXPECT_EQ(PreselectedClass(classes, document), c.chosen) << c.what;
  }
}

}  // namespace

/*
 * Finds the document's class in one pass: an exact match of name and place wins at once, otherwise
 * the first of that name.
 */
#include "ClassChoice.h"

std::size_t PreselectedClass(const std::vector<TImportedClass>& classes,
                             const TClassDocument& document) {
  // The list's size stands for "no such name yet"; an empty list ends with 0 as well.
  std::size_t named = classes.size();
  for (std::size_t i = 0; i < classes.size(); ++i) {
    if (classes[i].name != document.Class) continue;
    if (classes[i].place == document.PlaceInLibrary) return i;
    if (named == classes.size()) named = i;
  }
  return named == classes.size() ? 0 : named;
}

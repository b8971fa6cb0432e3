#pragma once
// Which class of a header an import takes when the user is not asked, and which one
// a list of them offers first.

#include <cstddef>
#include <vector>

#include "ClassDocument.h"
#include "HeaderImport.h"

// The class the document names: its Class field, in its place when that is filled;
// the first class otherwise.
std::size_t PreselectedClass(const std::vector<TImportedClass>& classes,
                             const TClassDocument& document);

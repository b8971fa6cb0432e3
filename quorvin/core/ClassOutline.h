#pragma once
// What a reader of a class reference wants to know about a class besides its members:
// the part of the class each function stands in ("Slots", "Static functions"), the
// classes it derives from, and its enums with their values. Read from the class's
// definition with libclang, beside the members themselves (HeaderImport.cpp).

#include <clang-c/Index.h>

#include "HeaderImport.h"

// Fills the sections of `imported`'s functions and events (by the first declaration
// of each name), its public bases and its public, named enums.
void ReadClassOutline(CXTranslationUnit unit, CXCursor classCursor, TImportedClass& imported);

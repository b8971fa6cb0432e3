#pragma once
// Which classes of a library are its interface: a class in a namespace whose name says
// it is the implementation's (detail, internal, impl, QtPrivate, a name ending in
// "Private", a name that begins with "__") is not.

#include "HeaderImport.h"

bool IsInternalClass(const TImportedClass& imported);

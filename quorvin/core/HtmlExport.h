#pragma once
// The HTML export: a class document through a template into linked pages.

#include <string>

#include "ClassDocument.h"
#include "Prompter.h"

// Writes the class page and one page per item kind with items into the folder of
// document.FileName (the current folder when it is empty), through the template at
// templatePath. Reports every failure through `prompter`; the document is not
// changed. The window saves the document first; the batch mode does not.
void ExportHtml(const TClassDocument& document, const std::string& templatePath,
                Prompter& prompter);

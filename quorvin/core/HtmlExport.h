#pragma once
// The HTML export: a class document through a template into linked pages.

#include <functional>
#include <string>

#include "ClassDocument.h"
#include "Prompter.h"

// Called by the export once the class name was found filled, before any page is
// written: the window saves the document there (its FileName may change, and the
// pages go into its folder); the batch mode passes nothing.
using TSaveFirst = std::function<void(TClassDocument&)>;

// Writes the class page and one page per item kind with items into the folder of
// document.FileName (the current folder when it is empty), through the template at
// templatePath. Reports every failure through `prompter`; the texts of the document
// are not changed.
void ExportHtml(TClassDocument& document, const std::string& templatePath, Prompter& prompter,
                const TSaveFirst& saveFirst = {});

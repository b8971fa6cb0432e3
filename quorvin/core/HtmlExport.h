#pragma once
// The HTML export: a class document through a template into linked pages.

#include <functional>
#include <string>

#include "ClassDocument.h"
#include "Prompter.h"
#include "Ss_memory.h"

// Called by the export once the class name was found filled, before any page is
// written: the window saves the document there (its FileName may change, and the
// pages go into its folder); the batch mode passes nothing.
using TSaveFirst = std::function<void(TClassDocument&)>;

// Writes the class page and one page per item kind with items into the folder of
// document.FileName (the current folder when it is empty), through the template at
// templatePath. Reports every failure through `prompter`; the texts of the document
// are not changed.
//
// Before any file is touched the export refuses a class name or a caption of a kind
// with items that cannot be part of a file name ("/", a zero byte), two pages with
// one path, and a page that would overwrite the template or the document file. A
// page that could not be written whole is reported once the run has ended.
void ExportHtml(TClassDocument& document, const std::string& templatePath, Prompter& prompter,
                const TSaveFirst& saveFirst = {});

// The same with the storage of the run's line buffer taken from `reallocate`: tests
// make it run out.
void ExportHtml(TClassDocument& document, const std::string& templatePath, Prompter& prompter,
                const TSaveFirst& saveFirst, TSS_String::TReallocate reallocate);

#pragma once
// What the main window's status line says after a Save or an export: which file was
// saved and where the pages went, in words ("Saved TStopwatch.ini; wrote 4 pages to
// ~/doc"). Folders under `home` (the user's home folder) are shown from "~".

#include <optional>
#include <string>

#include "ClassDocument.h"
#include "HtmlExport.h"

// After a Save of the document's file `path` that succeeded: "Saved NAME in FOLDER".
std::string SavedStatus(const std::string& path, const std::string& home);

// After an export of `document`: what its Save did (`saved`; nothing when the export
// was refused before it), then what the run wrote.
std::string ExportStatus(std::optional<bool> saved, const TClassDocument& document,
                         const TExportResult& result, const std::string& home);

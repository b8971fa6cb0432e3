#pragma once
// The window's Save, Save As and Open of a class document: the file dialogs they
// ask, the core's file work with the answers, and the messages of the outcome.
//
// Each dialog starts in the folder of the document's file, else in `lastFolder` (the
// folder of the document last opened or saved; empty: the current folder). A save
// dialog proposes the name "CLASS.ini" from the Class field.

#include <string>

#include "ClassDocument.h"

class Prompter;

// Save: asks for a file when FileName is empty (cancelled: false, nothing written),
// writes the document there and shows a message on failure. FileName keeps the
// chosen path also when writing failed. True when the file was written.
bool SaveDocument(TClassDocument& document, Prompter& prompter, const std::string& lastFolder = {});

// Save As: asks for a new file (cancelled: false, nothing written) and writes the
// document there. The chosen file becomes FileName only when it was written.
bool SaveDocumentAs(TClassDocument& document, Prompter& prompter,
                    const std::string& lastFolder = {});

// Reads `path` into the cleared document (OpenDocumentFile) and shows the messages
// of the outcome ("FILE is not a class document" for another kind of file). True
// when the document was read.
bool OpenDocumentShown(TClassDocument& document, const std::string& path, Prompter& prompter);

// Open: clears the document, asks for a file (cancelled: false, the document stays
// cleared), then OpenDocumentShown.
bool OpenDocument(TClassDocument& document, Prompter& prompter, const std::string& lastFolder = {});

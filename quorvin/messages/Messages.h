#pragma once
// Quorvin's words for what the core reports: the one place where an outcome of a
// Save, an Open, an export or the reading of template.ini becomes the text of a
// message, for the windows and the batch mode alike. The Show functions put those
// messages up through the prompter (a box in the window, a line in the batch mode).

#include <string>
#include <vector>

#include "ClassDocumentFile.h"
#include "DocumentOpen.h"
#include "HtmlExport.h"
#include "ReadOutcome.h"

class Prompter;

struct TMessage {
  std::string text;  // the message, letter for letter
  std::string detail;
  bool operator==(const TMessage&) const = default;
};

// An earlier export into the folder was cut short and cannot be undone: said by the
// Open and by the export.
extern const char* const kCutShortExportMessage;
// A journal in the folder names a file that is not the document's to restore, or the
// program did not make it there; it is left as it is. Said by the Open and by the export.
extern const char* const kRefusedJournalMessage;

// The preview's folder could not be made; the list of templates could not be read.
extern const char* const kPreviewFolderMessage;
extern const char* const kTemplateListMessage;

// A list of items is full: said by the items editor and by an import.
std::string ItemLimitMessage();

// The messages of each outcome, in the order they are shown; none for a success, but
// for an export one for each link by name that leads to no item.
std::vector<TMessage> SaveMessages(const TSaveResult& result);
std::vector<TMessage> OpenMessages(const TOpenResult& result);
std::vector<TMessage> ExportMessages(const TExportResult& result);
std::vector<TMessage> MacroMenuMessages(const TReadOutcome& outcome);

// Each message of `messages` as an error box.
void ShowMessages(const std::vector<TMessage>& messages, Prompter& prompter);

// Shows the outcome's messages; true when the outcome is a success (for an Open: the
// document was read, whatever is said of earlier exports).
bool ShowSaved(const TSaveResult& result, Prompter& prompter);
bool ShowOpened(const TOpenResult& result, Prompter& prompter);

// ExportHtml with the hourglass from the moment the run starts touching files until
// its message was shown, and that message. A template that cannot be read is told
// with the normal cursor; every other message of the run appears with the hourglass.
TExportResult ExportShown(TClassDocument& document, const std::string& templatePath,
                          Prompter& prompter, TExportOptions options = {});

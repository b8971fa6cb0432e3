/*
 * Turns the results of saving, opening, exporting and reading the macro menu into messages, and
 * shows them through a Prompter. The functions ending in Messages only build a list, where an
 * empty list means there is nothing to tell. ShowMessages passes such a list on, and ShowSaved and
 * ShowOpened add a yes or no for the caller. ExportShown goes further: it runs the export itself,
 * holds the busy cursor meanwhile and hands the result back.
 */
#include "Messages.h"

#include <optional>

#include "Prompter.h"

namespace {

// The one message of a failed export run.
TMessage ExportMessage(const TExportResult& result) {
  using enum TExportFailure;
  const std::string& detail = result.detail;
  // Without a default label a compiler can warn when a new failure kind has no case. Such a kind
  // would otherwise reach the empty message at the end.
  switch (result.failure) {
    case efNone:
      break;
    case efClassEmpty:
      // This failure passes no detail on, unlike the other failures here.
      return {"Sorry the class have to be filled", {}};
    case efClassNameSlash:
      return {"The class name must not contain \"/\"", detail};
    case efClassNameZero:
      return {"The class name must not contain a zero byte", detail};
    case efCaptionSlash:
      return {"The caption of a kind with items must not contain \"/\"", detail};
    case efCaptionZero:
      return {"The caption of a kind with items must not contain a zero byte", detail};
    case efSamePage:
      return {"Two pages of the export would have the same name", detail};
    case efPageOnTemplate:
      return {"A page of the export would overwrite the template", detail};
    case efPageOnDocument:
      return {"A page of the export would overwrite the document", detail};
    case efPageIsLink:
      return {"A page of the export is a link: the export does not write through it", detail};
    case efOutputFolder:
      return {"Cannot make the output folder", detail};
    case efItemPage:
      return {"Canot write!!!", detail};
    case efTemplate:
      return {"Canot open template.html!!!", detail};
    case efClassPage:
      return {"Canot write !!!", detail};
    case efTemplateRead:
      return {"Error read template!!!", detail};
    case efWrite:
      return {"Error write !!!", detail};
    case efUnexpected:
      return {"Error read template.html!!!", detail};
    case efUnfinished:
      return {kCutShortExportMessage, detail};
    case efJournalRefused:
      return {kRefusedJournalMessage, detail};
  }
  return {};
}

}  // namespace

// This text and the next one each serve two paths, a failed export and the opening of a document,
// so the user meets the same words for the same state of the folder.
const char* const kCutShortExportMessage =
    "An earlier export into this folder was cut short and cannot be undone";

const char* const kRefusedJournalMessage =
    "An export journal in this folder was left as it is: it names other files than this "
    "document's pages, or it was not made here";

// A failed save gives exactly one message, and Saved gives none.
std::vector<TMessage> SaveMessages(const TSaveResult& result) {
  const std::string& detail = result.detail;
  switch (result.status) {
    case TSaveStatus::Saved:
      break;
    case TSaveStatus::LineTooLong:
      return {{"Line too long !!!", detail}};
    case TSaveStatus::LineBreak:
      return {{"Line break in a text !!!", detail}};
    case TSaveStatus::NulByte:
      return {{"NUL byte in a text !!!", detail}};
    case TSaveStatus::CannotCreate:
      return {{"Canot write !!!", detail}};
    case TSaveStatus::WriteFailed:
      return {{"Error write !!!", detail}};
  }
  return {};
}

// A load that fails returns its single message at once, so the export journals are reported only
// for a document that was loaded.
std::vector<TMessage> OpenMessages(const TOpenResult& result) {
  const std::string& detail = result.load.detail;
  switch (result.load.status) {
    case TLoadStatus::Loaded:
      break;
    case TLoadStatus::CannotOpen:
      return {{"Canot open !!!", detail}};
    case TLoadStatus::ReadFailed:
      return {{"Error read !!!", detail}};
    case TLoadStatus::NotDocument:
      // The path is part of the sentence itself here, while detail still travels separately.
      return {{result.path + " is not a class document", detail}};
  }
  // Unfinished exports come before refused journals, with one message for each entry: two of the
  // first and one of the second give three messages.
  std::vector<TMessage> messages;
  for (const auto& unfinished : result.unfinishedExports)
    messages.push_back({kCutShortExportMessage, unfinished});
  for (const auto& refused : result.refusedJournals)
    messages.push_back({kRefusedJournalMessage, refused});
  return messages;
}

std::vector<TMessage> ExportMessages(const TExportResult& result) {
  // A failed run reports its failure alone; unresolved links and removed pages are left out even
  // if the result lists some.
  if (!result.Ok()) return {ExportMessage(result)};
  std::vector<TMessage> messages;
  for (const auto& unresolved : result.unresolvedLinks)
    messages.push_back({unresolved.className + ": " + unresolved.link + " links to no item", {}});
  for (const auto& page : result.removedPages)
    messages.push_back(
        {"Removed a page of the earlier export that this one no longer writes", page});
  return messages;
}

std::vector<TMessage> MacroMenuMessages(const TReadOutcome& outcome) {
  switch (outcome.status) {
    case TReadStatus::Read:
      break;
    case TReadStatus::CannotOpen:
      return {{"Canot open template.ini!!!", outcome.detail}};
    case TReadStatus::LineFailed:
      return {{"Error read template.ini !!!", outcome.detail}};
    case TReadStatus::Stopped:
      return {{"Error read template!!!", outcome.detail}};
  }
  return {};
}

// Calls Error once for each message, in list order, so an empty list shows nothing.
void ShowMessages(const std::vector<TMessage>& messages, Prompter& prompter) {
  for (const auto& message : messages) prompter.Error(message.text, message.detail);
}

// The messages are shown before the answer is returned, so a caller that gets false need not
// report the failure again.
bool ShowSaved(const TSaveResult& result, Prompter& prompter) {
  ShowMessages(SaveMessages(result), prompter);
  return result.status == TSaveStatus::Saved;
}

// The answer comes from the result and not from the list, because messages about journals can also
// accompany a document that was loaded.
bool ShowOpened(const TOpenResult& result, Prompter& prompter) {
  ShowMessages(OpenMessages(result), prompter);
  return result.Ok();
}

// The options are taken by value, so the callback set below stays in this copy. It replaces any
// runStarts the caller had put there.
TExportResult ExportShown(TClassDocument& document, const std::string& templatePath,
                          Prompter& prompter, TExportOptions options) {
  // Stays empty until the export calls runStarts, so a run that ends before that point never makes
  // a busy cursor. Being a local, it is also destroyed when an exception leaves the function.
  std::optional<TBusyCursor> busy;
  // The callback holds references to this function's locals and must not be called after it
  // returns.
  options.runStarts = [&] { busy.emplace(prompter); };
  TExportResult result = ExportHtml(document, templatePath, options);
  // For a template read failure the cursor object is gone before the message is shown; for the
  // other outcomes it lives until the function returns, after the messages.
  if (result.failure == TExportFailure::efTemplateRead) busy.reset();
  ShowMessages(ExportMessages(result), prompter);
  return result;
}

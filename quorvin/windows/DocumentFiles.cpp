/*
 * Connects the file dialogs, the core's reading and writing, and the messages about the outcome.
 * Save As and the first Save share one dialog request, and Save As leaves the writing to Save. The
 * document's FileName carries the chosen path between these steps, so the order in which it is
 * set, restored or cleared matters.
 */
#include "DocumentFiles.h"

#include <filesystem>

#include "ClassDocumentFile.h"
#include "Messages.h"
#include "Prompter.h"

namespace {

// A class name that cannot be a file's name proposes none.
std::string ProposedName(const std::string& className) {
  // The length 2 is needed: without it the string would end at its zero byte and just the slash
  // would be looked for. A class "a/b" proposes no name, "TStop" proposes "TStop.ini".
  if (className.empty() || className.find_first_of(std::string("/\0", 2)) != std::string::npos)
    return {};
  return className + ".ini";
}

TFileDialogRequest DocumentDialog(const TClassDocument& document, bool forSaving,
                                  const std::string& lastFolder) {
  TFileDialogRequest request{"ini", {{"*.ini", {"*.ini"}}, {"*.*", {"*.*"}}}, forSaving, {}, {}};
  request.folder = document.FileName.empty()
                       ? lastFolder
                       : std::filesystem::path(document.FileName).parent_path().string();
  if (forSaving) request.name = ProposedName(document.Class);
  return request;
}

}  // namespace

bool SaveDocument(TClassDocument& document, Prompter& prompter, const std::string& lastFolder) {
  if (document.FileName.empty()) {
    const auto chosen = AskFileToSave(prompter, DocumentDialog(document, true, lastFolder));
    if (!chosen) return false;
    document.FileName = *chosen;
  }
  return ShowSaved(SaveDocumentFile(document), prompter);
}

bool SaveDocumentAs(TClassDocument& document, Prompter& prompter, const std::string& lastFolder) {
  const auto chosen = AskFileToSave(prompter, DocumentDialog(document, true, lastFolder));
  if (!chosen) return false;
  const std::string previous = document.FileName;
  document.FileName = *chosen;
  // FileName was set just above, so Save writes there without a second dialog.
  if (SaveDocument(document, prompter)) return true;
  // A failed write puts the old path back, so the next Save goes to the earlier file and not to
  // the one that failed.
  document.FileName = previous;
  return false;
}

bool OpenDocumentShown(TClassDocument& document, const std::string& path, Prompter& prompter) {
  return ShowOpened(OpenDocumentFile(document, path), prompter);
}

bool OpenDocument(TClassDocument& document, Prompter& prompter, const std::string& lastFolder) {
  // Built before the document is cleared, because Clear empties FileName and the dialog would then
  // start in lastFolder instead of beside the document.
  const TFileDialogRequest request = DocumentDialog(document, false, lastFolder);
  document.Clear();
  const auto chosen = prompter.AskFile(request);
  if (!chosen) return false;
  return OpenDocumentShown(document, *chosen, prompter);
}

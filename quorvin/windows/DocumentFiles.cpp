/*
 * Puts the file dialogs and the outcome messages around the core's reading and writing of a
 * document; the chosen path travels from the dialog to the write in FileName.
 */
#include "DocumentFiles.h"

#include "ClassDocumentFile.h"
#include "Messages.h"
#include "Prompter.h"

namespace {

TFileDialogRequest DocumentDialog(bool forSaving) {
  return {"ini", {{"*.ini", {"*.ini"}}, {"*.*", {"*.*"}}}, forSaving, {}};
}

}  // namespace

bool SaveDocument(TClassDocument& document, Prompter& prompter) {
  if (document.FileName.empty()) {
    const auto chosen = AskFileToSave(prompter, DocumentDialog(true));
    if (!chosen) return false;
    document.FileName = *chosen;
  }
  return ShowSaved(SaveDocumentFile(document), prompter);
}

bool SaveDocumentAs(TClassDocument& document, Prompter& prompter) {
  const auto chosen = AskFileToSave(prompter, DocumentDialog(true));
  if (!chosen) return false;
  // The write takes its target from FileName, so the new path goes in first and this one comes
  // back when the write fails.
  const std::string previous = document.FileName;
  document.FileName = *chosen;
  // A FileName that is not empty makes SaveDocument skip its own dialog.
  if (SaveDocument(document, prompter)) return true;
  document.FileName = previous;
  return false;
}

bool OpenDocumentShown(TClassDocument& document, const std::string& path, Prompter& prompter) {
  return ShowOpened(OpenDocumentFile(document, path), prompter);
}

bool OpenDocument(TClassDocument& document, Prompter& prompter) {
  document.Clear();
  const auto chosen = prompter.AskFile(DocumentDialog(false));
  if (!chosen) return false;
  return OpenDocumentShown(document, *chosen, prompter);
}

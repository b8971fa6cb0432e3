#include "HeaderImportWindow.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QVBoxLayout>
#include <filesystem>

#include "ImportMerge.h"
#include "ClassChoice.h"
#include "ImportWording.h"
#include "Messages.h"
#include "NamedWidget.h"

namespace fs = std::filesystem;

namespace {

QString FromBytes(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The summary's second part: the items no longer in the header, the limit, the notes.
std::string Details(const TMergeOutcome& outcome, const THeaderImport& read) {
  std::string details;
  const auto add = [&details](const std::string& line) { details += (details.empty() ? "" : "\n") + line; };
  if (!outcome.gone.empty()) add(GoneMessage(outcome.gone));
  if (outcome.limitReached) add(ItemLimitMessage());
  for (const auto& note : read.notes) add("note: " + note);
  return details;
}

}  // namespace

std::string THeaderImportWindow::StartFolder(const TClassDocument& document) const {
  if (!document.HeaderFile.empty()) {
    const fs::path named = fs::path(document.FileName).parent_path() / document.HeaderFile;
    std::error_code ec;
    if (!document.FileName.empty() && fs::is_regular_file(named, ec))
      return named.parent_path().string();
  }
  return lastFolder_;
}

bool THeaderImportWindow::Run(TClassDocument& document) {
  TFileDialogRequest request;
  request.filters = {{"C++ headers", {"*.h", "*.hpp", "*.hh", "*.hxx"}}, {"All files", {"*"}}};
  request.folder = StartFolder(document);
  const auto header = prompter_.AskFile(request);
  if (!header) return false;
  lastFolder_ = fs::path(*header).parent_path().string();

  THeaderImport read;
  {
    const TBusyCursor busy(prompter_);
    read = ImportHeader(*header, {});
  }
  if (!read.failure.empty()) {
    prompter_.Error(ImportFailedMessage(*header, read.failure));
    return false;
  }
  if (read.classes.empty()) {
    prompter_.Error(NoClassMessage(*header), read.notes.empty() ? std::string() : read.notes.front());
    return false;
  }
  const auto chosen = ChooseClass(read.classes, PreselectedClass(read.classes, document));
  if (!chosen) return false;

  TClassDocument merged = document;
  const TMergeOutcome outcome = MergeImport(merged, read.classes[*chosen]);
  if (!Confirm(ImportSummary(outcome), Details(outcome, read))) return false;
  document = std::move(merged);
  return true;
}

std::optional<std::size_t> THeaderImportWindow::ChooseClass(
    const std::vector<TImportedClass>& classes, std::size_t preselected) {
  if (classes.size() == 1) return 0;
  QDialog dialog(parent_);
  Named(&dialog, "ClassChoice");
  dialog.setWindowTitle(QStringLiteral("Import from header"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new QLabel(QStringLiteral("The header defines several classes. Import:"), &dialog);
  auto* list = Named(new QListWidget(&dialog), "ClassList");
  label->setBuddy(list);
  for (const auto& name : ClassNames(classes)) list->addItem(FromBytes(name));
  list->setCurrentRow(static_cast<int>(preselected));
  auto* buttons = Named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog),
                        "ClassChoiceButtons");
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
  layout->addWidget(label);
  layout->addWidget(list);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) return std::nullopt;
  return static_cast<std::size_t>(list->currentRow());
}

bool THeaderImportWindow::Confirm(const std::string& summary, const std::string& details) {
  // Plain text: notes quote the header ("<", "&").
  const std::string text = details.empty() ? summary : summary + "\n\n" + details;
  QMessageBox box(QMessageBox::Question, QStringLiteral("Import from header"), FromBytes(text),
                  QMessageBox::Ok | QMessageBox::Cancel, parent_);
  Named(&box, "ImportSummary");
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Ok);
  return box.exec() == QMessageBox::Ok;
}

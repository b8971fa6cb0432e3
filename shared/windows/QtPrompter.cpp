#include "QtPrompter.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace {

// Messages are the programs' own ASCII texts; details may hold file names in the
// file system's encoding.
QString FromBytes(const std::string& text) {
  return QFile::decodeName(QByteArray::fromStdString(text));
}

void ShowError(QWidget* parent, const std::string& text, const std::string& detail,
               QMessageBox::StandardButton button) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), FromBytes(text), button,
                  parent);
  // A long list (the messages of a whole Save) goes into the box's detailed text,
  // which scrolls, with its first lines shown.
  constexpr int kShownLines = 12;
  const QString details = FromBytes(detail);
  const auto lines = details.split('\n');
  if (lines.size() <= kShownLines) {
    if (!detail.empty()) box.setInformativeText(details);
  } else {
    box.setInformativeText(lines.mid(0, kShownLines).join('\n') + QStringLiteral("\n..."));
    box.setDetailedText(details);
  }
  box.exec();
}

}  // namespace

void TQtPrompter::Error(const std::string& text, const std::string& detail) {
  ShowError(parent_, text, detail, QMessageBox::Yes);
}

void TQtPrompter::ErrorOk(const std::string& text) {
  ShowError(parent_, text, {}, QMessageBox::Ok);
}

bool TQtPrompter::Question(const std::string& text) {
  QMessageBox box(QMessageBox::Question, QApplication::applicationName(), FromBytes(text),
                  QMessageBox::Yes | QMessageBox::No, parent_);
  return box.exec() == QMessageBox::Yes;
}

TAnswer TQtPrompter::QuestionWithCancel(const std::string& text) {
  QMessageBox box(QMessageBox::Question, QApplication::applicationName(), FromBytes(text),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return TAnswer::Yes;
    case QMessageBox::No:
      return TAnswer::No;
    default:
      return TAnswer::Cancel;
  }
}

std::optional<std::string> TQtPrompter::AskFile(const TFileDialogRequest& request) {
  QFileDialog dialog(parent_);
  QStringList filters;
  for (const auto& filter : request.filters) {
    QStringList patterns;
    for (const auto& pattern : filter.patterns)
      patterns << (pattern == "*.*" ? QStringLiteral("*") : QString::fromStdString(pattern));
    filters << QStringLiteral("%1 (%2)").arg(QString::fromStdString(filter.description),
                                             patterns.join(' '));
  }
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
  // A save dialog says Save in its title and on its button. The question before a
  // file is replaced comes from AskFileToSave, through the prompter, not from here.
  dialog.setWindowTitle(request.forSaving ? QStringLiteral("Save") : QStringLiteral("Open"));
  dialog.setAcceptMode(request.forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!request.folder.empty()) dialog.setDirectory(FromBytes(request.folder));
  if (!request.name.empty()) dialog.selectFile(FromBytes(request.name));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

void TQtPrompter::BusyCursor(bool on) {
  if (on)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

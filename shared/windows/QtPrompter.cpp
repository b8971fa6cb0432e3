#include "QtPrompter.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <QTreeView>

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

// Qt's own file dialog sizes its columns for sample texts ("128.88 GB", "10/29/81
// 02:02PM"): sizes in KiB, types such as "HTML document" and dates with the year in
// full would show cut off. Once a folder is listed, each column but the name fits what
// it shows, and the dialog is wide enough to show them side by side. A desktop's own
// dialog has no such view and is left alone.
void FitColumnsWhenListed(QFileDialog& dialog) {
  auto* view = dialog.findChild<QTreeView*>();
  auto* model = dialog.findChild<QFileSystemModel*>();
  if (view == nullptr || model == nullptr) return;
  QSize size = dialog.size().expandedTo({800, 480});
  if (const QScreen* screen = dialog.screen()) size = size.boundedTo(screen->availableSize());
  dialog.resize(size);
  QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [view] {
    for (int column = 1; column < view->header()->count(); ++column)
      view->resizeColumnToContents(column);
  });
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
  FitColumnsWhenListed(dialog);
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

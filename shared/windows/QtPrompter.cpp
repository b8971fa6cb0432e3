#include "QtPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <QTreeView>
#include <QVBoxLayout>

#include "NamedWidget.h"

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

// The places in `request.options` of the rows listed: the hidden options too when
// `withHidden`.
std::vector<std::size_t> Listed(const TChoiceRequest& request, bool withHidden) {
  std::vector<std::size_t> listed;
  for (std::size_t i = 0; i < request.options.size(); ++i)
    if (withHidden || !request.options[i].hidden) listed.push_back(i);
  return listed;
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

std::optional<std::size_t> TQtPrompter::Choose(const TChoiceRequest& request) {
  QDialog dialog(parent_);
  Named(&dialog, "Choice");
  dialog.setWindowTitle(FromBytes(request.title));
  auto* label = new QLabel(FromBytes(request.text), &dialog);
  auto* list = Named(new QListWidget(&dialog), "ChoiceList");
  label->setBuddy(list);
  auto* showHidden = Named(new QCheckBox(FromBytes(request.showHidden), &dialog), "ShowHidden");
  std::vector<std::size_t> listed;
  // The current option stays current when the tick box lists more or fewer.
  const auto fill = [&] {
    const std::size_t current = list->currentRow() >= 0
                                    ? listed[static_cast<std::size_t>(list->currentRow())]
                                    : request.preselected;
    listed = Listed(request, showHidden->isChecked());
    list->clear();
    for (std::size_t i = 0; i < listed.size(); ++i) {
      list->addItem(FromBytes(request.options[listed[i]].text));
      if (listed[i] == current) list->setCurrentRow(static_cast<int>(i));
    }
    if (list->currentRow() < 0 && list->count() > 0) list->setCurrentRow(0);
  };
  const bool hiddenPreselected =
      request.preselected < request.options.size() && request.options[request.preselected].hidden;
  showHidden->setChecked(hiddenPreselected);
  showHidden->setVisible(Listed(request, false).size() < request.options.size());
  fill();
  QObject::connect(showHidden, &QCheckBox::toggled, &dialog, fill);
  auto* buttons =
      Named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog),
            "ChoiceButtons");
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(label);
  layout->addWidget(list);
  layout->addWidget(showHidden);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) return std::nullopt;
  return listed[static_cast<std::size_t>(list->currentRow())];
}

void TQtPrompter::BusyCursor(bool on) {
  if (on)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

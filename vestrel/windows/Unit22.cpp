#include "Unit22.h"

#include <QFile>
#include <QListWidget>
#include <QVBoxLayout>

#include "FolderListing.h"

TForm22::TForm22(const std::string& programFolder, QWidget* parent)
    : QDialog(parent), folder_(JoinPath(programFolder, "TemplateIndex")) {
  setObjectName(QStringLiteral("TForm22"));
  setWindowTitle(QStringLiteral("Select template"));
  setFixedSize(251, 117);

  FileListBox1 = new QListWidget(this);
  FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FileListBox1);

  // The work files of a Save lie in the same folder; they never match "*.html".
  names_ = ListFiles(folder_, {"*.html"}).value_or(std::vector<std::string>{});
  for (const auto& name : names_)
    FileListBox1->addItem(QFile::decodeName(QByteArray::fromStdString(name)));
  if (HasTemplates()) FileListBox1->setCurrentRow(0);

  // Any choice closes the window: a click (also on the template already chosen) or
  // a move of the selection by keyboard. Connected after the first selection, which
  // must not close anything.
  connect(FileListBox1, &QListWidget::itemClicked, this, &TForm22::FileListBox1Click);
  connect(FileListBox1, &QListWidget::currentRowChanged, this, &TForm22::FileListBox1Click);
}

std::string TForm22::SelectedTemplatePath() const {
  const int row = FileListBox1->currentRow();
  if (row < 0 || row >= static_cast<int>(names_.size())) return {};
  return JoinPath(folder_, names_[static_cast<std::size_t>(row)]);
}

void TForm22::FileListBox1Click() {
  if (isVisible()) accept();
}

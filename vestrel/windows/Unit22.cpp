#include "Unit22.h"

#include <QFile>
#include <QListWidget>
#include <QVBoxLayout>

#include "NamedWidget.h"

TForm22::TForm22(const TFilePlaces& places, QWidget* parent) : QDialog(parent) {
  Named(this, "TForm22");
  setWindowTitle(QStringLiteral("Select template"));
  setFixedSize(251, 117);

  FileListBox1 = Named(new QListWidget(this), "FileListBox1");
  FileListBox1->setAccessibleName(QStringLiteral("Templates"));
  FileListBox1->setAccessibleDescription(
      QStringLiteral("The template that a Save fills while the index has no file of its own"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FileListBox1);

  templates_ = IndexTemplates(places).value_or(std::vector<TTemplateFile>{});
  for (const auto& file : templates_) {
    auto* item =
        new QListWidgetItem(QFile::decodeName(QByteArray::fromStdString(file.name)), FileListBox1);
    item->setToolTip(QFile::decodeName(QByteArray::fromStdString(file.path)));
  }
  if (HasTemplates()) FileListBox1->setCurrentRow(0);

  // Any choice closes the window: a click (also on the template already chosen), a
  // move of the selection by keyboard, or Enter. Connected after the first selection, which
  // must not close anything.
  connect(FileListBox1, &QListWidget::itemClicked, this, &TForm22::FileListBox1Click);
  connect(FileListBox1, &QListWidget::currentRowChanged, this, &TForm22::FileListBox1Click);
  // Enter takes the highlighted template, as a double click does.
  connect(FileListBox1, &QListWidget::itemActivated, this, &TForm22::FileListBox1Click);
}

std::string TForm22::SelectedTemplatePath() const {
  const int row = FileListBox1->currentRow();
  if (row < 0 || row >= static_cast<int>(templates_.size())) return {};
  return templates_[static_cast<std::size_t>(row)].path;
}

void TForm22::FileListBox1Click() {
  if (isVisible()) accept();
}

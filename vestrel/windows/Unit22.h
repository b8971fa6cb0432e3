#pragma once
// Vestrel's template window: the index templates ("*.html" in the folder
// "TemplateIndex" beside the program). The template selected here is the one a
// Save fills while the document has no index file of its own.

#include <QDialog>
#include <string>
#include <vector>

#include "ShippedFiles.h"

class QListWidget;

class TForm22 : public QDialog {
  Q_OBJECT

 public:
  // Lists the templates once; templates added to the folder later are not seen.
  explicit TForm22(const TFilePlaces& places, QWidget* parent = nullptr);

  // False when the folder is missing or holds no template: the program cannot run.
  bool HasTemplates() const { return !templates_.empty(); }
  // The selected template's full path; empty without templates.
  std::string SelectedTemplatePath() const;

 private slots:
  void FileListBox1Click();

 private:
  std::vector<TTemplateFile> templates_;  // in the list's order
  QListWidget* FileListBox1 = nullptr;
};

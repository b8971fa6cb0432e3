#pragma once
// The chain of the main window that picks pages from folders: a places selector
// ("/", the home folder, the mounted volumes) drives a folder list, which drives a
// list of the folder's "*.htm" and "*.html" files.

#include <QObject>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class Prompter;

class TFolderChain : public QObject {
  Q_OBJECT

 public:
  // The widgets belong to the window; the chain fills them and follows their
  // signals. It starts in the current working directory.
  TFolderChain(QComboBox* places, QListWidget* folders, QListWidget* files, Prompter& prompter,
               QObject* parent = nullptr);

  const std::string& Folder() const { return folder_; }
  // Shows `folder`; false (with a message, nothing changed) when it cannot be listed.
  bool Enter(const std::string& folder);

  // Full paths: the folder and the file name joined by "/". The selected files in
  // the list's order.
  std::vector<std::string> SelectedFiles() const;
  std::vector<std::string> AllFiles() const;
  void SelectLastFile();

 signals:
  // Enter or a double-click in the file list: the selected files are to be added.
  void FilesChosen();

 private slots:
  void PlaceChosen(int index);
  void FolderActivated(QListWidgetItem* item);

 private:
  void ShowPlaceOf(const std::string& folder);

  QComboBox* places_;
  QListWidget* folders_;
  QListWidget* files_;
  Prompter& prompter_;
  std::string folder_;
  std::vector<std::string> fileNames_;  // bytes of the names in files_, in order
};

#pragma once
// Vestrel's main window: picks pages from folders into the page list, orders them,
// marks index entries with a comment, and runs New, Open, Save and Reset to template.

#include <QMainWindow>
#include <string>

#include "IndexDocument.h"
#include "IndexWriter.h"
#include "SearchSettings.h"
#include "ShippedFiles.h"
#include "TextCodec.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
class Prompter;
class TFolderChain;
class TForm22;
class TPageListModel;
class TRecentFiles;

// In a namespace of its own: the other program's main window has the same name.
namespace vestrel {

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // `places` hold the "TemplateIndex" folders and setfind.ini. Creates the template
  // window, which lists the templates; start-up refuses to go on without one.
  TForm1(const TFilePlaces& places, Prompter& prompter, QWidget* parent = nullptr);
  ~TForm1() override;

  bool HasTemplates() const;
  // Open of a named file, as from the command line: the same messages as Open; a
  // failed Open leaves an empty document. False when it failed.
  bool OpenFile(const std::string& path);
  // Set by every change to the page list, its Index flags and comments; cleared by
  // Save, Open and New.
  bool IsModified() const { return modified_; }
  const TIndexDocument& Document() const { return document_; }
  const TSearchSettings& Settings() const { return settings_; }
  // How long a Save runs before its progress dialog shows.
  void SetSaveProgressDelay(int ms) { saveProgressDelayMs_ = ms; }

 private slots:
  void Button1Click();  // Add
  void Addall1Click();  // Add all
  void Button2Click();  // Remove
  void Button4Click();  // Up
  void Button3Click();  // Down
  void Button8Click();  // Sort
  void Button7Click();  // New
  void Button6Click();  // Open
  void Button5Click();  // Save
  void SaveAs1Click();
  void Button9Click();   // Reset to template
  void Button12Click();  // About
  void EXIT1Click();
  void ListBox1Click();
  void ListBox1KeyPress();
  void CheckBox1Click();
  void ListBox1Exit();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreatePageListArea(QWidget* parent);
  void CreateRightColumn(QWidget* parent);
  void CreateBottomStrip(QWidget* parent);
  QPushButton* AddButton(QWidget* column, const char* name, const QString& caption,
                         void (TForm1::*handler)(), int height = 25);
  void CreateMenus();
  void ArrangeAreas();
  void FormShow();

  void AddFiles(const std::vector<std::string>& paths);
  // Remove, Up and Down: `change` applied to the selected page; when it changed the
  // list, the selection followed and the document marked modified.
  void ChangeSelectedPage(bool (TPageListModel::*change)());
  void ShowSelectedEntry();
  // The list's selection and the shown entry follow the page list's selection.
  void FollowSelection();
  void SelectRow(int row);
  void ShowNewDocument();
  void ShowTemplateWindow();
  // Open of the index at `path`, its failure shown; the document keeps what was read
  // before a failure only when `keepWhatWasRead`. False when it failed.
  bool ReadIndex(const std::string& path, bool keepWhatWasRead);
  // After Open or OpenFile read a file (or failed to).
  void ShowOpenedDocument();
  bool Save();
  // A file of "Recent files": "Save ?" first, then OpenFile.
  void OpenRecent(const std::string& path);
  // "Save ?" when modified; false when the user cancelled or the Save failed.
  bool MayDropDocument();
  void SetModified(bool modified);
  void ShowCaption();
  bool SaveTo(const std::string& output);

  TFilePlaces places_;
  Prompter& prompter_;
  TIndexDocument document_;
  TSearchSettings settings_;
  TTextCodec codec_;  // how the document's comments turn into text
  // True until the first New: that New and the one inside Open ask for no template.
  bool SilentNew = true;
  bool shown_ = false;
  bool modified_ = false;
  int saveProgressDelayMs_ = 500;
  // Set while the program changes the page list or its selection: the selection
  // changes that the view makes meanwhile (it moves the selection off a row about
  // to be removed, before the row goes) are no clicks.
  bool changingList_ = false;
  // Set while the comment field shows the selected entry's comment: no change.
  bool showingEntry_ = false;

  TPageListModel* pageModel_ = nullptr;
  TFolderChain* chain_ = nullptr;
  TForm22* templateWindow_ = nullptr;
  TRecentFiles* recentFiles_ = nullptr;
  QAction* addAll_ = nullptr;  // the file list's pop-up and the Edit menu

  QWidget* listArea_ = nullptr;
  QWidget* rightColumn_ = nullptr;
  QWidget* bottomStrip_ = nullptr;
  QComboBox* DriveComboBox1 = nullptr;
  QListWidget* DirectoryListBox1 = nullptr;
  QListWidget* FileListBox1 = nullptr;
  QListView* ListBox1 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QLabel* Comment = nullptr;
  QLineEdit* Edit2 = nullptr;
};

}  // namespace vestrel

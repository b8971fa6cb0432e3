#pragma once
// Vestrel's main window: picks pages from folders into the page list, orders them,
// marks index entries with a comment, and runs New, Open, Save and Reset to template.

#include <QKeySequence>
#include <QMainWindow>
#include <optional>
#include <string>

#include "IndexDocument.h"
#include "IndexWriter.h"
#include "Prompter.h"
#include "SearchSettings.h"
#include "ShippedFiles.h"
#include "TextCodec.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class Prompter;
class TFolderChain;
class TForm22;
class TPageFilter;
class TPageListModel;
class TPageListView;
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
  // Set by every change to the page list, its Index flags and comments (a comment as
  // it is typed); cleared by Save, Open and New.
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
  void MoveToTop1Click();
  void MoveToBottom1Click();
  void Button8Click();  // Sort
  void SortKeepingMarks1Click();
  void Undo1Click();    // brings back the pages removed last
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
  void Edit2Change();
  void Filter1Change();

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
  // The first size and place, where no run before left the window.
  void PlaceWindow();
  void FormShow();

  // Adds `paths`; with `before`, they go before that entry (a drop).
  void AddFiles(const std::vector<std::string>& paths, int before = -1);
  // Up and Down: `change` applied to the selected page; when it changed the list,
  // the selection followed and the document marked modified.
  void ChangeSelectedPage(bool (TPageListModel::*change)());
  // The entries selected in the list (the page list's rows), ascending; the
  // selected entry when the list shows no selection and the filter shows it.
  std::vector<int> SelectedRows() const;
  void MovePages(const std::vector<int>& rows, int before);
  // Up and Down of several selected entries: each one place.
  void ShiftSelectedPages(bool up);
  void Moved(const std::vector<int>& rows);
  void SelectRows(const std::vector<int>& rows);
  // A change other than a removal: the removals can no longer be undone.
  void Changed();
  void ForgetRemovals();
  void StoreComment();
  QAction* AddAction(QWidget* menu, const char* name, const QString& caption,
                     void (TForm1::*handler)(), const QKeySequence& shortcut = {});
  void SetTabOrder();
  // Where Open's and Save's dialogs start, and the name a Save proposes.
  TFileDialogRequest DialogRequest(bool forSaving) const;
  void Chosen(const std::string& path);
  void EnableEntry();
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
  std::optional<std::string> AskOutput();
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
  int rightColumnWidth_ = 0;
  // The entries of each Remove since the last other change, the last one last.
  std::vector<std::vector<TRemovedPage>> removals_;
  std::string lastDialogFolder_;  // where the last Open or Save dialog chose a file
  // Set while the program changes the page list or its selection: the selection
  // changes that the view makes meanwhile (it moves the selection off a row about
  // to be removed, before the row goes) are no clicks.
  bool changingList_ = false;
  // Set while the comment field shows the selected entry's comment: no change.
  bool showingEntry_ = false;

  TPageListModel* pageModel_ = nullptr;
  TPageFilter* filter_ = nullptr;
  TFolderChain* chain_ = nullptr;
  TForm22* templateWindow_ = nullptr;
  TRecentFiles* recentFiles_ = nullptr;
  QAction* addAll_ = nullptr;  // the file list's pop-up and the Edit menu
  QAction* undo_ = nullptr;

  QWidget* listArea_ = nullptr;
  QWidget* rightColumn_ = nullptr;
  QWidget* bottomStrip_ = nullptr;
  QComboBox* DriveComboBox1 = nullptr;
  QListWidget* DirectoryListBox1 = nullptr;
  QListWidget* FileListBox1 = nullptr;
  QLineEdit* Filter1 = nullptr;
  TPageListView* ListBox1 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QLabel* Comment = nullptr;
  QLineEdit* Edit2 = nullptr;
};

}  // namespace vestrel

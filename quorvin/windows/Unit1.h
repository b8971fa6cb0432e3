#pragma once
// Quorvin's main window: shows and edits one class document. Each change typed into
// the four texts and the introduction goes into the document as it is made, so the
// controls are never the only copy of what was typed; WriteControls shows the
// document after an operation that changed it. The captions live in the document,
// renamed there and shown on their labels and buttons; the items editor changes the
// document as it goes.

#include <QMainWindow>
#include <memory>
#include <string>

#include "ClassDocument.h"
#include "Prompter.h"
#include "ShippedFiles.h"
#include "TextCodec.h"
#include "Unit4.h"
#include "UrlOpener.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TWorkFolder;
class TForm2;
class TForm3;
class THeaderImportWindow;
class TMacroPopup;
class TRecentFiles;

// In a namespace of its own: the other program's main window has the same name.
namespace quorvin {

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // `places` hold the "template" folders and template.ini. Every box and dialog goes
  // through `prompter`, which must outlive the window. `opener` shows the About
  // box's web address and the preview's pages; by default the desktop's.
  TForm1(Prompter& prompter, TFilePlaces places, QWidget* parent = nullptr,
         TUrlOpener opener = OpenOnDesktop);
  ~TForm1() override;

  TClassDocument& Document() { return document_; }
  QPlainTextEdit* Memo() const { return RichEdit1; }
  // Decodes the document's bytes for the controls and encodes what they hold.
  TTextCodec& Codec() { return codec_; }
  Prompter& Prompts() { return prompter_; }
  // Open of a named file, as from the command line: the same messages as Open; a
  // failed Open leaves an empty document. False when it failed.
  bool OpenFile(const std::string& path);
  // Set by every change to the document, cleared by Save, Open and New.
  bool IsModified() const { return modified_; }

  // The template picked in "Template for export"; empty when none is picked.
  std::string SelectedTemplatePath() const;

  // Document -> controls: what it writes there is no change of the document.
  void WriteControls();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void New1Click();
  void Open1Click();
  void SaveClick();
  void SaveAs1Click();
  void ExportHTML1Click();
  void ImportFromHeader1Click();
  void Preview1Click();
  void Openmacromenu1Click();
  void Exit1Click();
  void About1Click();
  void FormShow();
  void Button3Click();
  void Button4Click();
  void Button6Click();
  void Label1DblClick();
  void Label2DblClick();
  void Label5DblClick();
  void Label4DblClick();
  void Sd1Click();
  void MenuItem1Click();
  void MenuItem2Click();
  void CheckBox1Click();

 private:
  void CreateTopPanel(QWidget* panel);
  void CreateMemo(QWidget* parent);
  void CreateBottomPanel(QWidget* panel);
  void CreateMenus();
  QPushButton* CreateKindButton(QWidget* panel, const char* name, QMenu*& popup,
                                const char* popupName, const char* itemName);
  // Asks "Save ?" when the document is modified; false keeps the window open.
  bool FormCloseQuery();
  // Before the document is dropped: "Save ?" when modified; false when the user
  // cancelled or the Save did not succeed.
  bool MayDropDocument();
  bool Save();
  // After every Save (Save, Save As, Export's, "Save ?"'s): a saved document loses
  // its mark and enters Recent files. Returns `saved`.
  bool AfterSave(bool saved);
  // A file of "Recent files": "Save ?" first, then OpenFile.
  void OpenRecent(const std::string& path);
  void SetModified(bool modified);
  // A control's text into its place in the document; a text that differs from the
  // one stored marks the document modified.
  template <typename T>
  void Store(T& field, T value);
  void ShowCaption();
  void WatchChanges();
  void PlaceWindow();
  void DescribeControls();
  void ShowCaptions();
  // The rename dialog on one of the document's captions.
  void RenameCaption(std::string& caption);
  void ShowStatus(const std::string& text);
  // The document's file was opened or saved: Recent files, and the folder for the
  // next dialog.
  void RememberFile();
  void RememberFolder();
  std::string LastFolder() const;
  // After Open: the codec learns the document's texts, then the controls show them.
  void ShowReadDocument();
  void ShowReplacedDocument();
  // Fills "Template for export" from the "template" folder and picks the first file;
  // false (after a message) when the folder cannot be listed.
  bool ListTemplates();
  // The items editor on one kind, modally.
  void EditItems(TItemKind kind);

  Prompter& prompter_;
  TFilePlaces places_;
  TUrlOpener opener_;
  // The preview's private folder, made by the first preview, rewritten by each one
  // after it and removed with the window (or by a later run, after a kill).
  std::unique_ptr<TWorkFolder> previewFolder_;
  TClassDocument document_;
  TTextCodec codec_;
  bool shown_ = false;
  bool modified_ = false;
  // Set while the program fills the controls: what it writes there is no change.
  bool showingDocument_ = false;

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLineEdit* Edit3 = nullptr;
  QLineEdit* Edit4 = nullptr;
  QLineEdit* PomEdit = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QPlainTextEdit* RichEdit1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* PreviewButton = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* Button4 = nullptr;
  QPushButton* Button6 = nullptr;
  QListWidget* FileListBox1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QMenu* PopupMenu2 = nullptr;
  QMenu* PopupMenu3 = nullptr;
  TMacroPopup* PopupT = nullptr;
  TForm2* Form2 = nullptr;
  TForm3* Form3 = nullptr;
  TAboutBox* AboutBox = nullptr;
  TRecentFiles* recentFiles_ = nullptr;
  std::unique_ptr<THeaderImportWindow> headerImport_;
};

}  // namespace quorvin

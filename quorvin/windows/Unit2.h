#pragma once
// The items editor: the functions, the properties or the events of the class
// document, each item a name and its own text. It changes the document directly;
// there is no cancel, and every way of closing keeps every change.
//
// Each change typed into the memo goes into the selected item as it is made, so the
// document always holds what the memo shows and no command can miss it. While no
// item is selected (the list is empty) the memo takes no typing: its text would
// belong to no item.
//
// Deleted items can be brought back (Edit > Undo delete, or Ctrl+Z where the focus is
// not in a text, which undoes its own typing), the last deleted first, each at its
// place with its text, until another kind of change is made to the list, the editor
// is opened on another kind, or the document is saved.

#include <QDialog>
#include <string>
#include <vector>

#include "ClassDocument.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class Prompter;
class TMacroPopup;
class TTextCodec;

class TForm2 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm2(Prompter& prompter, QWidget* parent = nullptr);

  // Binds the editor to `kind` of `document` and fills the titles, the list and the
  // memo. `document` and `codec` must stay live while the editor is shown; `macros`
  // (the macro menu, may be null) too.
  void Open(TClassDocument& document, TItemKind kind, TTextCodec& codec, TMacroPopup* macros);
  // Open, then show the editor modally until it closes.
  void Execute(TClassDocument& document, TItemKind kind, TTextCodec& codec, TMacroPopup* macros);

  // Every way out ("Close", the close box, Escape) keeps every change.
  void done(int result) override;

  // The deleted items can no longer be brought back: the document was saved, or
  // replaced.
  void ForgetRemoved();

 signals:
  // The bound kind's items changed: names, order or texts.
  void ItemsChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private slots:
  void Button1Click();  // Add
  void Button3Click();  // Rename
  void Button2Click();  // Delete
  void Button5Click();  // Up
  void Button6Click();  // Down
  void Button4Click();  // Close
  void ListBox1Click();
  void Toeditline1Click();
  void CheckBox1Click();
  void UndoDelete1Click();

 private:
  void BuildMenu();
  void BuildTopPanel(QWidget* panel);
  void BuildMemo();
  void BuildBottomPanel(QWidget* panel);
  void RichEdit1Change();
  void RichEdit1KeyDown();
  void FormResize();

  // The selected row, or -1 when none is.
  int Selected() const;
  // Selects `row` (-1: none) and shows its text.
  void SelectRow(int row);
  void Select();
  // Shows the kind's names in the list, without selecting.
  void FillList();
  // Moves the selected item by `step` places.
  void MoveSelected(int step);
  // A change other than a delete: the deleted items stay deleted.
  void Changed();
  void ShowUndo();
  TItemList& Items();

  struct TRemovedItem {
    int row;
    std::string name;
    TLines text;
  };

  Prompter& prompter_;
  TClassDocument* document_ = nullptr;  // bound while the editor is open
  TItemKind kind_ = TItemKind::ikFunctions;
  TTextCodec* codec_ = nullptr;
  TMacroPopup* macros_ = nullptr;
  // Set while the program fills the memo: what it writes there is no change.
  bool filling_ = false;
  std::vector<TRemovedItem> removed_;  // of kind_, the last deleted last

  QMenuBar* menuBar_ = nullptr;
  QWidget* client_ = nullptr;  // below the menu bar
  QLabel* Label1 = nullptr;
  QLabel* NameClass = nullptr;
  QLabel* Fun = nullptr;
  QListWidget* ListBox1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QPushButton* Button5 = nullptr;
  QPushButton* Button6 = nullptr;
  QLabel* Label2 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QPlainTextEdit* RichEdit1 = nullptr;
  QPushButton* Button1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button4 = nullptr;
  QAction* UndoDelete1 = nullptr;
};

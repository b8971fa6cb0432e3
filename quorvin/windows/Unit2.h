#pragma once
// The items editor: the functions, the properties or the events of the class
// document, each item a name and its own text. It changes the document directly;
// there is no cancel, and every way of closing keeps every change.
//
// The memo is the newer copy of the selected item's text until it loses the focus:
// then (Store) the text goes back into the item that was selected while it was
// typed, before the click that took the focus away is handled.

#include <QDialog>

#include "ClassDocument.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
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

  // Every way out ("Close", the close box, Escape) stores the memo first.
  void done(int result) override;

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

 private:
  void BuildTopPanel(QWidget* panel);
  void BuildBottomPanel(QWidget* panel);
  void RichEdit1Exit();
  void RichEdit1KeyDown();
  void FormResize();

  // The selected row, or -1 when none is.
  int Selected() const;
  // Selects `row` (-1: none) and shows its text.
  void SelectRow(int row);
  void Select();
  void Store();
  // Moves the selected item by `step` places.
  void MoveSelected(int step);
  TItemList& Items();

  Prompter& prompter_;
  TClassDocument* document_ = nullptr;  // bound while the editor is open
  TItemKind kind_ = TItemKind::ikFunctions;
  TTextCodec* codec_ = nullptr;
  TMacroPopup* macros_ = nullptr;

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
};

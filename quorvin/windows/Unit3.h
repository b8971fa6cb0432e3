#pragma once
// The rename dialog: asks for a new caption of a field or an item kind.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TForm3 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm3(QWidget* parent = nullptr);

  // Shows the dialog modally with `text` in Edit1. On "Ok" `text` becomes the edit's
  // text (an empty one too) and the result is true; "Cancel" and Escape leave it.
  bool Execute(QString& text);

 private:
  QLineEdit* Edit1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
};

/*
 * Asks for a name in a small modal dialog: Execute puts the caller's text in the edit line, runs
 * the dialog and copies the result back only when it was accepted.
 */
#include "Unit3.h"

#include <QLineEdit>
#include <QPushButton>

#include "NamedWidget.h"

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
  Named(this, "TForm3");
  setWindowTitle(QStringLiteral("New name"));
  setFixedSize(240, 69);

  Edit1 = Named(new QLineEdit(this), "Edit1");
  Edit1->setAccessibleName(QStringLiteral("New name"));
  Edit1->setGeometry(8, 8, 224, 21);

  Button1 = Named(new QPushButton(QStringLiteral("Ok"), this), "Button1");
  Button1->setGeometry(72, 38, 75, 25);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

  Button2 = Named(new QPushButton(QStringLiteral("Cancel"), this), "Button2");
  Button2->setGeometry(157, 38, 75, 25);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  // Escape rejects: QDialog's own key handling.
}

bool TForm3::Execute(QString& text) {
  Edit1->setText(text);
  // Typing at once replaces the old name.
  Edit1->selectAll();
  Edit1->setFocus();
  // Cancel and Escape leave the caller's text as it was; an accepted text may be empty or
  // unchanged.
  if (exec() != QDialog::Accepted) return false;
  text = Edit1->text();
  return true;
}

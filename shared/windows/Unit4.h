#pragma once
// The About box that both programs show from their About command.

#include <QDialog>

#include "UrlOpener.h"

class QLabel;
class QPushButton;

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  // `opener` defaults to the desktop's handler for web addresses.
  explicit TAboutBox(QWidget* parent = nullptr, TUrlOpener opener = OpenOnDesktop);

  static QUrl WebAddress();

 private slots:
  void Label1Click();

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void Arrange();

  TUrlOpener opener_;
  QLabel* Label1 = nullptr;
};

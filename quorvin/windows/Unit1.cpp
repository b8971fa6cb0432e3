#include "Unit1.h"

#include <QMenuBar>

#include "Unit4.h"

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("TForm1"));
  setWindowTitle(QStringLiteral("Quorvin"));
  resize(660, 387);
  menuBar()->addAction(QStringLiteral("&About"), this, &TForm1::About1Click);
}

void TForm1::About1Click() {
  TAboutBox box(this);
  box.exec();
}

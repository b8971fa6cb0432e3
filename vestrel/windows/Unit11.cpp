#include "Unit11.h"

#include <QMenuBar>

#include "Unit4.h"

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("TForm1"));
  setWindowTitle(QStringLiteral("Vestrel"));
  resize(557, 368);
  menuBar()->addAction(QStringLiteral("About"), this, &TForm1::Button12Click);
}

void TForm1::Button12Click() {
  TAboutBox box(this);
  box.exec();
}

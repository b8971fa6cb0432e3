#include <QApplication>

#include "Unit11.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vestrel"));
  TForm1 form;
  form.show();
  return QApplication::exec();
}

#include <QApplication>
#include <QFile>

#include "BatchMode.h"
#include "QtPrompter.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
  {
    // The batch mode needs no display: a core application finds the program's folder.
    QCoreApplication core(argc, argv);
    const auto folder = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    if (const auto status = RunBatch(argc, argv, folder)) return *status;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvin"));
  TQtPrompter prompter;
  TForm1 form(prompter, QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
  form.show();
  return QApplication::exec();
}

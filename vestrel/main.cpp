#include <QApplication>
#include <QFile>

#include "BatchMode.h"
#include "GuardedApplication.h"
#include "QtPrompter.h"
#include "WindowStart.h"

int main(int argc, char* argv[]) {
  {
    // The batch mode needs no display: a core application finds the program's folder.
    QCoreApplication core(argc, argv);
    const auto folder = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    if (const auto status = RunBatch(argc, argv, folder)) return *status;
  }
  TGuardedApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vestrel"));
  TQtPrompter prompter;
  app.SetPrompter(&prompter);
  return StartWindow(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString(),
                     prompter);
}

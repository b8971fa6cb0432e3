#include <QApplication>

#include "BatchMode.h"
#include "GuardedApplication.h"
#include "ProgramFolder.h"
#include "QtPrompter.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
  {
    // The batch mode needs no display: a core application finds the program's folder.
    QCoreApplication core(argc, argv);
    if (const auto status = RunBatch(argc, argv, ProgramFolder())) return *status;
  }
  TGuardedApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvin"));
  TQtPrompter prompter;
  app.SetPrompter(&prompter);
  TForm1 form(prompter, ProgramFolder());
  form.show();
  return QApplication::exec();
}

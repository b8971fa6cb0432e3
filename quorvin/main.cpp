#include <QApplication>
#include <iostream>

#include "BatchMode.h"
#include "GuardedApplication.h"
#include "ProgramFolder.h"
#include "QtPrompter.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
  // The words as bytes, before Qt sees them: paths reach the core unconverted.
  const TCommandLine commandLine =
      ParseCommandLine(QuorvinSyntax(), std::vector<std::string>(argv + 1, argv + argc));
  if (commandLine.kind != TCommandLine::TKind::Window) {
    // The batch mode needs no display: a core application finds the program's folder.
    QCoreApplication core(argc, argv);
    return RunBatch(commandLine, ProgramFolder(), std::cout, std::cerr);
  }
  TGuardedApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvin"));
  TQtPrompter prompter;
  app.SetPrompter(&prompter);
  TForm1 form(prompter, ProgramFolder());
  form.show();
  return QApplication::exec();
}

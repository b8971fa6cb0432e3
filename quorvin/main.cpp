#include <QApplication>
#include <iostream>

#include "BatchMode.h"
#include "FolderListing.h"
#include "GuardedApplication.h"
#include "ProgramFolder.h"
#include "QtPrompter.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
  // The words as bytes, before Qt sees them: paths reach the core unconverted.
  const TCommandLine commandLine =
      ParseCommandLine(QuorvinSyntax(), std::vector<std::string>(argv + 1, argv + argc));
  TFilePlaces places;
  {
    // The batch mode needs no display: a core application finds the program's folder.
    QCoreApplication core(argc, argv);
    places = FindFilePlaces("quorvin", ProgramFolder());
    if (commandLine.kind != TCommandLine::TKind::Window)
      return RunBatch(commandLine, places, std::cout, std::cerr);
  }
  TGuardedApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvin"));
  QApplication::setOrganizationName(QStringLiteral("quorvin"));
  TQtPrompter prompter;
  app.SetPrompter(&prompter);
  TForm1 form(prompter, places);
  form.show();
  // `quorvin FILE` opens the document as Open does.
  if (commandLine.windowArgument) form.OpenFile(AbsolutePath(*commandLine.windowArgument));
  return QApplication::exec();
}

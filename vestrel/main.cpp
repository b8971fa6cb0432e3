#include <QApplication>
#include <iostream>

#include "BatchMode.h"
#include "FolderListing.h"
#include "GuardedApplication.h"
#include "ProgramFolder.h"
#include "QtPrompter.h"
#include "WindowStart.h"

int main(int argc, char* argv[]) {
  // The words as bytes, before Qt sees them: paths reach the core unconverted.
  const TCommandLine commandLine =
      ParseCommandLine(VestrelSyntax(), std::vector<std::string>(argv + 1, argv + argc));
  TFilePlaces places;
  {
    // The batch mode needs no display: a core application finds the program's folder.
    QCoreApplication core(argc, argv);
    places = FindFilePlaces("vestrel", ProgramFolder());
    if (commandLine.kind != TCommandLine::TKind::Window)
      return RunBatch(commandLine, places, std::cout, std::cerr);
  }
  TGuardedApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vestrel"));
  QApplication::setOrganizationName(QStringLiteral("vestrel"));
  TQtPrompter prompter;
  app.SetPrompter(&prompter);
  // `vestrel FILE` opens the index as Open does.
  std::optional<std::string> file;
  if (commandLine.windowArgument) file = AbsolutePath(*commandLine.windowArgument);
  return StartWindow(places, prompter, file);
}

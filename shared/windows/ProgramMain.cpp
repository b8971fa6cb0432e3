#include "ProgramMain.h"

#include <QApplication>
#include <QFile>
#include <iostream>

#include "FolderListing.h"
#include "GuardedApplication.h"
#include "ProgramFolder.h"
#include "QtPrompter.h"
#include "RememberedSettings.h"
#include "SharedWords.h"

int ProgramMain(int argc, char* argv[], const TProgram& program) {
  // The words as bytes, before Qt sees them: paths reach the core unconverted.
  const TCommandLine commandLine =
      ParseCommandLine(program.syntax, std::vector<std::string>(argv + 1, argv + argc));
  TFilePlaces places;
  {
    // The batch mode needs no display: a core application finds the program's folder.
    QCoreApplication core(argc, argv);
    places = FindFilePlaces(program.name, ProgramFolder());
    if (commandLine.kind != TCommandLine::TKind::Window)
      return program.runBatch(commandLine, places, std::cout, std::cerr);
  }
  TGuardedApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(program.title));
  QApplication::setOrganizationName(QString::fromUtf8(program.name));
  TQtPrompter prompter;
  app.SetPrompter(&prompter);
  // Said once, at start; the file is left as it is.
  if (const QString refused = SettingsFileRefusal(); !refused.isEmpty())
    prompter.Error(kSettingsRefusedWords, QFile::encodeName(refused).toStdString());
  // `PROGRAM FILE` opens the file as Open does.
  std::optional<std::string> file;
  if (commandLine.windowArgument) file = AbsolutePath(*commandLine.windowArgument);
  return program.startWindow(places, prompter, file);
}

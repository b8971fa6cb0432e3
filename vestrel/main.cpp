#include <QApplication>

#include "BatchMode.h"
#include "DocumentArgument.h"
#include "FolderListing.h"
#include "GuardedApplication.h"
#include "ProgramFolder.h"
#include "QtPrompter.h"
#include "WindowStart.h"

int main(int argc, char* argv[]) {
  TFilePlaces places;
  {
    // The batch mode needs no display: a core application finds the program's folder.
    QCoreApplication core(argc, argv);
    places = FindFilePlaces("vestrel", ProgramFolder());
    if (const auto status = RunBatch(argc, argv, places)) return *status;
  }
  auto file = DocumentArgument(argc, argv);
  if (file) file = AbsolutePath(*file);
  TGuardedApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vestrel"));
  QApplication::setOrganizationName(QStringLiteral("vestrel"));
  TQtPrompter prompter;
  app.SetPrompter(&prompter);
  return StartWindow(places, prompter, file);
}

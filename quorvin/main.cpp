#include <QApplication>

#include "BatchMode.h"
#include "DocumentArgument.h"
#include "FolderListing.h"
#include "GuardedApplication.h"
#include "ProgramFolder.h"
#include "QtPrompter.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
  TFilePlaces places;
  {
    // The batch mode needs no display: a core application finds the program's folder.
    QCoreApplication core(argc, argv);
    places = FindFilePlaces("quorvin", ProgramFolder());
    if (const auto status = RunBatch(argc, argv, places)) return *status;
  }
  const auto file = DocumentArgument(argc, argv);
  TGuardedApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvin"));
  QApplication::setOrganizationName(QStringLiteral("quorvin"));
  TQtPrompter prompter;
  app.SetPrompter(&prompter);
  TForm1 form(prompter, places);
  form.show();
  if (file) form.OpenFile(AbsolutePath(*file));
  return QApplication::exec();
}

#include "WindowStart.h"

#include <QApplication>

#include "Prompter.h"
#include "Unit11.h"

int StartWindow(const std::string& programFolder, Prompter& prompter) {
  TForm1 form(programFolder, prompter);
  if (!form.HasTemplates()) {
    prompter.Error("No template found !!!");
    return 3;
  }
  form.show();
  return QApplication::exec();
}

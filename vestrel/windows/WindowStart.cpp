#include "WindowStart.h"

#include <QApplication>

#include "Messages.h"
#include "Prompter.h"
#include "Unit11.h"

using vestrel::TForm1;

int StartWindow(const TFilePlaces& places, Prompter& prompter,
                const std::optional<std::string>& file) {
  TForm1 form(places, prompter);
  if (!form.HasTemplates()) {
    prompter.Error(kNoTemplateMessage);
    return 3;
  }
  form.show();  // the first show runs New: the file is opened after it
  if (file) form.OpenFile(*file);
  return QApplication::exec();
}

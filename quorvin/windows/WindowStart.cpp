/*
 * The form lives on this function's stack, so it outlasts the event loop that exec runs.
 */
#include "WindowStart.h"

#include <QApplication>

#include "Unit1.h"

using quorvin::TForm1;

int StartWindow(const TFilePlaces& places, Prompter& prompter,
                const std::optional<std::string>& file) {
  TForm1 form(prompter, places);
  form.show();
  if (file) form.OpenFile(*file);
  return QApplication::exec();
}

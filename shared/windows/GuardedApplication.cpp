/*
 * Wraps event delivery in a catch, so that a throwing handler ends its own event and not the event
 * loop.
 */
#include "GuardedApplication.h"

#include <exception>

#include "Prompter.h"
#include "SharedWords.h"

bool TGuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    Show(error.what());
  } catch (...) {
    Show(kUnknownErrorWords);
  }
  // The sender sees the event as not handled.
  return false;
}

void TGuardedApplication::Show(const char* message) {
  if (prompter_)
    prompter_->Error(message);
  else
    qWarning("%s", message);
}

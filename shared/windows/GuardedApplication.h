#pragma once
// The application object of both programs' windows: an exception that an event handler
// lets escape is shown in an error box with its message, and the program goes on
// with whatever the handler left.

#include <QApplication>

class Prompter;

class TGuardedApplication : public QApplication {
 public:
  TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

  // Shows the messages; without one they go to the log only. Must outlive its use.
  void SetPrompter(Prompter* prompter) { prompter_ = prompter; }

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  void Show(const char* message);

  Prompter* prompter_ = nullptr;
};

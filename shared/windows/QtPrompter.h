#pragma once
// The prompter of the windows: QMessageBox, QFileDialog and the override cursor.

#include "Prompter.h"

class QWidget;

class TQtPrompter : public Prompter {
 public:
  // Boxes and dialogs are modal to `parent` (may be null).
  explicit TQtPrompter(QWidget* parent = nullptr) : parent_(parent) {}

  void Error(const std::string& text, const std::string& detail = {}) override;
  void ErrorOk(const std::string& text) override;
  bool Question(const std::string& text) override;
  TAnswer QuestionWithCancel(const std::string& text) override;
  std::optional<std::string> AskFile(const TFileDialogRequest& request) override;
  // A list with OK and Cancel; a double click or Enter on a row chooses it too.
  std::optional<std::size_t> Choose(const TChoiceRequest& request) override;
  void BusyCursor(bool on) override;

 private:
  QWidget* parent_;
};

#pragma once
// The prompter of the batch mode: every message becomes one line on standard error,
// "PROGRAM: TEXT" (the detail appended after ": "); questions are answered No and
// dialogs cancelled, because nobody is there to answer.

#include <iosfwd>

#include "Prompter.h"

class TBatchPrompter : public Prompter {
 public:
  TBatchPrompter(std::string program, std::ostream& out);

  void Error(const std::string& text, const std::string& detail = {}) override;
  void ErrorOk(const std::string& text) override;
  bool Question(const std::string& text) override;
  std::optional<std::string> AskFile(const TFileDialogRequest& request) override;
  std::optional<std::size_t> Choose(const TChoiceRequest&) override { return std::nullopt; }
  void BusyCursor(bool) override {}

  // True once any message was printed: the run then ends with status 1.
  bool MessagePrinted() const { return printed_; }

 private:
  void Print(const std::string& text, const std::string& detail);

  std::string program_;
  std::ostream& out_;
  bool printed_ = false;
};

#pragma once
// A prompter for tests: records everything shown and answers as the test says.
// Questions and file dialogs without a scripted answer fail the expectation loudly
// (an empty answer queue answers No, Cancel or no file and is recorded as "unexpected").

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "Prompter.h"

class TScriptedPrompter : public Prompter {
 public:
  struct Shown {
    std::string kind;  // "error", "errorOk", "question", "file"
    std::string text;
    std::string detail;
  };

  void Error(const std::string& text, const std::string& detail = {}) override {
    shown.push_back({"error", text, detail});
  }
  void ErrorOk(const std::string& text) override { shown.push_back({"errorOk", text, {}}); }
  bool Question(const std::string& text) override {
    shown.push_back({"question", text, {}});
    if (answers.empty()) {
      unexpected.push_back(text);
      return false;
    }
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
  }
  TAnswer QuestionWithCancel(const std::string& text) override {
    shown.push_back({"question", text, {}});
    if (choices.empty()) {
      unexpected.push_back(text);
      return TAnswer::Cancel;
    }
    const auto answer = choices.front();
    choices.pop_front();
    return answer;
  }
  std::optional<std::string> AskFile(const TFileDialogRequest& request) override {
    shown.push_back({"file", request.defaultExtension, {}});
    lastRequest = request;
    if (files.empty()) {
      unexpected.push_back("file dialog");
      return std::nullopt;
    }
    auto answer = files.front();
    files.pop_front();
    return answer;
  }
  void BusyCursor(bool on) override {
    busy += on ? 1 : -1;
    if (on) ++busyShown;
  }

  // The texts of the messages shown, in order (questions and dialogs left out).
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& s : shown)
      if (s.kind == "error" || s.kind == "errorOk") texts.push_back(s.text);
    return texts;
  }

  std::deque<bool> answers;                      // next answers to questions
  std::deque<TAnswer> choices;                   // next answers to Yes/No/Cancel questions
  std::deque<std::optional<std::string>> files;  // next file dialog answers
  std::vector<Shown> shown;
  std::vector<std::string> unexpected;
  std::optional<TFileDialogRequest> lastRequest;
  int busy = 0;       // busy cursor depth now: 0 when every "on" was turned off
  int busyShown = 0;  // times the busy cursor was turned on
};

#pragma once
// A prompter for tests: records everything shown and answers as the test says.
// A question or file dialog without a scripted answer is answered No / Cancel and
// recorded as "unexpected"; in a test (the test helpers of cmake/Testing.cmake say
// which framework) the test then fails by itself when the prompter goes away.
// Fuzzers and benchmarks only record.

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#if defined(SCRIPTED_PROMPTER_GTEST)
#include <gtest/gtest.h>
#elif defined(SCRIPTED_PROMPTER_QTEST)
#include <QTest>
#endif

#include "Prompter.h"

class TScriptedPrompter : public Prompter {
 public:
  TScriptedPrompter() = default;
  TScriptedPrompter(const TScriptedPrompter&) = delete;
  // Starting afresh (prompter = {}) still reports what was met before.
  TScriptedPrompter& operator=(TScriptedPrompter&& fresh) {
    ReportUnexpected();
    answers = std::move(fresh.answers);
    choices = std::move(fresh.choices);
    files = std::move(fresh.files);
    picks = std::move(fresh.picks);
    lastChoice = std::move(fresh.lastChoice);
    shown = std::move(fresh.shown);
    unexpected = std::exchange(fresh.unexpected, {});
    lastRequest = std::move(fresh.lastRequest);
    busy = fresh.busy;
    busyShown = fresh.busyShown;
    return *this;
  }
  ~TScriptedPrompter() override { ReportUnexpected(); }

  struct Shown {
    std::string kind;    // "error", "errorOk", "question", "file", "choice"
    std::string text;    // a file dialog: its default extension
    std::string detail;  // a file dialog: its title, "Open" or "Save"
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
    shown.push_back({"file", request.defaultExtension, request.forSaving ? "Save" : "Open"});
    lastRequest = request;
    if (files.empty()) {
      unexpected.push_back("file dialog");
      return std::nullopt;
    }
    auto answer = files.front();
    files.pop_front();
    return answer;
  }
  // The next pick: an option by its place in the request's options, or nothing for Cancel.
  std::optional<std::size_t> Choose(const TChoiceRequest& request) override {
    shown.push_back({"choice", request.text, {}});
    lastChoice = request;
    if (picks.empty()) {
      unexpected.push_back(request.text);
      return std::nullopt;
    }
    const auto pick = picks.front();
    picks.pop_front();
    return pick;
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
  std::deque<std::optional<std::size_t>> picks;  // next answers to choices
  std::optional<TChoiceRequest> lastChoice;
  std::vector<Shown> shown;
  std::vector<std::string> unexpected;
  std::optional<TFileDialogRequest> lastRequest;
  int busy = 0;       // busy cursor depth now: 0 when every "on" was turned off
  int busyShown = 0;  // times the busy cursor was turned on

 private:
  void ReportUnexpected() {
    for (const auto& prompt : unexpected) FailTest("a prompt nobody scripted: " + prompt);
    unexpected.clear();
  }
  static void FailTest([[maybe_unused]] const std::string& why) {
#if defined(SCRIPTED_PROMPTER_GTEST)
    ADD_FAILURE() << why;
#elif defined(SCRIPTED_PROMPTER_QTEST)
    QTest::qFail(why.c_str(), __FILE__, __LINE__);
#endif
  }
};

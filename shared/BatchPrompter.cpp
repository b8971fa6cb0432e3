/*
 * Stands in for dialogs when no one can answer: messages become single lines on a stream,
 * questions get false and file requests get nothing. Print does the writing and records that
 * something was printed.
 */
#include "BatchPrompter.h"

#include <ostream>

TBatchPrompter::TBatchPrompter(std::string program, std::ostream& out)
    : program_(std::move(program)), out_(out) {}

void TBatchPrompter::Print(const std::string& text, const std::string& detail) {
  // A message may hold a line break (the question before Sort); one line it is.
  std::string line = text;
  if (!detail.empty()) line += ": " + detail;
  // Each break becomes one space, so "a\n b" prints with two.
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  out_ << program_ << ": " << line << '\n' << std::flush;
  printed_ = true;
}

void TBatchPrompter::Error(const std::string& text, const std::string& detail) {
  Print(text, detail);
}

void TBatchPrompter::ErrorOk(const std::string& text) { Print(text, {}); }

bool TBatchPrompter::Question(const std::string& text) {
  Print(text, {});
  return false;
}

std::optional<std::string> TBatchPrompter::AskFile(const TFileDialogRequest&) {
  return std::nullopt;
}

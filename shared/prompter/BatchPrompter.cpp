#include "BatchPrompter.h"

#include <ostream>

TBatchPrompter::TBatchPrompter(std::string program, std::ostream& out)
    : program_(std::move(program)), out_(out) {}

namespace {

// A detail holds names from files and the command line: a control byte in it (a NUL,
// an escape sequence, a line break) is shown as \xNN and never reaches the terminal.
std::string Printable(const std::string& detail) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(detail.size());
  for (const char c : detail) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      shown += c;
    } else {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xF];
    }
  }
  return shown;
}

}  // namespace

void TBatchPrompter::Print(const std::string& text, const std::string& detail) {
  // A message may hold a line break (the question before Sort); one line it is.
  std::string line = text;
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  if (!detail.empty()) line += ": " + Printable(detail);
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

/*
 * Turns outcomes of the Save and of reading setfind.ini into the words the user reads.
 * SaveMessageText picks the text by kind; SaveMessageLine joins the detail to it for lists, while
 * ShowSaveMessage passes the two to the prompter apart. ShowSaveOutcome builds on these, giving a
 * box to each message or one box to all. Nothing is kept between calls: each function works from
 * its arguments alone.
 */
#include "Messages.h"

#include <filesystem>

#include "FolderForPeople.h"
#include "Prompter.h"
#include "SharedWords.h"

const char* const kNoTemplateMessage = "No template found !!!";
const char* const kFolderCannotOpenMessage = kCannotOpenWords;
const char* const kMaximumFilesMessage = "Maximum files";
const char* const kSortQuestion = "Will be delete all coments and checked \"index\"\n Sort ?";
const char* const kResetQuestion = "Reset to template ?";

namespace {

// Adds a plain "s" unless the count is 1, so 0 gives "0 pages"; `one` must be a word with a
// regular plural.
std::string Counted(std::size_t count, const std::string& one) {
  return std::to_string(count) + " " + one + (count == 1 ? "" : "s");
}

}  // namespace

std::string SaveMessageText(const TSaveMessage& message) {
  switch (message.kind) {
    case TSaveMessageKind::CannotOpen:
      return kCannotOpenWords;
    case TSaveMessageKind::CannotCreate:
      return "Canot open tmp!!!";
    case TSaveMessageKind::ReadError:
      return kErrorReadWords;
    case TSaveMessageKind::WriteError:
      return kErrorWriteWords;
    case TSaveMessageKind::PageCannotOpen:
      return "Canot open " + message.page;
    case TSaveMessageKind::PageLineTooLong:
      return "Page line too long, the rest of the page left out";
    case TSaveMessageKind::LinkTooLong:
      return "Link too long for the index, left out";
    case TSaveMessageKind::NotAnIndex:
      return message.page + " holds no index";
    case TSaveMessageKind::TooManyPages:
      return "Maximum files";
  }
  // Reached only by a kind the switch does not list, which then reads as a write error.
  return kErrorWriteWords;
}

std::string SaveMessageLine(const TSaveMessage& message) {
  const auto text = SaveMessageText(message);
  return message.detail.empty() ? text : text + ": " + message.detail;
}

void ShowSaveMessage(const TSaveMessage& message, Prompter& prompter) {
  prompter.Error(SaveMessageText(message), message.detail);
}

TSaveMessage PagesLeftOutMessage(const TPagesLeftOut& leftOut, const std::string& file) {
  std::string detail = Counted(leftOut.count, "page") + " left out: ";
  for (std::size_t i = 0; i < leftOut.first.size(); ++i)
    detail.append(i ? ", " : "").append(leftOut.first[i]);
  // The strict comparison keeps the unsigned subtraction from wrapping and drops the ending when
  // every page is named: 5 left out with 3 named ends in " and 2 more".
  if (leftOut.count > leftOut.first.size())
    detail.append(" and ")
        .append(std::to_string(leftOut.count - leftOut.first.size()))
        .append(" more");
  return {TSaveMessageKind::TooManyPages, detail, file};
}

void ShowSaveOutcome(const TSaveOutcome& outcome, TSaveReport report, Prompter& prompter) {
  if (report == TSaveReport::EachInABox) {
    for (const auto& message : outcome.Messages()) ShowSaveMessage(message, prompter);
    return;
  }
  // With neither notes nor a failure no box appears, and the list built below has at least one
  // line.
  if (outcome.notes.empty() && !outcome.failure) return;
  std::string list;
  if (outcome.failure) list = SaveMessageLine(*outcome.failure) + "\n";
  for (const auto& note : outcome.notes) list += SaveMessageLine(note) + "\n";
  // Takes off the last line's "\n"; the early return above makes sure there is one.
  list.pop_back();
  const auto count = outcome.notes.size();
  prompter.Error(outcome.failure ? SaveMessageText(*outcome.failure)
                                 : "Saved, with " + std::to_string(count) +
                                       (count == 1 ? " message" : " messages"),
                 list);
}

std::string SaveStatusText(const TSaveOutcome& outcome, const std::string& output, int pages,
                           const std::string& home) {
  // Used only as text, split into file name and folder; the disk is not asked.
  const std::filesystem::path path(output);
  const auto name = path.filename().string();
  if (!outcome.saved) return "Not saved: " + name + " is as it was";
  auto text = "Saved " + name + " in " + FolderForPeople(path.parent_path().string(), home) + ": " +
              Counted(static_cast<std::size_t>(pages), "page");
  if (!outcome.notes.empty()) text += ", " + Counted(outcome.notes.size(), "message");
  return text;
}

std::string PageWithoutIndexText(const std::string& page) {
  return page + " has no index yet: Save adds one at its end.";
}

std::string SaveProgressText(int page, int total) {
  return "Page " + std::to_string(page) + " of " + std::to_string(total);
}

TSaveMessage LinkedOutputMessage(const std::string& file) {
  // The text will be the general write error, so the reason has to stand in the detail, after the
  // file's name.
  return {TSaveMessageKind::WriteError,
          file + ": it is a link, which a new index does not replace",
          {}};
}

std::string SettingsMessageText(const TReadOutcome& outcome) {
  switch (outcome.status) {
    case TReadStatus::Read:
      break;
    case TReadStatus::CannotOpen:
      return "Canot open setfind.ini!!!";
    case TReadStatus::LineFailed:
      return "Error read setfind.ini !!!";
    case TReadStatus::Stopped:
      return "Error setfind.ini !!!";
  }
  // Empty stands for "no message", which ShowSettingsRead relies on to show no box.
  return {};
}

bool ShowSettingsRead(const TReadOutcome& outcome, Prompter& prompter) {
  if (const auto text = SettingsMessageText(outcome); !text.empty())
    prompter.Error(text, outcome.detail);
  // Answered apart from the box: a file that cannot be opened gives a message and still true.
  return SettingsWhole(outcome);
}

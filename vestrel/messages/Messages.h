#pragma once
// Vestrel's words for what the core reports: the one place where the outcome of a
// Save, an Open or the reading of setfind.ini becomes the text of a message, for the
// windows and the batch mode alike.

#include <string>

#include "IndexReader.h"
#include "IndexWriter.h"
#include "ReadOutcome.h"

class Prompter;

// No index template is found beside the program: said at start and by --new.
extern const char* const kNoTemplateMessage;
// A folder of the page chooser cannot be listed.
extern const char* const kFolderCannotOpenMessage;
// An Add would take the list past its longest; said once for each page left out.
extern const char* const kMaximumFilesMessage;
// Asked before Sort and before going back to the template.
extern const char* const kSortQuestion;
extern const char* const kResetQuestion;

// The text of the message box or the batch line for `message`.
std::string SaveMessageText(const TSaveMessage& message);
// The text and, after ": ", the detail, when there is one: one line of a list.
std::string SaveMessageLine(const TSaveMessage& message);
// `message` as an error box, its detail below the text.
void ShowSaveMessage(const TSaveMessage& message, Prompter& prompter);
// "Maximum files", its detail how many pages of `file` (empty: of the command line)
// were left out and the first of them: "3 pages left out: a.htm, b.htm and 1 more".
TSaveMessage PagesLeftOutMessage(const TPagesLeftOut& leftOut, const std::string& file);
// How the Save's messages are shown. EachInABox: in the order the Save met them,
// each in a box of its own (a line in the batch mode). AllInOneBox (the window
// scanning every link, where a Save over a large tree may pass over many pages): all
// in one box at the end, under the failure's text or "Saved, with N messages".
enum class TSaveReport { EachInABox, AllInOneBox };

void ShowSaveOutcome(const TSaveOutcome& outcome, TSaveReport report, Prompter& prompter);

// The window's status line after a Save to `output` of a list of `pages` pages:
// "Saved index.html in ~/doc: 3 pages", with the number of messages the Save gave
// (folders under `home`, the user's home folder, shown from "~"); after a failed or
// cancelled Save, that the file is as it was.
std::string SaveStatusText(const TSaveOutcome& outcome, const std::string& output, int pages,
                           const std::string& home);
// The window's status line after opening a text page without an update block.
std::string PageWithoutIndexText(const std::string& page);
// The label of the Save's progress dialog while it scans page `page` (from 1) of `total`.
std::string SaveProgressText(int page, int total);
// A new index refused because its OUTPUT is a symbolic link, which the Save would
// write through.
TSaveMessage LinkedOutputMessage(const std::string& file);

// The message of reading setfind.ini; empty when it was read whole.
std::string SettingsMessageText(const TReadOutcome& outcome);
// Shows that message, if any; true when the settings hold the whole file or the
// defaults (SettingsWhole).
bool ShowSettingsRead(const TReadOutcome& outcome, Prompter& prompter);

/*
 * Turns the program's arguments into one batch run and an exit status. RunBatch parses the whole
 * command line into a TBatchCommand or an error text first, so a wrong argument ends with 2 before
 * a file is read or written. Help and version print to standard output and stop there. For the
 * other two commands Run reads the settings, fills a TIndexDocument from the old index or from the
 * PAGE list, and saves it. One TBatchPrompter goes through these steps, and its MessagePrinted
 * decides between 0 and 1.
 */
#include "BatchMode.h"

#include <iostream>
#include <variant>
#include <vector>

#include "BatchPrompter.h"
#include "FolderListing.h"
#include "IndexReader.h"
#include "IndexWriter.h"
#include "SearchSettings.h"
#include "Version.h"

namespace {

constexpr const char* kUsage =
    "Usage:\n"
    "  vestrel --update INDEX [--settings SETFIND]\n"
    "  vestrel --new OUTPUT [--template TEMPLATE] [--settings SETFIND] PAGE [--mark COMMENT] ...\n"
    "  vestrel --help | --version\n"
    "Without arguments Vestrel opens its window.\n"
    "  --update    open the index page INDEX and save it in place; every listed page is\n"
    "              scanned again\n"
    "  --new       save a new index page OUTPUT that lists the PAGEs in order; --mark after\n"
    "              a PAGE marks it as an index entry with COMMENT\n"
    "  --template  the page to fill (default: the first *.html of TemplateIndex beside\n"
    "              the program)\n"
    "  --settings  the search settings (default: setfind.ini beside the program)\n"
    "Messages go to standard error. Exit status: 0 when no message was printed, 1 when\n"
    "one was, 2 for a wrong command line.\n";

struct TBatchPage {
  std::string path;
  bool marked = false;
  std::string comment;
};

// Paths are made absolute while parsing. templatePath and settingsPath stay empty when their
// option is not given, and Run then takes the default beside the program. Only --new fills pages.
struct TBatchCommand {
  enum class TKind { Help, Version, Update, New } kind = TKind::Help;
  std::string file;  // INDEX or OUTPUT
  std::string templatePath;
  std::string settingsPath;
  std::vector<TBatchPage> pages;
};

// What is wrong with a command line, for the usage message.
using TParseError = std::string;

// The options after --update INDEX or --new OUTPUT (args[3] on).
std::variant<TBatchCommand, TParseError> ParseOptions(TBatchCommand command,
                                                      const std::vector<std::string>& args) {
  const bool isNew = command.kind == TBatchCommand::TKind::New;
  for (std::size_t i = 3; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // With --update, --template and --mark are not value options: they fall through to the last
    // branch and are reported as unexpected.
    const bool takesValue =
        arg == "--settings" || (isNew && (arg == "--template" || arg == "--mark"));
    // Must come before the branches below, whose args[++i] would otherwise read past the end. The
    // value is taken as it stands, even when it starts with "--".
    if (takesValue && i + 1 == args.size()) return arg + " needs a value";
    if (arg == "--settings") {
      command.settingsPath = AbsolutePath(args[++i]);
    } else if (isNew && arg == "--template") {
      command.templatePath = AbsolutePath(args[++i]);
    } else if (isNew && arg == "--mark") {
      // A mark belongs to the page added last: in "a.htm --mark One b.htm", a.htm gets One and
      // b.htm stays unmarked. A second --mark after the same page replaces the first comment.
      if (command.pages.empty()) return "--mark must follow a PAGE";
      command.pages.back().marked = true;
      command.pages.back().comment = args[++i];
    } else if (isNew && !arg.starts_with("--")) {
      command.pages.push_back({AbsolutePath(arg), false, {}});
    } else {
      return "unexpected argument " + arg;
    }
  }
  return command;
}

// Needs args[1] to exist; RunBatch makes sure of it by returning early when argc is below 2.
std::variant<TBatchCommand, TParseError> Parse(const std::vector<std::string>& args) {
  TBatchCommand command;
  const std::string& first = args[1];
  if (first == "--help" || first == "--version") {
    if (args.size() > 2) return "unexpected argument " + args[2];
    command.kind = first == "--help" ? TBatchCommand::TKind::Help : TBatchCommand::TKind::Version;
    return command;
  }
  if (first != "--update" && first != "--new") return "unknown command " + first;
  command.kind = first == "--new" ? TBatchCommand::TKind::New : TBatchCommand::TKind::Update;
  // A name that starts with "--" counts as a forgotten file, so "--new --template t.html" gives
  // "--new needs a file" and does not write to a file called --template.
  if (args.size() < 3 || args[2].starts_with("--")) return first + " needs a file";
  command.file = AbsolutePath(args[2]);
  return ParseOptions(std::move(command), args);
}

void FillDocument(TIndexDocument& document, const std::vector<TBatchPage>& pages,
                  Prompter& prompter) {
  for (const auto& page : pages) {
    // When a page is refused, the ones before it stay in the document and Run still saves them.
    if (!document.Pages.AppendPage(page.path)) {
      prompter.ErrorOk("Maximum files");
      return;
    }
    const int entry = document.Pages.Count() - 1;
    document.Pages.SetIndexFlag(entry, page.marked);
    document.Pages.SetComment(entry, page.comment);
  }
}

// Every message of the Save on a line of its own, in the order they came.
void ReportSave(const TSaveOutcome& outcome, Prompter& prompter) {
  for (const auto& note : outcome.notes) prompter.Error(SaveMessageText(note), note.detail);
  if (outcome.failure) prompter.Error(SaveMessageText(*outcome.failure), outcome.failure->detail);
}

void Run(const TBatchCommand& command, const std::string& programFolder, TBatchPrompter& prompter) {
  TSearchSettings settings;
  ReadSearchSettings(
      settings,
      command.settingsPath.empty() ? JoinPath(programFolder, "setfind.ini") : command.settingsPath,
      prompter);
  TIndexDocument document;
  if (command.kind == TBatchCommand::TKind::Update) {
    // The index page is passed twice because it is both the page to fill and the output. After a
    // failed open nothing is saved, so the file keeps its content.
    if (OpenIndexFile(document, command.file, prompter) == TOpenResult::Opened)
      ReportSave(SaveIndexTo(document, settings, command.file, command.file), prompter);
    return;
  }
  const auto templatePath = command.templatePath.empty()
                                ? FirstFile(JoinPath(programFolder, "TemplateIndex"), {"*.html"})
                                : command.templatePath;
  // Can be true only when --template was not given: a given path always yields a value here, and
  // trouble opening it shows up later in the Save.
  if (!templatePath) {
    prompter.Error("No template found !!!", JoinPath(programFolder, "TemplateIndex"));
    return;
  }
  FillDocument(document, command.pages, prompter);
  ReportSave(SaveIndexTo(document, settings, *templatePath, command.file), prompter);
}

}  // namespace

std::optional<int> RunBatch(int argc, char* argv[], const std::string& programFolder) {
  if (argc < 2) return std::nullopt;
  const std::vector<std::string> args(argv, argv + argc);
  const auto parsed = Parse(args);
  if (const auto* error = std::get_if<TParseError>(&parsed)) {
    std::cerr << "vestrel: " << *error << "\n" << kUsage;
    return 2;
  }
  const auto& command = std::get<TBatchCommand>(parsed);
  switch (command.kind) {
    case TBatchCommand::TKind::Help:
      std::cout << kUsage;
      return 0;
    case TBatchCommand::TKind::Version:
      std::cout << "vestrel " << TOOLKIT_VERSION << "\n";
      return 0;
    default:
      break;
  }
  TBatchPrompter prompter("vestrel", std::cerr);
  Run(command, programFolder, prompter);
  return prompter.MessagePrinted() ? 1 : 0;
}

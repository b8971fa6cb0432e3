#include "BatchMode.h"

#include <filesystem>
#include <ostream>

#include "BatchPrompter.h"
#include "FolderListing.h"
#include "IndexReader.h"
#include "IndexWriter.h"
#include "Messages.h"
#include "SearchSettings.h"
#include "Version.h"

namespace {

// The syntax table and the lookups in Run and FillDocument share these names, so an option is
// renamed in one place.
constexpr std::string_view kUpdate = "--update";
constexpr std::string_view kNew = "--new";
constexpr std::string_view kTemplate = "--template";
constexpr std::string_view kSettings = "--settings";
constexpr std::string_view kMark = "--mark";

// The PAGEs in order; a page followed by --mark is an index entry with that comment.
// Past the list's limit the rest is left out, and the message says how many and which.
void FillDocument(TIndexDocument& document, const std::vector<TCommandArgument>& pages,
                  Prompter& prompter) {
  TPagesLeftOut leftOut;
  const auto here = CurrentFolder();
  for (const auto& page : pages) {
    const auto path = AbsolutePath(page.text, here);
    if (leftOut.count > 0 || !document.Pages.AppendPage(path)) {
      leftOut.Add(path);
      continue;
    }
    const int entry = document.Pages.Count() - 1;
    const auto comment = page.Option(kMark);
    document.Pages.SetIndexFlag(entry, comment.has_value());
    document.Pages.SetComment(entry, comment.value_or(std::string()));
  }
  if (leftOut.count > 0) ShowSaveMessage(PagesLeftOutMessage(leftOut, {}), prompter);
}

void Run(const TCommandLine& commandLine, const TFilePlaces& places, TBatchPrompter& prompter) {
  const auto settingsGiven = commandLine.Option(kSettings);
  TSearchSettings settings;
  // Settings read in part would scan the pages by other rules than the user wrote:
  // nothing is written then.
  const auto path = settingsGiven ? AbsolutePath(*settingsGiven) : SetfindFile(places);
  if (!ShowSettingsRead(ReadSearchSettings(settings, path), prompter)) return;
  const std::string file = AbsolutePath(commandLine.value);
  TIndexDocument document;
  if (commandLine.command == kUpdate) {
    // Every message of the Save on a line of its own, in the order the Save met them.
    // A list longer than the limit is not saved: the pages past it would be dropped.
    TPagesLeftOut leftOut;
    if (const auto failure = ReadIndexFile(document, file, nullptr, &leftOut))
      ShowSaveMessage(*failure, prompter);
    else if (leftOut.count > 0)
      ShowSaveMessage(PagesLeftOutMessage(leftOut, file), prompter);
    else
      ShowSaveOutcome(SaveIndexTo(document, settings, file, file), TSaveReport::EachInABox,
                      prompter);
    return;
  }
  const auto templateGiven = commandLine.Option(kTemplate);
  const auto templatePath =
      templateGiven ? AbsolutePath(*templateGiven) : FirstTemplate(IndexTemplates(places));
  if (!templatePath) {
    prompter.Error(kNoTemplateMessage, JoinPath(places.beside, "TemplateIndex"));
    return;
  }
  // An OUTPUT of a folder from elsewhere may be a link to any file of the user's, which
  // a new index would replace; an update writes only through a link to an index.
  std::error_code ignored;
  if (std::filesystem::is_symlink(file, ignored)) {
    ShowSaveMessage(LinkedOutputMessage(file), prompter);
    return;
  }
  FillDocument(document, commandLine.arguments, prompter);
  ShowSaveOutcome(SaveIndexTo(document, settings, *templatePath, file), TSaveReport::EachInABox,
                  prompter);
}

}  // namespace

const TProgramSyntax& VestrelSyntax() {
  // Built on the first call and then shared by reference. The `commands` of an option limit where
  // it is accepted: --template and --mark with --new, --settings with both. `follows` repeats the
  // `argument` word of --new, which ties --mark to a PAGE.
  static const TProgramSyntax syntax{
      .program = "vestrel",
      .title = "Vestrel",
      .commands = {{.option = kUpdate,
                    .value = "INDEX",
                    .help = "open the index page INDEX and save it in place; every\n"
                            "listed page is scanned again"},
                   {.option = kNew,
                    .value = "OUTPUT",
                    .argument = "PAGE",
                    .help = "save a new index page OUTPUT that lists the PAGEs in order"}},
      .options = {{.option = kTemplate,
                   .value = "TEMPLATE",
                   .commands = {kNew},
                   .help = "the page to fill; by default the first index template\n"
                           "(see the manual page)"},
                  {.option = kSettings,
                   .value = "SETFIND",
                   .commands = {kUpdate, kNew},
                   .help = "the search settings; by default the user's or the\n"
                           "shipped setfind.ini"},
                  {.option = kMark,
                   .value = "COMMENT",
                   .commands = {kNew},
                   .follows = "PAGE",
                   .help = "after a PAGE: marks it as an index entry with COMMENT"}},
      .windowArgument = "FILE",
  };
  return syntax;
}

int RunBatch(const TCommandLine& commandLine, const TFilePlaces& places, std::ostream& out,
             std::ostream& err) {
  // Run depends on this check: it treats every command other than --update as --new, so help or a
  // wrong line must not get that far.
  if (const auto status =
          AnswerCommandLine(VestrelSyntax(), commandLine, TOOLKIT_VERSION, out, err))
    return *status;
  TBatchPrompter prompter("vestrel", err);
  Run(commandLine, places, prompter);
  return prompter.MessagePrinted() ? 1 : 0;
}

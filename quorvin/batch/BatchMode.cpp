/*
 * Carries out a parsed command line without a window. RunBatch first lets AnswerCommandLine check
 * it against the table of QuorvinSyntax, then passes both import commands to RunImport and
 * whatever is left to Export. Export opens its documents one by one, renders each that could be
 * read with ExportHtml, and prints through a single prompter that also decides the exit status.
 * One TLibraryRun is shared by the opens and the exports of a run.
 */
#include "BatchMode.h"

#include <algorithm>
#include <ostream>

#include "BatchImport.h"
#include "BatchOptions.h"
#include "BatchPrompter.h"
#include "ClassDocumentFile.h"
#include "FolderListing.h"
#include "HtmlExport.h"
#include "LibraryView.h"
#include "Messages.h"
#include "TemporaryFiles.h"
#include "Version.h"

namespace {

// The export's messages but those the Open of its document said already (a journal of
// the folder that both leave as it is): each is said once.
void ShowExported(const TExportResult& result, const TOpenResult& opened, Prompter& prompter) {
  auto messages = ExportMessages(result);
  const auto said = OpenMessages(opened);
  // Messages are compared whole, so one is dropped only when the open gave an equal one. When the
  // open said nothing, every message of the export stays.
  std::erase_if(messages,
                [&](const TMessage& message) { return std::ranges::count(said, message) > 0; });
  ShowMessages(messages, prompter);
}

// The export of every document given, one after the other: paths as the command line
// gave them, made absolute. The exports share what they read of the documents'
// folders: each folder's documents, and its names for the leftovers of killed runs,
// are read once.
int Export(const TCommandLine& commandLine, const TFilePlaces& places, std::ostream& err) {
  // One prompter serves the whole run, so a message about a single document still counts at the
  // end: with a good, a missing and a good document, both good ones are exported and the status is
  // 1.
  TBatchPrompter prompter("quorvin", err);
  const auto templateGiven = commandLine.Option(kTemplate);
  // Without --template the first of ExportTemplates is taken; when there is none, an empty path
  // goes on to ExportHtml.
  const std::string templatePath =
      templateGiven ? AbsolutePath(*templateGiven)
                    : FirstTemplate(ExportTemplates(places)).value_or(std::string());
  TExportOptions options;
  if (const auto output = commandLine.Option(kOutput)) options.outputFolder = AbsolutePath(*output);
  // The options hold only a pointer to this object, so it must outlive the last ExportHtml call,
  // and it stays outside the loop to be shared by all documents.
  TLibraryRun run;
  options.run = &run;
  // The first document is the value of --export itself and the others are the free words:
  // "--export a.ini b.ini" gives value a.ini and one argument, b.ini.
  std::vector<std::string> documents{commandLine.value};
  for (const auto& argument : commandLine.arguments) documents.push_back(argument.text);
  for (const auto& path : documents) {
    TClassDocument document;
    const TOpenResult opened = OpenDocumentFile(document, AbsolutePath(path), &run.Folders());
    // A document that cannot be read is not exported: nothing of it reaches a page.
    if (ShowOpened(opened, prompter))
      ShowExported(ExportHtml(document, templatePath, options), opened, prompter);
  }
  // Any printed message gives 1, even when the pages were written, as with a link that leads to no
  // item. Status 2 is left to wrong command lines, which never get this far.
  return prompter.MessagePrinted() ? 1 : 0;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const TProgramSyntax& QuorvinSyntax() {
  // An option's `.commands` are those it may go with: --template without --export is refused. The
  // usage text lists commands and options in the order of this table, so moving an entry changes
  // what --help prints and what its test expects.
  static const TProgramSyntax syntax{
      .program = "quorvin",
      .title = "Quorvin",
      .commands = {{.option = kExport,
                    .value = "DOCUMENT",
                    .argument = "[DOCUMENT]",
                    .help = "export each class document DOCUMENT to HTML pages in its\n"
                            "folder: the class page and one page for each kind of\n"
                            "item that has items"},
                   {.option = kImport,
                    .value = "HEADER",
                    .argument = "DOCUMENT|HEADER",
                    .help = "fill the class document DOCUMENT (made when missing) from\n"
                            "the C++ header HEADER: every public function, property and\n"
                            "event; texts already written are kept. With --output DIR\n"
                            "instead of DOCUMENT, every word after HEADER is a header\n"
                            "too: DIR/CLASS.ini for each class of the library's\n"
                            "interface (classes in namespaces such as detail,\n"
                            "internal or ...Private are left out unless --class names\n"
                            "them)"},
                   {.option = kImportList,
                    .value = "FILE",
                    .help = "as --import HEADER... --output DIR, with the headers read\n"
                            "from FILE, one a line"}},
      .options = {{.option = kTemplate,
                   .value = "TEMPLATE",
                   .commands = {kExport},
                   .help = "the export template; by default the first template\n"
                           "(the user's first, see the manual page)"},
                  {.option = kOutput,
                   .value = "DIR",
                   .commands = {kExport, kImport, kImportList},
                   .help = "write the pages (or the imported documents) into DIR,\n"
                           "made when it is missing, instead of the document's folder"},
                  {.option = kClass,
                   .value = "NAME",
                   .commands = {kImport, kImportList},
                   .help = "the class of HEADER to import (NAME or NAMESPACE::NAME);\n"
                           "by default the one DOCUMENT names, or the only one"},
                  {.option = kInclude,
                   .value = "DIR",
                   .commands = {kImport, kImportList},
                   .help = "a folder to search for the header's includes",
                   .repeatable = true},
                  {.option = kDefine,
                   .value = "NAME[=VALUE]",
                   .commands = {kImport, kImportList},
                   .help = "a macro defined while the header is read",
                   .repeatable = true},
                  {.option = kFlags,
                   .value = "FLAGS",
                   .commands = {kImport, kImportList},
                   .help = "compiler flags as a library's config tool prints them\n"
                           "(\"$(wx-config --cxxflags)\"): include folders, macros,\n"
                           "-std=, -x, -include FILE, the target; any other flag is\n"
                           "left out, and named",
                   .repeatable = true},
                  {.option = kImportTimeout,
                   .value = "SECONDS",
                   .commands = {kImport, kImportList},
                   .help = "stop reading a header after SECONDS (default 120)"}},
      .windowArgument = "FILE",
  };
  return syntax;
}

int RunBatch(const TCommandLine& commandLine, const TFilePlaces& places, std::ostream& out,
             std::ostream& err) {
  // A status here means the command line is already dealt with: 0 after --help or --version, 2
  // after a wrong one. Only an empty result goes on to do work.
  if (const auto status =
          AnswerCommandLine(QuorvinSyntax(), commandLine, TOOLKIT_VERSION, out, err))
    return *status;
  if (commandLine.command == kImport || commandLine.command == kImportList)
    return RunImport(commandLine, out, err);
  // The command is not compared with kExport: anything but an import lands here, so a new command
  // needs its own branch above.
  return Export(commandLine, places, err);
}

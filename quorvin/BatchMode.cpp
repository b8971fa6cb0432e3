/*
 * Runs Quorvin from a command line, without a window. The syntax table states the commands and
 * options, and AnswerCommandLine settles help, version and wrong command lines against it before
 * anything else happens. What it leaves open goes on to the export, which loads the document and
 * then writes its pages. One prompter serves both steps, and the exit status comes from it.
 */
#include "BatchMode.h"

#include <ostream>

#include "BatchPrompter.h"
#include "ClassDocumentFile.h"
#include "FolderListing.h"
#include "HtmlExport.h"
#include "Version.h"

namespace {

constexpr std::string_view kExport = "--export";
constexpr std::string_view kTemplate = "--template";
constexpr std::string_view kOutput = "--output";

// The export: paths as the command line gave them, made absolute.
int Export(const TCommandLine& commandLine, const std::string& programFolder, std::ostream& err) {
  TBatchPrompter prompter("quorvin", err);
  const auto templateGiven = commandLine.Option(kTemplate);
  // Without the option, the first file of the program's template folder is taken; when there is
  // none, the path stays empty.
  const std::string templatePath =
      templateGiven ? AbsolutePath(*templateGiven)
                    : FirstFile(JoinPath(programFolder, "template"), {"*"}).value_or(std::string());
  TExportOptions options;
  if (const auto output = commandLine.Option(kOutput)) options.outputFolder = AbsolutePath(*output);
  TClassDocument document;
  // A document that cannot be read is not exported: nothing of it reaches a page.
  if (OpenDocumentFile(document, AbsolutePath(commandLine.value), prompter))
    ExportHtml(document, templatePath, prompter, options);
  // One printed message is enough for status 1, whichever step it came from.
  return prompter.MessagePrinted() ? 1 : 0;
}

}  // namespace

const TProgramSyntax& QuorvinSyntax() {
  // Both options list kExport as their command, so --template t.html alone is refused with status
  // 2.
  static const TProgramSyntax syntax{
      .program = "quorvin",
      .title = "Quorvin",
      .commands = {{.option = kExport,
                    .value = "DOCUMENT",
                    .help = "export the class document DOCUMENT to HTML pages in its\n"
                            "folder: the class page and one page for each kind of\n"
                            "item that has items"}},
      .options = {{.option = kTemplate,
                   .value = "TEMPLATE",
                   .commands = {kExport},
                   .help = "the export template; by default the first file of the\n"
                           "\"template\" folder beside the program"},
                  {.option = kOutput,
                   .value = "DIR",
                   .commands = {kExport},
                   .help = "write the pages into DIR, made when it is missing,\n"
                           "instead of the document's folder"}},
  };
  return syntax;
}

int RunBatch(const TCommandLine& commandLine, const std::string& programFolder, std::ostream& out,
             std::ostream& err) {
  // An empty status means the command line is still to be run.
  if (const auto status =
          AnswerCommandLine(QuorvinSyntax(), commandLine, TOOLKIT_VERSION, out, err))
    return *status;
  return Export(commandLine, programFolder, err);
}

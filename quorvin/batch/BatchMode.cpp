#include "BatchMode.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "BatchPrompter.h"
#include "ClassChoice.h"
#include "ClassDocumentFile.h"
#include "FolderListing.h"
#include "HeaderImport.h"
#include "HtmlExport.h"
#include "ImportMerge.h"
#include "ImportWording.h"
#include "Messages.h"
#include "Version.h"

namespace {

constexpr std::string_view kExport = "--export";
constexpr std::string_view kTemplate = "--template";
constexpr std::string_view kOutput = "--output";
constexpr std::string_view kImport = "--import";
constexpr std::string_view kClass = "--class";
constexpr std::string_view kInclude = "--include";
constexpr std::string_view kDefine = "--define";

// The export: paths as the command line gave them, made absolute.
int Export(const TCommandLine& commandLine, const TFilePlaces& places, std::ostream& err) {
  TBatchPrompter prompter("quorvin", err);
  const auto templateGiven = commandLine.Option(kTemplate);
  const std::string templatePath =
      templateGiven ? AbsolutePath(*templateGiven)
                    : FirstTemplate(ExportTemplates(places)).value_or(std::string());
  TExportOptions options;
  if (const auto output = commandLine.Option(kOutput)) options.outputFolder = AbsolutePath(*output);
  TClassDocument document;
  // A document that cannot be read is not exported: nothing of it reaches a page.
  if (ShowOpened(OpenDocumentFile(document, AbsolutePath(commandLine.value)), prompter))
    ExportShown(document, templatePath, prompter, options);
  return prompter.MessagePrinted() ? 1 : 0;
}

// Merges `imported` into the document at `path` (a new one when there is none) and
// saves it when that changed it. A document that cannot be read is left as it is.
void ImportInto(const std::string& path, const TImportedClass& imported, Prompter& prompter,
                std::ostream& out) {
  TClassDocument document;
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  if (exists && !ShowOpened(OpenDocumentFile(document, path), prompter)) return;
  document.FileName = path;
  const TMergeOutcome outcome = MergeImport(document, imported);
  out << path << ": " << ImportSummary(outcome) << "\n";
  if (outcome.limitReached) prompter.Error(ItemLimitMessage(), imported.QualifiedName());
  if (!outcome.gone.empty()) prompter.Error(GoneMessage(outcome.gone), path);
  if (outcome.Changed() || !exists) ShowSaved(SaveDocumentFile(document), prompter);
}

// The class --class names (its name or its qualified name), or the one the document
// names, or the only one; nothing, after a message, when that is not one class.
const TImportedClass* ChosenClass(const std::vector<TImportedClass>& classes,
                                  const std::optional<std::string>& wanted,
                                  const std::string& document, const std::string& header,
                                  Prompter& prompter) {
  if (!wanted && classes.size() > 1) {
    TClassDocument named;
    std::error_code ec;
    if (std::filesystem::exists(document, ec) &&
        !ShowOpened(OpenDocumentFile(named, document), prompter))
      return nullptr;
    const auto& chosen = classes[PreselectedClass(classes, named)];
    if (chosen.name == named.Class) return &chosen;
  }
  std::vector<const TImportedClass*> matches;
  for (const auto& c : classes)
    if (!wanted || c.name == *wanted || c.QualifiedName() == *wanted) matches.push_back(&c);
  if (matches.size() == 1) return matches.front();
  std::string names;
  for (const auto& name : ClassNames(classes)) names += (names.empty() ? "" : ", ") + name;
  prompter.Error(matches.empty() ? "No class " + *wanted + " in " + header
                                 : "Choose a class with --class: " + names);
  return nullptr;
}

// DIR/NAME.ini for each class; the qualified name (with "." for "::") where two
// classes share a name.
std::string DocumentPathFor(const std::filesystem::path& folder, const TImportedClass& imported,
                            const std::vector<TImportedClass>& classes) {
  const auto shared = std::ranges::count_if(
      classes, [&](const TImportedClass& c) { return c.name == imported.name; });
  std::string name = shared > 1 ? imported.QualifiedName() : imported.name;
  for (auto at = name.find("::"); at != std::string::npos; at = name.find("::", at))
    name.replace(at, 2, ".");
  return (folder / (name + ".ini")).string();
}

int Import(const TCommandLine& commandLine, std::ostream& out, std::ostream& err) {
  const auto output = commandLine.Option(kOutput);
  if (output.has_value() == !commandLine.arguments.empty()) {
    TCommandLine wrong;
    wrong.kind = TCommandLine::TKind::Wrong;
    wrong.problem = "--import needs one DOCUMENT or --output DIR";
    return *AnswerCommandLine(QuorvinSyntax(), wrong, TOOLKIT_VERSION, out, err);
  }
  TBatchPrompter prompter("quorvin", err);
  const std::string header = AbsolutePath(commandLine.value);
  TImportOptions options;
  for (const auto& folder : commandLine.Options(kInclude)) options.includes.push_back(AbsolutePath(folder));
  options.defines = commandLine.Options(kDefine);
  const THeaderImport read = ImportHeader(header, options);
  for (const auto& note : read.notes) prompter.Error("note: " + note);
  if (!read.failure.empty()) prompter.Error(ImportFailedMessage(header, read.failure));
  else if (read.classes.empty()) prompter.Error(NoClassMessage(header));
  else if (output) {
    const std::filesystem::path folder = AbsolutePath(*output);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto wanted = commandLine.Option(kClass);
    for (const auto& imported : read.classes)
      if (!wanted || imported.name == *wanted || imported.QualifiedName() == *wanted)
        ImportInto(DocumentPathFor(folder, imported, read.classes), imported, prompter, out);
  } else {
    const std::string document = AbsolutePath(commandLine.arguments.front().text);
    if (const auto* imported =
            ChosenClass(read.classes, commandLine.Option(kClass), document, header, prompter))
      ImportInto(document, *imported, prompter, out);
  }
  return prompter.MessagePrinted() ? 1 : 0;
}

}  // namespace

const TProgramSyntax& QuorvinSyntax() {
  static const TProgramSyntax syntax{
      .program = "quorvin",
      .title = "Quorvin",
      .commands = {{.option = kExport,
                    .value = "DOCUMENT",
                    .help = "export the class document DOCUMENT to HTML pages in its\n"
                            "folder: the class page and one page for each kind of\n"
                            "item that has items"},
                   {.option = kImport,
                    .value = "HEADER",
                    .argument = "DOCUMENT",
                    .help = "fill the class document DOCUMENT (made when missing) from\n"
                            "the C++ header HEADER: every public function, property and\n"
                            "event; texts already written are kept. With --output DIR\n"
                            "instead of DOCUMENT: DIR/CLASS.ini for each class of HEADER",
                    .oneArgument = true}},
      .options = {{.option = kTemplate,
                   .value = "TEMPLATE",
                   .commands = {kExport},
                   .help = "the export template; by default the first template\n"
                           "(the user's first, see the manual page)"},
                  {.option = kOutput,
                   .value = "DIR",
                   .commands = {kExport, kImport},
                   .help = "write the pages (or the imported documents) into DIR,\n"
                           "made when it is missing, instead of the document's folder"},
                  {.option = kClass,
                   .value = "NAME",
                   .commands = {kImport},
                   .help = "the class of HEADER to import (NAME or NAMESPACE::NAME);\n"
                           "by default the one DOCUMENT names, or the only one"},
                  {.option = kInclude,
                   .value = "DIR",
                   .commands = {kImport},
                   .help = "a folder to search for the header's includes",
                   .repeatable = true},
                  {.option = kDefine,
                   .value = "NAME[=VALUE]",
                   .commands = {kImport},
                   .help = "a macro defined while the header is read",
                   .repeatable = true}},
      .windowArgument = "FILE",
  };
  return syntax;
}

int RunBatch(const TCommandLine& commandLine, const TFilePlaces& places, std::ostream& out,
             std::ostream& err) {
  if (const auto status =
          AnswerCommandLine(QuorvinSyntax(), commandLine, TOOLKIT_VERSION, out, err))
    return *status;
  if (commandLine.command == kImport) return Import(commandLine, out, err);
  return Export(commandLine, places, err);
}

#include "BatchMode.h"

#include <iostream>
#include <string_view>
#include <vector>

#include "BatchPrompter.h"
#include "ClassDocumentFile.h"
#include "DocumentArgument.h"
#include "FolderListing.h"
#include "HtmlExport.h"
#include "Version.h"

namespace {

const char* const Usage =
    "usage: quorvin --export DOCUMENT [--template TEMPLATE]\n"
    "       quorvin --help | --version\n"
    "\n"
    "Without arguments Quorvin opens its window.\n"
    "\n"
    "  --export DOCUMENT    export the class document DOCUMENT to HTML pages in its\n"
    "                       folder: the class page and one page for each kind of\n"
    "                       item that has items\n"
    "  --template TEMPLATE  the export template; by default the first file of the\n"
    "                       \"template\" folder beside the program\n"
    "  --help               show this text\n"
    "  --version            show the version\n"
    "\n"
    "Messages go to standard error. Exit status: 0 when there was none, 1 when\n"
    "there was one, 2 for a wrong command line.\n";

struct TExportRequest {
  std::string document;
  std::string templatePath;  // empty: the first shipped template
};

// A wrong command line: what is wrong, then the usage text; status 2.
int WrongCommandLine(const std::string& problem) {
  std::cerr << "quorvin: " << problem << "\n" << Usage;
  return 2;
}

// The value of the option at args[i], taken from args[i + 1]; empty when missing.
std::string OptionValue(const std::vector<std::string_view>& args, std::size_t& i) {
  if (i + 1 >= args.size()) return {};
  return std::string(args[++i]);
}

int Export(const TExportRequest& request, const TFilePlaces& places) {
  TBatchPrompter prompter("quorvin", std::cerr);
  const std::string templatePath = request.templatePath.empty()
                                       ? FirstTemplate(ExportTemplates(places)).value_or("")
                                       : AbsolutePath(request.templatePath);
  TClassDocument document;
  // A document that cannot be read is not exported: nothing of it reaches a page.
  if (OpenDocumentFile(document, AbsolutePath(request.document), prompter))
    ExportHtml(document, templatePath, prompter);
  return prompter.MessagePrinted() ? 1 : 0;
}

}  // namespace

std::optional<int> RunBatch(int argc, char* argv[], const TFilePlaces& places) {
  if (argc <= 1 || DocumentArgument(argc, argv)) return std::nullopt;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--help") {
    std::cout << Usage;
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "quorvin " << TOOLKIT_VERSION << "\n";
    return 0;
  }
  TExportRequest request;
  bool exporting = false;
  bool templateGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--export" && !exporting) {
      request.document = OptionValue(args, i);
      if (request.document.empty()) return WrongCommandLine("--export needs a DOCUMENT");
      exporting = true;
    } else if (args[i] == "--template" && !templateGiven) {
      request.templatePath = OptionValue(args, i);
      if (request.templatePath.empty()) return WrongCommandLine("--template needs a TEMPLATE");
      templateGiven = true;
    } else {
      return WrongCommandLine("unexpected argument: " + std::string(args[i]));
    }
  }
  if (!exporting) return WrongCommandLine("--template needs --export DOCUMENT");
  return Export(request, places);
}

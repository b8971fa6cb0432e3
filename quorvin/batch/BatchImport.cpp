#include "BatchImport.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>

#include "BatchMode.h"
#include "BatchOptions.h"
#include "BatchPrompter.h"
#include "ClassChoice.h"
#include "ClassDocumentFile.h"
#include "FolderListing.h"
#include "HeaderReader.h"
#include "ImportMerge.h"
#include "ImportWording.h"
#include "LibraryInterface.h"
#include "Messages.h"
#include "SystemReason.h"
#include "Version.h"

namespace fs = std::filesystem;

namespace {

int WrongCommandLine(const std::string& problem, std::ostream& out, std::ostream& err) {
  TCommandLine wrong;
  wrong.kind = TCommandLine::TKind::Wrong;
  wrong.problem = problem;
  return *AnswerCommandLine(QuorvinSyntax(), wrong, TOOLKIT_VERSION, out, err);
}

// Merges `imported` into the document at `path` (a new one when there is none) and
// saves it when that changed it. A document that cannot be read is left as it is.
void ImportInto(const std::string& path, const TImportedClass& imported, Prompter& prompter,
                std::ostream& out) {
  TClassDocument document;
  std::error_code ec;
  const bool exists = fs::exists(path, ec);
  if (exists && !ShowOpened(OpenDocumentFile(document, path), prompter)) return;
  document.FileName = path;
  const TMergeOutcome outcome = MergeImport(document, imported);
  out << FileLine(path, ImportSummary(outcome)) << "\n";
  if (outcome.limitReached) prompter.Error(ItemLimitMessage(), imported.QualifiedName());
  if (!outcome.gone.empty()) prompter.Error(GoneMessage(outcome.gone), path);
  if (outcome.Changed() || !exists) ShowSaved(SaveDocumentFile(document), prompter);
}

bool Named(const TImportedClass& imported, const std::optional<std::string>& wanted) {
  return wanted && (imported.name == *wanted || imported.QualifiedName() == *wanted);
}

// The classes a run imports: the library's interface, or those --class names. Into
// one document, a header of internal classes only gives those.
std::vector<TImportedClass> Wanted(std::vector<TImportedClass> classes,
                                   const std::optional<std::string>& wanted, bool library) {
  auto kept = classes;
  std::erase_if(kept, [&](const TImportedClass& c) {
    return wanted ? !Named(c, wanted) : IsInternalClass(c);
  });
  return kept.empty() && !wanted && !library ? classes : kept;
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
    if (fs::exists(document, ec) && !ShowOpened(OpenDocumentFile(named, document), prompter))
      return nullptr;
    const auto& chosen = classes[PreselectedClass(classes, named)];
    if (chosen.name == named.Class) return &chosen;
  }
  if (classes.size() == 1) return &classes.front();
  if (!classes.empty())
    prompter.Error(ChooseClassMessage(ClassNames(classes)));
  else if (wanted)
    prompter.Error(NoSuchClassMessage(*wanted, {header}));
  else
    prompter.Error(NoClassMessage(header));
  return nullptr;
}

// DIR/NAME.ini for each class; the qualified name (with "." for "::") where two
// classes of the run share a name.
std::string DocumentPathFor(const fs::path& folder, const TImportedClass& imported,
                            const std::vector<TImportedClass>& classes) {
  const auto shared = std::ranges::count_if(
      classes, [&](const TImportedClass& c) { return c.name == imported.name; });
  std::string name = shared > 1 ? imported.QualifiedName() : imported.name;
  for (auto at = name.find("::"); at != std::string::npos; at = name.find("::", at))
    name.replace(at, 2, ".");
  return (folder / (name + ".ini")).string();
}

// The headers of a list file, one a line, blank lines passed over; relative ones
// are taken from the current folder. Nothing, after a message, when it cannot be read.
std::optional<std::vector<std::string>> HeaderList(const std::string& path, Prompter& prompter) {
  std::error_code ec;
  std::ifstream in;
  if (fs::is_regular_file(path, ec)) in.open(path);
  if (!in) {
    prompter.Error(HeaderListUnreadableMessage(path, errno ? errno : ENOENT));
    return std::nullopt;
  }
  std::vector<std::string> headers;
  for (std::string line; std::getline(in, line);) {
    if (line.ends_with('\r')) line.pop_back();
    if (line.find_first_not_of(" \t") != std::string::npos) headers.push_back(AbsolutePath(line));
  }
  return headers;
}

// What the command line asks to read, paths made absolute, and the flags it gave
// that were dropped; nothing, after a message, when its flags cannot be split.
std::optional<TImportOptions> OptionsOf(const TCommandLine& commandLine,
                                        std::vector<std::string>& dropped, Prompter& prompter) {
  TImportOptions options;
  for (const auto& folder : commandLine.Options(kInclude))
    options.includes.push_back(AbsolutePath(folder));
  options.defines = commandLine.Options(kDefine);
  for (const auto& line : commandLine.Options(kFlags)) {
    const auto words = SplitFlags(line);
    if (!words) {
      prompter.Error(UnclosedQuoteMessage(line));
      return std::nullopt;
    }
    auto allowed = AllowedFlags(*words, AbsolutePath("."));
    options.flags.insert(options.flags.end(), allowed.kept.begin(), allowed.kept.end());
    dropped.insert(dropped.end(), allowed.dropped.begin(), allowed.dropped.end());
    for (const auto& file : allowed.unreadable) prompter.Error(UnreadableIncludeMessage(file));
  }
  return options;
}

// The classes of the headers read, each header's problems said; each class once,
// under its first header.
std::vector<TImportedClass> ClassesRead(const TReadRun& run, const TReadLimits& limits,
                                        bool oneHeader, std::vector<std::string>& dropped,
                                        Prompter& prompter, std::ostream& out) {
  std::vector<TImportedClass> classes;
  std::set<std::string> seen;
  std::vector<TUnreadableFile> unreadable;
  for (const auto& read : run.headers) {
    dropped.insert(dropped.end(), read.reply.dropped.begin(), read.reply.dropped.end());
    // A database's file is named once, however many headers it covers.
    for (const auto& file : read.reply.unreadable)
      if (std::ranges::find(unreadable, file) == unreadable.end()) {
        unreadable.push_back(file);
        prompter.Error(UnreadableIncludeMessage(file));
      }
    const auto& result = read.reply.read;
    for (const auto& note : result.notes) prompter.Error(ParseNoteMessage(note));
    if (read.stop != TReadStop::None)
      prompter.Error(ImportFailedMessage(read.header, ReadStopReason(read.stop, limits)));
    else if (result.failure != THeaderFailure::None)
      prompter.Error(ImportFailedMessage(read.header, HeaderFailureReason(result)));
    else if (result.classes.empty() && oneHeader)
      prompter.Error(NoClassMessage(read.header, result));
    else if (result.classes.empty())
      out << FileLine(read.header, NoClassMessage(read.header, result)) << "\n";
    if (!result.specializations.empty())
      out << FileLine(read.header, SpecializationsMessage(result.specializations)) << "\n";
    for (const auto& imported : result.classes)
      if (seen.insert(imported.QualifiedName()).second) classes.push_back(imported);
  }
  return classes;
}

// Each flag once, in the order first met.
std::vector<std::string> Unique(const std::vector<std::string>& flags) {
  std::vector<std::string> unique;
  for (const auto& flag : flags)
    if (std::ranges::find(unique, flag) == unique.end()) unique.push_back(flag);
  return unique;
}

std::optional<std::chrono::seconds> Timeout(const std::optional<std::string>& given) {
  if (!given) return std::chrono::duration_cast<std::chrono::seconds>(TReadLimits{}.time);
  unsigned seconds = 0;
  const auto [at, error] = std::from_chars(given->data(), given->data() + given->size(), seconds);
  if (error != std::errc() || at != given->data() + given->size() || seconds == 0)
    return std::nullopt;
  return std::chrono::seconds(seconds);
}

}  // namespace

int RunImport(const TCommandLine& commandLine, std::ostream& out, std::ostream& err) {
  const auto output = commandLine.Option(kOutput);
  const bool fromList = commandLine.command == kImportList;
  if (!output && fromList) return WrongCommandLine(ImportListNeedsOutputMessage(), out, err);
  if (!output && commandLine.arguments.size() != 1)
    return WrongCommandLine(ImportNeedsDocumentMessage(), out, err);
  const auto timeout = Timeout(commandLine.Option(kImportTimeout));
  if (!timeout) return WrongCommandLine(ImportTimeoutMessage(), out, err);

  TBatchPrompter prompter("quorvin", err);
  std::vector<std::string> dropped;
  const auto options = OptionsOf(commandLine, dropped, prompter);
  std::optional<std::vector<std::string>> headers;
  if (fromList)
    headers = HeaderList(AbsolutePath(commandLine.value), prompter);
  else {
    headers.emplace({AbsolutePath(commandLine.value)});
    if (output)
      for (const auto& argument : commandLine.arguments)
        headers->push_back(AbsolutePath(argument.text));
  }
  const std::string reader = HeaderReaderPath();
  if (reader.empty()) prompter.Error(ReadStopReason(TReadStop::NoReader, {}));
  if (!options || !headers || reader.empty()) return 1;

  TReadLimits limits;
  limits.time = *timeout;
  const TReadRun run = ReadHeaders(reader, {*headers, *options}, limits);
  const bool oneHeader = headers->size() == 1;
  const auto wanted = commandLine.Option(kClass);
  const auto classes = Wanted(ClassesRead(run, limits, oneHeader, dropped, prompter, out), wanted,
                              output.has_value());
  if (output) {
    const fs::path folder = AbsolutePath(*output);
    std::error_code ec;
    if (!classes.empty()) fs::create_directories(folder, ec);
    for (const auto& imported : classes)
      ImportInto(DocumentPathFor(folder, imported, classes), imported, prompter, out);
    if (wanted && classes.empty() && !run.headers.empty())
      prompter.Error(NoSuchClassMessage(*wanted, *headers));
  } else if (!run.headers.empty() && !run.headers.front().reply.read.classes.empty()) {
    const std::string document = AbsolutePath(commandLine.arguments.front().text);
    if (const auto* imported = ChosenClass(classes, wanted, document, headers->front(), prompter))
      ImportInto(document, *imported, prompter, out);
  }
  if (const auto flags = Unique(dropped); !flags.empty()) out << DroppedFlagsMessage(flags) << "\n";
  return prompter.MessagePrinted() ? 1 : 0;
}

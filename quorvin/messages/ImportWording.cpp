/*
 * Builds the sentences that report on an import from a header, each function returning a new
 * string made from its arguments and keeping nothing between calls. Three helpers carry the shared
 * rules: Count chooses singular or plural, Join puts separators between parts, and FileReason
 * words a read error. ImportSummary goes through the merge outcome part by part, while the failure
 * functions turn a failure kind or a stop reason into one phrase.
 */
#include "ImportWording.h"

#include "SystemReason.h"

namespace {

// "1 function", "2 functions".
std::string Count(int count, const std::string& one, const std::string& many) {
  // Only 1 takes the singular, so zero reads as "0 functions".
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The separator goes in only when text already holds something, so callers can start from an empty
// string and need no special case for the first part.
void Join(std::string& text, const std::string& separator, const std::string& part) {
  text += (text.empty() ? "" : separator) + part;
}

// Why a file cannot be read: the system's error number, 0 for one that is no regular file.
std::string FileReason(int error) {
  return error != 0 ? SystemReason(error) : "not a file that can be read";
}

}  // namespace

std::string ImportSummary(const TMergeOutcome& outcome) {
  std::string added;
  // The rows are picked by the numeric value of the item kind, so they must stay in the order of
  // that enumeration. A kind added there needs a row here, or the index runs past the end.
  const std::pair<const char*, const char*> words[] = {
      {"function", "functions"}, {"property", "properties"}, {"event", "events"}};
  for (const auto kind : AllItemKinds)
    if (const int count = outcome.Added(kind); count > 0) {
      const auto& [one, many] = words[static_cast<std::size_t>(kind)];
      Join(added, ", ", Count(count, one, many));
    }
  std::string summary;
  // Added items form one clause with commas inside it, and clauses are parted by semicolons:
  // counts of 2, 1 and 0 give "Add 2 functions, 1 property", and a later clause follows after ";
  // ".
  if (!added.empty()) summary = "Add " + added;
  if (outcome.updatedDeclarations > 0)
    Join(summary, "; ",
         "update " + Count(outcome.updatedDeclarations, "declaration", "declarations"));
  if (outcome.refreshedComments > 0)
    Join(summary, "; ", "update " + Count(outcome.refreshedComments, "comment", "comments"));
  // Each lost overload gets a clause of its own, since a declaration can hold commas between its
  // parameters.
  for (const auto& declaration : outcome.goneDeclarations)
    Join(summary, "; ", "overload gone: " + declaration);
  if (!outcome.gone.empty())
    Join(
        summary, "; ",
        Count(static_cast<int>(outcome.gone.size()), "item", "items") + " no longer in the header");
  // Filled class fields are mentioned only when no other part has anything to say: one added
  // function with three filled fields gives just "Add 1 function".
  if (summary.empty())
    return outcome.filledFields > 0 ? "Fill the class fields" : "Nothing to add or update";
  return summary;
}

std::string GoneMessage(const std::vector<std::string>& gone) {
  std::string names;
  for (const auto& name : gone) Join(names, ", ", name);
  return "no longer in the header: " + names;
}

std::string ImportFailedMessage(const std::string& header, const std::string& why) {
  return "Cannot import " + header + ": " + why;
}

std::string HeaderFailureReason(const THeaderImport& read) {
  // failureCode has two meanings: a system error number (or 0) for Unreadable, and otherwise the
  // number printed in the parser's sentence after the switch. The kind must therefore be looked at
  // before the code is worded.
  switch (read.failure) {
    case THeaderFailure::Unreadable:
      return FileReason(read.failureCode);
    case THeaderFailure::Parser:
    case THeaderFailure::None:
      break;
  }
  return "the C++ parser could not read it (error " + std::to_string(read.failureCode) + ")";
}

std::string UnreadableIncludeMessage(const TUnreadableFile& file) {
  return "Cannot read the -include file " + file.path + ": " + FileReason(file.error);
}

std::string HeaderListUnreadableMessage(const std::string& path, int error) {
  return "Cannot read the list of headers " + PathWithReason(path, error);
}

std::string ParseNoteMessage(const std::string& note) { return "note: " + note; }

std::string FileLine(const std::string& path, const std::string& text) {
  return path + ": " + text;
}

std::string ChooseClassMessage(const std::vector<std::string>& names) {
  std::string listed;
  for (const auto& name : names) Join(listed, ", ", name);
  return "Choose a class with --class: " + listed;
}

std::string NoSuchClassMessage(const std::string& wanted, const std::vector<std::string>& headers) {
  // Only a list of exactly one header is named; an empty list reads "the headers" just as a long
  // one does.
  return "No class " + wanted + " in " +
         (headers.size() == 1 ? headers.front() : std::string("the headers"));
}

std::string ImportListNeedsOutputMessage() { return "--import-list needs --output DIR"; }

std::string ImportNeedsDocumentMessage() { return "--import needs one DOCUMENT or --output DIR"; }

std::string ImportTimeoutMessage() { return "--import-timeout needs a whole number of seconds"; }

std::string NoClassMessage(const std::string& header) { return "No class is defined in " + header; }

std::string MissingIncludeMessage(const std::string& include) {
  return "'" + include +
         "' not found: give the library's include folders with --include, or a "
         "compile_commands.json";
}

// A missing include takes precedence over the plain sentence, because it gives the user something
// to act on.
std::string NoClassMessage(const std::string& header, const THeaderImport& read) {
  return read.missingInclude.empty() ? NoClassMessage(header)
                                     : MissingIncludeMessage(read.missingInclude);
}

std::string SpecializationsMessage(const std::vector<std::string>& specializations) {
  return Count(static_cast<int>(specializations.size()), "class template specialization",
               "class template specializations") +
         " passed over: only the primary template of a class is imported";
}

std::vector<std::string> ClassNames(const std::vector<TImportedClass>& classes) {
  std::vector<std::string> names;
  // The qualified name keeps apart classes that share a short name in different namespaces.
  for (const auto& c : classes) names.push_back(c.QualifiedName());
  return names;
}

std::string ReadStopReason(TReadStop stop, const TReadLimits& limits) {
  // The shift divides by 1048576 and drops the remainder: 1610612736 bytes read "1536 MiB", and
  // anything below one mebibyte reads "0 MiB".
  const auto mebibytes = [](std::size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; };
  switch (stop) {
    case TReadStop::Time:
      // duration_cast cuts toward zero, so a limit of 1500 ms would read "1 s".
      return "stopped after " +
             std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limits.time).count()) +
             " s: the header includes something that does not end";
    case TReadStop::Memory:
      return "stopped at " + mebibytes(limits.memory) +
             " of memory: the header expands without end";
    case TReadStop::Output:
      return "stopped: what was read from the header came to more than " + mebibytes(limits.output);
    case TReadStop::NoReader:
      return "the header reader quorvin-read-headers could not be started";
    // Ended and None share the sentence after the switch, which also keeps the function returning
    // a text for a value outside the enumeration.
    case TReadStop::Ended:
    case TReadStop::None:
      break;
  }
  return "the C++ parser ended before it had read the header";
}

std::string DroppedFlagsMessage(const std::vector<std::string>& dropped) {
  std::string flags;
  for (const auto& flag : dropped) Join(flags, ", ", flag);
  return "compiler flags left out (they do more than read): " + flags;
}

std::string UnclosedQuoteMessage(const std::string& flags) {
  return "A quote is not closed in the compiler flags: " + flags;
}

std::string OtherClassQuestion(const std::string& documentClass, const std::string& imported) {
  return "The document describes " + documentClass + "; import " + imported + " into it?";
}

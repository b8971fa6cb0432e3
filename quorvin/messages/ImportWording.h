#pragma once
// The words the window and the batch mode use for an import from a header.

#include <string>
#include <vector>

#include "HeaderReader.h"
#include "ImportMerge.h"

// "Add 12 functions, 3 properties, 2 events; update 1 declaration; overload gone: bool
// wait(int ms); 1 item no longer in the header": only the parts that are not zero;
// "Nothing to add or update" when no part is.
std::string ImportSummary(const TMergeOutcome& outcome);

// "no longer in the header: Area, Move".
std::string GoneMessage(const std::vector<std::string>& gone);

// "Cannot import HEADER: WHY".
std::string ImportFailedMessage(const std::string& header, const std::string& why);

// Why a header could not be read at all: the system's reason ("No such file or
// directory"), "not a file that can be read", or the parser's error.
std::string HeaderFailureReason(const THeaderImport& read);

// "Cannot read the -include file PATH: No such file or directory": the flag was left out.
std::string UnreadableIncludeMessage(const TUnreadableFile& file);

// "Cannot read the list of headers PATH: No such file or directory".
std::string HeaderListUnreadableMessage(const std::string& path, int error);

// "note: TEXT", a parse error the import went on past.
std::string ParseNoteMessage(const std::string& note);

// "PATH: TEXT": what the batch import says about one header or document on a line.
std::string FileLine(const std::string& path, const std::string& text);

// "Choose a class with --class: QTimer, geo::TCircle".
std::string ChooseClassMessage(const std::vector<std::string>& names);

// "No class NAME in HEADER", or "No class NAME in the headers" after many.
std::string NoSuchClassMessage(const std::string& wanted, const std::vector<std::string>& headers);

// What the import's command line lacks.
std::string ImportListNeedsOutputMessage();
std::string ImportNeedsDocumentMessage();
std::string ImportTimeoutMessage();

// "No class is defined in HEADER".
std::string NoClassMessage(const std::string& header);

// Why no class (or not the class asked for) came from a header whose includes were
// not all found: "'wx/setup.h' not found: give the library's include folders with
// --include, or a compile_commands.json".
std::string MissingIncludeMessage(const std::string& include);

// "No class is defined in HEADER", or the missing include's message when one was missing.
std::string NoClassMessage(const std::string& header, const THeaderImport& read);

// "3 class template specializations passed over: only the primary template of a class
// is imported".
std::string SpecializationsMessage(const std::vector<std::string>& specializations);

// The classes to choose from: "QTimer", "geo::TCircle".
std::vector<std::string> ClassNames(const std::vector<TImportedClass>& classes);

// Why the reader gave nothing for a header: "stopped after 120 s: the header includes
// something that does not end".
std::string ReadStopReason(TReadStop stop, const TReadLimits& limits);

// "compiler flags left out (they do more than read): -MF, -o".
std::string DroppedFlagsMessage(const std::vector<std::string>& dropped);

// A flags line whose quote is not closed.
std::string UnclosedQuoteMessage(const std::string& flags);

// "The document describes QTimer; import wxString into it?"
std::string OtherClassQuestion(const std::string& documentClass, const std::string& imported);

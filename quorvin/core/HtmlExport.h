#pragma once
// The HTML export: a class document through a template into linked pages.
//
// The run returns what went wrong as a value (TExportResult); the window, the preview
// and the batch mode show it through ExportShown (Messages.h), where an outcome
// becomes the words of a message.

#include <functional>
#include <string>
#include <vector>

#include "ClassDocument.h"
#include "FileReplacement.h"
#include "Ss_memory.h"

class TLibraryRun;  // LibraryView.h

// What ended an export run: nothing (every page in place), or the one failure.
enum class TExportFailure {
  efNone,
  efClassEmpty,
  efClassNameSlash,  // the class name holds "/" (refused before any file is touched)
  efClassNameZero,   // ... a zero byte
  efCaptionSlash,    // the caption of a kind with items holds "/"
  efCaptionZero,     // ... a zero byte
  efSamePage,        // two pages of the run have one path
  efPageOnTemplate,  // a page would overwrite the template
  efPageOnDocument,  // a page would overwrite the document file
  efPageIsLink,      // a page is a symbolic link, which the export does not write through
  efOutputFolder,    // the output folder is missing and cannot be made
  efItemPage,        // an item page cannot be created
  efTemplate,        // the template cannot be opened
  efClassPage,       // the class page cannot be created
  efTemplateRead,    // a template line cannot be read
  efWrite,           // a page cannot be written whole, or put in place
  efUnexpected,      // anything else while the run opens or closes its files
  efUnfinished,      // an earlier run into the folder, cut short, cannot be undone
  efJournalRefused,  // a journal in the folder names what is not this document's pages
};

// A link by name of a text that leads to no item: written as its text.
struct TUnresolvedLink {
  std::string className;  // the class whose text holds it
  std::string link;       // as written, "[[Elaped]]"
  bool operator==(const TUnresolvedLink&) const = default;
};

struct TExportResult {
  TExportFailure failure = TExportFailure::efNone;
  // Which page, template line or name; a reason from the system follows ": ".
  // After a run that succeeded: the path of the class page.
  std::string detail;
  // After a run that succeeded: the links by name that lead nowhere, in page order.
  std::vector<TUnresolvedLink> unresolvedLinks = {};
  // After a run that succeeded: the pages of the earlier export that this one no
  // longer writes, removed (ExportJournal.h).
  std::vector<std::string> removedPages = {};

  bool Ok() const { return failure == TExportFailure::efNone; }
};

// Called by the export once the class name was found filled, before any page is
// written: the window saves the document there (its FileName may change, and the
// pages go into its folder).
using TSaveFirst = std::function<void(TClassDocument&)>;

struct TExportOptions {
  TSaveFirst saveFirst;  // the window's Save; nothing in the batch mode and the preview
  // Called once the checks have passed, before the first file of the run is touched:
  // the hourglass shows from here.
  std::function<void()> runStarts;
  // Where the pages go, made with its parents when missing; empty: the folder of
  // document.FileName (the current folder when that is empty too).
  std::string outputFolder;
  // Where the storage that the run composes its page lines in comes from; tests make
  // it run out.
  TSS_String::TReallocate reallocate = nullptr;
  // How each page is made durable and takes its place; tests make a rename fail or end
  // the process. Must outlive the run.
  TReplacementCalls* replacementCalls = &TFileReplacement::SystemCalls();
  // What the exports of a run over many documents share (LibraryView.h): the other
  // documents of each folder, for the links and the classes that derive from this one,
  // and each folder's names, where the export looks for what earlier runs left. Null:
  // the export reads its folders itself. Must outlive the run.
  TLibraryRun* run = nullptr;
  // Where the pages of the other classes are linked to, when not beside this run's
  // pages: the preview, which writes into a folder of its own, gives the document's
  // folder, and its links to the other classes' pages there are absolute file URLs.
  std::string otherPagesFolder;
};

// Writes the class page and one page per item kind with items through the template
// at templatePath and returns the outcome. The texts of the document are not changed.
//
// All or nothing: every page is written beside its place under a temporary name and
// put in place only once every page of the run is complete; a run that fails
// replaces no page (a rename that fails puts back the pages replaced before it) and
// leaves no temporary file, nor the output folders it made. A journal makes a run
// that a crash cut short between its renames undone by the next run into the same
// folder (ExportJournal.h), which that run does first. Before any file is touched the
// export refuses a class name or a caption of a kind with items that cannot be part
// of a file name ("/", a zero byte), two pages with one path, and a page that would
// overwrite the template or the document file.
//
// An ordinary template line may hold the field "{{..TITLE..}}": each page gets its
// own title there (the class name, or the class name, " – " and the kind's caption),
// HTML-escaped. Comment blocks and rule blocks never take the field.
//
// Keys among a rule block's italic settings make pages for readers of a reference:
// "lines=blocks" writes each run of code lines of a text as one fixed-width block
// that keeps every space and tab, and a prose line that closes a block of its own (a
// table, a list, a paragraph) without a line break after it; "links=names" writes the
// links by name of the prose (NameLinks.h) and gives each item a name anchor beside
// its place's; "contents=summary" makes each entry of an item page's contents the
// item's declaration and first sentence, grouped by the item's section, and gives the
// class page its bases, the classes of the document's folder that derive from it and
// its enums; "{{..SORT..}}" sorts the contents by name.
TExportResult ExportHtml(TClassDocument& document, const std::string& templatePath,
                         const TExportOptions& options = {});

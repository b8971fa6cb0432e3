#pragma once
// The formatting of the export: one text line of a class document into HTML, by the
// rules of the template's rule block.
//
// A line that begins with "<HTML>" is HTML written by the user: it loses that prefix
// and nothing else changes. Every other line is a code line: it goes through the
// replacement pairs (the escapes), gets italic marks for comments and bold marks for
// operators and words. Each pass goes once over the line from left to right and
// never searches again what it has passed.

#include <string>
#include <string_view>
#include <vector>

struct TReplacement {
  std::string From;  // never empty
  std::string To;    // may be empty
};

struct TExportRules {
  std::vector<TReplacement> Replacements;  // applied in order, each over the result of the last
  std::vector<std::string> BoldWords;      // bold where they stand as whole words
  std::vector<std::string> Operators;      // bold wherever they stand
  std::string After;                       // opens an italic span to the end of the line
  std::string BetweenStart;                // opens an italic block over several lines
  std::string BetweenEnd;                  // closes that block
  // "earlierpages=remove": the export removes the pages of its earlier run that it
  // no longer writes (ExportJournal.h).
  bool RemoveEarlierPages = false;

  // Switched on by keys among the italic settings; a template without them gives the
  // pages it always gave.
  bool CodeBlocks = false;  // "lines=blocks": code lines in fixed-width blocks
  bool NameLinks = false;   // "links=names": links by name, name anchors
  bool Summary = false;     // "contents=summary": a summary of each item, the class's outline
  bool SortByName = false;  // "{{..SORT..}}": the summary sorted by name

  void Clear() { *this = TExportRules{}; }
};

// The prefix of a line that is HTML and not code.
inline constexpr std::string_view kHtmlPrefix = "<HTML>";

// For the one-line fields: the text without its "<HTML>" prefix when it has one,
// otherwise the text with the replacement pairs applied.
std::string PrepareLine(const TExportRules& rules, std::string_view text);

// For the introduction, item names and item texts: PrepareLine, and for a code
// line the italic and bold marks. inItalicBlock is the state of the export run: it
// carries from one formatted line to the next and is read and changed here.
std::string FormatLine(const TExportRules& rules, bool& inItalicBlock, std::string_view text);

#pragma once
// Page scanning: the links that a Save takes out of a listed page. Plain text
// matching, not HTML parsing: a page line yields at most one link, and a link lies
// within one line. The search settings (setfind.ini) steer it. AllLinksScanner.h
// scans every link instead, when the settings ask for it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "SearchSettings.h"

// One link as the index's three parallel arrays describe it. The texts are not
// escaped for JavaScript: the writer escapes every value it writes, once.
struct TLinkTriple {
  std::string target;       // the address as seen from the index file's folder
  std::string displayName;  // page file name, " - ", link text; double quotes made apostrophes
  std::string indexText;    // DecodeLinkText of the link text; DecodeEveryReference of it
                            // when every link is scanned
  bool operator==(const TLinkTriple&) const = default;
};

// The names of the page being scanned, as the index file sees it.
struct TScannedPage {
  std::string_view relativeName;  // the page's path from the index file's folder, "/" separated
  std::string_view fileName;      // the part of the path after its last "/"
};

// The page's own triple, which comes before its links in either way of scanning: its
// relative name, "File - " and its file name, and its title (or its file name without
// double quotes when it has none).
TLinkTriple PageOwnTriple(const TScannedPage& page, const std::string* title);

// Once per Save, before any page is read: when the settings are not case-sensitive,
// upper-cases (ASCII letters only) the three link texts and every exclusion entry in
// place. They stay so; doing it again changes nothing. Then makes the lookup sets of
// the two exclusion lists.
void PrepareSearch(TSearchSettings& settings);

// The link that one page line holds, if the prepared settings accept one.
std::optional<TLinkTriple> ScanLine(const TSearchSettings& settings, std::string_view line,
                                    const TScannedPage& page);

enum class TScanResult {
  Done,        // the page was read to its end
  CannotOpen,  // nothing was read
  ReadError,  // a line could not be read (or, scanning one link a line, was longer than 2046 bytes)
  TooLong,    // scanning every link: a line was longer than kPageLineLongest
  Stopped,    // the receiver of the links stopped the scan
};

// Reads the page at `path` one line at a time and hands each link to `yield` as soon
// as its line is read, in line order. Nothing but the current line is held. After
// CannotOpen or a ReadError of the system, `error` (when given) is its reason, an error
// number; else 0.
TScanResult ScanPage(const TSearchSettings& settings, const std::string& path,
                     const TScannedPage& page, const std::function<bool(const TLinkTriple&)>& yield,
                     int* error = nullptr);

// The index text of a link text: the entities &amp; &nbsp; &lt; &gt; &quot; &brvbar;
// decoded (each one over and over, so "&amp;lt;" becomes "<"), double quotes removed,
// then tags removed. Tag removal stops when the first "<" has no ">" after it; the
// rest of the text is kept as it is then.
std::string DecodeLinkText(std::string text);

// The index text of a link text or a page title when every link is scanned:
// DecodeLinkText, with every character reference of HTML decoded as well (after the
// six entities, before the double quotes and tags go), then white space folded.
void DecodeEveryReference(std::string& text);

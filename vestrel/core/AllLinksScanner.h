#pragma once
// Scanning every link of a page (setfind.ini "alllinks=1"): pages with lines of any
// length, every link on a line, link texts that run over several lines, character
// references of HTML, and the page's title. Still plain text matching, steered by
// the same search settings as the scan of one link a line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "HashSet.h"
#include "PageLineReader.h"
#include "PageOutline.h"
#include "PageScanner.h"

// Receives what a page gives, as soon as it is found.
class TLinkSink {
 public:
  virtual ~TLinkSink() = default;
  // Once per page that could be opened, before its first link (or at its end when it
  // has none): its title, decoded, when one stands before the first link.
  virtual void PageStart(const std::string* title) = 0;
  // A link whose text ends on line `line` (counted from 1); false stops the scan.
  virtual bool Link(const TLinkTriple& link, long line) = 0;
  // Asked before each line of the page is scanned; false stops the scan.
  virtual bool Going() { return true; }
};

// The longest link text or title: a longer one is dropped.
inline constexpr std::size_t kLinkTextLongest = 64 * 1024;

// One page, fed a line at a time. A link is an HREF attribute inside a tag that
// LinkStart opens; when LinkStart ends in a letter it must be followed by a blank,
// "/" or ">" (so "<a" opens no link in "<abbr>"). After a link is taken or passed
// over, the search goes on after it on the same line. When LinkMiddle is found and
// LinkEnd is not, the text goes on over the following lines, each line break read
// as a blank. A page gives each (target, text) once, the first time. An attribute is
// looked for only inside its own tag, and a tag without HREF is passed over whole:
// the scan is linear in a line's length whatever the line holds.
//
// With IndexTerms or Headings set, the scan also follows the page's outline: a link
// in a list item is indexed under the item's term ("TERM — LINK TEXT"), a heading
// with an id is an entry of its own (and a link whose text is only a permalink sign
// is none), and a link to "" or "#" leads to the page itself. With Places set as well,
// ids and addresses are read as the browser reads them (DecodeAttributeAddress), and a
// member's heading on the page of its class is an entry under "Class.member" too.
// With Summaries, the first sentence of the page and of each section with an id is an
// entry ("Summary - SENTENCE").
class TAllLinksScanner : THeadingSink {
 public:
  // `settings` prepared by PrepareSearch; both arguments must outlive the scanner.
  TAllLinksScanner(const TSearchSettings& settings, const TScannedPage& page, TLinkSink& sink);

  // False when the sink stopped the scan.
  bool Line(std::string_view line, long number);
  // The page has no more lines: a link text still open is dropped, and the sink
  // hears of the page's start if it has not yet.
  void End();

 private:
  enum class TOpen { None, Link, Title };

  std::size_t FindLinkStart(std::string_view search, std::size_t from) const;
  // Whether LinkStart stands at `at`, where the outline's walk found a "<" (LinkStart's
  // first byte), and ends as EndsLinkStart asks.
  bool IsLinkStart(std::string_view search, std::size_t at) const {
    const std::string_view start = settings_.LinkStart;
    if (search.size() - at < start.size()) return false;
    for (std::size_t i = 1; i < start.size(); ++i)
      if (search[at + i] != start[i]) return false;
    return EndsLinkStart(search, at + start.size());
  }
  bool EndsLinkStart(std::string_view search, std::size_t after) const;
  std::size_t TakeLink(std::string_view line, std::string_view search, std::size_t start,
                       long number);
  std::size_t TakeTitle(std::string_view line, std::size_t at);
  std::size_t GoOn(std::string_view line, std::string_view search, long number);
  bool AppendOpenText(std::string_view text);
  void FinishTitle();
  bool FinishLink(std::string_view text, long number);
  void TellPageStart();
  bool FinishOutlinedLink(std::string_view text, long number);
  bool MayHoldAnId(std::string_view tag) const;
  void SetTarget();
  // The link's (target, display name) pair as one key of seen_, in key_.
  std::uint64_t LinkKey();
  bool IsNew();
  bool Tell(long number);
  void Heading(std::string_view id, std::string_view text) override;
  void FirstHeading(std::string_view text) override;
  void Summary(std::string_view id, std::string_view text) override;
  void SettleClass();
  void TellMember(std::string_view id);

  const TSearchSettings& settings_;
  const TScannedPage& page_;
  TLinkSink& sink_;
  bool startEndsInLetter_;
  std::string search_;  // the search form of the current line, storage kept
  TOpen open_ = TOpen::None;
  std::string openText_;  // the text of an open link or title, lines joined by blanks
  bool openExcluded_ = false;
  std::string address_;        // of the link being read
  bool titleSettled_ = false;  // a title was read, or a link came first
  bool pageStartTold_ = false;
  std::optional<std::string> title_;
  TTextSet seen_;    // the (target, display name) pairs given
  std::string key_;  // the last pair made a key, storage kept
  TLinkTriple link_;
  bool stopped_ = false;
  std::optional<TPageOutline> outline_;  // with IndexTerms or Headings only
  // The outline's walk finds the next link, as LinkStart begins with "<" (once the
  // title has been looked for).
  bool walksToLinks_ = false;
  std::size_t walked_ = 0;  // where the outline goes on after a link passed over
  long number_ = 0;         // of the line being scanned
  std::string shown_;       // the text a display name shows, storage kept
  std::string termShown_;   // the same after the term of its item, storage kept
  // With Places: the class the page documents, once its title or first heading named it.
  bool classSettled_ = false;
  TPageClass class_;
  std::string id_;  // a heading's id as the browser reads it, storage kept
};

struct TPageScan {
  TScanResult result;
  long line = 0;  // the line that was too long or could not be read
  int error = 0;  // for CannotOpen and ReadError: the system's reason, an error number
};

// Reads the page at `path` (a regular file only) and feeds it to a TAllLinksScanner.
TPageScan ScanPageAllLinks(const TSearchSettings& settings, const std::string& path,
                           const TScannedPage& page, TLinkSink& sink);
// The same for a page already opened in `reader`.
TPageScan ScanPageAllLinks(const TSearchSettings& settings, TPageLineReader& reader,
                           const TScannedPage& page, TLinkSink& sink);

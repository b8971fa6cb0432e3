#pragma once
// What the every-link scan follows of a page's structure when the settings ask for
// index terms or headings: the items of lists and definition lists with the text
// before their first link, and the headings with the id that names their place.
// Fed the parts of each line that lie outside links, line after line; a term or a
// heading may run over lines. Tags are told from text by their "<" and ">" on one
// line, as the rest of the scan does: no HTML parsing.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "AsciiCase.h"
#include "ScanText.h"

// Receives each heading with an id when its end tag is read.
class THeadingSink {
 public:
  virtual ~THeadingSink() = default;
  // `text` is the heading's text as written, permalink links left out.
  virtual void Heading(std::string_view id, std::string_view text) = 0;
  // The page's first heading, with an id or without, as written, before Heading hears
  // of it: a reference page names its class there ("Class Files").
  virtual void FirstHeading(std::string_view /*text*/) {}
  // The text of the first paragraph after the page's first heading (`id` empty) or of
  // the section of the heading with id `id`, as written, links' texts in it, tags left out; at most
  // kSummaryLongest bytes of it.
  virtual void Summary(std::string_view /*id*/, std::string_view /*text*/) {}
};

inline constexpr std::size_t kSummaryLongest = 4096;

// A term or heading text longer than this is dropped: prose, not a name.
inline constexpr std::size_t kTermLongest = 1024;
inline constexpr std::size_t kHeadingLongest = 64 * 1024;

class TPageOutline {
 public:
  TPageOutline(bool terms, bool headings, THeadingSink& sink);

  // A new line begins: texts that run on get a blank. Most lines begin in neither a
  // heading nor an item's text: that is told here, without a call.
  void LineBreak() {
    if (inHeading_ || levels_.back().collecting || summaryOpen_) RunOn();
  }
  // Follows paragraphs too: each section's first one, and the page's, is told to
  // Summary.
  void CollectSummaries() { summaries_ = true; }
  // The part [from, to) of `line` outside links, up to the first "<" for which
  // `isLinkStart(position)` holds, in text or inside a tag: returns that position, or
  // npos when the walk reached `to`. The scan for links asks so that it finds each "<"
  // with the walk, not in a search of its own.
  template <typename TIsLinkStart>
  std::size_t Walk(std::string_view line, std::size_t from, std::size_t to,
                   const TIsLinkStart& isLinkStart);
  // The opening tag of a link or anchor, from its "<": its id may name a heading.
  void Anchor(std::string_view tag);
  // A link's text as written: part of the heading it stands in, unless `permalink`.
  // Most links stand neither in a heading nor after an anchor, and need no call.
  void LinkText(std::string_view text, bool permalink) {
    if (inHeading_ || !pendingId_.empty() || !pendingTag_.empty() || summaryOpen_)
      TakeLinkText(text, permalink);
  }
  // True between a heading's opening tag and its end.
  bool InHeading() const { return inHeading_; }
  // False when the id of a link's tag cannot matter, as the link's text (as written)
  // is read next and ends what the id would name: outside a heading, text after an
  // anchor keeps it from naming the heading that follows.
  bool LinkIdMatters(std::string_view text) const;
  // The term (decoded) that a link found now is indexed under, or nullptr. The first
  // link of an item ends the text of its term. An item's text is a term only when it
  // is shaped as an index's: the text of a <dt>, a text that ends in "," or ":" (left
  // out of the term), or one that a nested list follows; a list item of prose has none.
  // An item with an id is a declaration (an API signature, its types linked) or a
  // paragraph that an index points into, whose text is no term; only a <dt> with an id
  // may be a book index's entry, which carry ids too: its text is a term when it ends
  // in "," with every bracket closed ("array_agg, " but not "f(TYPE, ").
  const std::string* TermOfLink() {
    // Outside every list, most of a page: no call.
    if (!terms_ || (levels_.size() == 1 && levels_.front().item == TItem::None)) return nullptr;
    return ItemTermOfLink();
  }

 private:
  enum class TItem { None, Term, Detail, ListItem };
  enum class TTag { Other, List, ListItem, Term, Detail, Heading, Anchor, Block, Paragraph };
  struct TLevel {  // a list, or the page outside every list
    TItem item = TItem::None;
    bool collecting = false;   // the item's text before its first link is being read
    bool declaration = false;  // the item has an id
    std::string written;       // that text as written
    std::string term;          // decoded; empty when the item has none
    void Reset() {             // a new item: the texts keep their storage
      item = TItem::None;
      collecting = declaration = false;
      written.clear();
      term.clear();
    }
  };

  void RunOn();  // the blank of LineBreak
  void TakeLinkText(std::string_view text, bool permalink);
  const std::string* ItemTermOfLink();
  static TTag KindOf(std::string_view name);
  // A tag outside links, from its "<". Most are none that the outline follows, or the
  // end of an anchor: those are passed over here, without a call.
  void Tag(std::string_view tag) {
    const bool closing = tag.size() > 1 && tag[1] == '/';
    const std::size_t name = closing ? 2 : 1;
    const auto kind = KindOf(std::string_view(tag.data() + name, tag.size() - name));
    if (kind != TTag::Other && !(closing && kind == TTag::Anchor)) TakeTag(tag, kind, closing);
  }
  void TakeTag(std::string_view tag, TTag kind, bool closing);
  void ItemTag(TTag kind, bool closing, bool declaration);
  void HeadingTag(std::string_view tag, bool closing);
  // Text outside tags: wanted only in a heading, after an anchor or as an item's text,
  // which most of a page's is not; that is told here, without a call.
  void Text(std::string_view text) {
    if (!text.empty() && (inHeading_ || !pendingId_.empty() || !pendingTag_.empty() ||
                          levels_.back().collecting || summaryOpen_))
      TakeText(text);
  }
  void SummaryTag(std::string_view tag, TTag kind, bool closing);
  void AppendSummary(std::string_view text);
  void FinishSummary();
  void TakeText(std::string_view text);
  void ReadPendingTag();
  void ForgetPendingId();
  void SettleTerm(TLevel& level, bool listFollows);
  void Append(std::string& text, std::string_view more, std::size_t longest, bool& dropped);

  const bool terms_;
  const bool headings_;
  THeadingSink& sink_;
  std::vector<TLevel> levels_{1};
  std::size_t levelsPastLimit_ = 0;  // lists nested deeper than kept
  bool insideTag_ = false;           // a tag begun on an earlier line has not ended
  std::string pendingId_;            // of an anchor, section or div just before
  std::string pendingTag_;           // the last of those, its id not read yet
  bool inHeading_ = false;
  bool headingDropped_ = false;
  bool firstHeadingTold_ = false;
  bool headingSeen_ = false;
  bool summaries_ = false;
  bool summaryWanted_ = false;    // no paragraph yet since the first heading or a section's
  bool summaryOpen_ = false;      // in the paragraph that gives it
  bool summaryHasProse_ = false;  // text outside its links
  std::string summaryId_;         // of that heading; empty for the page
  std::string summaryText_;
  std::string headingId_;      // on the heading or an anchor in it
  std::string headingBefore_;  // of what was opened just before it
  std::string headingText_;
  bool termDropped_ = false;  // the item's text grew longer than a term
};

// What the outline makes of a tag whose name begins `name` (the rest of the tag after
// it), in any case: told by the name's first letters, as a page has a tag every few
// dozen bytes and most are none of these ("p", "code", "span", "b", ...).
inline TPageOutline::TTag TPageOutline::KindOf(std::string_view name) {
  const auto letter = [&](std::size_t i) {  // lower case; '\0' past the tag
    return i < name.size() ? AsciiLower(name[i]) : '\0';
  };
  const auto endsAt = [&](std::size_t i) { return i >= name.size() || !IsNameCharacter(name[i]); };
  switch (letter(0)) {
    case 'a':
      return endsAt(1) ? TTag::Anchor : TTag::Other;
    case 'd': {
      const char second = letter(1);
      if (second == 'i') return letter(2) == 'v' && endsAt(3) ? TTag::Block : TTag::Other;
      if (!endsAt(2)) return TTag::Other;
      return second == 't'   ? TTag::Term
             : second == 'd' ? TTag::Detail
             : second == 'l' ? TTag::List
                             : TTag::Other;
    }
    case 'h':
      return letter(1) >= '1' && letter(1) <= '6' && endsAt(2) ? TTag::Heading : TTag::Other;
    case 'l':
      return letter(1) == 'i' && endsAt(2) ? TTag::ListItem : TTag::Other;
    case 'p':
      return endsAt(1) ? TTag::Paragraph : TTag::Other;
    case 'o':
    case 'u':
      return letter(1) == 'l' && endsAt(2) ? TTag::List : TTag::Other;
    case 's':
      return HoldsAtInAnyCase(name, 0, "section") && endsAt(7) ? TTag::Block : TTag::Other;
    default:
      return TTag::Other;
  }
}

template <typename TIsLinkStart>
std::size_t TPageOutline::Walk(std::string_view line, std::size_t from, std::size_t to,
                               const TIsLinkStart& isLinkStart) {
  // Each "<" begins a tag that ends at the next ">": text inside a tag is not searched
  // for tags, so the walk stays linear whatever the line holds. A link may begin inside
  // a tag too: each "<" is asked.
  const char* const begin = line.data();
  const char* const end = begin + to;
  const char* at = begin + from;  // where the text, or the search for a tag's end, goes on
  const char* tag = nullptr;      // the tag being read, when it began on this part
  bool inTag = insideTag_;
  const auto position = [begin](const char* p) { return static_cast<std::size_t>(p - begin); };
  const char* lt = FindByte(at, end, '<');  // the next "<"
  for (;;) {
    if (!inTag) {
      Text(Between(at, lt ? lt : end));
      if (lt == nullptr) return std::string_view::npos;
      if (isLinkStart(position(lt))) return position(lt);
      inTag = true;
      tag = lt;
      at = lt + 1;
      lt = FindByte(at, end, '<');
    }
    if (const char* gt = FindByte(at, lt ? lt : end, '>')) {
      if (tag)
        Tag(Between(tag, gt + 1));
      else
        insideTag_ = false;  // the end of a tag begun on an earlier line
      inTag = false;
      at = gt + 1;
      continue;
    }
    if (lt == nullptr) {  // the tag goes on past `to`
      if (tag) {
        insideTag_ = to == line.size();
        Tag(Between(tag, end));
      }
      return std::string_view::npos;
    }
    if (isLinkStart(position(lt))) {  // a link cuts the tag short
      if (tag) Tag(Between(tag, lt));
      return position(lt);
    }
    at = lt + 1;
    lt = FindByte(at, end, '<');
  }
}

// The value of attribute `name` (lower case) in the tag `tag`, any case; when the tag
// has none, that of `otherwise` (empty: none) or an empty view.
std::string_view AttributeValue(std::string_view tag, std::string_view name,
                                std::string_view otherwise = {});

// True when a link text (decoded) is only a permalink sign or nothing: "¶", "#",
// "§", "🔗", "◆", "", no-break spaces after it left out.
bool IsPermalinkSign(std::string_view text);

// The class that a page's title or first heading names, as reference generators
// write it ("Class Files", "Interface Map<K,V>", "QThread Class | Qt Core 5.15",
// "wxWidgets: wxFrame Class Reference"), and the separator of its members' names:
// "." where the kind comes first, as Java's and GObject's references write it, "::"
// where it follows, as C++'s do. An empty name when the text names no class.
struct TPageClass {
  std::string name;
  std::string_view separator;
};
TPageClass ClassNamedBy(std::string_view text);

// True when a heading's text (decoded) is the name of a member of its page's class:
// a name, with a call's parentheses and an overload's "[2/4]" after it or not
// ("readAllLines", "SetStatusText()", "shared_ptr() [1/16]"), that its id (decoded)
// holds or that parentheses follow. A heading of words ("Method Summary") is none.
bool IsMemberHeading(std::string_view text, std::string_view id);

// Leaves out a heading's leading section number ("2.3.1. ", "5. ", "A.2. ") and the
// permalink signs at its end.
void TidyHeadingText(std::string& text);

#include "PageOutline.h"

#include "AsciiCase.h"
#include "PageScanner.h"
#include "ScanText.h"

namespace {

constexpr auto npos = std::string_view::npos;
constexpr std::string_view kNoBreakSpace = "\u00a0";

// Lists nested deeper than this share the innermost kept one: a page of a million
// "<ul>" must not hold a level for each.
constexpr std::size_t kDeepestList = 64;

bool HasNonBlank(std::string_view text) {
  for (const char c : text)
    if (!IsBlank(c)) return true;
  return false;
}

bool NameIs(std::string_view name, std::string_view lower) {
  return name.size() == lower.size() && HoldsAtInAnyCase(name, 0, lower);
}

// False when a "(" or "[" of `text` is left open: the text stops inside a signature's
// parameters.
bool ClosesEveryBracket(std::string_view text) {
  int open = 0;
  for (const char c : text) {
    if (c == '(' || c == '[')
      ++open;
    else if ((c == ')' || c == ']') && open > 0)
      --open;
  }
  return open == 0;
}

std::size_t SkipDigits(std::string_view text, std::size_t i) {
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  return i;
}

}  // namespace

std::string_view AttributeValue(std::string_view tag, std::string_view name,
                                std::string_view otherwise) {
  // Read between two pointers: every list item and every anchor is asked for its id.
  if (tag.size() < 2) return {};
  std::string_view other;
  const char* at = tag.data() + 1;
  const char* const end = tag.data() + tag.size();
  if (*at == '/') ++at;
  while (at < end && IsNameCharacter(*at)) ++at;  // the tag's name
  while (at < end) {
    while (at < end && (IsBlank(*at) || *at == '/')) ++at;
    const char* const nameStart = at;
    while (at < end && !IsBlank(*at) && *at != '=' && *at != '>' && *at != '/') ++at;
    const auto attribute = Between(nameStart, at);
    if (attribute.empty()) break;  // at ">"
    while (at < end && IsBlank(*at)) ++at;
    std::string_view value;
    if (at < end && *at == '=') {
      ++at;
      while (at < end && IsBlank(*at)) ++at;
      if (at < end && (*at == '"' || *at == '\'')) {
        const char* close = FindByte(at + 1, end, *at);
        value = Between(at + 1, close ? close : end);
        at = close ? close + 1 : end;
      } else {
        const char* const start = at;
        while (at < end && !IsBlank(*at) && *at != '>') ++at;
        value = Between(start, at);
      }
    }
    if (NameIs(attribute, name)) return value;
    if (other.empty() && !otherwise.empty() && NameIs(attribute, otherwise)) other = value;
  }
  return other;
}

bool IsPermalinkSign(std::string_view text) {
  // Asked of every link's text: most are longer than any sign, and end in no no-break
  // space.
  if (text.size() > 4 && !text.ends_with(kNoBreakSpace)) return false;
  // Doxygen writes its sign with a no-break space after it.
  while (text.ends_with(kNoBreakSpace)) text.remove_suffix(kNoBreakSpace.size());
  return text.empty() || text == "\u00b6" || text == "#" || text == "\u00a7" ||
         text == "\U0001f517" || text == "\u25c6";
}

void TidyHeadingText(std::string& text) {
  // A permalink sign written as text, not as a link's ("#" ends "C#": not taken). Each
  // ends in a byte of its own, which most headings do not end in.
  const auto endsInSign = [&] {
    return !text.empty() && std::string_view("\xb6\xa7\x97 ").find(text.back()) != npos;
  };
  for (bool cut = endsInSign(); cut;) {
    cut = false;
    for (const std::string_view sign : {"\u00b6", "\u00a7", "\U0001f517", " "}) {
      if (std::string_view(text).ends_with(sign)) {
        text.resize(text.size() - sign.size());
        cut = true;
      }
    }
  }
  // The section number: a dot in every one, so "A note" and "2023 releases" stay whole.
  const bool lettered = !text.empty() && text[0] >= 'A' && text[0] <= 'Z';
  std::size_t i = lettered ? 1 : SkipDigits(text, 0);
  if (i == 0) return;
  int parts = 0;  // the ".N" after the first part
  while (i + 1 < text.size() && text[i] == '.' && text[i + 1] >= '0' && text[i + 1] <= '9') {
    i = SkipDigits(text, i + 1);
    ++parts;
  }
  const bool endsInDot = i < text.size() && text[i] == '.';
  if (endsInDot) ++i;
  // A letter needs a number after it ("A.2. "), a number alone its dot ("5. ").
  if (parts == 0 && (lettered || !endsInDot)) return;
  if (i >= text.size() || text[i] != ' ') return;
  text.erase(0, i + 1);
}

namespace {

bool IsNameStart(char c) { return IsAsciiLetter(c) || c == '_'; }
bool IsNamePart(char c) { return IsNameCharacter(c) || c == '_' || c == '$'; }

// The words that say what kind of page a title or heading names, in lower case.
bool IsKindWord(std::string_view word) {
  static constexpr std::string_view kKinds[] = {
      "class",    "interface", "struct",    "union",  "enum",      "record",   "annotation",
      "template", "reference", "namespace", "module", "exception", "protocol", "type"};
  for (const auto kind : kKinds)
    if (word.size() == kind.size() && HoldsAtInAnyCase(word, 0, kind)) return true;
  return false;
}

// A qualified name ("Files", "std::shared_ptr", "java.util.Map"), its type arguments
// ("<K,V>") left out; empty when `word` is no name.
std::string_view NameOfWord(std::string_view word) {
  if (const auto angle = word.find('<'); angle != npos && word.back() == '>')
    word = word.substr(0, angle);
  if (word.empty() || !IsNameStart(word[0])) return {};
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if (IsNamePart(c)) continue;
    if (c == '.' && i + 1 < word.size() && IsNameStart(word[i + 1])) continue;
    if (c == ':' && i + 2 < word.size() && word[i + 1] == ':' && IsNameStart(word[i + 2])) {
      ++i;
      continue;
    }
    return {};
  }
  return word;
}

TPageClass ClassOfPart(std::string_view part) {
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at < part.size();) {
    while (at < part.size() && IsBlank(part[at])) ++at;
    auto end = at;
    while (end < part.size() && !IsBlank(part[end])) ++end;
    if (end > at) words.push_back(part.substr(at, end - at));
    at = end;
  }
  std::size_t first = 0;
  std::size_t last = words.size();
  while (first < last && IsKindWord(words[first])) ++first;
  const bool kindBefore = first > 0;
  while (last > first && IsKindWord(words[last - 1])) --last;
  if (last - first != 1 || (!kindBefore && last == words.size())) return {};
  const auto name = NameOfWord(words[first]);
  if (name.empty()) return {};
  const bool cpp = !kindBefore || name.find("::") != npos;
  return {std::string(name), cpp ? "::" : "."};
}

}  // namespace

TPageClass ClassNamedBy(std::string_view text) {
  // A title names the class in one of its parts: "QThread Class | Qt Core 5.15".
  static constexpr std::string_view kSeparators[] = {" | ", " - ",      ": ",
                                                     " (",  " \u2014 ", " \u2013 "};
  std::size_t from = 0;
  while (from <= text.size()) {
    auto end = text.size();
    std::size_t skip = 0;
    for (const auto separator : kSeparators) {
      const auto at = text.find(separator, from);
      if (at != npos && at < end) {
        end = at;
        skip = separator.size();
      }
    }
    auto found = ClassOfPart(text.substr(from, end - from));
    if (!found.name.empty()) return found;
    if (end == text.size()) break;
    from = end + skip;
  }
  return {};
}

bool IsMemberHeading(std::string_view text, std::string_view id) {
  if (text.empty() || !(IsNameStart(text[0]) || text[0] == '~')) return false;
  std::size_t i = 1;
  while (i < text.size() && IsNamePart(text[i])) ++i;
  const auto name = text.substr(text[0] == '~' ? 1 : 0, i - (text[0] == '~' ? 1 : 0));
  auto rest = text.substr(i);
  const bool called = rest.starts_with('(');
  if (called) {
    const auto close = rest.find(')');
    if (close == npos) return false;
    rest.remove_prefix(close + 1);
  }
  // An overload's number: " [2/4]".
  if (rest.starts_with(" [") && rest.ends_with(']')) rest = {};
  if (!rest.empty()) return false;
  return called || id.find(name) != npos;
}

TPageOutline::TPageOutline(bool terms, bool headings, THeadingSink& sink)
    : terms_(terms), headings_(headings), sink_(sink) {}

void TPageOutline::RunOn() {
  if (summaryOpen_) AppendSummary(" ");
  if (inHeading_) Append(headingText_, " ", kHeadingLongest, headingDropped_);
  auto& top = levels_.back();
  if (top.collecting) Append(top.written, " ", kTermLongest, termDropped_);
}

void TPageOutline::TakeTag(std::string_view tag, TTag kind, bool closing) {
  switch (kind) {
    case TTag::Other:
      return;
    case TTag::List:
    case TTag::ListItem:
    case TTag::Term:
    case TTag::Detail:
      // An item with an id is mostly a declaration that links point into (a function's
      // signature in an API reference, its types linked), not an index's entry.
      if (terms_)
        ItemTag(kind, closing,
                kind != TTag::List && !closing && !AttributeValue(tag, "id").empty());
      return;
    case TTag::Heading:
      if (summaryOpen_) FinishSummary();  // a paragraph left open
      if (headings_) HeadingTag(tag, closing);
      return;
    case TTag::Paragraph:
      if (summaries_) SummaryTag(tag, kind, closing);
      return;
    case TTag::Anchor:
    case TTag::Block:
      if (summaries_ && kind == TTag::Block) SummaryTag(tag, kind, closing);
      if (!headings_) return;
      if (!closing)
        Anchor(tag);
      else if (kind == TTag::Block)
        ForgetPendingId();  // the section or div ended before any heading
      return;
  }
}

void TPageOutline::ItemTag(TTag kind, bool closing, bool declaration) {
  auto& top = levels_.back();
  if (kind == TTag::List) {
    if (!closing) {
      SettleTerm(top, true);  // an item's text ends where its nested list begins
      if (levels_.size() < kDeepestList)
        levels_.emplace_back();
      else
        ++levelsPastLimit_;
    } else if (levelsPastLimit_ > 0) {
      --levelsPastLimit_;
    } else if (levels_.size() > 1) {
      levels_.pop_back();
    }
    return;
  }
  if (levelsPastLimit_ > 0) return;
  const bool term = kind == TTag::Term;
  if (closing) {
    SettleTerm(top, false);
    if (!term) top.Reset();  // a <dt>'s term stays for its <dd>
    return;
  }
  if (kind == TTag::Detail) {
    SettleTerm(top, false);
    if (top.item != TItem::Term) top.term = {};
    top.item = TItem::Detail;
    return;
  }
  top.Reset();
  top.item = term ? TItem::Term : TItem::ListItem;
  top.collecting = !declaration || term;
  top.declaration = declaration;
  termDropped_ = false;
}

void TPageOutline::SettleTerm(TLevel& level, bool listFollows) {
  if (!level.collecting) return;
  level.collecting = false;
  auto& term = level.term;
  term.clear();
  if (!termDropped_) term.swap(level.written);
  level.written.clear();
  DecodeEveryReference(term);
  bool punctuated = false;
  bool comma = false;  // the last of the punctuation left out
  while (!term.empty()) {
    if (std::string_view(term).ends_with(kNoBreakSpace)) {  // "member()&#160;:&#160;"
      term.resize(term.size() - kNoBreakSpace.size());
      continue;
    }
    const char last = term.back();
    if (last == ',' || last == ':') {
      if (!punctuated) comma = last == ',';
      punctuated = true;
    } else if (last != ';' && last != ' ') {
      break;
    }
    term.pop_back();
  }
  if (level.declaration ? !comma || !ClosesEveryBracket(term)
                        : level.item != TItem::Term && !punctuated && !listFollows)
    term.clear();
}

const std::string* TPageOutline::ItemTermOfLink() {
  if (levelsPastLimit_ == 0) SettleTerm(levels_.back(), false);
  for (auto level = levels_.rbegin(); level != levels_.rend(); ++level)
    if (level->item != TItem::None && !level->term.empty()) return &level->term;
  return nullptr;
}

void TPageOutline::HeadingTag(std::string_view tag, bool closing) {
  if (closing) {
    if (!inHeading_) return;
    inHeading_ = false;
    const auto& id = headingId_.empty() ? headingBefore_ : headingId_;
    const bool first = !headingSeen_;
    headingSeen_ = true;
    if (!firstHeadingTold_ && !headingDropped_) {
      firstHeadingTold_ = true;
      sink_.FirstHeading(headingText_);
    }
    // The page's sentence follows its first heading: paragraphs before any heading are
    // navigation. A section's follows its heading.
    if (summaries_ && !id.empty()) {
      summaryWanted_ = true;
      summaryId_.assign(id);
    } else if (summaries_ && first) {
      summaryWanted_ = true;
    } else if (summaries_ && !summaryId_.empty()) {
      summaryWanted_ = false;  // the next paragraph is of a section without a place
    }
    if (!id.empty() && !headingDropped_) sink_.Heading(id, headingText_);
    return;
  }
  inHeading_ = true;
  headingDropped_ = false;
  headingText_.clear();
  headingId_.assign(AttributeValue(tag, "id"));
  ReadPendingTag();
  headingBefore_.swap(pendingId_);
  pendingId_.clear();
}

// A paragraph, or a description block as Javadoc writes it (<div class="block">),
// opens the summary that is wanted; its end, or any block's, gives it.
void TPageOutline::SummaryTag(std::string_view tag, TTag kind, bool closing) {
  if (closing) {
    if (summaryOpen_) FinishSummary();
    return;
  }
  if (!summaryWanted_ || summaryOpen_ || inHeading_) return;
  if (kind == TTag::Block && AttributeValue(tag, "class") != "block") return;
  summaryOpen_ = true;
  summaryHasProse_ = false;
  summaryText_.clear();
}

void TPageOutline::AppendSummary(std::string_view text) {
  const auto room = kSummaryLongest - summaryText_.size();
  summaryText_.append(text.substr(0, room));
}

// A paragraph of links only (a list of "See also" links, a link on its own line) says
// nothing its links do not: the next one may.
void TPageOutline::FinishSummary() {
  summaryOpen_ = false;
  if (!summaryHasProse_) return;
  summaryWanted_ = false;
  sink_.Summary(summaryId_, summaryText_);
}

void TPageOutline::Anchor(std::string_view tag) {
  if (!headings_) return;
  if (inHeading_) {
    if (headingId_.empty()) headingId_.assign(AttributeValue(tag, "id", "name"));
    return;
  }
  // Kept as written, its id read only if a heading comes before any text: most anchors
  // are followed by text, which ends what their id would name.
  ReadPendingTag();
  pendingTag_.assign(tag);
}

void TPageOutline::ReadPendingTag() {
  if (pendingTag_.empty()) return;
  const auto id = AttributeValue(pendingTag_, "id", "name");
  if (!id.empty()) pendingId_.assign(id);
  pendingTag_.clear();
}

void TPageOutline::ForgetPendingId() {
  pendingId_.clear();
  pendingTag_.clear();
}

void TPageOutline::TakeLinkText(std::string_view text, bool permalink) {
  if (summaryOpen_) AppendSummary(text);
  if (!inHeading_) {
    if (HasNonBlank(text)) ForgetPendingId();
  } else if (!permalink) {
    Append(headingText_, text, kHeadingLongest, headingDropped_);
  }
}

bool TPageOutline::LinkIdMatters(std::string_view text) const {
  return inHeading_ || !HasNonBlank(text);
}

void TPageOutline::TakeText(std::string_view text) {
  if (summaryOpen_) {
    AppendSummary(text);
    if (!summaryHasProse_) summaryHasProse_ = HasNonBlank(text);
  }
  if (inHeading_)
    Append(headingText_, text, kHeadingLongest, headingDropped_);
  else if ((!pendingId_.empty() || !pendingTag_.empty()) && HasNonBlank(text))
    ForgetPendingId();
  auto& top = levels_.back();
  if (top.collecting && levelsPastLimit_ == 0)
    Append(top.written, text, kTermLongest, termDropped_);
}

void TPageOutline::Append(std::string& text, std::string_view more, std::size_t longest,
                          bool& dropped) {
  if (dropped) return;
  if (text.size() + more.size() > longest) {
    dropped = true;
    text.clear();
    return;
  }
  text.append(more);
}

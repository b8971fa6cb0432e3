#include "AllLinksScanner.h"

#include <algorithm>
#include <functional>

#include "AsciiCase.h"
#include "CharacterReferences.h"
#include "PageLineReader.h"
#include "ScanText.h"

namespace {

constexpr auto npos = std::string_view::npos;

// The first `tag` ("<title" or "</title", lower case) at or after `from` and before
// `to`, in any case, that a blank, "/" or ">" follows (or the line's end).
std::size_t FindTag(std::string_view line, std::string_view tag, std::size_t from, std::size_t to) {
  for (auto at = line.find('<', from); at != npos && at < to; at = line.find('<', at + 1)) {
    if (line.size() - at < tag.size()) return npos;
    if (!HoldsAtInAnyCase(line, at, tag)) continue;
    const auto after = at + tag.size();
    if (after == line.size() || IsBlank(line[after]) || line[after] == '/' || line[after] == '>')
      return at;
  }
  return npos;
}

// `text` as a display name writes text: "&", "<" and ">" as references, so that the
// index page shows them as they are. Each run without them is appended whole: most
// terms and headings hold none.
void AppendEscaped(std::string& to, std::string_view text) {
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '&' && c != '<' && c != '>') continue;
    to.append(text.substr(from, i - from)).append(c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;");
    from = i + 1;
  }
  to.append(text.substr(from));
}

std::size_t SkipBlanks(std::string_view text, std::size_t i) {
  while (i < text.size() && IsBlank(text[i])) ++i;
  return i;
}

// The position just after "HREF", blanks and "=" of an HREF attribute between `from`
// and `to` (the end of the tag), with the blanks after the "=" skipped; npos if none.
std::size_t FindHrefValue(std::string_view search, std::size_t from, std::size_t to) {
  constexpr std::string_view kHref = "HREF";  // in capitals, as the one-link scan has it
  // Searched for up to the tag's end only (an HREF may overlap it, as before): looking
  // further made a line of a million "<a>" take minutes.
  const auto tag = search.substr(0, std::min(search.size(), to + kHref.size() - 1));
  for (auto h = FindText(tag, kHref, from); h != npos && h < to; h = FindText(tag, kHref, h + 1)) {
    // "data-href" is another attribute; "<a/href" is read as browsers read it.
    if (h > from && !IsBlank(search[h - 1]) && search[h - 1] != '/') continue;
    auto i = SkipBlanks(search, h + kHref.size());
    if (i < search.size() && search[i] == '=') return SkipBlanks(search, i + 1);
  }
  return npos;
}

}  // namespace

TAllLinksScanner::TAllLinksScanner(const TSearchSettings& settings, const TScannedPage& page,
                                   TLinkSink& sink)
    : settings_(settings),
      page_(page),
      sink_(sink),
      startEndsInLetter_(!settings.LinkStart.empty() && IsAsciiLetter(settings.LinkStart.back())) {
  if (settings.IndexTerms || settings.Headings)
    outline_.emplace(settings.IndexTerms, settings.Headings, static_cast<THeadingSink&>(*this));
  if (outline_ && settings.Summaries) outline_->CollectSummaries();
  walksToLinks_ = outline_ && settings.LinkStart.starts_with('<');
}

std::size_t TAllLinksScanner::FindLinkStart(std::string_view search, std::size_t from) const {
  const auto& start = settings_.LinkStart;
  for (auto at = FindText(search, start, from); at != npos; at = FindText(search, start, at + 1))
    if (EndsLinkStart(search, at + start.size())) return at;
  return npos;
}

// True unless LinkStart ends in a letter that `after`, its end, leaves without a blank,
// "/" or ">" after it.
bool TAllLinksScanner::EndsLinkStart(std::string_view search, std::size_t after) const {
  return !startEndsInLetter_ ||
         (after < search.size() &&
          (IsBlank(search[after]) || search[after] == '/' || search[after] == '>'));
}

bool TAllLinksScanner::Line(std::string_view line, long number) {
  std::string_view search = line;
  if (!settings_.CaseSensitive) {
    search_.resize(line.size());
    AsciiUpper(line.data(), search_.data(), line.size());
    search = search_;
  }
  number_ = number;
  walked_ = 0;
  if (outline_) outline_->LineBreak();
  std::size_t pos = 0;
  if (open_ != TOpen::None) pos = GoOn(line, search, number);
  const auto isLinkStart = [&](std::size_t at) { return IsLinkStart(search, at); };
  const auto never = [](std::size_t) { return false; };
  while (pos < line.size() && !stopped_) {
    std::size_t start;
    if (walksToLinks_ && titleSettled_ && walked_ <= pos) {
      // The walk finds the next link: each "<" of the line is looked at once.
      start = outline_->Walk(line, pos, line.size(), isLinkStart);
    } else {
      start = FindLinkStart(search, pos);
      const auto before = start == npos ? line.size() : start;
      if (!titleSettled_) {
        const auto title = FindTag(line, "<title", pos, before);
        if (title != npos) {
          pos = TakeTitle(line, title);
          continue;
        }
      }
      if (outline_ && std::max(pos, walked_) < before)
        outline_->Walk(line, std::max(pos, walked_), before, never);
    }
    if (start == npos || stopped_) break;
    pos = TakeLink(line, search, start, number);
  }
  return !stopped_;
}

void TAllLinksScanner::End() {
  open_ = TOpen::None;
  TellPageStart();
}

// The rest of an open link text or title on the next line; the position after its
// end, or npos while it stays open (or was dropped on this line).
std::size_t TAllLinksScanner::GoOn(std::string_view line, std::string_view search, long number) {
  const bool link = open_ == TOpen::Link;
  const auto end =
      link ? FindText(search, settings_.LinkEnd) : FindTag(line, "</title", 0, line.size());
  if (!AppendOpenText(" ") || !AppendOpenText(line.substr(0, end))) return npos;
  if (end == npos) return npos;
  open_ = TOpen::None;
  if (!link) {
    FinishTitle();
    return end + 7;
  }
  if (!openExcluded_) FinishLink(openText_, number);
  return end + settings_.LinkEnd.size();
}

// False when the text grew too long: it is dropped, and the lines go on as usual.
bool TAllLinksScanner::AppendOpenText(std::string_view text) {
  if (openText_.size() + text.size() > kLinkTextLongest) {
    if (open_ == TOpen::Title) titleSettled_ = true;
    open_ = TOpen::None;
    return false;
  }
  openText_.append(text);
  return true;
}

// The title whose tag starts at `at`; the position after it, or npos while it is open.
std::size_t TAllLinksScanner::TakeTitle(std::string_view line, std::size_t at) {
  titleSettled_ = true;  // a page has one title
  const auto text = line.find('>', at);
  if (text == npos) return npos;
  const auto end = FindTag(line, "</title", text + 1, line.size());
  openText_.clear();
  open_ = TOpen::Title;
  if (!AppendOpenText(line.substr(text + 1, end == npos ? npos : end - text - 1))) return npos;
  if (end == npos) return npos;
  open_ = TOpen::None;
  FinishTitle();
  return end + 7;
}

void TAllLinksScanner::FinishTitle() {
  DecodeEveryReference(openText_);
  if (!openText_.empty()) title_ = openText_;
}

// The link whose LinkStart stands at `start`; the position where the search goes on,
// or npos when nothing more on this line can be a link.
std::size_t TAllLinksScanner::TakeLink(std::string_view line, std::string_view search,
                                       std::size_t start, long number) {
  const auto tag = start + std::max<std::size_t>(settings_.LinkStart.size(), 1);
  const auto tagEnd = FindText(search, settings_.LinkMiddle, tag);
  if (tagEnd == npos) return npos;
  const auto afterTag = tagEnd + settings_.LinkMiddle.size();
  // The tag's id, if it has one, may name a heading. Given to the outline before the
  // link's text, and only when that text does not end what the id would name: looking
  // for an id in every link's tag cost a seventh of what the outline adds to a Save.
  const auto giveId = [&](bool mayHoldOne = false) {
    if (settings_.Headings && (mayHoldOne || MayHoldAnId(search.substr(start, afterTag - start))))
      outline_->Anchor(line.substr(start, afterTag - start));
  };
  const auto value = FindHrefValue(search, tag, tagEnd);
  // "<a name=...>": no link, an anchor, which mostly has an id. The search goes on
  // after the tag: any LinkStart inside it has the same end and no HREF either.
  if (value == npos || value == search.size()) {
    giveId(true);
    return afterTag;
  }
  const auto read = ReadAttributeValue(search.data() + value, search.data() + search.size());
  if (!read.closed) {
    giveId();
    return npos;
  }
  const auto from = static_cast<std::size_t>(read.value.data() - search.data());
  const auto to = from + read.value.size();
  const auto after = static_cast<std::size_t>(read.after - search.data());
  if (settings_.AddressPrefixes.BeginsAny(search.substr(from))) {
    giveId();
    walked_ = afterTag;  // the rest of the tag is not the page's text
    return after;
  }
  const auto middle = FindText(search, settings_.LinkMiddle, after);
  if (middle == npos) {
    giveId();
    return npos;
  }
  const auto text = middle + settings_.LinkMiddle.size();
  address_.assign(line.substr(from, to - from));
  if (settings_.Places) DecodeAttributeAddress(address_);
  const bool excluded = settings_.NamePrefixes.BeginsAny(search.substr(text));
  const auto end = FindText(search, settings_.LinkEnd, text);
  if (end == npos) {
    giveId();
    openText_.clear();
    open_ = TOpen::Link;
    openExcluded_ = excluded;
    AppendOpenText(line.substr(text));
    return npos;
  }
  const auto linkText = line.substr(text, end - text);
  if (excluded || (outline_ && outline_->LinkIdMatters(linkText))) giveId();
  if (!excluded) FinishLink(linkText, number);
  return std::max(end + settings_.LinkEnd.size(), start + 1);
}

// False when the tag (its search form) surely has no "id" or "name": most links have
// neither, and reading every attribute of each cost a tenth of a Save.
bool TAllLinksScanner::MayHoldAnId(std::string_view tag) const {
  if (settings_.CaseSensitive) return true;  // the search form is not upper-cased
  return FindText(tag, "ID") != npos || FindText(tag, "NAME") != npos;
}

bool TAllLinksScanner::FinishLink(std::string_view text, long number) {
  SetTarget();
  if (outline_) return FinishOutlinedLink(text, number);
  link_.indexText.assign(text);
  FoldWhiteSpace(link_.indexText);  // the text as written, folded
  link_.displayName.clear();
  AppendDisplayName(link_.displayName, page_.fileName, link_.indexText);
  if (!IsNew()) return true;  // given before: the first one stands
  // Decoded from the folded text: no reference or tag holds white space, so folding
  // first changes nothing the decoding gives, and most texts then need no more folding.
  DecodeEveryReference(link_.indexText);
  return Tell(number);
}

// A link when the outline is followed: under the term of its item in place of its own
// entry (an index's link text is mostly a section's title, found by its heading and by
// other links), and no entry when its text is only a permalink sign.
bool TAllLinksScanner::FinishOutlinedLink(std::string_view text, long number) {
  // The display name is made from the folded text before it is decoded in place, as
  // the scan without the outline does.
  link_.indexText.assign(text);
  FoldWhiteSpace(link_.indexText);
  const std::string* term = outline_->TermOfLink();
  link_.displayName.clear();
  if (term == nullptr) {
    AppendDisplayName(link_.displayName, page_.fileName, link_.indexText);
  } else {
    termShown_.clear();  // "TERM — LINK TEXT"
    AppendEscaped(termShown_, *term);
    termShown_.append(" \u2014 ").append(link_.indexText);
    AppendDisplayName(link_.displayName, page_.fileName, termShown_);
  }
  // A link given before gives nothing, a permalink or not. Outside a heading, where
  // which it is does not matter, its text is then not decoded: an API reference links
  // the same types over and over.
  const bool inHeading = outline_->InHeading();
  const auto hash = inHeading ? 0 : LinkKey();
  if (!inHeading && seen_.Contains(hash, key_)) {
    outline_->LinkText(text, false);
    return true;
  }
  DecodeEveryReference(link_.indexText);
  const bool permalink = settings_.Headings && IsPermalinkSign(link_.indexText);
  outline_->LinkText(text, permalink);
  if (permalink) return true;
  if (term != nullptr) link_.indexText.assign(*term);
  const auto key = inHeading ? LinkKey() : hash;
  return !seen_.Insert(key, key_) || Tell(number);
}

void TAllLinksScanner::SetTarget() {
  link_.target.clear();
  // With the outline followed, "" and "#" are the page itself; without it they keep
  // the page's folder, as indexes written before have them.
  if (outline_ && (address_.empty() || address_ == "#"))
    link_.target.append(page_.relativeName);
  else
    AppendLinkTarget(link_.target, address_, page_.relativeName);
}

void TAllLinksScanner::Heading(std::string_view id, std::string_view text) {
  if (stopped_) return;
  if (settings_.Places) {
    id_.assign(id);
    DecodeAttributeAddress(id_, true);
    id = id_;
  }
  link_.target.assign(page_.relativeName).append("#").append(id);
  link_.indexText.assign(text);
  DecodeEveryReference(link_.indexText);
  TidyHeadingText(link_.indexText);
  if (link_.indexText.empty()) return;
  shown_.clear();
  AppendEscaped(shown_, link_.indexText);
  link_.displayName.clear();
  AppendDisplayName(link_.displayName, page_.fileName, shown_);
  if (IsNew() && !Tell(number_)) return;
  if (settings_.Places) TellMember(id);
}

// The first sentence of a page or a section, searched for the concepts that only prose
// names. Each place has one: it is not looked up among the links given.
void TAllLinksScanner::Summary(std::string_view id, std::string_view text) {
  if (stopped_) return;
  link_.indexText.assign(text);
  DecodeEveryReference(link_.indexText);
  FirstSentence(link_.indexText, kSentenceLongest);
  if (link_.indexText.empty()) return;
  link_.target.assign(page_.relativeName);
  if (!id.empty()) {
    id_.assign(id);
    if (settings_.Places) DecodeAttributeAddress(id_, true);
    link_.target.append("#").append(id_);
  }
  shown_.clear();
  AppendEscaped(shown_, link_.indexText);
  link_.displayName.clear();
  AppendDisplayName(link_.displayName, "Summary", shown_);
  Tell(number_);
}

// The page's first heading names its class when its title did not.
void TAllLinksScanner::FirstHeading(std::string_view text) {
  if (!settings_.Places) return;
  SettleClass();
  if (!class_.name.empty()) return;
  shown_.assign(text);
  DecodeEveryReference(shown_);
  class_ = ClassNamedBy(shown_);
}

// The class is looked for in the title once, when the first heading has come.
void TAllLinksScanner::SettleClass() {
  if (classSettled_) return;
  classSettled_ = true;
  if (title_) class_ = ClassNamedBy(*title_);
}

// The heading just told, when it names a member of the page's class, under
// "Class.member" too, as readers write a member they look for.
void TAllLinksScanner::TellMember(std::string_view id) {
  SettleClass();
  const auto& name = class_.name;
  if (name.empty() || !IsMemberHeading(link_.indexText, id)) return;
  link_.indexText.insert(0, std::string(name).append(class_.separator));
  shown_.clear();
  AppendEscaped(shown_, link_.indexText);
  link_.displayName.clear();
  AppendDisplayName(link_.displayName, page_.fileName, shown_);
  if (IsNew()) Tell(number_);
}

std::uint64_t TAllLinksScanner::LinkKey() {
  const std::hash<std::string_view> hash;
  // Every display name of the page begins with its file name: the rest tells them apart.
  const auto named = std::string_view(link_.displayName).substr(page_.fileName.size());
  // The target's length first: no byte of the two texts can stand for the border.
  key_.assign(std::to_string(link_.target.size()))
      .append(1, ':')
      .append(link_.target)
      .append(named);
  return hash(link_.target) * 31 + hash(named);
}

bool TAllLinksScanner::IsNew() {
  const auto hash = LinkKey();
  return seen_.Insert(hash, key_);
}

bool TAllLinksScanner::Tell(long number) {
  TellPageStart();
  if (!sink_.Link(link_, number)) stopped_ = true;
  return !stopped_;
}

void TAllLinksScanner::TellPageStart() {
  titleSettled_ = true;  // a title after the first link is not the page's
  if (pageStartTold_) return;
  pageStartTold_ = true;
  sink_.PageStart(title_ ? &*title_ : nullptr);
}

TPageScan ScanPageAllLinks(const TSearchSettings& settings, const std::string& path,
                           const TScannedPage& page, TLinkSink& sink) {
  TPageLineReader reader;
  if (!reader.Open(path)) return {TScanResult::CannotOpen, 0, reader.Error()};
  return ScanPageAllLinks(settings, reader, page, sink);
}

TPageScan ScanPageAllLinks(const TSearchSettings& settings, TPageLineReader& reader,
                           const TScannedPage& page, TLinkSink& sink) {
  TAllLinksScanner scanner(settings, page, sink);
  std::string_view line;  // the reader's own storage: no copy of each line
  for (;;) {
    switch (reader.Next(line)) {
      case TPageLineReader::TRead::Line:
        if (!sink.Going() || !scanner.Line(line, reader.LineNumber()))
          return {TScanResult::Stopped, reader.LineNumber()};
        break;
      case TPageLineReader::TRead::End:
        scanner.End();
        return {TScanResult::Done};
      case TPageLineReader::TRead::TooLong:
        scanner.End();
        return {TScanResult::TooLong, reader.LineNumber()};
      case TPageLineReader::TRead::Error:
        scanner.End();
        return {TScanResult::ReadError, reader.LineNumber(), reader.Error()};
    }
  }
}

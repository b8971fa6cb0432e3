#include "PageScanner.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "AsciiCase.h"
#include "CharacterReferences.h"
#include "IndexLineFile.h"
#include "PageLineReader.h"
#include "ScanText.h"

namespace {

// Replaces the first occurrence of `from` until there is none. A replacement can only
// make a new occurrence that overlaps it, so the search goes on a little before it.
void ReplaceRepeatedly(std::string& text, std::string_view from, std::string_view to) {
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at = at >= from.size() - 1 ? at - (from.size() - 1) : 0;
  }
}

void RemoveTags(std::string& text) {
  for (;;) {
    const auto lt = text.find('<');
    if (lt == std::string::npos) return;  // most link texts: no need to look for '>'
    const auto gt = text.find('>');
    if (gt == std::string::npos || gt < lt) return;
    text.erase(lt, gt - lt + 1);
  }
}

constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
    {"&amp;", "&"}, {"&nbsp;", " "},  {"&lt;", "<"},
    {"&gt;", ">"},  {"&quot;", "\""}, {"&brvbar;", "|"},
};

// The entities that may occur in `text`, a bit each, told by the letter after each
// '&': one walk over the text instead of a search for each of the six.
unsigned EntitiesMaybeIn(std::string_view text) {
  unsigned found = 0;
  for (auto at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
    if (at + 1 == text.size()) break;
    for (std::size_t k = 0; k < std::size(kEntities); ++k)
      if (text[at + 1] == kEntities[k].first[1]) found |= 1u << k;
  }
  return found;
}

// The six entities, each one over and over, searched for one after the other.
void DecodeSixEntitiesPlain(std::string& text) {
  for (const auto& [entity, character] : kEntities) ReplaceRepeatedly(text, entity, character);
}

// DecodeSixEntitiesPlain, searching only for the entities whose second letter follows
// an '&' in the text. A Save of 200 generated pages of 20 KB (a link every 100 bytes)
// ran 4 % fewer instructions with it, measured with callgrind when it came in: commit
// eac9844 has the counts.
void DecodeSixEntities(std::string& text) {
  // Only a replacement can make an entity appear, so the set is taken anew after one.
  unsigned maybe = EntitiesMaybeIn(text);
  for (std::size_t k = 0; k < std::size(kEntities) && maybe != 0; ++k) {
    if ((maybe >> k & 1) == 0) continue;
    const auto size = text.size();
    ReplaceRepeatedly(text, kEntities[k].first, kEntities[k].second);
    if (text.size() != size) maybe = EntitiesMaybeIn(text);
  }
}

void DecodeInPlace(std::string& text) {
  DecodeSixEntities(text);
  std::erase(text, '"');
  RemoveTags(text);
}

// `line` as written and `search` its search form (the same text upper-cased when the
// settings are not case-sensitive). A link found is written over `link`, whose
// storage a caller may reuse link after link.
bool ScanSearchForm(const TSearchSettings& settings, std::string_view line, std::string_view search,
                    const TScannedPage& page, TLinkTriple& link) {
  if (search.find(settings.LinkStart) == std::string_view::npos) return false;
  // HREF=" in capitals also when case-sensitive: then only capital HREF counts.
  constexpr std::string_view kHref = "HREF=\"";
  const auto href = search.find(kHref);
  if (href == std::string_view::npos) return false;
  const auto p = href + kHref.size();
  if (settings.AddressPrefixes.BeginsAny(search.substr(p))) return false;
  const auto quote = search.find('"', p);
  if (quote == std::string_view::npos) return false;
  const auto middle = search.find(settings.LinkMiddle, p);
  if (middle == std::string_view::npos) return false;
  const auto m = middle + settings.LinkMiddle.size();
  const auto end = search.find(settings.LinkEnd, m);
  if (end == std::string_view::npos) return false;
  if (settings.NamePrefixes.BeginsAny(search.substr(m))) return false;

  const auto address = line.substr(p, quote - p);
  const auto text = line.substr(m, end - m);
  // clear() and append() rather than assign(): the strings keep their storage either
  // way, and appending skips assign's general replace.
  link.target.clear();
  AppendLinkTarget(link.target, address, page.relativeName);
  link.displayName.clear();
  AppendDisplayName(link.displayName, page.fileName, text);
  link.indexText.clear();
  link.indexText.append(text);
  DecodeInPlace(link.indexText);
  return true;
}

// The search form is built in `search`, which a caller may reuse line after line.
bool ScanLineWith(const TSearchSettings& settings, std::string_view line, const TScannedPage& page,
                  std::string& search, TLinkTriple& link) {
  if (settings.CaseSensitive) return ScanSearchForm(settings, line, line, page, link);
  // Most lines hold no link: without the =" of HREF=" (the same in either case) a
  // line is not upper-cased at all.
  if (line.find("=\"") == std::string_view::npos) return false;
  search.resize(line.size());
  AsciiUpper(line.data(), search.data(), line.size());
  return ScanSearchForm(settings, line, search, page, link);
}

}  // namespace

TLinkTriple PageOwnTriple(const TScannedPage& page, const std::string* title) {
  std::string indexText = title ? *title : std::string(page.fileName);
  if (!title) std::erase(indexText, '"');
  return {std::string(page.relativeName), "File - " + std::string(page.fileName), indexText};
}

void PrepareSearch(TSearchSettings& settings) {
  if (!settings.CaseSensitive) {
    AsciiUpper(settings.LinkStart);
    AsciiUpper(settings.LinkMiddle);
    AsciiUpper(settings.LinkEnd);
    for (auto& entry : settings.AddressExclusions) AsciiUpper(entry);
    for (auto& entry : settings.NameExclusions) AsciiUpper(entry);
  }
  settings.AddressPrefixes = TPrefixSet(settings.AddressExclusions);
  settings.NamePrefixes = TPrefixSet(settings.NameExclusions);
}

std::optional<TLinkTriple> ScanLine(const TSearchSettings& settings, std::string_view line,
                                    const TScannedPage& page) {
  std::string search;
  TLinkTriple link;
  if (!ScanLineWith(settings, line, page, search, link)) return std::nullopt;
  return link;
}

TScanResult ScanPage(const TSearchSettings& settings, const std::string& path,
                     const TScannedPage& page, const std::function<bool(const TLinkTriple&)>& yield,
                     int* error) {
  // Read as a page, not as a line file with a stream: opening, reading and closing it
  // are all its system calls.
  TPageLineReader file(kIndexLineLongest);
  const auto failed = [&](TScanResult result) {
    if (error) *error = file.Error();
    return result;
  };
  if (!file.Open(path)) return failed(TScanResult::CannotOpen);
  // One search form and one link for every line: no allocation per line or per link.
  std::string search;
  TLinkTriple link;
  std::string_view line;
  for (;;) {
    switch (file.Next(line)) {
      case TPageLineReader::TRead::Line:
        if (line.starts_with(';')) break;  // a comment line reads as empty
        if (ScanLineWith(settings, line, page, search, link) && !yield(link))
          return TScanResult::Stopped;
        break;
      case TPageLineReader::TRead::End:
        return failed(TScanResult::Done);
      case TPageLineReader::TRead::TooLong:
      case TPageLineReader::TRead::Error:
        return failed(TScanResult::ReadError);
    }
  }
}

std::string DecodeLinkText(std::string text) {
  DecodeInPlace(text);
  return text;
}

std::string DecodeLinkTextPlain(std::string text) {
  DecodeSixEntitiesPlain(text);
  std::erase(text, '"');
  RemoveTags(text);
  return text;
}

void DecodeEveryReference(std::string& text) {
  DecodeSixEntities(text);
  DecodeCharacterReferences(text);
  std::erase(text, '"');
  RemoveTags(text);
  FoldWhiteSpace(text);
}

namespace {

std::string UpperPlain(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

bool BeginsAnyPlain(std::string_view text, const std::vector<std::string>& entries, bool upper) {
  for (const auto& entry : entries) {
    const auto prefix = upper ? UpperPlain(entry) : entry;
    if (!prefix.empty() && text.substr(0, prefix.size()) == prefix) return true;
  }
  return false;
}

}  // namespace

std::optional<TLinkTriple> ScanLinePlain(const TSearchSettings& settings, std::string_view line,
                                         const TScannedPage& page) {
  constexpr auto npos = std::string::npos;
  const bool upper = !settings.CaseSensitive;
  const auto form = [&](std::string_view text) {
    return upper ? UpperPlain(text) : std::string(text);
  };
  const auto search = form(line);
  const auto start = form(settings.LinkStart);
  const auto middle = form(settings.LinkMiddle);
  const auto end = form(settings.LinkEnd);
  if (search.find(start) == npos) return std::nullopt;
  const auto href = search.find("HREF=\"");
  if (href == npos) return std::nullopt;
  const auto p = href + 6;
  if (BeginsAnyPlain(std::string_view(search).substr(p), settings.AddressExclusions, upper))
    return std::nullopt;
  const auto quote = search.find('"', p);
  if (quote == npos) return std::nullopt;
  const auto tagEnd = search.find(middle, p);
  if (tagEnd == npos) return std::nullopt;
  const auto m = tagEnd + middle.size();
  const auto e = search.find(end, m);
  if (e == npos) return std::nullopt;
  if (BeginsAnyPlain(std::string_view(search).substr(m), settings.NameExclusions, upper))
    return std::nullopt;
  const std::string address(line.substr(p, quote - p));
  const std::string text(line.substr(m, e - m));
  bool remote = false;
  for (const char* scheme :
       {"http:", "HTTP:", "ftp:", "FTP:", "Http:", "Ftp:", "https:", "HTTPS:", "Https:"})
    remote = remote || address.find(scheme) != npos;
  std::string base;
  if (!remote) {
    const std::string relative(page.relativeName);
    const auto slash = relative.rfind('/');
    base = address.starts_with('#') ? relative
           : slash == npos          ? std::string()
                                    : relative.substr(0, slash + 1);
  }
  std::string shown = std::string(page.fileName) + " - " + text;
  for (char& c : shown)
    if (c == '"') c = '\'';
  return TLinkTriple{base + address, shown, DecodeLinkTextPlain(text)};
}

/*
 * Turns the [[...]] marks of prose into links and makes the anchors they lead to. Linked cuts out
 * each mark and hands its target to Href, which tries a kind's caption, then a class before "::",
 * then the document's own items, then a class page; InClass finds the item in a sketch and joins
 * page and anchor. The document's sketch is copied at construction, so later changes to the
 * document do not reach the links. Within a sketch, names and anchors of a kind run in parallel,
 * and one index serves both.
 */
#include "NameLinks.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "FolderListing.h"
#include "HtmlEscape.h"
#include "LibraryView.h"

namespace {

bool IsNameCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// The bytes an id and a link to it hold as they are.
bool KeptInAnchor(char c) { return IsNameCharacter(c) || c == '-' || c == '~'; }

// The dot marks an escaped byte, so a dot of the name is escaped too, as ".2E". For example
// "operator<" becomes "operator.3C".
std::string AnchorOf(const std::string& name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string anchor;
  for (const char c : name) {
    if (KeptInAnchor(c)) {
      anchor += c;
      continue;
    }
    // Where char is signed, a byte above 0x7F is negative, and shifting it would give an index
    // outside kHex.
    const auto byte = static_cast<unsigned char>(c);
    anchor += '.';
    anchor += kHex[byte >> 4];
    anchor += kHex[byte & 0xF];
  }
  // Digits alone are the anchors of the items' places ("0", "000").
  if (anchor.empty() || std::ranges::all_of(anchor, [](char c) { return c >= '0' && c <= '9'; }))
    anchor.insert(0, "item-");
  return anchor;
}

// The text of HTML as a name: the four escapes a name of the prose can hold.
std::string Unescaped(std::string_view html) {
  std::string text(html);
  // "&amp;" has to come last: "&amp;lt;" then ends as "&lt;". Replaced first, it would leave a new
  // "&lt;" that the next step turns into "<".
  for (const auto& [from, to] :
       {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
      text.replace(at, std::string_view(from).size(), to);
  return text;
}

// The result is a view into the caller's text and must not outlive it. Only spaces are cut, not
// tabs.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

// Every byte but letters, digits, "/" and "-._~" escaped.
std::string FileUrl(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // The third slash of the address is the path's own first one, so the path has to be absolute.
  std::string url = "file://";
  for (const char c : path) {
    if (IsNameCharacter(c) || c == '/' || c == '-' || c == '.' || c == '~') {
      url += c;
      continue;
    }
    const auto byte = static_cast<unsigned char>(c);
    url += '%';
    url += kHex[byte >> 4];
    url += kHex[byte & 0xF];
  }
  return url;
}

std::string ShortName(const std::string& name) {
  // "bool operator==(const T&) const": the operator and its sign; "operator()" too.
  if (const auto op = name.find("operator"); op != std::string::npos) {
    // "operator" has 8 letters. In "operator()(int x)" the first "(" belongs to the sign, so the
    // cut is set 10 characters on; otherwise the next "(" ends the sign, as in "operator==(".
    // Without one the rest of the name is taken.
    const auto sign = name.compare(op + 8, 2, "()") == 0 ? op + 10 : name.find('(', op);
    return std::string(
        Trimmed(std::string_view(name).substr(op, sign == std::string::npos ? sign : sign - op)));
  }
  // The part before the parameters, found outside any template's arguments.
  std::size_t end = name.size();
  for (std::size_t i = 0, depth = 0; i < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    // depth is unsigned, so a ">" without a "<" before it must not count it below zero. The depth
    // keeps the "(" in "std::function<void(const T&)> OnFull" from being taken for the start of
    // the parameters.
    if (name[i] == '>' && depth > 0) --depth;
    if (name[i] == '(' && depth == 0) {
      end = i;
      break;
    }
  }
  std::string_view before = Trimmed(std::string_view(name).substr(0, end));
  // A template's own arguments after its name: "map<K, T>".
  if (before.ends_with('>')) {
    // Goes back from the last ">" to the "<" that matches it, past nested pairs: "~map<_Key, _Tp>"
    // leaves "~map".
    int depth = 0;
    for (std::size_t i = before.size(); i-- > 0;) {
      depth += before[i] == '>' ? 1 : before[i] == '<' ? -1 : 0;
      if (depth == 0) {
        before = Trimmed(before.substr(0, i));
        break;
      }
    }
  }
  auto begin = before.size();
  while (begin > 0 && (IsNameCharacter(before[begin - 1]) || before[begin - 1] == '~')) --begin;
  // When no name character ends the text, as with "<weird>", whose brackets were cut to nothing,
  // the whole name is returned instead of an empty one.
  return begin == before.size() ? name : std::string(before.substr(begin));
}

std::vector<std::string> NameAnchors(const TItemList& items) {
  std::vector<std::string> anchors;
  std::map<std::string, int> seen;
  for (const auto& name : items.Names) {
    const auto anchor = AnchorOf(ShortName(name));
    // Counts by anchor, not by whole name, so overloads that share a short name are told apart:
    // "Start", "Elapsed", "Start" gives "Start", "Elapsed", "Start-2". The numbers begin anew for
    // each kind, which has a page of its own.
    const int n = ++seen[anchor];
    anchors.push_back(n == 1 ? anchor : anchor + "-" + std::to_string(n));
  }
  return anchors;
}

std::vector<std::string> LinkNames(const TClassDocument& document) {
  std::vector<std::string> names;
  for (const auto kind : AllItemKinds)
    for (const auto& name : document.Items(kind).Names)
      if (auto link = ShortName(name); std::ranges::find(names, link) == names.end())
        names.push_back(std::move(link));
  return names;
}

TClassSketch SketchOf(const TClassDocument& document) {
  TClassSketch sketch;
  sketch.className = document.Class;
  for (const auto kind : AllItemKinds) {
    // The kind's value is the index into the sketch's arrays, so it must stay within 0 to 2.
    const auto k = static_cast<int>(kind);
    sketch.captions[k] = document.KindName(kind);
    sketch.names[k] = document.Items(kind).Names;
    sketch.anchors[k] = NameAnchors(document.Items(kind));
  }
  sketch.bases = document.Bases;
  return sketch;
}

TNameLinks::TNameLinks(const TClassDocument& document, std::string pagesFolder,
                       TFolderClasses& classes, std::string otherPagesFolder)
    : own_(SketchOf(document)),
      pagesFolder_(std::move(pagesFolder)),
      otherPagesFolder_(std::move(otherPagesFolder)),
      classes_(classes) {}

std::optional<std::string> TNameLinks::ClassPage(const std::string& className) const {
  // With an error code the file check does not throw; a page that cannot be examined counts as
  // absent.
  std::error_code ignored;
  const auto page = className + ".html";
  const auto& folder = otherPagesFolder_.empty() ? pagesFolder_ : otherPagesFolder_;
  if (className.find('/') != std::string::npos ||
      !std::filesystem::is_regular_file(JoinPath(folder, page), ignored))
    return std::nullopt;
  return OtherPage(page);
}

std::string TNameLinks::OtherPage(const std::string& name) const {
  if (otherPagesFolder_.empty()) return name;
  return FileUrl(std::filesystem::absolute(JoinPath(otherPagesFolder_, name)).string());
}

// The link to the item `name` of `sketch`, of `kind` or else of any kind, the page's
// own kind first.
std::optional<std::string> TNameLinks::InClass(const TClassSketch& sketch, std::string_view name,
                                               std::optional<TItemKind> kind, bool own,
                                               std::optional<TItemKind> page) const {
  std::vector<TItemKind> kinds;
  if (kind) kinds.push_back(*kind);
  if (!kind && page) kinds.push_back(*page);
  if (!kind)
    for (const auto k : AllItemKinds)
      if (!page || k != *page) kinds.push_back(k);
  for (const auto k : kinds) {
    const auto& names = sketch.names[static_cast<int>(k)];
    // Whole names are tried over the entire list before short ones. With the items "bool Start(int
    // x)" and "Start", the target "Start" thus leads to the second, although the first has the
    // same short name.
    for (const bool whole : {true, false}) {
      for (std::size_t i = 0; i < names.size(); ++i) {
        if ((whole ? names[i] : ShortName(names[i])) != name) continue;
        const auto& anchor = sketch.anchors[static_cast<int>(k)][i];
        // An empty `page`, the class page, equals no kind, so links from there name the item
        // page's file.
        if (own && page == k) return "#" + anchor;
        // From here on `page` is a file name and hides the parameter.
        const auto page = sketch.className + "_" + sketch.captions[static_cast<int>(k)] + ".html";
        return (own ? page : OtherPage(page)) + "#" + anchor;
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> TNameLinks::Href(std::string_view target,
                                            std::optional<TItemKind> page) {
  // The target comes from HTML while the sketch holds plain names, so "operator&lt;" must become
  // "operator<" before the comparison.
  const std::string name = Unescaped(Trimmed(target));
  if (name.empty()) return std::nullopt;
  // "Kind:Name", by the kind's caption.
  if (const auto colon = name.find(':'); colon != std::string::npos && name[colon + 1] != ':') {
    // A caption that matches settles the answer, even when the kind lacks the item. A prefix that
    // is no caption falls through to the lookups below.
    for (const auto kind : AllItemKinds)
      if (own_.captions[static_cast<int>(kind)] == name.substr(0, colon))
        return InClass(own_, Trimmed(std::string_view(name).substr(colon + 1)), kind, true, page);
  }
  // "Class::Name", a class of the folder; its last "::" parts the two.
  if (const auto scope = name.rfind("::"); scope != std::string::npos && scope > 0) {
    std::string className = name.substr(0, scope);
    // Only the last part of a qualified class is kept: "a::TClock::Now" looks for "Now" in
    // "TClock".
    if (const auto outer = className.rfind("::"); outer != std::string::npos)
      className.erase(0, outer + 2);
    const auto member = std::string_view(name).substr(scope + 2);
    if (className == own_.className) return InClass(own_, member, std::nullopt, true, page);
    if (const auto* other = classes_.Find(className))
      return InClass(*other, member, std::nullopt, false, std::nullopt);
    return std::nullopt;
  }
  // Items come before classes, so a constructor listed under the class's name wins over the class
  // page.
  if (auto href = InClass(own_, name, std::nullopt, true, page)) return href;
  if (name == own_.className) return own_.className + ".html";
  return ClassPage(name);
}

std::string TNameLinks::Linked(std::string_view html, std::optional<TItemKind> page,
                               std::vector<std::string>& unresolved) {
  std::string linked;
  std::size_t from = 0;
  for (auto at = html.find("[["); at != std::string_view::npos; at = html.find("[[", from)) {
    const auto close = html.find("]]", at + 2);
    // A "[[" that is never closed ends the loop, and the append after it copies the rest
    // unchanged, brackets included.
    if (close == std::string_view::npos) break;
    const auto inside = html.substr(at + 2, close - at - 2);
    const auto bar = inside.find('|');
    const auto target = inside.substr(0, bar);
    const auto text = bar == std::string_view::npos ? target : inside.substr(bar + 1);
    linked += html.substr(from, at - from);
    // Only the href is escaped here. The link's text is cut from HTML and would be escaped twice.
    if (const auto href = Href(target, page)) {
      linked += "<A href=\"" + HtmlEscaped(*href, TApostrophe::Kept) + "\">";
      linked += text;
      linked += "</A>";
    } else {
      linked += text;
      unresolved.emplace_back(html.substr(at, close + 2 - at));
    }
    from = close + 2;
  }
  linked += html.substr(from);
  return linked;
}

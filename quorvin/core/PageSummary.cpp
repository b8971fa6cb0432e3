/*
 * Sorts a page's items into groups, sums up each item for the contents, and writes the class
 * page's lines about related classes and enums. ItemGroups gives indices into the item list, and
 * SummaryOf takes such an index to read the item's name and text, so both must see the same list.
 * Names are escaped here; briefs and enum values are HTML already and are put in as they are.
 */
#include "PageSummary.h"

#include <algorithm>
#include <cctype>

#include "DocComment.h"
#include "HtmlEscape.h"
#include "ImportMerge.h"
#include "LineFormat.h"
#include "NameLinks.h"

namespace {

std::string Lowered(std::string text) {
  // tolower is undefined for negative values other than EOF, hence the cast for bytes above 0x7F.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Where a section's group stands among the groups.
std::size_t Rank(const std::string& section, std::vector<std::string>& others) {
  // Ranks are 0 for no section, then one for each entry of kSectionOrder, then those of `others`.
  // An unknown section is added to `others` on first sight, so one vector has to serve all items
  // of a list, or the ranks would not agree.
  if (section.empty()) return 0;
  const auto known = std::ranges::find(kSectionOrder, section);
  if (known != kSectionOrder.end())
    return 1 + static_cast<std::size_t>(known - kSectionOrder.begin());
  auto other = std::ranges::find(others, section);
  if (other == others.end()) other = others.insert(others.end(), section);
  return 1 + kSectionOrder.size() + static_cast<std::size_t>(other - others.begin());
}

bool IsCodeLine(const std::string& line) { return !line.starts_with(kHtmlPrefix); }

}  // namespace

std::vector<TItemGroup> ItemGroups(const TItemList& items, bool byName) {
  if (byName) {
    TItemGroup all;
    for (int i = 0; i < items.Count(); ++i) all.items.push_back(i);
    // Sorting by the short name puts "bool Other(int x)" under "other". The sort is stable, so
    // names that differ only in case, and overloads, keep the list's order.
    std::ranges::stable_sort(all.items, {},
                             [&](int i) { return Lowered(ShortName(items.Names[i])); });
    return {all};
  }
  std::vector<std::string> others;
  std::vector<std::pair<std::size_t, TItemGroup>> ranked;
  for (int i = 0; i < items.Count(); ++i) {
    const auto rank = Rank(items.Section(i), others);
    auto at = std::ranges::find(ranked, rank, &std::pair<std::size_t, TItemGroup>::first);
    if (at == ranked.end()) at = ranked.insert(ranked.end(), {rank, {items.Section(i), {}}});
    at->second.items.push_back(i);
  }
  // Each rank occurs once in `ranked`, so the sort needs no stability; the items inside a group
  // were added in list order.
  std::ranges::sort(ranked, {}, &std::pair<std::size_t, TItemGroup>::first);
  std::vector<TItemGroup> groups;
  for (auto& [rank, group] : ranked) groups.push_back(std::move(group));
  return groups;
}

// A declaration of `name` as the import writes it: a code line ending in ";" where
// the name is not called on an object ("t.start(5);" is an example).
bool DeclaresName(const std::string& line, const std::string& name) {
  if (!IsCodeLine(line) || !line.ends_with(';') || !IsDeclarationLine(line, name)) return false;
  // The character before the name tells a call from a declaration: "t.start(5);" and "p->start();"
  // are refused. A ">" counts only after a "-", so one that closes a template's arguments does not
  // refuse the line. A name at the very start has nothing before it to look at.
  const auto at = line.find(name);
  return at == 0 ||
         (line[at - 1] != '.' && !(line[at - 1] == '>' && at > 1 && line[at - 2] == '-'));
}

TItemSummary SummaryOf(const TItemList& items, int index) {
  TItemSummary summary;
  const auto& name = items.Names[static_cast<std::size_t>(index)];
  auto shortName = ShortName(name);
  // Taken before the early return, so an item named by its declaration still gets its sentence.
  summary.brief = FirstSentence(items.ItemText(index));
  // A name written as a declaration ("bool Push(const T& value)") is the declaration.
  if (shortName != name && name.find('<') == std::string::npos) return summary;
  // A template's constructor is declared by its bare name: "map", not "map<K, T>".
  if (!shortName.starts_with("operator")) shortName = shortName.substr(0, shortName.find('<'));
  for (const auto& line : items.ItemText(index)) {
    if (!DeclaresName(line, shortName)) continue;
    // The first match is shown and the later ones are only counted: "void start();" and "void
    // start(int msec);" give the first line and 2.
    if (summary.declarations++ == 0) summary.declaration = line;
  }
  return summary;
}

std::string ClassLinks(const std::vector<std::string>& names,
                       const std::vector<std::string>& pages) {
  // `pages` runs parallel to `names` and must be as long; an empty page leaves the name without a
  // link.
  std::string links;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) links += ", ";
    const auto name = HtmlEscaped(names[i], TApostrophe::Kept);
    links += pages[i].empty()
                 ? name
                 : "<A href=\"" + HtmlEscaped(pages[i], TApostrophe::Kept) + "\">" + name + "</A>";
  }
  return links;
}

// "Name = value" as code; the name alone when it has no value.
std::string ValueCode(const TEnumValue& value) {
  const auto name = HtmlEscaped(value.name, TApostrophe::Kept);
  return "<CODE>" + (value.value.empty() ? name : name + " = " + value.value) + "</CODE>";
}

std::vector<std::string> EnumLines(const std::vector<TClassEnum>& enums) {
  std::vector<std::string> lines;
  if (enums.empty()) return lines;
  lines.emplace_back("<H3 class=\"enums\">Enums</H3>");
  for (const auto& e : enums) {
    std::string head =
        "<P class=\"enum\"><CODE>enum " + HtmlEscaped(e.name, TApostrophe::Kept) + "</CODE>";
    if (!e.brief.empty()) head += " \xE2\x80\x94 " + e.brief;  // an em dash
    lines.push_back(head + "</P>");
    if (e.values.empty()) continue;
    // One described value is enough for the table, where the others get an empty cell.
    const bool described =
        std::ranges::any_of(e.values, [](const TEnumValue& v) { return !v.brief.empty(); });
    if (!described) {
      // Values without descriptions take a line of the page, not a table.
      std::string values = "<P class=\"values\">";
      for (std::size_t i = 0; i < e.values.size(); ++i)
        values += (i > 0 ? ", " : "") + ValueCode(e.values[i]);
      lines.push_back(values + "</P>");
      continue;
    }
    lines.emplace_back("<TABLE class=\"grid enum\"><TR><TH>Constant</TH><TH>Description</TH></TR>");
    for (const auto& value : e.values)
      lines.push_back("<TR><TD>" + ValueCode(value) + "</TD><TD>" + value.brief + "</TD></TR>");
    lines.emplace_back("</TABLE>");
  }
  return lines;
}

#pragma once
// The summary of an item page's table of contents: the items grouped by the part of
// the class they stand in, each with its declaration and the first sentence of its
// text; and the lines of a class page that place the class among the others.

#include <string>
#include <vector>

#include "ClassDocument.h"

struct TItemGroup {
  std::string section;  // empty for the items without one
  std::vector<int> items;
};

// The items grouped: first those without a section, then the sections in the order
// of kSectionOrder, then any other section in the order it first appears; within a
// group the list's order. With byName, one group of every item sorted by name
// (ignoring case).
std::vector<TItemGroup> ItemGroups(const TItemList& items, bool byName);

struct TItemSummary {
  std::string declaration;  // the first declaration line, as written; empty when none
  int declarations = 0;     // how many the item has: its overloads
  std::string brief;        // HTML: the first sentence of its prose
};

TItemSummary SummaryOf(const TItemList& items, int index);

// "Inherits A, B" and "Inherited by C" lines of the class page, each class a link
// when `page` gives its page; no line for an empty list.
struct TClassPlace {
  std::vector<std::string> bases;
  std::vector<std::string> derived;
};
template <class PageOf>
std::vector<std::string> PlaceLines(const TClassPlace& place, PageOf page);

// The class page's lines of the enums: a heading, then each enum with its brief and a
// table of its values.
std::vector<std::string> EnumLines(const std::vector<TClassEnum>& enums);

// Implementation of the template above.
std::string ClassLinks(const std::vector<std::string>& names,
                       const std::vector<std::string>& pages);
template <class PageOf>
std::vector<std::string> PlaceLines(const TClassPlace& place, PageOf page) {
  std::vector<std::string> lines;
  const auto line = [&](const char* words, const std::vector<std::string>& names) {
    if (names.empty()) return;
    std::vector<std::string> pages;
    for (const auto& name : names) pages.push_back(page(name).value_or(std::string()));
    lines.push_back(std::string("<P class=\"inherits\">") + words + " " + ClassLinks(names, pages) +
                    "</P>");
  };
  line("Inherits", place.bases);
  line("Inherited by", place.derived);
  return lines;
}

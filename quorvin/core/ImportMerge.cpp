#include "ImportMerge.h"

#include <algorithm>
#include <set>

#include "LineFormat.h"

namespace {

bool IsNameCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool HoldsWord(const std::string& line, const std::string& word) {
  if (word.empty()) return false;
  for (auto at = line.find(word); at != std::string::npos; at = line.find(word, at + 1)) {
    const auto end = at + word.size();
    const bool startsWord = at == 0 || !IsNameCharacter(line[at - 1]) || !IsNameCharacter(word.front());
    const bool endsWord =
        end == line.size() || !IsNameCharacter(line[end]) || !IsNameCharacter(word.back());
    if (startsWord && endsWord) return true;
  }
  return false;
}

bool IsCodeLine(const std::string& line) { return !line.starts_with(kHtmlPrefix); }

// The imported declarations of an item: its code lines.
std::vector<std::string> Declarations(const TLines& text) {
  std::vector<std::string> declarations;
  for (const auto& line : text)
    if (IsCodeLine(line)) declarations.push_back(line);
  return declarations;
}

// The item's text with the header's declarations: a declaration already there stays;
// each other one replaces, in order, a declaration line the header no longer has, or
// else is appended. Returns the number of lines replaced or added.
int UpdateDeclarations(TLines& text, const std::string& name, const TLines& importedText) {
  const auto wanted = Declarations(importedText);
  const std::set<std::string> current(wanted.begin(), wanted.end());
  std::vector<std::string> missing;
  for (const auto& declaration : wanted)
    if (std::ranges::find(text, declaration) == text.end()) missing.push_back(declaration);
  int changed = 0;
  auto next = missing.begin();
  for (auto& line : text) {
    if (next == missing.end()) break;
    if (IsDeclarationLine(line, name) && !current.contains(line)) {
      line = *next++;
      ++changed;
    }
  }
  for (; next != missing.end(); ++next, ++changed) text.push_back(*next);
  return changed;
}

int MergeItems(TItemList& list, const std::vector<TImportedItem>& items, TMergeOutcome& outcome) {
  int added = 0;
  for (const auto& item : items) {
    const auto at = std::ranges::find(list.Names, item.name);
    if (at != list.Names.end()) {
      const auto index = static_cast<int>(at - list.Names.begin());
      auto& text = list.Texts[static_cast<std::size_t>(index)];
      outcome.updatedDeclarations += UpdateDeclarations(text, item.name, item.text);
      if (list.Section(index) != item.section) {
        list.SetSection(index, item.section);
        outcome.outlineChanged = true;
      }
      continue;
    }
    const int index = list.AddItem(item.name);
    if (index < 0) {
      outcome.limitReached = true;
      continue;
    }
    list.SetItemText(index, item.text);
    list.SetSection(index, item.section);
    ++added;
  }
  for (const auto& name : list.Names)
    if (std::ranges::none_of(items, [&](const TImportedItem& item) { return item.name == name; }))
      outcome.gone.push_back(name);
  return added;
}

bool Blank(const TLines& lines) {
  return std::ranges::all_of(lines, [](const std::string& line) { return line.empty(); });
}

void Fill(std::string& field, const std::string& value, int& filled) {
  if (!field.empty() || value.empty()) return;
  field = value;
  ++filled;
}

bool SameEnums(const std::vector<TClassEnum>& a, const std::vector<TClassEnum>& b) {
  const auto sameValue = [](const TEnumValue& x, const TEnumValue& y) {
    return x.name == y.name && x.value == y.value && x.brief == y.brief;
  };
  return std::ranges::equal(a, b, [&](const TClassEnum& x, const TClassEnum& y) {
    return x.name == y.name && x.brief == y.brief && std::ranges::equal(x.values, y.values, sameValue);
  });
}

// The bases and the enums are the header's: the writer does not edit them.
void MergeOutline(TClassDocument& document, const TImportedClass& imported, TMergeOutcome& outcome) {
  if (document.Bases != imported.bases) {
    document.Bases = imported.bases;
    outcome.outlineChanged = true;
  }
  if (!SameEnums(document.Enums, imported.enums)) {
    document.Enums = imported.enums;
    outcome.outlineChanged = true;
  }
}

}  // namespace

bool TMergeOutcome::Changed() const {
  return updatedDeclarations > 0 || filledFields > 0 || outlineChanged ||
         std::ranges::any_of(added, [](int count) { return count > 0; });
}

bool IsDeclarationLine(const std::string& line, const std::string& name) {
  if (!IsCodeLine(line) || line.starts_with("//") || line.starts_with("/*")) return false;
  if (!line.ends_with(";") && !line.ends_with(")")) return false;
  return HoldsWord(line, name);
}

TMergeOutcome MergeImport(TClassDocument& document, const TImportedClass& imported) {
  TMergeOutcome outcome;
  Fill(document.HeaderFile, imported.includeName, outcome.filledFields);
  Fill(document.PlaceInLibrary, imported.place, outcome.filledFields);
  Fill(document.Class, imported.name, outcome.filledFields);
  if (Blank(document.Introduce) && !imported.introduction.empty()) {
    document.Introduce = imported.introduction;
    ++outcome.filledFields;
  }
  for (const auto kind : AllItemKinds)
    outcome.added[static_cast<std::size_t>(kind)] =
        MergeItems(document.Items(kind), imported.Items(kind), outcome);
  MergeOutline(document, imported, outcome);
  return outcome;
}

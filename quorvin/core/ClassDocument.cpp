/*
 * Holds a class document in memory: its fields, its captions and one item list for each kind,
 * reached through Items. A TItemList keeps parallel vectors in which one index means one item.
 * Sections and DeclaredBy may be shorter than Names: readers take a missing entry as empty, and
 * writers lengthen the vector first.
 */
#include "ClassDocument.h"

#include <utility>

char KindLetter(TItemKind kind) {
  switch (kind) {
    case TItemKind::ikFunctions:
      return 'f';
    case TItemKind::ikProperties:
      return 'p';
    case TItemKind::ikEvents:
      return 'e';
  }
  // Reached only by a value outside the enumerators.
  return 'f';
}

// Gives the new item's index, or -1 with the list unchanged when it is full. DeclaredBy is not
// lengthened here; Declared answers with an empty list until it is.
int TItemList::AddItem(const std::string& name) {
  if (Count() >= kMaxItems) return -1;
  Names.push_back(name);
  Texts.emplace_back();
  Sections.resize(Names.size());
  return Count() - 1;
}

void TItemList::RenameItem(int index, const std::string& name) {
  // An index outside the list, negative ones included, makes at() throw std::out_of_range, whereas
  // DeleteItem ignores it.
  Names.at(static_cast<std::size_t>(index)) = name;
}

void TItemList::DeleteItem(int index) {
  const auto at = static_cast<std::size_t>(index);
  // The cast turns a negative index into a huge one, so this single comparison catches both ends.
  if (at >= Names.size()) return;
  // Erasing needs an element at the index: with three names and one section, deleting item 2 would
  // otherwise reach past the end of Sections.
  Sections.resize(Names.size());
  DeclaredBy.resize(Names.size());
  Names.erase(Names.begin() + index);
  Texts.erase(Texts.begin() + index);
  Sections.erase(Sections.begin() + index);
  DeclaredBy.erase(DeclaredBy.begin() + index);
}

// Moves whole items, with text, section and fingerprints; a bad index gives false and changes
// nothing.
bool TItemList::ExchangeItems(int i, int j) {
  if (i < 0 || j < 0 || i >= Count() || j >= Count()) return false;
  std::swap(Names[static_cast<std::size_t>(i)], Names[static_cast<std::size_t>(j)]);
  std::swap(Texts[static_cast<std::size_t>(i)], Texts[static_cast<std::size_t>(j)]);
  Sections.resize(Names.size());
  std::swap(Sections[static_cast<std::size_t>(i)], Sections[static_cast<std::size_t>(j)]);
  DeclaredBy.resize(Names.size());
  std::swap(DeclaredBy[static_cast<std::size_t>(i)], DeclaredBy[static_cast<std::size_t>(j)]);
  return true;
}

void TItemList::SetItemText(int index, TLines lines) {
  Texts.at(static_cast<std::size_t>(index)) = std::move(lines);
}

const std::string& TItemList::Section(int index) const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string kNone;
  const auto at = static_cast<std::size_t>(index);
  return at < Sections.size() ? Sections[at] : kNone;
}

void TItemList::SetSection(int index, std::string section) {
  const auto at = static_cast<std::size_t>(index);
  if (at >= Names.size()) return;
  Sections.resize(Names.size());
  Sections[at] = std::move(section);
}

const std::vector<std::string>& TItemList::Declared(int index) const {
  static const std::vector<std::string> kNone;
  const auto at = static_cast<std::size_t>(index);
  return at < DeclaredBy.size() ? DeclaredBy[at] : kNone;
}

// Replaces the item's earlier fingerprints rather than adding to them.
void TItemList::SetDeclared(int index, std::vector<std::string> fingerprints) {
  const auto at = static_cast<std::size_t>(index);
  if (at >= Names.size()) return;
  DeclaredBy.resize(Names.size());
  DeclaredBy[at] = std::move(fingerprints);
}

void TItemList::Clear() {
  Names.clear();
  Texts.clear();
  Sections.clear();
  DeclaredBy.clear();
}

TClassDocument::TClassDocument() { Clear(); }

// Captions return to their defaults, not to empty; the constructor calls this too, so a cleared
// document equals a new one.
void TClassDocument::Clear() {
  HeaderFile.clear();
  Library.clear();
  PlaceInLibrary.clear();
  Class.clear();
  Introduce.clear();
  HeaderFileName = "Header file";
  LibraryName = "Library";
  PlaceInLibraryName = "Place in library";
  ClassName = "Class";
  FunctionsName = "Function";
  PropertiesName = "Properties";
  EventsName = "Events";
  for (const auto kind : AllItemKinds) Items(kind).Clear();
  Bases.clear();
  Enums.clear();
  FileName.clear();
}

TItemList& TClassDocument::Items(TItemKind kind) {
  switch (kind) {
    case TItemKind::ikProperties:
      return Properties;
    case TItemKind::ikEvents:
      return Events;
    case TItemKind::ikFunctions:
      break;
  }
  return Functions;
}

const TItemList& TClassDocument::Items(TItemKind kind) const {
  // The cast holds only while the other overload merely picks a member and changes nothing.
  return const_cast<TClassDocument*>(this)->Items(kind);
}

// The reference is writable, so assigning to it changes the document's caption for that kind.
std::string& TClassDocument::KindName(TItemKind kind) {
  switch (kind) {
    case TItemKind::ikProperties:
      return PropertiesName;
    case TItemKind::ikEvents:
      return EventsName;
    case TItemKind::ikFunctions:
      break;
  }
  return FunctionsName;
}

const std::string& TClassDocument::KindName(TItemKind kind) const {
  return const_cast<TClassDocument*>(this)->KindName(kind);
}

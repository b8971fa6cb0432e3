#pragma once
// Quorvin's document: one class reference page. Plain data with operations; the
// main window mirrors it in its controls.

#include <array>
#include <string>
#include <string_view>
#include <vector>

using TLines = std::vector<std::string>;

enum class TItemKind { ikFunctions, ikProperties, ikEvents };

// The letter of a kind in the document file: "f", "p" or "e".
char KindLetter(TItemKind kind);

// The items of one kind: names (any text, duplicates allowed) and one text per item.
class TItemList {
 public:
  static constexpr int kMaxItems = 512;

  explicit TItemList(TItemKind kind) : kind_(kind) {}

  TItemKind Kind() const { return kind_; }
  int Count() const { return static_cast<int>(Names.size()); }
  bool Empty() const { return Names.empty(); }

  // Appends (name, empty text); the new index, or -1 when the list holds kMaxItems.
  int AddItem(const std::string& name);
  void RenameItem(int index, const std::string& name);
  // Later items move up one place, each with its own text.
  void DeleteItem(int index);
  // Swaps names and texts together. False, and nothing changes, when either index is
  // outside the list: Up on the first item and Down on the last do nothing.
  bool ExchangeItems(int i, int j);
  const TLines& ItemText(int index) const { return Texts.at(static_cast<std::size_t>(index)); }
  void SetItemText(int index, TLines lines);
  // The part of the class the import found the item in ("Slots"); empty when none,
  // also for an item that code filling Names and Texts by hand gave no section.
  const std::string& Section(int index) const;
  void SetSection(int index, std::string section);
  // The fingerprints of the declarations the import wrote into the item's text, one
  // per declaration (DeclarationFingerprint, ImportMerge.h): the lines a later import
  // may remove. Empty when the import wrote none, or the item is the writer's.
  const std::vector<std::string>& Declared(int index) const;
  void SetDeclared(int index, std::vector<std::string> fingerprints);
  void Clear();

  // Always of equal length; item i is (Names[i], Texts[i], Sections[i]). Declared is
  // of that length too, or shorter when code filling the lists by hand left it so.
  std::vector<std::string> Names;
  std::vector<TLines> Texts;
  std::vector<std::string> Sections;
  std::vector<std::vector<std::string>> DeclaredBy;

 private:
  TItemKind kind_;
};

// A constant of an enum of the class. `value` and `brief` are HTML; either may be empty.
struct TEnumValue {
  std::string name;
  std::string value;
  std::string brief;
};

// An enum of the class as the import read it; `brief` is HTML.
struct TClassEnum {
  std::string name;
  std::string brief;
  std::vector<TEnumValue> values;
};

class TClassDocument {
 public:
  TClassDocument();

  // Every field back to its default, FileName empty, every item list empty.
  void Clear();

  TItemList& Items(TItemKind kind);
  const TItemList& Items(TItemKind kind) const;
  // The caption of a kind: FunctionsName, PropertiesName or EventsName.
  std::string& KindName(TItemKind kind);
  const std::string& KindName(TItemKind kind) const;

  std::string HeaderFile;
  std::string Library;
  std::string PlaceInLibrary;
  std::string Class;
  TLines Introduce;

  std::string HeaderFileName;
  std::string LibraryName;
  std::string PlaceInLibraryName;
  std::string ClassName;
  std::string FunctionsName;
  std::string PropertiesName;
  std::string EventsName;

  TItemList Functions{TItemKind::ikFunctions};
  TItemList Properties{TItemKind::ikProperties};
  TItemList Events{TItemKind::ikEvents};

  // What the import read of the class's place among the others; empty in a document
  // written by hand.
  std::vector<std::string> Bases;  // the names of the classes it derives from, "QObject"
  std::vector<TClassEnum> Enums;

  std::string FileName;  // the file that Save writes without asking; empty when none
};

// The sections an import gives items, in the order a reference lists them; an item of
// a section not named here comes after these.
inline constexpr std::array<std::string_view, 5> kSectionOrder = {
    "Public functions", "Static functions", "Slots", "Signals", "Protected functions"};

inline constexpr std::array<TItemKind, 3> AllItemKinds = {
    TItemKind::ikFunctions, TItemKind::ikProperties, TItemKind::ikEvents};

#pragma once
// Quorvin's document: one class reference page. Plain data with operations; the
// main window mirrors it in its controls.

#include <array>
#include <cassert>
#include <string>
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
  int Count() const {
    assert(Names.size() == Texts.size());
    return static_cast<int>(Names.size());
  }
  bool Empty() const { return Count() == 0; }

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
  void Clear();

  // Always of equal length (Count asserts it); item i is (Names[i], Texts[i]).
  std::vector<std::string> Names;
  std::vector<TLines> Texts;

 private:
  TItemKind kind_;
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

  std::string FileName;  // the file that Save writes without asking; empty when none
};

inline constexpr std::array<TItemKind, 3> AllItemKinds = {
    TItemKind::ikFunctions, TItemKind::ikProperties, TItemKind::ikEvents};

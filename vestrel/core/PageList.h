#pragma once
// The ordered pages of an index: each entry a page file's path, a comment and an
// Index flag, with the selection. Plain data with operations; the main window binds
// its list, "Index" box and comment field to it.

#include <array>
#include <cassert>
#include <string>
#include <vector>

// One entry, taken out of the list or put back.
struct TPageEntry {
  std::string path;
  std::string comment;
  bool index = false;
  bool operator==(const TPageEntry&) const = default;
};

// An entry that a removal took out, with the position it had.
struct TRemovedPage {
  int row;
  TPageEntry entry;
  bool operator==(const TRemovedPage&) const = default;
};

class TPageList {
 public:
  static constexpr int kMaxFiles = 10000;

  TPageList() { ClearPages(); }

  // Paths and Comments are always of one length, asserted here.
  int Count() const {
    assert(Paths.size() == Comments.size());
    return static_cast<int>(Paths.size());
  }

  // No entries, no selection, every flag clear.
  void ClearPages();
  // Appends (path, empty comment, flag clear) without touching the selection;
  // false when the list already holds kMaxFiles entries.
  bool AppendPage(const std::string& path);
  // The user's Add: AppendPage, then the new entry is selected.
  bool AddPage(const std::string& path);
  // Removes the selected entry; the selection moves to the last entry (-1 when
  // the list is now empty). Nothing happens without a selection.
  void RemovePage();
  // Exchange the selected entry with its neighbour (path, comment and flag) and
  // follow it; nothing at the ends or without a selection.
  void MovePageUp();
  void MovePageDown();
  // Paths ascending without regard to case, in the locale's order, equal paths in
  // their old order; every comment emptied and every flag cleared; the selection
  // keeps its number.
  void SortPages();
  // The same order, each entry keeping its comment and flag; the selection follows
  // its entry.
  void SortPagesKeepingMarks();
  // Removes the entries at `rows` (in any order; repeated and invalid rows are passed
  // over); the selection moves to the last entry, as RemovePage does. Returns what
  // was removed, by ascending position.
  std::vector<TRemovedPage> RemovePages(std::vector<int> rows);
  // Puts entries that RemovePages returned back at their old positions (a position
  // past the end appends); the selection becomes the last of them. Entries past
  // kMaxFiles are not put back.
  void RestorePages(const std::vector<TRemovedPage>& removed);
  // Moves the entries at `rows`, in their order, so that they stand before the entry
  // now at position `before` (Count() for the end); an entry of `rows` at `before`
  // stays where the group lands. The selection follows its entry. Returns the new
  // positions of the moved entries; nothing when nothing moved.
  std::vector<int> MovePages(std::vector<int> rows, int before);
  // Moves each entry at `rows` one place up (or down), past a neighbour that is not
  // one of them: entries of `rows` already at the end stay, and so do those behind
  // them. The selection follows its entry. Returns the new positions of `rows`;
  // nothing when none moved.
  std::vector<int> ShiftPages(std::vector<int> rows, bool up);
  // The deepest folder that holds every listed page, where their index belongs;
  // empty when the list is empty or only the root holds them all.
  std::string FolderOfPages() const;
  TPageEntry Entry(int i) const;
  void SetIndexFlag(int i, bool on);
  void SetComment(int i, const std::string& text);
  bool IndexFlag(int i) const { return IndexFlags[static_cast<std::size_t>(i)] != 0; }

  std::vector<std::string> Paths;
  std::vector<std::string> Comments;
  // One flag per list position, a fixed table: a flag belongs to a position, and
  // every operation that moves entries moves their flags.
  std::array<unsigned char, kMaxFiles> IndexFlags{};
  int Selected = -1;

 private:
  bool Valid(int i) const { return i >= 0 && i < Count(); }
  // The valid rows of `rows`, ascending, each once.
  std::vector<int> ValidRows(std::vector<int> rows) const;
  void SetEntry(int i, TPageEntry entry);
  // Every entry, in order, taken out of the list (which keeps its count).
  std::vector<TPageEntry> TakeEntries();
  void PutEntries(std::vector<TPageEntry> entries);
  // Positions in the order of a case-insensitive sort of the paths.
  std::vector<std::size_t> SortedOrder() const;
  void Exchange(int i, int j);
};

#pragma once
// The ordered pages of an index: each entry a page file's path, a comment and an
// Index flag, with the selection. Plain data with operations; the main window binds
// its list, "Index" box and comment field to it.

#include <array>
#include <cassert>
#include <string>
#include <vector>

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
  void Exchange(int i, int j);
};

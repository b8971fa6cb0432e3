#pragma once
// Sets kept in one array of slots (open addressing): a page may give a hundred
// thousand links, and a set of nodes allocates one for each.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A set of 64-bit hashes. Two values of one hash are one: for a set where that may
// only cost time (a look that could have been saved), never a text.
class THashSet {
 public:
  // False when `hash` was in the set already.
  bool Insert(std::uint64_t hash);
  bool Contains(std::uint64_t hash) const;

 private:
  void Grow();

  std::vector<std::uint64_t> slots_;  // 0 marks a free slot; a hash of 0 is kept as 1
  std::size_t count_ = 0;
};

// A set of texts found by their 64-bit hash, which the caller gives (it has mostly
// made it already): on a hash that is there, the texts are compared, so two texts of
// one hash are both kept and none is ever taken for another.
class TTextSet {
 public:
  // False when `text` was in the set already.
  bool Insert(std::uint64_t hash, std::string_view text);
  bool Contains(std::uint64_t hash, std::string_view text) const;

 private:
  struct TSlot {
    bool used = false;
    std::uint64_t hash = 0;
    std::size_t at = 0;  // where the text begins in texts_
    std::size_t length = 0;
  };
  // The slot that holds `text`, or the free slot where it would go.
  std::size_t Find(std::uint64_t hash, std::string_view text) const;
  std::string_view TextOf(const TSlot& slot) const {
    return {texts_.data() + slot.at, slot.length};
  }
  void Grow();

  std::vector<TSlot> slots_;
  std::string texts_;  // every text kept, one after another
  std::size_t count_ = 0;
};

#include "HashSet.h"

#include <algorithm>

bool THashSet::Insert(std::uint64_t hash) {
  hash = std::max<std::uint64_t>(hash, 1);
  if ((count_ + 1) * 2 > slots_.size()) Grow();
  const auto mask = slots_.size() - 1;
  for (auto i = hash & mask;; i = (i + 1) & mask) {
    if (slots_[i] == hash) return false;
    if (slots_[i] == 0) {
      slots_[i] = hash;
      ++count_;
      return true;
    }
  }
}

bool THashSet::Contains(std::uint64_t hash) const {
  hash = std::max<std::uint64_t>(hash, 1);
  if (slots_.empty()) return false;
  const auto mask = slots_.size() - 1;
  for (auto i = hash & mask; slots_[i] != 0; i = (i + 1) & mask)
    if (slots_[i] == hash) return true;
  return false;
}

// Doubles the slots (a power of two, half of them free at least) and puts every
// hash in its new place.
void THashSet::Grow() {
  std::vector<std::uint64_t> old(std::max<std::size_t>(slots_.size() * 2, 64));
  old.swap(slots_);
  count_ = 0;
  for (const auto hash : old)
    if (hash != 0) Insert(hash);
}

std::size_t TTextSet::Find(std::uint64_t hash, std::string_view text) const {
  const auto mask = slots_.size() - 1;
  auto i = hash & mask;
  for (; slots_[i].used; i = (i + 1) & mask)
    if (slots_[i].hash == hash && TextOf(slots_[i]) == text) break;
  return i;
}

bool TTextSet::Insert(std::uint64_t hash, std::string_view text) {
  if ((count_ + 1) * 2 > slots_.size()) Grow();
  auto& slot = slots_[Find(hash, text)];
  if (slot.used) return false;
  slot = {true, hash, texts_.size(), text.size()};
  texts_.append(text);
  ++count_;
  return true;
}

bool TTextSet::Contains(std::uint64_t hash, std::string_view text) const {
  return !slots_.empty() && slots_[Find(hash, text)].used;
}

// Doubles the slots (a power of two, half of them free at least) and puts every text
// in its new place; the texts stay where they are.
void TTextSet::Grow() {
  std::vector<TSlot> old(std::max<std::size_t>(slots_.size() * 2, 64));
  old.swap(slots_);
  const auto mask = slots_.size() - 1;
  for (const auto& slot : old) {
    if (!slot.used) continue;
    auto i = slot.hash & mask;
    while (slots_[i].used) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

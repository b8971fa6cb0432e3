#include "HashSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The caller gives the hash: every text here gets the same one, as two texts whose
// hashes collide do, and no text is taken for another.
TEST(TextSetTest, TextsOfOneHashAreToldApartByTheirText) {
  TTextSet set;
  const std::vector<std::string> texts = {"a.htm:Vector", "a.htm:Matrix", "", "b.htm:Vector"};
  for (const auto& text : texts) {
    EXPECT_FALSE(set.Contains(42, text)) << text;
    EXPECT_TRUE(set.Insert(42, text)) << text;
  }
  for (const auto& text : texts) {
    EXPECT_TRUE(set.Contains(42, text)) << text;
    EXPECT_FALSE(set.Insert(42, text)) << "once: " << text;
  }
  EXPECT_FALSE(set.Contains(43, "a.htm:Vector")) << "found by its hash";
}

// Through growing: thousands of texts, a few hashes, each text kept once.
TEST(TextSetTest, EveryTextStaysFoundAsTheSetGrows) {
  TTextSet set;
  for (int i = 0; i < 5000; ++i) ASSERT_TRUE(set.Insert(i % 7, "link " + std::to_string(i)));
  for (int i = 0; i < 5000; ++i) {
    EXPECT_TRUE(set.Contains(i % 7, "link " + std::to_string(i))) << i;
    EXPECT_FALSE(set.Insert(i % 7, "link " + std::to_string(i))) << i;
  }
}

}  // namespace

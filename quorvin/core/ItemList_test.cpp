/*
 * Checks a list that keeps names and texts in two parallel vectors, where one index must mean the
 * same item in both. The table test builds a list from plain items, runs one operation on it and
 * compares the contents read back with the expected ones. Separate tests cover the limit on the
 * number of items and vectors of unequal length.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ClassDocument.h"

namespace {

// The defaulted comparison lets EXPECT_EQ compare whole vectors of items, names and text lines
// together.
struct TItem {
  std::string name;
  TLines text;
  bool operator==(const TItem&) const = default;
};
using TItems = std::vector<TItem>;

TItemList Make(const TItems& items) {
  TItemList list(TItemKind::ikFunctions);
  for (const auto& item : items) list.SetItemText(list.AddItem(item.name), item.text);
  return list;
}

TItems Contents(const TItemList& list) {
  EXPECT_EQ(list.Names.size(), list.Texts.size());
  TItems items;
  for (int i = 0; i < list.Count(); ++i) items.push_back({list.Names[i], list.ItemText(i)});
  return items;
}

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// TItem. The first item of kThree prints as Area {"a1" "a2" }.
void PrintTo(const TItem& item, std::ostream* out) {
  *out << item.name << " {";
  for (const auto& line : item.text) *out << '"' << line << "\" ";
  *out << '}';
}

struct TCase {
  const char* name;
  TItems before;
  std::function<void(TItemList&)> operation;
  TItems after;
};

// Must stand above kCases, which copies it while being initialised; within one source file such
// objects are set up in order of definition.
const TItems kThree = {{"Area", {"a1", "a2"}}, {"Move", {"m1"}}, {"Draw", {}}};

const TCase kCases[] = {
    {"AddAppendsANameWithAnEmptyText",
     {{"Area", {"a1"}}},
     [](TItemList& l) { l.AddItem("Move"); },
     {{"Area", {"a1"}}, {"Move", {}}}},
    {"DuplicateNamesKeepTheirOwnTexts",
     {{"Area", {"first"}}},
     [](TItemList& l) { l.SetItemText(l.AddItem("Area"), {"second"}); },
     {{"Area", {"first"}}, {"Area", {"second"}}}},
    {"AnyNameIsKeptAsItIs",
     {},
     [](TItemList& l) { l.AddItem(" class= x \t"); },
     {{" class= x \t", {}}}},
    {"RenameKeepsTheText",
     kThree,
     [](TItemList& l) { l.RenameItem(1, "Resize"); },
     {{"Area", {"a1", "a2"}}, {"Resize", {"m1"}}, {"Draw", {}}}},
    {"DeleteInTheMiddleMovesLaterItemsWithTheirTexts",
     kThree,
     [](TItemList& l) { l.DeleteItem(1); },
     {{"Area", {"a1", "a2"}}, {"Draw", {}}}},
    {"DeleteTheOnlyItemLeavesAnEmptyList",
     {{"Area", {"a1"}}},
     [](TItemList& l) { l.DeleteItem(0); },
     {}},
    {"DeleteOutsideTheListDoesNothing", kThree,
     [](TItemList& l) {
       // With three items, -1 and 3 are the nearest indexes outside the valid 0 to 2.
       l.DeleteItem(-1);
       l.DeleteItem(3);
     },
     kThree},
    {"ExchangeSwapsNamesAndTextsTogether",
     kThree,
     [](TItemList& l) { EXPECT_TRUE(l.ExchangeItems(0, 1)); },
     {{"Move", {"m1"}}, {"Area", {"a1", "a2"}}, {"Draw", {}}}},
    {"UpOnTheFirstDoesNothing", kThree, [](TItemList& l) { EXPECT_FALSE(l.ExchangeItems(0, -1)); },
     kThree},
    {"DownOnTheLastDoesNothing", kThree, [](TItemList& l) { EXPECT_FALSE(l.ExchangeItems(2, 3)); },
     kThree},
    {"SetTextReplacesTheWholeTextOfOneItem",
     kThree,
     [](TItemList& l) { l.SetItemText(0, {"new"}); },
     {{"Area", {"new"}}, {"Move", {"m1"}}, {"Draw", {}}}},
};

TEST(ItemListTest, OperationsTable) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    auto list = Make(c.before);
    c.operation(list);
    EXPECT_EQ(Contents(list), c.after);
  }
}

TEST(ItemListTest, The513thAddIsRefusedAndChangesNothing) {
  TItemList list(TItemKind::ikEvents);
  // Each add must return its own position, so the names run from e0 to e511.
  for (int i = 0; i < TItemList::kMaxItems; ++i)
    ASSERT_EQ(list.AddItem("e" + std::to_string(i)), i);
  EXPECT_EQ(list.Count(), 512);
  EXPECT_EQ(list.AddItem("one too many"), -1);
  EXPECT_EQ(list.Count(), 512);
  EXPECT_EQ(list.Texts.size(), 512u);
  EXPECT_EQ(list.Names.back(), "e511");
  // Room again after a delete.
  list.DeleteItem(0);
  // 511 items are left, at 0 to 510, so the new one lands at 511.
  EXPECT_EQ(list.AddItem("again"), 511);
}

// A name without its text (a list changed past its operations) stops the program at
// the next use of the list, in the builds the tests run in.
TEST(ItemListDeathTest, NamesAndTextsOfUnequalLengthAreCaught) {
  TItemList list(TItemKind::ikFunctions);
  list.AddItem("Area");
  // Going straight to the vector leaves two names and one text.
  list.Names.push_back("Move");
  EXPECT_DEATH(list.Count(), "Names.size\\(\\) == Texts.size\\(\\)");
}

}  // namespace

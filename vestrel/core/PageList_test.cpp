/*
 * Checks the page list mainly by comparing whole states: Make builds a list, an operation runs,
 * and Entries turns the result back into values that are compared along with the selection. Two
 * tables hold named cases for operations on one entry and on several; the other tests cover return
 * values, restoring, sorting, the size limit, the common folder and leftover flags. The last one
 * expects the process to die at an assertion.
 */
#include "PageList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One entry as a test sees it: path, comment, Index flag.
struct TEntry {
  std::string path;
  std::string comment;
  bool flag = false;
  bool operator==(const TEntry&) const = default;
};

// GoogleTest prints the operands of a failed EXPECT_EQ with this; without it the message would
// show raw bytes.
std::ostream& operator<<(std::ostream& out, const TEntry& e) {
  return out << "{" << e.path << ", \"" << e.comment << "\", " << (e.flag ? "on" : "off") << "}";
}

// Comments and flags are set after the paths are in, because AppendPage creates both blank and the
// setters pass over positions not yet listed. `selected` is written unchecked; -1 stands for no
// selection.
TPageList Make(const std::vector<TEntry>& entries, int selected) {
  TPageList list;
  for (const auto& e : entries) list.AppendPage(e.path);
  for (int i = 0; i < list.Count(); ++i) {
    list.SetComment(i, entries[static_cast<std::size_t>(i)].comment);
    list.SetIndexFlag(i, entries[static_cast<std::size_t>(i)].flag);
  }
  list.Selected = selected;
  return list;
}

std::vector<TEntry> Entries(const TPageList& list) {
  std::vector<TEntry> entries;
  for (int i = 0; i < list.Count(); ++i)
    entries.push_back({list.Paths[static_cast<std::size_t>(i)],
                       list.Comments[static_cast<std::size_t>(i)], list.IndexFlag(i)});
  return entries;
}

struct TOperationCase {
  const char* name;
  std::vector<TEntry> before;
  int selectedBefore;
  std::function<void(TPageList&)> operation;
  std::vector<TEntry> after;
  int selectedAfter;
};

// Set and clear flags alternate across A, B and C, so exchanging neighbours without their flags
// would give a different list.
const TEntry A{"/h/a.htm", "first", true};
const TEntry B{"/h/b.htm", "", false};
const TEntry C{"/h/c.htm", "third", true};

TEST(PageListTest, OperationsMoveFlagsAndCommentsWithTheirEntries) {
  const auto remove = [](TPageList& l) { l.RemovePage(); };
  const auto up = [](TPageList& l) { l.MovePageUp(); };
  const auto down = [](TPageList& l) { l.MovePageDown(); };
  const auto add = [](TPageList& l) { EXPECT_TRUE(l.AddPage("/h/a.htm")); };
  const TOperationCase cases[] = {
      {"remove first: the flags behind move up", {A, B, C}, 0, remove, {B, C}, 1},
      {"remove in the middle selects the last entry", {A, B, C}, 1, remove, {A, C}, 1},
      {"remove the last", {A, B, C}, 2, remove, {A, B}, 1},
      {"remove the only entry leaves no selection", {A}, 0, remove, {}, -1},
      {"remove without selection", {A, B}, -1, remove, {A, B}, -1},
      {"up exchanges path, comment and flag", {A, B, C}, 2, up, {A, C, B}, 1},
      {"up on the first entry", {A, B}, 0, up, {A, B}, 0},
      {"up without selection", {A, B}, -1, up, {A, B}, -1},
      {"down exchanges path, comment and flag", {A, B, C}, 0, down, {B, A, C}, 1},
      {"down on the last entry", {A, B}, 1, down, {A, B}, 1},
      {"down without selection", {A, B}, -1, down, {A, B}, -1},
      {"add the same path twice: two entries",
       {{"/h/a.htm", "x", true}},
       -1,
       add,
       {{"/h/a.htm", "x", true}, {"/h/a.htm", "", false}},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPageList list = Make(c.before, c.selectedBefore);
    c.operation(list);
    EXPECT_EQ(Entries(list), c.after);
    EXPECT_EQ(list.Selected, c.selectedAfter);
  }
}

const TEntry D{"/h/d.htm", "", true};

TEST(PageListTest, SeveralEntriesMoveAndGoTogetherWithTheirMarks) {
  const auto move = [](std::vector<int> rows, int before) {
    // Captures by value: `rows` and `before` are gone when the stored operation runs.
    return [=](TPageList& l) { l.MovePages(rows, before); };
  };
  const auto remove = [](std::vector<int> rows) {
    return [=](TPageList& l) { l.RemovePages(rows); };
  };
  const auto shift = [](std::vector<int> rows, bool up) {
    return [=](TPageList& l) { l.ShiftPages(rows, up); };
  };
  // Rows {3, 1} before 0 become {1, 3}, so B and D land at 0 and 1 ahead of A and C, and the
  // selection on B goes from 1 to 0. Shifting {0, 1} down handles row 1 first: B passes C, then A
  // passes C, which gives C, A, B, D.
  const TOperationCase cases[] = {
      {"the last to the top", {A, B, C, D}, 3, move({3}, 0), {D, A, B, C}, 0},
      {"the first to the bottom", {A, B, C, D}, 0, move({0}, 4), {B, C, D, A}, 3},
      {"two apart to the top, in their order", {A, B, C, D}, 1, move({3, 1}, 0), {B, D, A, C}, 0},
      {"a group before an entry behind it", {A, B, C, D}, 0, move({0, 1}, 3), {C, A, B, D}, 1},
      {"the selection outside the group follows its entry",
       {A, B, C, D},
       2,
       move({3}, 0),
       {D, A, B, C},
       3},
      {"onto itself: nothing moves", {A, B, C}, 1, move({1}, 1), {A, B, C}, 1},
      {"rows out of the list are passed over", {A, B}, 0, move({5, -1}, 0), {A, B}, 0},
      {"shift up: each past its neighbour", {A, B, C, D}, 3, shift({1, 3}, true), {B, A, D, C}, 2},
      {"shift up: a group at the top stays, the one behind it too",
       {A, B, C, D},
       0,
       shift({0, 1, 3}, true),
       {A, B, D, C},
       0},
      {"shift down: the neighbour goes round the group",
       {A, B, C, D},
       0,
       shift({0, 1}, false),
       {C, A, B, D},
       1},
      {"shift down at the bottom: nothing", {A, B, C}, 2, shift({2}, false), {A, B, C}, 2},
      {"remove two apart selects the last", {A, B, C, D}, 0, remove({2, 0, 2}), {B, D}, 1},
      {"remove all leaves no selection", {A, B}, 0, remove({0, 1}), {}, -1},
      {"remove nothing valid", {A, B}, 1, remove({7}), {A, B}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPageList list = Make(c.before, c.selectedBefore);
    c.operation(list);
    EXPECT_EQ(Entries(list), c.after);
    EXPECT_EQ(list.Selected, c.selectedAfter);
  }
}

// The first call gives C, D, A, B. The next two put a group before itself and an entry before its
// own successor, where it already stands, and so return nothing.
TEST(PageListTest, MovePagesTellsWhereTheEntriesWentOrNothingWhenNoneMoved) {
  TPageList list = Make({A, B, C, D}, -1);
  EXPECT_EQ(list.MovePages({2, 3}, 0), (std::vector<int>{0, 1}));
  EXPECT_EQ(list.MovePages({0, 1}, 0), std::vector<int>{});
  EXPECT_EQ(list.MovePages({0}, 1), std::vector<int>{});
}

TEST(PageListTest, RemovedEntriesComeBackWhereTheyWereWithTheirMarks) {
  TPageList list = Make({A, B, C, D}, 0);
  const auto removed = list.RemovePages({0, 2, 3});
  EXPECT_EQ(removed, (std::vector<TRemovedPage>{{0, {A.path, A.comment, true}},
                                                {2, {C.path, C.comment, true}},
                                                {3, {D.path, "", true}}}));
  EXPECT_EQ(Entries(list), std::vector<TEntry>{B});
  // Only B is left here. A goes back to 0, then C to 2 and D to 3; each position fits because the
  // ones before it are already filled. The selection ends on D, the last restored.
  list.RestorePages(removed);
  EXPECT_EQ(Entries(list), (std::vector<TEntry>{A, B, C, D}));
  EXPECT_EQ(list.Selected, 3);
}

// Of 10000 entries two are removed and one is appended, so 9999 remain and there is room for one.
// The entry of row 0 goes back and is selected; the second is refused, and the new page stays
// last.
TEST(PageListTest, RestoredEntriesStopAtTheLimit) {
  TPageList list;
  for (int i = 0; i < TPageList::kMaxFiles; ++i) list.AppendPage("/h/p.htm");
  auto removed = list.RemovePages({0, 1});
  list.AppendPage("/h/new.htm");
  list.RestorePages(removed);
  EXPECT_EQ(list.Count(), TPageList::kMaxFiles);
  EXPECT_EQ(list.Paths.back(), "/h/new.htm");
  EXPECT_EQ(list.Selected, 0);
}

// upperA and A fold to the same key, and upperA stands first in the list, so it stays ahead. The
// old positions come out in the order {1, 3, 2, 0}.
TEST(PageListTest, SortKeepingMarksCarriesCommentsAndFlagsAndTheSelection) {
  const TEntry upperA{"/h/A.htm", "upper", false};
  TPageList list = Make({C, upperA, B, A}, 2);
  list.SortPagesKeepingMarks();
  EXPECT_EQ(Entries(list), (std::vector<TEntry>{upperA, A, B, C}));
  EXPECT_EQ(list.Selected, 2);  // B went with its entry
  for (int i = 4; i < TPageList::kMaxFiles; ++i) ASSERT_FALSE(list.IndexFlag(i)) << i;
}

TEST(PageListTest, RemovedEntryLeavesNoFlagBehindInTheFreedSlot) {
  // A slot past the end must not resurface as the flag of the next appended page.
  TPageList list = Make({A, B, C}, 0);
  // The flags of B and C are copied to slots 0 and 1, while slot 2 still holds C's set flag until
  // AppendPage clears it.
  list.RemovePage();
  list.AppendPage("/h/d.htm");
  EXPECT_EQ(Entries(list), (std::vector<TEntry>{B, C, {"/h/d.htm", "", false}}));
}

TEST(PageListTest, SortOrdersWithoutRegardToCaseAndClearsCommentsAndFlags) {
  TPageList list = Make({{"/h/b.htm", "b", true},
                         {"/h/A.htm", "A", true},
                         {"/h/c.htm", "", false},
                         {"/h/a.htm", "a", true}},
                        1);
  list.SortPages();
  // "A.htm" and "a.htm" compare equal: they keep their order.
  EXPECT_EQ(list.Paths, (std::vector<std::string>{"/h/A.htm", "/h/a.htm", "/h/b.htm", "/h/c.htm"}));
  EXPECT_EQ(list.Comments, (std::vector<std::string>(4, "")));
  for (int i = 0; i < TPageList::kMaxFiles; ++i) ASSERT_FALSE(list.IndexFlag(i)) << i;
  // The number is kept, not the entry: 1 stood for A.htm before and stands for a.htm now.
  EXPECT_EQ(list.Selected, 1);
}

// Two pairs that differ only in case are interleaved; upper case comes first in one and second in
// the other, so only list order can decide.
TEST(PageListTest, SortKeepsEqualPathsInTheirOrderWhateverTheirCase) {
  TPageList list;
  for (const char* path : {"/h/X.htm", "/h/b.htm", "/h/x.htm", "/h/B.htm"}) list.AppendPage(path);
  list.SortPages();
  EXPECT_EQ(list.Paths, (std::vector<std::string>{"/h/b.htm", "/h/B.htm", "/h/X.htm", "/h/x.htm"}));
  EXPECT_EQ(list.Selected, -1);
}

TEST(PageListTest, HoldsTenThousandEntriesAtMost) {
  TPageList list;
  // Fills positions 0 to 9998 and leaves room for exactly one more.
  for (int i = 0; i < TPageList::kMaxFiles - 1; ++i)
    ASSERT_TRUE(list.AppendPage("/h/p" + std::to_string(i) + ".htm"));
  // Set on the last filled position, to check below that the flag survives the final page and the
  // refused additions.
  list.SetIndexFlag(TPageList::kMaxFiles - 2, true);
  EXPECT_TRUE(list.AddPage("/h/last.htm"));  // the 10000th
  EXPECT_EQ(list.Selected, TPageList::kMaxFiles - 1);
  EXPECT_FALSE(list.AddPage("/h/more.htm"));
  EXPECT_FALSE(list.AppendPage("/h/more.htm"));
  EXPECT_EQ(list.Count(), TPageList::kMaxFiles);
  EXPECT_EQ(list.Paths.back(), "/h/last.htm");
  EXPECT_EQ(list.Selected, TPageList::kMaxFiles - 1);
  EXPECT_TRUE(list.IndexFlag(TPageList::kMaxFiles - 2));
  EXPECT_FALSE(list.IndexFlag(TPageList::kMaxFiles - 1));
}

// Where a new index of the list belongs: the deepest folder that holds every page.
TEST(PageListTest, TheFolderOfThePagesIsTheDeepestThatHoldsThemAll) {
  // doc and docs are different components, so that case stops at /h; /h and /srv share just the
  // root, which counts as no folder.
  const struct {
    const char* name;
    std::vector<std::string> paths;
    std::string folder;
  } cases[] = {
      {"no pages", {}, ""},
      {"one page", {"/h/doc/a.htm"}, "/h/doc"},
      {"pages of one folder and below it", {"/h/doc/a.htm", "/h/doc/sub/b.htm"}, "/h/doc"},
      {"sibling folders", {"/h/doc/x/a.htm", "/h/doc/y/b.htm", "/h/doc/x/c.htm"}, "/h/doc"},
      {"a folder that only begins alike", {"/h/doc/a.htm", "/h/docs/b.htm"}, "/h"},
      {"only the root in common", {"/h/a.htm", "/srv/b.htm"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPageList list;
    for (const auto& path : c.paths) list.AppendPage(path);
    EXPECT_EQ(list.FolderOfPages(), c.folder);
  }
}

TEST(PageListTest, ClearEmptiesEverything) {
  TPageList list = Make({A, B, C}, 2);
  list.ClearPages();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(list.Comments.empty());
  EXPECT_EQ(list.Selected, -1);
  list.AppendPage("/h/x.htm");
  EXPECT_FALSE(list.IndexFlag(0));
}

TEST(PageListTest, FlagsAndCommentsOutsideTheListAreNotStored) {
  TPageList list = Make({A}, 0);
  // Position 1 is one past the end and -1 is before the start; Valid refuses both, so the setters
  // write nothing.
  list.SetIndexFlag(1, true);
  list.SetIndexFlag(-1, true);
  list.SetComment(1, "lost");
  list.SetComment(-1, "lost");
  EXPECT_EQ(Entries(list), std::vector<TEntry>{A});
  list.AppendPage("/h/b.htm");
  EXPECT_FALSE(list.IndexFlag(1));
}

// A path without its comment stops the program at the next use of the list, in the
// builds the tests run in.
TEST(PageListDeathTest, PathsAndCommentsOfUnequalLengthAreCaught) {
  TPageList list;
  list.AppendPage("/h/a.htm");
  // Goes round AppendPage through the public member, leaving two paths and one comment.
  list.Paths.push_back("/h/b.htm");
  // The call runs in a child process whose error output must match the pattern, here the
  // expression that assert prints. With NDEBUG defined there is no assert to die at.
  EXPECT_DEATH(list.Count(), "Paths.size\\(\\) == Comments.size\\(\\)");
}

}  // namespace

/*
 * Checks the text, the exact storage size and the failure flag of TSS_String after single
 * operations and short chains of them. Most operations run from a table, each on a new buffer with
 * the default 32 bytes. The failure test swaps the allocator for one with a limit, kept in a
 * global because TReallocate is a plain function pointer and cannot carry state. That limit has to
 * be set before the first buffer using it is built.
 */
#include "Ss_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Storage that runs out: every reallocation to more than `gLimit` bytes fails.
std::size_t gLimit = 0;
// Returns null without touching the block, as TReallocate demands, so the old text stays valid.
// The limit applies to the whole new size, not to the growth.
void* LimitedRealloc(void* block, std::size_t n) {
  return n > gLimit ? nullptr : std::realloc(block, n);
}

TEST(SsStringTest, NewBufferHoldsTheEmptyTextInDefaultSize) {
  TSS_String s;
  EXPECT_EQ(s.Text(), "");
  EXPECT_EQ(s.Capacity(), 32);
  // Size equals the storage only at the start: SetSize alone changes it, while an append that
  // grows the buffer moves Capacity.
  EXPECT_EQ(s.Size(), 32);
  EXPECT_FALSE(s.Failed());
  EXPECT_TRUE(s.ThrowOnError);
}

// Each case: an operation on a buffer, the text and the storage it leaves.
struct Case {
  const char* name;
  // Called once on a new buffer; the comma operator chains several steps in one lambda.
  std::function<void(TSS_String&)> run;
  std::string text;
  // In bytes with the terminator: 31 characters need 32.
  int capacity;
};

TEST(SsStringTest, OperationsGiveTextAndExactStorage) {
  const std::string a31(31, 'a');
  const std::string b40(40, 'b');
  const std::string c24 = "abcdefghijklmnopqrstuvwx";
  // Append and Assign ask for the text's length plus 1, AppendInt for the length plus 12 whatever
  // the number of digits. So 31 characters and the value 7 give 31 + 12 = 43 bytes for a text of
  // 32 characters. A request that already fits changes nothing, which is why "xy" stays in 41
  // bytes.
  const Case cases[] = {
      {"31 characters fit the default storage", [&](TSS_String& s) { s.Append(a31); }, a31, 32},
      {"a 32nd character grows to exactly 33 bytes",
       [&](TSS_String& s) { s.Append(a31).Append("a"); }, a31 + "a", 33},
      {"assign of 40 characters gives 41 bytes", [&](TSS_String& s) { s.Assign(b40); }, b40, 41},
      {"assign of a shorter text keeps the storage",
       [&](TSS_String& s) { s.Assign(b40), s.Assign("xy"); }, "xy", 41},
      {"assign stops at a zero byte", [](TSS_String& s) { s = std::string_view("ab\0cd", 5); },
       "ab", 32},
      {"SetSize 2047 with truncate on a new buffer", [](TSS_String& s) { s.SetSize(2047, true); },
       "", 2047},
      {"SetSize 5 with truncate keeps four letters",
       [](TSS_String& s) { s = "abcdefgh", s.SetSize(5, true); }, "abcd", 5},
      {"SetSize without truncate shrinks to the size asked",
       [](TSS_String& s) { s.SetSize(500, true), s = "0123456789", s.SetSize(100, false); },
       "0123456789", 100},
      {"SetSize without truncate never goes below the text",
       [](TSS_String& s) { s = std::string(150, 'z'), s.SetSize(100, false); },
       std::string(150, 'z'), 151},
      {"Resize below the text cuts it and keeps it terminated",
       [](TSS_String& s) { s = "abcdefgh", s.Resize(4); }, "abc", 4},
      {"Delete to the end with a count of 10000",
       [&](TSS_String& s) { s = c24, s.Delete(20, 10000); }, c24.substr(0, 20), 32},
      {"Delete in the middle", [](TSS_String& s) { s = "abcdef", s.Delete(1, 2); }, "adef", 32},
      {"Delete of count 0", [](TSS_String& s) { s = "abcdef", s.Delete(3, 0); }, "abcdef", 32},
      {"Delete from -1", [](TSS_String& s) { s = "abcdef", s.Delete(-1, 2); }, "abcdef", 32},
      {"Delete at the length", [](TSS_String& s) { s = "abcdef", s.Delete(6, 1); }, "abcdef", 32},
      {"AppendInt of 0", [](TSS_String& s) { s.AppendInt(0); }, "0", 32},
      {"AppendInt of -15", [](TSS_String& s) { s += -15; }, "-15", 32},
      {"AppendInt of 12 after #", [](TSS_String& s) { s = "#", s += 12; }, "#12", 32},
      {"AppendInt of the lowest value", [](TSS_String& s) { s.AppendInt(-2147483647 - 1); },
       "-2147483648", 32},
      {"AppendInt grows by 12 bytes when they are missing",
       [&](TSS_String& s) { s = a31, s.AppendInt(7); }, a31 + "7", 43},
      {"append of a part of itself", [](TSS_String& s) { s = "abc", s.Append(s.Text()); }, "abcabc",
       32},
      {"assignment from another buffer",
       [](TSS_String& s) {
         // Destroyed when the lambda returns, before the text is checked, so `s` must hold its own
         // copy of the characters.
         TSS_String other;
         other = "other text";
         s = other;
       },
       "other text", 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSS_String s;
    c.run(s);
    EXPECT_EQ(s.Text(), c.text);
    EXPECT_EQ(s.Capacity(), c.capacity);
    EXPECT_FALSE(s.Failed());
  }
}

TEST(SsStringTest, SetSizeRemembersTheSizeAskedFor) {
  TSS_String s;
  s = std::string(150, 'z');
  s.SetSize(100, false);
  // The 150 characters do not fit in 100 bytes, so the storage stays at 151, yet Size records the
  // 100.
  EXPECT_EQ(s.Size(), 100);
}

TEST(SsStringTest, FindGivesTheFirstPositionOrMinusOne) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {{"a{=}", 1}, {"{=}b", 0}, {"abc", -1}, {"x{=}y{=}", 1}, {"", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TSS_String s;
    s = c.text;
    EXPECT_EQ(s.Find("{=}"), c.expected);
  }
}

// Each operation that needs more storage than the allocator gives.
TEST(SsStringTest, FailedAllocationThrowsOrFlagsAndKeepsTheText) {
  // From a text of 24 characters these ask for 24 + 40 + 1 = 65, 41, 24 + 12 = 36, 100 and 100
  // bytes, all above the limit of 32. SetSize without truncate gets as far as the allocator
  // because 24 is less than 100.
  const std::function<void(TSS_String&)> growers[] = {
      [](TSS_String& s) { s.Append(std::string(40, 'x')); },
      [](TSS_String& s) { s.Assign(std::string(40, 'x')); },
      [](TSS_String& s) { s.AppendInt(123456789); },
      [](TSS_String& s) { s.SetSize(100, true); },
      [](TSS_String& s) { s.SetSize(100, false); },
  };
  // Just enough for the constructor's default storage; with a lower limit the constructor itself
  // would throw.
  gLimit = 32;
  for (std::size_t i = 0; i < std::size(growers); ++i) {
    SCOPED_TRACE(i);
    TSS_String throwing(&LimitedRealloc);
    throwing = "twenty-four characters!!";
    EXPECT_THROW(growers[i](throwing), ESS_String_Error);
    EXPECT_TRUE(throwing.Failed());
    // Resize stores the new block and capacity only after the allocation succeeded, so a failure
    // leaves both as they were.
    EXPECT_EQ(throwing.Text(), "twenty-four characters!!");
    EXPECT_EQ(throwing.Capacity(), 32);

    TSS_String quiet(&LimitedRealloc);
    // Switched off only after construction, so the constructor's own allocation still runs with
    // throwing on.
    quiet.ThrowOnError = false;
    quiet = "twenty-four characters!!";
    EXPECT_NO_THROW(growers[i](quiet));
    EXPECT_TRUE(quiet.Failed());
    EXPECT_EQ(quiet.Text(), "twenty-four characters!!");
    EXPECT_EQ(quiet.Capacity(), 32);

    // The next operation that gets its storage clears the flag.
    quiet.Append("x");
    // The append needed 24 + 1 + 1 = 26 bytes, which the 32 already held cover, so Reserve
    // returned without calling Resize and the flag was not touched.
    EXPECT_EQ(quiet.Text(), "twenty-four characters!!x");
    // Goes through Resize even though the size stays the same, and Resize clears the flag before
    // it asks for storage.
    quiet.SetSize(32, true);
    EXPECT_FALSE(quiet.Failed());
  }
}

}  // namespace

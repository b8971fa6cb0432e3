// What the import says about what it did and what it could not do.

#include "ImportWording.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Compares whole sentences, so the order of the clauses, their separators and the plural forms are
// all held fixed. A change of wording in ImportSummary has to be made here as well.
TEST(ImportWordingTest, TheSummaryNamesEachDeclarationGoneFromTheHeader) {
  struct TCase {
    const char* name;
    TMergeOutcome outcome;
    const char* summary;
  };
  TMergeOutcome everything;
  // The values stand for functions, properties and events in that order. The zero checks that a
  // kind with nothing added leaves no "0 events" behind.
  everything.added = {2, 1, 0};
  everything.updatedDeclarations = 1;
  everything.refreshedComments = 2;
  everything.goneDeclarations = {"bool wait(int ms)", "void start(int speed)"};
  everything.gone = {"Area"};
  TMergeOutcome oneGone;
  // With no clause before it, the overload text must start without a separator.
  oneGone.goneDeclarations = {"bool wait(int ms)"};
  const TCase cases[] = {
      {"every part", everything,
       "Add 2 functions, 1 property; update 1 declaration; update 2 comments; "
       "overload gone: bool wait(int ms); "
       "overload gone: void start(int speed); 1 item no longer in the header"},
      {"only an overload gone", oneGone, "overload gone: bool wait(int ms)"},
      {"nothing", {}, "Nothing to add or update"},
  };
  // The case name is printed on a mismatch, and EXPECT_EQ lets the remaining cases run.
  for (const auto& c : cases) EXPECT_EQ(ImportSummary(c.outcome), c.summary) << c.name;
}

// The same read result is asked twice, first with missingInclude empty and then filled, so that
// field alone accounts for the change of sentence.
TEST(ImportWordingTest, AMissingIncludeIsTheReasonWhenThereIsOne) {
  THeaderImport read;
  EXPECT_EQ(NoClassMessage("/h/frame.h", read), "No class is defined in /h/frame.h");
  read.missingInclude = "wx/setup.h";
  EXPECT_EQ(NoClassMessage("/h/frame.h", read),
            "'wx/setup.h' not found: give the library's include folders with --include, or a "
            "compile_commands.json");
  // The names passed in do not appear in the sentence; only their number does.
  EXPECT_EQ(SpecializationsMessage({"Box<int>", "Box<T *>"}),
            "2 class template specializations passed over: only the primary template of a class "
            "is imported");
}

TEST(ImportWordingTest, AFileThatCannotBeReadIsNamedWithTheSystemsReasonOrWhatItIs) {
  struct TCase {
    THeaderFailure failure;
    int code;
    const char* reason;
  };
  // The first two texts are the system's own English wording, so these cases depend on how the
  // platform words its errors. Code 0 has no system text and takes the fixed phrase, while the
  // parser's 4 is printed as a plain number.
  const TCase cases[] = {
      {THeaderFailure::Unreadable, ENOENT, "No such file or directory"},
      {THeaderFailure::Unreadable, EACCES, "Permission denied"},
      {THeaderFailure::Unreadable, 0, "not a file that can be read"},
      {THeaderFailure::Parser, 4, "the C++ parser could not read it (error 4)"},
  };
  for (const auto& c : cases) {
    THeaderImport read;
    read.failure = c.failure;
    read.failureCode = c.code;
    EXPECT_EQ(HeaderFailureReason(read), c.reason);
  }
  // The message for an -include file must give the same reasons as the table above, for a system
  // error and for 0 alike.
  EXPECT_EQ(UnreadableIncludeMessage({"/p/config.h", ENOENT}),
            "Cannot read the -include file /p/config.h: No such file or directory");
  EXPECT_EQ(UnreadableIncludeMessage({"/dev/zero", 0}),
            "Cannot read the -include file /dev/zero: not a file that can be read");
}

TEST(ImportWordingTest, AClassNotFoundIsLookedForInTheHeaderOrTheHeaders) {
  // One header is named by its path; with two, the sentence falls back to "the headers".
  EXPECT_EQ(NoSuchClassMessage("QTimer", {"/q/qtimer.h"}), "No class QTimer in /q/qtimer.h");
  EXPECT_EQ(NoSuchClassMessage("QTimer", {"/q/a.h", "/q/b.h"}), "No class QTimer in the headers");
  EXPECT_EQ(ChooseClassMessage({"QTimer", "geo::TCircle"}),
            "Choose a class with --class: QTimer, geo::TCircle");
}

}  // namespace

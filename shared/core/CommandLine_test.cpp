/*
 * Runs lists of words through ParseCommandLine against kSyntax, a small made-up program
 * description, and compares the kind, the problem text and the kept words with what is expected.
 * The tests of the help text and of the exit statuses use the same description, so a change to
 * kSyntax changes what several tests expect. It is const: a test that needs another option or a
 * window argument changes its own copy.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using TArgs = std::vector<std::string>;
using TKind = TCommandLine::TKind;

// A program of the same shape as the real ones: a command with arguments and an
// option that follows them, a command without, and options shared or not.
const TProgramSyntax kSyntax{
    .program = "tool",
    .title = "Tool",
    .commands = {{.option = "--make", .value = "OUTPUT", .argument = "ITEM", .help = "make it"},
                 {.option = "--check", .value = "FILE", .help = "check FILE\nand say so"}},
    .options =
        {{.option = "--with", .value = "TEMPLATE", .commands = {"--make"}, .help = "w"},
         {.option = "--using", .value = "SETTINGS", .commands = {"--make", "--check"}, .help = "u"},
         {.option = "--note",
          .value = "COMMENT",
          .commands = {"--make"},
          .follows = "ITEM",
          .help = "n"}},
};

// Each row is parsed on its own and must give exactly this problem. Where a row could be faulted
// twice, it fixes which fault is named: in "--make --with t" the missing OUTPUT is reported, not
// the option after it. The texts carry neither the program's name nor a line end, since
// AnswerCommandLine adds both.
TEST(CommandLineTest, WrongCommandLinesNameTheFirstProblem) {
  const struct {
    TArgs args;
    std::string problem;
  } cases[] = {
      {{"--bogus"}, "unexpected argument: --bogus"},
      {{"stray"}, "unexpected argument: stray"},
      {{"--help", "extra"}, "unexpected argument: extra"},
      {{"--help", "--version"}, "unexpected argument: --version"},
      {{"--check", "f", "--version"}, "unexpected argument: --version"},
      {{"--make"}, "--make needs an OUTPUT"},
      {{"--check"}, "--check needs a FILE"},
      // A value that is one of the options is a forgotten value, not a file.
      {{"--make", "--with", "t"}, "--make needs an OUTPUT"},
      {{"--make", "o", "--with"}, "--with needs a TEMPLATE"},
      {{"--make", "o", "--note", "c"}, "--note must follow an ITEM"},
      {{"--make", "o", "i", "--note", "c", "--note", "d"}, "unexpected argument: --note"},
      {{"--make", "o", "--with", "a", "--with", "b"}, "unexpected argument: --with"},
      {{"--make", "o", "--check", "f"}, "unexpected argument: --check"},
      {{"--check", "f", "--with", "t"}, "unexpected argument: --with"},
      {{"--check", "f", "item"}, "unexpected argument: item"},
      {{"--make", "o", "--unknown"}, "unexpected argument: --unknown"},
      // Options without a command say which commands they need.
      {{"--with", "t"}, "--with needs --make OUTPUT"},
      {{"--using", "s"}, "--using needs --make OUTPUT or --check FILE"},
      {{"i", "--note", "c"}, "--note needs --make OUTPUT"},
  };
  for (const auto& c : cases) {
    // Only the first two words are shown, so rows that begin with "--make o" share a trace and are
    // told apart by their problem text. A row needs at least one word, because front() of an empty
    // vector is undefined.
    SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
    const auto line = ParseCommandLine(kSyntax, c.args);
    EXPECT_EQ(line.kind, TKind::Wrong);
    EXPECT_EQ(line.problem, c.problem);
  }
}

TEST(CommandLineTest, ABatchCommandKeepsItsWordsInOrderAndAsGiven) {
  // Options come before or after the command; --note belongs to the ITEM before it;
  // a value that starts with "--" but is no option is taken as it is, and so are
  // bytes that are not UTF-8.
  const auto line =
      ParseCommandLine(kSyntax, {"--using", "s.ini", "--make", "out\xE9.html", "a", "--note",
                                 "--first--", "b", "-", "--with", "t.html"});
  // Stops here when the parse fails, with the problem printed, since the checks below only make
  // sense for a batch line.
  ASSERT_EQ(line.kind, TKind::Batch) << line.problem;
  EXPECT_EQ(line.command, "--make");
  EXPECT_EQ(line.value, "out\xE9.html");
  EXPECT_EQ(line.Option("--using"), "s.ini");
  EXPECT_EQ(line.Option("--with"), "t.html");
  // --note was given, but after the argument "a": it is found there and not among the options of
  // the command.
  EXPECT_EQ(line.Option("--note"), std::nullopt);
  // Must hold before the arguments are indexed. A lone "-" counts as the third one, and "--with"
  // after it still goes to the command, because that option has no `follows`.
  ASSERT_EQ(line.arguments.size(), 3u);
  EXPECT_EQ(line.arguments[0].text, "a");
  EXPECT_EQ(line.arguments[0].Option("--note"), "--first--");
  EXPECT_EQ(line.arguments[1].text, "b");
  EXPECT_EQ(line.arguments[1].Option("--note"), std::nullopt);
  EXPECT_EQ(line.arguments[2].text, "-");
}

TEST(CommandLineTest, ARepeatableOptionKeepsEveryValueAndAOneArgumentCommandOneArgument) {
  TProgramSyntax syntax = kSyntax;
  syntax.commands.push_back({.option = "--read",
                             .value = "HEADER",
                             .argument = "DOCUMENT",
                             .help = "r",
                             .oneArgument = true});
  syntax.options.push_back({.option = "--include",
                            .value = "DIR",
                            .commands = {"--read"},
                            .help = "i",
                            .repeatable = true});
  // One --include stands before the argument and one after it; both must end up in the same list,
  // in the order given.
  const auto line =
      ParseCommandLine(syntax, {"--read", "h", "--include", "a", "doc", "--include", "b"});
  ASSERT_EQ(line.kind, TKind::Batch) << line.problem;
  EXPECT_EQ(line.Options("--include"), (std::vector<std::string>{"a", "b"}));
  // Asked for a single value, a repeated option gives its first.
  EXPECT_EQ(line.Option("--include"), "a");
  EXPECT_EQ(ParseCommandLine(syntax, {"--read", "h", "d1", "d2"}).problem,
            "unexpected argument: d2");
  // The match runs from the indent to the line end, so nothing may follow DOCUMENT: a command with
  // oneArgument has no " ..." there, while the repeatable option has its "..." after the bracket.
  EXPECT_NE(UsageText(syntax).find("  tool --read HEADER [--include DIR]... DOCUMENT\n"),
            std::string::npos)
      << UsageText(syntax);
}

TEST(CommandLineTest, TheWindowTakesNoWordsOrItsOneArgument) {
  EXPECT_EQ(ParseCommandLine(kSyntax, {}).kind, TKind::Window);
  EXPECT_EQ(ParseCommandLine(kSyntax, {"--help"}).kind, TKind::Help);
  EXPECT_EQ(ParseCommandLine(kSyntax, {"--version"}).kind, TKind::Version);

  // kSyntax has an empty windowArgument and so refuses a stray word; with "FILE" set, the same
  // kind of word opens the window.
  TProgramSyntax withFile = kSyntax;
  withFile.windowArgument = "FILE";
  const auto one = ParseCommandLine(withFile, {"doc\xE9.ini"});
  EXPECT_EQ(one.kind, TKind::Window);
  EXPECT_EQ(one.windowArgument, "doc\xE9.ini");
  const auto two = ParseCommandLine(withFile, {"a.ini", "b.ini"});
  EXPECT_EQ(two.kind, TKind::Wrong);
  EXPECT_EQ(two.problem, "unexpected argument: b.ini");
  // An option that belongs to a command is not taken for the window's FILE.
  EXPECT_EQ(ParseCommandLine(withFile, {"--with", "t"}).kind, TKind::Wrong);
  EXPECT_NE(UsageText(withFile).find("  tool [FILE]\n"), std::string::npos);
}

// Compares the whole text, so spacing counts too. The help column follows the longest entry:
// "--using SETTINGS" has 16 characters, which with an indent of 2 and a gap of 2 puts the help at
// column 20, where the second line of a help text starts as well.
TEST(CommandLineTest, UsageTextListsEachCommandWithItsOptions) {
  EXPECT_EQ(UsageText(kSyntax),
            "Usage:\n"
            "  tool --make OUTPUT [--with TEMPLATE] [--using SETTINGS] ITEM [--note COMMENT] ...\n"
            "  tool --check FILE [--using SETTINGS]\n"
            "  tool --help | --version\n"
            "\n"
            "Without arguments Tool opens its window.\n"
            "\n"
            "  --make OUTPUT     make it\n"
            "  --check FILE      check FILE\n"
            "                    and say so\n"
            "  --with TEMPLATE   w\n"
            "  --using SETTINGS  u\n"
            "  --note COMMENT    n\n"
            "  --help            show this text\n"
            "  --version         show the version\n"
            "\n"
            "Messages go to standard error. Exit status: 0 when no message was printed,\n"
            "1 when one was, 2 for a wrong command line.\n");
}

// Status, output and error text are checked together, so a text sent to the wrong stream fails.
// Window and Batch give nullopt, which differs from 0: the program still has to run them.
TEST(CommandLineTest, AnswersHelpVersionAndWrongCommandLinesWithTheirStatus) {
  const struct {
    TArgs args;
    std::optional<int> status;
    std::string out;
    std::string err;
  } cases[] = {
      {{"--help"}, 0, UsageText(kSyntax), ""},
      {{"--version"}, 0, "tool 1.2.3\n", ""},
      {{"--bogus"}, 2, "", "tool: unexpected argument: --bogus\n" + UsageText(kSyntax)},
      {{"--check", "f"}, std::nullopt, "", ""},
      {{}, std::nullopt, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "no words" : c.args.front());
    // New streams for each row, or the text of earlier rows would be compared again.
    std::ostringstream out, err;
    EXPECT_EQ(AnswerCommandLine(kSyntax, ParseCommandLine(kSyntax, c.args), "1.2.3", out, err),
              c.status);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
  }
}

}  // namespace

/*
 * Checks the formatting of single lines by tables of input and expected output. CppRules gives
 * most cases their rules, while small rule sets made for one effect show how the passes influence
 * each other. FormatLine is checked together with the italic state it leaves behind, PrepareLine
 * by its text alone.
 */
#include "LineFormat.h"

#include <gtest/gtest.h>

namespace {

// The rules of a C++ template: three escapes, two bold words, one operator, "//"
// comments to the end of the line and "/* */" blocks.
TExportRules CppRules() {
  TExportRules rules;
  // The ampersand pair has to come first: each pair works on the result of the one before, so a
  // later ampersand pair would escape the `&` of an `&lt;` already put in.
  rules.Replacements = {{"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}};
  rules.BoldWords = {"int", "void"};
  rules.Operators = {"="};
  rules.After = "//";
  rules.BetweenStart = "/*";
  rules.BetweenEnd = "*/";
  return rules;
}

// The bold word is the very letter of the bold tag. Operators are marked before words, so the word
// pass finds that letter in the tags just put around `=` and marks it again.
TExportRules MarkLetterBRules() {
  TExportRules rules;
  rules.Operators = {"="};
  rules.BoldWords = {"B"};
  return rules;
}

struct FormatCase {
  const char* name;
  TExportRules rules;
  std::string input;
  bool italicBefore;
  std::string expected;
  bool italicAfter;
};

TEST(LineFormatTest, FormatLineMarksCodeLines) {
  const TExportRules cpp = CppRules();
  const FormatCase cases[] = {
      {"word and operator in bold", cpp, "int count = 5", false, "<B>int</B> count <B>=</B> 5",
       false},
      {"a word inside a longer word stops the word pass", cpp, "print(x); int y", false,
       "print(x); int y", false},
      {"the underscore is a word boundary", cpp, "_int_ x", false, "_<B>int</B>_ x", false},
      {"a word at the end of the line", cpp, "x = int", false, "x <B>=</B> <B>int</B>", false},
      {"a word followed by a letter at the end of the line", cpp, "x intb", false, "x intb", false},
      {"every standing occurrence of a word", cpp, "int f(int a)", false,
       "<B>int</B> f(<B>int</B> a)", false},
      {"bytes from 128 up are word boundaries", cpp, "\xE9int\xFF", false, "\xE9<B>int</B>\xFF",
       false},
      {"nothing behind the After text is bold", cpp, "a = b; // int c = d", false,
       "a <B>=</B> b; <I>// int c = d</I>", false},
      {"escapes come before the marks", cpp, "if (a < b && c) x = 1;", false,
       "if (a &lt; b &amp;&amp; c) x <B>=</B> 1;", false},
      {"an italic block opens", cpp, "/* starts int = 1", false, "<I>/* starts int = 1", true},
      {"inside the italic block no marks", cpp, "int x = 1;", true, "int x = 1;", true},
      {"the italic block closes", cpp, "ends */ int = 1", true, "ends */</I> int = 1", false},
      {"a block on one line", cpp, "x /* y */ int = 1", false, "x <I>/* y */</I> int = 1", false},
      {"an HTML line is left alone", cpp, "<HTML>a < b & /* c", false, "a < b & /* c", false},
      {"an HTML line keeps the italic block open", cpp, "<HTML>a */ b", true, "a */ b", true},
      {"<HTML> not at the start is code", cpp, "a <HTML> b", false, "a &lt;HTML&gt; b", false},
      {"an empty line stays empty", cpp, "", false, "", false},
      {"no rules change nothing", TExportRules{}, "int x = a < b; // c /* d", false,
       "int x = a < b; // c /* d", false},
      {"later passes see the marks of earlier ones", MarkLetterBRules(), "x = y", false,
       "x <<B>B</B>>=</<B>B</B>> y", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh variable for each case, because FormatLine changes the state through its reference
    // and the cases are const.
    bool italic = c.italicBefore;
    EXPECT_EQ(FormatLine(c.rules, italic, c.input), c.expected);
    EXPECT_EQ(italic, c.italicAfter);
  }
}

TEST(LineFormatTest, PrepareLineEscapesUnlessHtml) {
  TExportRules reversed;
  reversed.Replacements = {{"<", "&lt;"}, {"&", "&amp;"}};
  TExportRules growing;
  // The first pair turns three letters into six in a single pass, where searching its own output
  // would never end. The second has an empty To and so simply removes its text.
  growing.Replacements = {{"a", "aa"}, {"{=}", ""}};
  const struct {
    const char* name;
    TExportRules rules;
    std::string input;
    std::string expected;
  } cases[] = {
      {"the pairs in order", CppRules(), "TList<int> & x", "TList&lt;int&gt; &amp; x"},
      {"a later pair sees what an earlier one put in", reversed, "a<b", "a&amp;lt;b"},
      {"what a pair put in is not searched again", growing, "aaa{=}", "aaaaaa"},
      {"an HTML name is not escaped", CppRules(), "<HTML>T<x>&", "T<x>&"},
      {"no marks in a prepared line", CppRules(), "int x = 1; // y", "int x = 1; // y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PrepareLine(c.rules, c.input), c.expected);
  }
}

TEST(LineFormatTest, OperatorBehindTheAfterTextStopsItsPass) {
  // Each operator has its own pass over the line as the last one left it. The `+` marks push the
  // `#` from position 7 to 14, so the `=` pass must find it anew; its first `=` is at 18, behind
  // it.
  TExportRules rules;
  rules.Operators = {"+", "="};
  rules.After = "#";
  bool italic = false;
  // "+" before the "#" is bold; the "=" pass meets a "=" behind it first and stops.
  EXPECT_EQ(FormatLine(rules, italic, "a+b # c = d + e"), "a<B>+</B>b <I># c = d + e</I>");
}

}  // namespace

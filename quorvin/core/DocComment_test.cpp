/*
 * Pins down how a header comment becomes document lines, comparing whole vectors of lines, so that
 * a changed tag, entity or order of lines fails a case. The first test feeds raw comment text to
 * DocCommentLines, where see-also targets come out as "[[?name]]". The second starts from such a
 * line written by hand and resolves it with SeeAlsoLinked against a set of names; the third takes
 * FirstSentence over lines written by hand. No test hands one function's output to the next, so a
 * change of the line format has to be carried into the inputs of the later tests too.
 */
#include "DocComment.h"

#include <gtest/gtest.h>

namespace {

using TLinesOut = std::vector<std::string>;

// A paragraph of prose.
std::string P(const std::string& text) { return "<HTML><P class=\"prose\">" + text + "</P>"; }

// The opening of a parameter table with its heading row, left unclosed: the rows follow as lines
// of their own and "<HTML></TABLE>" ends it. FirstSentence is tested with it as well, as a table
// to pass over.
const char* const kParamTable =
    "<HTML><TABLE class=\"grid\"><TR><TH>Parameter</TH><TH>Description</TH></TR>";

// An expected string is one output line, not one source line. "Starts it." and "Twice." on two
// source lines give a single paragraph, while two @param commands give four lines: the opening
// with its headings, two rows and the close.
TEST(DocCommentTest, EachCommentStyleAndCommandBecomesHtml) {
  struct TCase {
    const char* name;
    // The text as it stands in a header, comment marks included. A doubled backslash in the
    // literal is one in the comment, so commands are tried in both spellings, "@param" and
    // "\param".
    const char* comment;
    // An empty list means no lines at all, not one empty paragraph. Lines without "<HTML>" are
    // code: "if (a < b)" is expected unescaped and "    go();" with its indentation, while the
    // same "<" in prose has to be "&lt;".
    TLinesOut lines;
  };
  // Several cases fix a boundary and need their neighbour to make sense. A "%" goes from "%map"
  // and "on_my_%clicked()" but stays in "100%d". A blank line between two @param rows keeps one
  // table, yet the dash after a blank line opens a second list. In "@a l.size()." the parentheses
  // belong to the marked word and the full stop does not. "[[nodiscard]]" gets its first bracket
  // as "&#91;", so that it cannot be read as a link by name.
  const TCase cases[] = {
      {"javadoc block", "/** Starts it. */", {P("Starts it.")}},
      {"qt block", "/*! Starts it. */", {P("Starts it.")}},
      {"triple slash", "/// Starts it.\n/// Twice.", {P("Starts it. Twice.")}},
      {"slash bang", "//! Starts it.", {P("Starts it.")}},
      {"after the member", "///< Starts it.", {P("Starts it.")}},
      {"after, qt style", "//!< Starts it.", {P("Starts it.")}},
      {"framed by rules of slashes",
       "////////////////////////////////////////\n/// \\brief Starts it.\n///\n/// Then stops.\n"
       "////////////////////////////////////////",
       {P("Starts it."), P("Then stops.")}},
      {"glibmm's marks: a titled paragraph, a name kept from linking, code in backticks, "
       "the version it came in",
       "/** @par Slot Prototype:\n * <tt>void on_my_%clicked()</tt>\n *\n"
       " * Adds a `Gtk::Image<T>`.\n *\n * @newin{3,12}\n */",
       {"<HTML><P class=\"prose\"><B>Slot Prototype:</B> void on_my_clicked()</P>",
        P("Adds a <CODE>Gtk::Image&lt;T&gt;</CODE>."),
        "<HTML><P class=\"prose\"><B>Since:</B> 3.12</P>"}},
      {"an empty comment says nothing", "/**/", {}},
      {"a picture the page lacks is left out",
       "/// It looks like this: @image html button2.png\n/// \\image latex b.eps \"B\"\n/// Then.",
       {P("It looks like this:"), P("Then.")}},
      {"a lone backtick and a percentage stay", "/// 100%d of `it", {P("100%d of `it")}},
      {"GNU's quotes stay", "/// as `begin'/`end' do", {P("as `begin'/`end' do")}},
      {"star column and blank ends",
       "/**\n * Starts it.\n *\n * Then stops.\n */",
       {P("Starts it."), P("Then stops.")}},
      {"brief and short dropped",
       "/// @brief Starts it.\n/// \\short Stops.",
       {P("Starts it."), P("Stops.")}},
      {"params as one table, a direction left out, a line that goes on",
       "/// @param msec how long\n/// \\param[in] repeat how often,\n///   at most ten",
       {kParamTable, "<HTML><TR><TD><CODE>msec</CODE></TD><TD>how long</TD></TR>",
        "<HTML><TR><TD><CODE>repeat</CODE></TD><TD>how often, at most ten</TD></TR>",
        "<HTML></TABLE>"}},
      {"a blank line between two rows keeps one table",
       "/// @param a one\n///\n/// @param b two\n///\n/// After.",
       {kParamTable, "<HTML><TR><TD><CODE>a</CODE></TD><TD>one</TD></TR>",
        "<HTML><TR><TD><CODE>b</CODE></TD><TD>two</TD></TR>", "<HTML></TABLE>", P("After.")}},
      {"tparam, retval, throw: a table each",
       "/// @tparam T the element\n/// @retval 0 none\n/// @throws std::bad_alloc out of memory\n"
       "/// @exception E other",
       {"<HTML><TABLE class=\"grid\"><TR><TH>Template parameter</TH><TH>Description</TH></TR>",
        "<HTML><TR><TD><CODE>T</CODE></TD><TD>the element</TD></TR>", "<HTML></TABLE>",
        "<HTML><TABLE class=\"grid\"><TR><TH>Return value</TH><TH>Description</TH></TR>",
        "<HTML><TR><TD><CODE>0</CODE></TD><TD>none</TD></TR>", "<HTML></TABLE>",
        "<HTML><TABLE class=\"grid\"><TR><TH>Exception</TH><TH>Description</TH></TR>",
        "<HTML><TR><TD><CODE>std::bad_alloc</CODE></TD><TD>out of memory</TD></TR>",
        "<HTML><TR><TD><CODE>E</CODE></TD><TD>other</TD></TR>", "<HTML></TABLE>"}},
      {"return, returns, pre, post, since: labelled paragraphs",
       "/// @return the id\n/// \\returns the\n/// same id\n/// @pre open\n/// @post closed\n"
       "/// @since 2.1",
       {"<HTML><P class=\"prose\"><B>Returns:</B> the id</P>",
        "<HTML><P class=\"prose\"><B>Returns:</B> the same id</P>",
        "<HTML><P class=\"prose\"><B>Precondition:</B> open</P>",
        "<HTML><P class=\"prose\"><B>Postcondition:</B> closed</P>",
        "<HTML><P class=\"prose\"><B>Since:</B> 2.1</P>"}},
      {"note, warning, attention, deprecated: notes",
       "/// @note slow\n/// @warning hot\n/// @attention here\n/// @deprecated use go()",
       {"<HTML><DIV class=\"note\"><B>Note:</B> slow</DIV>",
        "<HTML><DIV class=\"note\"><B>Warning:</B> hot</DIV>",
        "<HTML><DIV class=\"note\"><B>Attention:</B> here</DIV>",
        "<HTML><DIV class=\"note\"><B>Deprecated:</B> use go()</DIV>"}},
      {"see, sa, \\sa: targets to link once the items are known",
       "/// @see start(), stop\n/// \\sa QTimer",
       {"<HTML><P class=\"prose\"><B>See also:</B> [[?start()]], [[?stop]]</P>",
        "<HTML><P class=\"prose\"><B>See also:</B> [[?QTimer]]</P>"}},
      {"see also with tags and links as Boost writes them",
       "/// \\sa <code>\\link push_front() push_front(const_reference)\\endlink</code>, "
       "<code>pop_back()</code>",
       {"<HTML><P class=\"prose\"><B>See also:</B> [[?push_front()]], [[?pop_back()]]</P>"}},
      {"a see-also target with parameters, a thrown type in tags",
       "/// @throws <code>std::out_of_range</code> when out\n"
       "/// \\sa insert(iterator, size_type, param_value_type), swap(buffer<T, A>&)",
       {"<HTML><TABLE class=\"grid\"><TR><TH>Exception</TH><TH>Description</TH></TR>",
        "<HTML><TR><TD><CODE>std::out_of_range</CODE></TD><TD>when out</TD></TR>", "<HTML></TABLE>",
        "<HTML><P class=\"prose\"><B>See also:</B> [[?insert(iterator, size_type, "
        "param_value_type)]], [[?swap(buffer&lt;T, A&gt;&amp;)]]</P>"}},
      {"a paragraph's command inside a line begins its own",
       "/** Starts it. @see stop @param x how */",
       {P("Starts it."), "<HTML><P class=\"prose\"><B>See also:</B> [[?stop]]</P>", kParamTable,
        "<HTML><TR><TD><CODE>x</CODE></TD><TD>how</TD></TR>", "<HTML></TABLE>"}},
      {"a word's command at the end of a line marks the next line's first word",
       "/// If \\c\n/// false is returned.",
       {P("If <CODE>false</CODE> is returned.")}},
      {"words marked and unmarked",
       "/// Give @a x, @p y and @c z. @b Never %map or @e this.",
       {P("Give <I>x</I>, <CODE>y</CODE> and <CODE>z</CODE>. <B>Never</B> map or <I>this</I>.")}},
      {"code block kept as code lines with their indentation",
       "/**\n * Use:\n * @code\n * if (a < b)\n *     go();\n * @endcode\n * Done.\n */",
       {P("Use:"), "if (a < b)", "    go();", P("Done.")}},
      {"lists by @li and by dashes",
       "/// Either:\n/// @li one\n/// @li two\n///\n/// - three\n///   and more",
       {P("Either:"), "<HTML><UL>", "<HTML><LI>one</LI>", "<HTML><LI>two</LI>", "<HTML></UL>",
        "<HTML><UL>", "<HTML><LI>three and more</LI>", "<HTML></UL>"}},
      {"groups and their names dropped",
       "/**\n *  @{\n *  @name Lookup\n *  @ingroup maps\n *  @headerfile map\n *  Finds it. @{\n "
       "*  @}\n */",
       {P("Finds it.")}},
      {"a word's closing parenthesis stays with it",
       "/// Is @a l.size().",
       {P("Is <I>l.size()</I>.")}},
      {"links and marks of HTML dropped, their text kept, other tags escaped",
       "/// A <a href=\"t.html#65\">container</a>, <em>fast</em> <table>",
       {P("A container, fast &lt;table&gt;")}},
      {"what a comment is about and Qt's snippets dropped",
       "/*! \\class QTimer \\inmodule QtCore\n    \\snippet code/timer.cpp 5\n    Counts. */",
       {P("Counts.")}},
      {"unknown command kept as text", "/// @todo later", {P("@todo later")}},
      {"html escaped, a double bracket not a link",
       "/// a < b && c > \"d\" [[nodiscard]] <bx>",
       {P("a &lt; b &amp;&amp; c &gt; &quot;d&quot; &#91;[nodiscard]] &lt;bx&gt;")}},
      {"a mail address is no command", "/// Ask me@example.org.", {P("Ask me@example.org.")}},
      {"empty comment", "", {}},
      {"only marks", "/** */", {}},
  };
  for (const auto& c : cases) {
    // All cases fail at the same source line, so the name in the trace is what tells them apart.
    // EXPECT rather than ASSERT lets the cases after a failing one still run.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DocCommentLines(c.comment), c.lines);
  }
}

// The set holds bare names, so a target is reduced before it is looked up: "start()" is found as
// "start" and "QTimer::stop" as "stop". The link keeps the written form as its text after the bar,
// as in "[[stop|QTimer::stop]]". "other" is not in the set and becomes code, without brackets or
// question mark.
TEST(DocCommentTest, SeeAlsoTargetsLinkToItemsOfTheClassOnly) {
  TLinesOut lines = {
      "<HTML><P class=\"prose\"><B>See also:</B> [[?start()]], [[?QTimer::stop]], [[?other]]</P>"};
  // Rewrites the vector in place. The three targets share one line, so each has to be resolved on
  // its own and the ", " between them kept.
  SeeAlsoLinked(lines, {"start", "stop"});
  EXPECT_EQ(lines, TLinesOut{"<HTML><P class=\"prose\"><B>See also:</B> [[start|start()]], "
                             "[[stop|QTimer::stop]], <CODE>other</CODE></P>"});
}

// A sentence ends at a full stop followed by a space, but not at the one in "e.g.": "Gives e.g.
// ten. More." yields "Gives e.g. ten." It also ends with its paragraph, so "No stop" before a bare
// "<HTML>" line comes back without a full stop.
TEST(DocCommentTest, FirstSentenceIsTheBriefOfAText) {
  struct TCase {
    const char* name;
    // Document lines, with "<HTML>" in front of prose and tables and nothing in front of
    // declarations such as "void start();".
    TLinesOut lines;
    const char* sentence;
  };
  // Lines of one paragraph are joined by a space, so "Starts the" and "timer now. Then" give
  // "Starts the timer now." Of "<B>[[Interval|the interval]]</B>" the tags go and the text after
  // the bar stays.
  const TCase cases[] = {
      {"after the declarations", {"void start();", "<HTML>Starts it. Then more."}, "Starts it."},
      {"across lines", {"<HTML>Starts the", "<HTML>timer now. Then"}, "Starts the timer now."},
      {"tags and links by name as text",
       {"<HTML>Uses <B>[[Interval|the interval]]</B>."},
       "Uses the interval."},
      {"an abbreviation goes on", {"<HTML>Gives e.g. ten. More."}, "Gives e.g. ten."},
      {"ends with the paragraph", {"<HTML>No stop", "<HTML>", "<HTML>Next."}, "No stop"},
      {"a table before the prose is passed over",
       {kParamTable, "<HTML><TR><TD>x</TD></TR>", "<HTML></TABLE>", "<HTML>Then this."},
       "Then this."},
      {"no prose", {"void start();"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The result is a std::string, so the comparison with the literal is of text, not of pointers.
    EXPECT_EQ(FirstSentence(c.lines), c.sentence);
  }
}

}  // namespace

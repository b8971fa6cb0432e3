/*
 * Checks DocCommentLines against a table of comments and the exact lines expected of each, prefix
 * and HTML escapes included. One test walks the whole table, and since the function keeps nothing
 * between calls, the rows do not depend on their order.
 */
#include "DocComment.h"

#include <gtest/gtest.h>

namespace {

using TLinesOut = std::vector<std::string>;

TEST(DocCommentTest, EachCommentStyleAndCommandBecomesProse) {
  struct TCase {
    // Shown by SCOPED_TRACE with a failure, to tell which row it was.
    const char* name;
    const char* comment;
    // An empty list means no line at all, which differs from one bare "<HTML>" line.
    TLinesOut lines;
  };
  const TCase cases[] = {
      {"javadoc block", "/** Starts it. */", {"<HTML>Starts it."}},
      {"qt block", "/*! Starts it. */", {"<HTML>Starts it."}},
      {"triple slash", "/// Starts it.\n/// Twice.", {"<HTML>Starts it.", "<HTML>Twice."}},
      {"slash bang", "//! Starts it.", {"<HTML>Starts it."}},
      {"after the member", "///< Starts it.", {"<HTML>Starts it."}},
      {"after, qt style", "//!< Starts it.", {"<HTML>Starts it."}},
      {"star column and blank ends",
       "/**\n * Starts it.\n *\n * Then stops.\n */",
       {"<HTML>Starts it.", "<HTML>", "<HTML>Then stops."}},
      {"param", "/// @param msec how long", {"<HTML>Parameter msec: how long"}},
      {"backslash param with direction", "/// \\param[in] msec how long",
       {"<HTML>Parameter msec: how long"}},
      {"return and returns", "/// @return the id\n/// \\returns the id",
       {"<HTML>Returns the id", "<HTML>Returns the id"}},
      {"brief dropped", "/// @brief Starts it.", {"<HTML>Starts it."}},
      {"note, deprecated, since", "/// @note slow\n/// @deprecated use go()\n/// @since 2.1",
       {"<HTML>Note: slow", "<HTML>Deprecated: use go()", "<HTML>Since 2.1"}},
      {"unknown command kept", "/// @todo later", {"<HTML>@todo later"}},
      {"html escaped", "/// a < b && c > \"d\"", {"<HTML>a &lt; b &amp;&amp; c &gt; &quot;d&quot;"}},
      {"empty comment", "", {}},
      {"only marks", "/** */", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // EXPECT rather than ASSERT, so that a row that fails does not keep the later rows from being
    // checked.
    EXPECT_EQ(DocCommentLines(c.comment), c.lines);
  }
}

}  // namespace

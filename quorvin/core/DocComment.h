#pragma once
// A documentation comment of a C++ header as lines of a class document, its commands
// (Doxygen's, Javadoc's and Qt's) in words and HTML.

#include <set>
#include <string>
#include <string_view>
#include <vector>

// The lines of `comment` (/** */, /*! */, ///, //!, ///< and //!< comments, as written in
// the header) without their comment marks: "<HTML>" lines of HTML-escaped text, with
// the commands a reader meets as HTML. The lines of a paragraph (up to a blank line
// or a command) make one paragraph of prose. @param, @tparam, @retval and @throw become a
// table; @return, @pre, @post, @since and @see a labelled paragraph; @note, @warning,
// @attention and @deprecated a note; @li and "- " a list; @a, @p, @c, @b and %word mark
// or unmark one word; @code ... @endcode stays code, as code lines. @brief, @{, @},
// and @name, @ingroup, @headerfile lines are dropped. A command not known here stays
// as it was written, as text. A @see target is "[[?name]]" until SeeAlsoLinked.
// None for an empty comment.
std::vector<std::string> DocCommentLines(std::string_view comment);

// Each "[[?name]]" of `lines` as a link by name, "[[name]]", when `names` holds the
// name (a call's "()" and a "Class::" before it not counted), else as code.
void SeeAlsoLinked(std::vector<std::string>& lines, const std::set<std::string>& names);

// The first sentence of the first prose lines of `lines` (after any code lines), as
// HTML without its tags and links by name as their text; empty when there is none.
std::string FirstSentence(const std::vector<std::string>& lines);

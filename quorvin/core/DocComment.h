#pragma once
// A documentation comment of a C++ header as prose lines of a class document.

#include <string>
#include <string_view>
#include <vector>

// The lines of `comment` (/** */, /*! */, ///, //!, ///< and //!< comments, as written in
// the header) without their comment marks, each as an "<HTML>" line of HTML-escaped
// text. Commands become words: @param x / \param x as "Parameter x: ", @return(s) as
// "Returns ", @note as "Note: ", @deprecated as "Deprecated: ", @since as "Since ";
// @brief is dropped. Empty lines at either end are left out; none for an empty comment.
std::vector<std::string> DocCommentLines(std::string_view comment);

// Text that stands in HTML: the characters that HTML gives a meaning written as
// character references. Both programs write names into pages: Quorvin a page title,
// Vestrel the links of its marked-pages list.
#pragma once

#include <string>
#include <string_view>

// Whether "'" becomes "&#39;" too: needed where the text may stand in an attribute
// quoted with "'"; a title between tags keeps its apostrophes as written.
enum class TApostrophe { Kept, Escaped };

// `text` with & < > " (and, when asked, ') written as character references.
std::string HtmlEscaped(std::string_view text, TApostrophe apostrophe);

#pragma once
// The plain twins of the Save's tuned text functions: each does one byte or one
// entity at a time what its fast form does, and the tests hold the fast form to it on
// random texts. Defined beside their fast forms; only the tests call them.

#include <string>
#include <string_view>

// AppendJsEscaped (IndexBlock.h), one byte at a time.
void AppendJsEscapedPlain(std::string& out, std::string_view text, char quote);
// DecodeLinkText (PageScanner.h), each entity searched for in turn.
std::string DecodeLinkTextPlain(std::string text);

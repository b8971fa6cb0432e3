#pragma once
// The plain twins of the Save's tuned text functions: each does one byte or one
// entity at a time what its fast form does, and the tests hold the fast form to it on
// random texts. Defined beside their fast forms; only the tests call them.

#include <optional>
#include <string>
#include <string_view>

#include "PageScanner.h"

// AppendJsEscaped (IndexBlock.h), one byte at a time.
void AppendJsEscapedPlain(std::string& out, std::string_view text, char quote);
// RelativeName (IndexBlock.h), made with std::filesystem's lexical forms.
std::string RelativeNamePlain(std::string_view path, std::string_view folder);
// DecodeLinkText (PageScanner.h), each entity searched for in turn.
std::string DecodeLinkTextPlain(std::string text);
// ScanLine (PageScanner.h), the steps of one link a line taken one after the other as
// written, on settings as read (not prepared): each search with find, the search form
// upper-cased a byte at a time, each exclusion entry compared in turn.
std::optional<TLinkTriple> ScanLinePlain(const TSearchSettings& settings, std::string_view line,
                                         const TScannedPage& page);

#pragma once
// Character references of HTML in link texts and page titles.

#include <string>
#include <string_view>

// Replaces, in one pass from the start, each numeric reference ("&#8217;", "&#x27;",
// the ";" may be missing) and each named reference of HTML written with its ";"
// ("&hellip;") by its UTF-8 characters. A numeric reference to no character (zero,
// a surrogate, past U+10FFFF) gives U+FFFD; one to 128-159 gives the character of
// the Windows code page that pages written with it mean, as browsers do. Anything
// else that begins with "&" stays as written.
void DecodeCharacterReferences(std::string& text);

// The characters of the named reference `name` (without "&" and ";"), or an empty
// view when HTML has no such name.
std::string_view NamedCharacters(std::string_view name);

// An id or an address as written in an attribute, as the browser reads it: its
// character references decoded ("&lt;init&gt;" is "<init>", "?a=1&amp;b=2" is
// "?a=1&b=2"). An address's fragment (or the whole text, `isFragment`) is then
// written in one form whatever form the page used: percent escapes decoded, then
// every byte that a fragment must not hold as it is (controls, blanks, '"', '<',
// '>', '`', '%', and bytes past ASCII) percent-encoded, so that "#&lt;init&gt;(int)"
// and "#%3Cinit%3E(int)" are one spot, which the browser finds.
void DecodeAttributeAddress(std::string& text, bool isFragment = false);

// The first sentence of a text (up to its first ".", "!" or "?" that a blank follows,
// after a word of two letters or more, so "e.g. " and "J. Smith" go on), at most
// `longest` bytes: a longer one is cut after a word and ends in "…".
inline constexpr std::size_t kSentenceLongest = 200;
void FirstSentence(std::string& text, std::size_t longest);

// Runs of blanks, tabs, line breaks and form feeds become one blank; the text loses
// its leading and trailing blanks.
void FoldWhiteSpace(std::string& text);

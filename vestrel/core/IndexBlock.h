#pragma once
// The update block of an index page: its marker and key lines, and the JavaScript
// lines that Save writes into it. Save writes these lines and Open reads the
// comment lines back, so both take the texts from here.

#include <cstdint>
#include <string>
#include <string_view>

namespace IndexMarker {
inline constexpr std::string_view kBlockStart = "//...here update...//";
inline constexpr std::string_view kBlockEnd = "//...end here update...//";
inline constexpr std::string_view kNamesStart = "//...name files in index...//";
inline constexpr std::string_view kNamesEnd = "//...end name files in index...//";
inline constexpr std::string_view kIntroduceStart = "//...introduce files in index...//";
inline constexpr std::string_view kIntroduceEnd = "//...end introduce files in index...//";
inline constexpr std::string_view kBetterBetter = "//...better better...//";
inline constexpr std::string_view kYesStart = "//...YES files in index...//";
inline constexpr std::string_view kYesEnd = "//...end YES files in index...//";
inline constexpr std::string_view kAll[] = {kBlockStart,   kBlockEnd,       kNamesStart,
                                            kNamesEnd,     kIntroduceStart, kIntroduceEnd,
                                            kBetterBetter, kYesStart,       kYesEnd};
}  // namespace IndexMarker

namespace IndexKey {
inline constexpr std::string_view kIndex = "//index=";
inline constexpr std::string_view kLink = "//link=";
inline constexpr std::string_view kLinkName = "//linkname=";
inline constexpr std::string_view kLinkToFiles = "//linktofiles=";
inline constexpr std::string_view kFileNames = "//filenames=";
// In the order Open tests them.
inline constexpr std::string_view kAll[] = {kIndex, kLink, kLinkName, kLinkToFiles, kFileNames};
}  // namespace IndexKey

// The texts after which an HTML parser would leave the page's script or stay in it
// ("<!--" then "<script" keeps it in the script to the page's end), in lower case and
// alike in any case. A literal escapes every one; a "//" line that Open reads, written
// as it stands, must not hold one that acts alone: "<script" acts only after a "<!--",
// which such a line cannot hold.
struct TScriptMarkup {
  std::string_view text;
  bool actsAlone;
};
inline constexpr TScriptMarkup kScriptMarkups[] = {
    {"<!--", true}, {"</script", true}, {"<script", false}};

// `text` escaped to stand between two `quote` characters in a JavaScript string
// literal: backslashes doubled, the quote and line breaks escaped, and "</script",
// "<script" (in any case) and "<!--" written "<\/script", "<\script" and "<\!--", so
// that the literal can neither end the page's script nor keep the HTML parser in it.
std::string JsEscaped(std::string_view text, char quote);
// The same, appended to `out` (PlainForms.h has its plain twin).
void AppendJsEscaped(std::string& out, std::string_view text, char quote);

// NAME[N] = "VALUE";  with VALUE escaped.
std::string ElementLine(std::string_view name, std::uint64_t n, std::string_view value);
// The same, appended to `out`: a Save writes millions of these into one buffer.
void AppendElementLine(std::string& out, std::string_view name, std::uint64_t n,
                       std::string_view value);
// NAME[N] = "ESCAPED";  appended to `out`, with ESCAPED a value escaped before.
void AppendEscapedElementLine(std::string& out, std::string_view name, std::uint64_t n,
                              std::string_view escaped);
// What an element line adds to its name and its escaped value, at most: measured on
// a line with the largest number, so that it follows the line's shape.
std::size_t ElementLineFrame();
// var NAME = "";
std::string DeclarationLine(std::string_view name);
// NAME += '<a href="RELATIVE">FILENAME</a> - COMMENT<BR>';  with the three values escaped
// for the literal, and RELATIVE and FILENAME for HTML first (COMMENT may hold the
// author's HTML).
std::string AppendingLine(std::string_view name, std::string_view relativeName,
                          std::string_view fileName, std::string_view comment);

// The page's path as seen from `folder` (which ends with "/"): inside the folder, the
// path with the folder cut from its front; outside it, the lexical relative path
// ("../other/x.htm"), or the path itself when there is none.
std::string RelativeName(std::string_view path, std::string_view folder);

/*
 * Turns the tokens of a declaration, as libclang reads them, into the one line a reader is shown,
 * with macros that stand for keywords or attributes replaced by those words. Define and Use must
 * have recorded the macros first; a use that was not recorded stays as written. Shown walks the
 * tokens and asks Expanded for each use; Expand and Rescanned call each other to follow nested
 * macros. ShownExpansion then judges the words: a text to show, an empty text to leave the use
 * out, or nothing to keep it as written. Joined sets the blanks from file offsets, so a replaced
 * use keeps its offsets.
 */
#include "DeclarationLine.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Quotes count as word characters so that BlankForComments keeps a literal apart from a word
// beside it; IsIdentifier has to rule them out again.
bool IsWordCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
         c == '"' || c == '\'';
}

bool IsIdentifier(std::string_view token) {
  return !token.empty() && !(token[0] >= '0' && token[0] <= '9') &&
         std::ranges::all_of(token,
                             [](char c) { return IsWordCharacter(c) && c != '"' && c != '\''; });
}

// The words on one line, with a blank where one stood in the header (none before the
// first).
std::string JoinedWords(const TWords& words) {
  std::string line;
  for (const auto& word : words) {
    if (word.blank && !line.empty()) line += ' ';
    line += word.text;
  }
  return line;
}

// The index after the group that opens at words[open] ("(" or "["), or words.size().
std::size_t AfterGroup(const TWords& words, std::size_t open) {
  // Round and square brackets share one depth, which is enough where they are balanced. A result
  // of words.size() can mean that the group closes at the last word or that it never closes.
  int depth = 0;
  for (std::size_t i = open; i < words.size(); ++i) {
    if (words[i].text == "(" || words[i].text == "[") ++depth;
    if ((words[i].text == ")" || words[i].text == "]") && --depth == 0) return i + 1;
  }
  return words.size();
}

// The arguments of the call whose "(" is words[open], split at its own commas.
std::vector<TWords> Arguments(const TWords& words, std::size_t open, std::size_t close) {
  std::vector<TWords> arguments(1);
  int depth = 0;
  // `close` is the index after the closing parenthesis, so the last word read is the one at close
  // - 2. "(a, f(b, c))" gives two arguments, "a" and "f(b, c)", since the second comma stands at
  // depth 1.
  for (std::size_t i = open + 1; i + 1 < close; ++i) {
    const auto& w = words[i].text;
    if (w == "(" || w == "[" || w == "{") ++depth;
    if (w == ")" || w == "]" || w == "}") --depth;
    if (depth == 0 && w == ",")
      arguments.emplace_back();
    else
      arguments.back().push_back(words[i]);
  }
  // "()" is a call without arguments, not one with a single empty argument; "(,)" still gives two
  // empty ones.
  if (arguments.size() == 1 && arguments.front().empty()) arguments.clear();
  return arguments;
}

// What a macro may stand for and still be shown as what it stands for.
constexpr std::array<std::string_view, 18> kKeywords = {
    "constexpr", "consteval", "constinit", "inline",       "explicit", "virtual",
    "static",    "noexcept",  "const",     "volatile",     "override", "final",
    "friend",    "extern",    "mutable",   "thread_local", "throw",    "alignas"};

// Keywords whose argument in parentheses belongs to them.
constexpr std::array<std::string_view, 4> kWithArgument = {"noexcept", "throw", "explicit",
                                                           "alignas"};

// A compiler's own: its parenthesized argument goes with it.
constexpr std::array<std::string_view, 8> kCompilerWords = {
    "__attribute__", "__attribute", "__declspec",    "__asm__",
    "__asm",         "_Pragma",     "__extension__", "__inline"};

// Only a scope directly followed by "::" marks a group as a compiler's own, in the plain and in
// the reserved spelling.
constexpr std::array<std::string_view, 4> kCompilerAttributeScopes = {"gnu", "__gnu__", "clang",
                                                                      "_Clang"};

// Only these names lose their underscores in StandardAttributeName; another reserved name inside a
// group is shown as it is.
constexpr std::array<std::string_view, 9> kStandardAttributes = {
    "nodiscard", "deprecated",  "noreturn",          "maybe_unused",      "likely",
    "unlikely",  "fallthrough", "no_unique_address", "carries_dependency"};

bool IsOneOf(std::string_view word, auto const& words) {
  return std::ranges::find(words, word) != std::ranges::end(words);
}

// "[[__nodiscard__]]" as a reader writes it: "[[nodiscard]]".
TWord StandardAttributeName(const TWord& word) {
  const auto& text = word.text;
  // The length test comes first: a word of underscores alone, such as "__", also starts and ends
  // with them, and size() - 4 would wrap around for it.
  if (text.size() > 4 && text.starts_with("__") && text.ends_with("__")) {
    const auto bare = text.substr(2, text.size() - 4);
    if (IsOneOf(bare, kStandardAttributes)) return {bare, word.blank};
  }
  return word;
}

// The "[[ ... ]]" group at words[at]: appended to `shown` unless a compiler's own.
std::size_t ShowAttributeGroup(const TWords& words, std::size_t at, TWords& shown) {
  const std::size_t after = AfterGroup(words, at);
  // The words at `at` and at + 1 are the two opening brackets, so the scope is at + 2, as in
  // "[[gnu::pure]]". The group's first attribute decides for the whole group.
  const bool compilers = at + 3 < after && IsOneOf(words[at + 2].text, kCompilerAttributeScopes) &&
                         words[at + 3].text == "::";
  if (!compilers)
    for (std::size_t i = at; i < after; ++i) shown.push_back(StandardAttributeName(words[i]));
  return after;
}

// The result of the "#" operator is one word, quotes included, so it counts as a single token when
// the expansion is scanned again.
TWord Stringized(const TWords& argument, bool blank) {
  return {"\"" + JoinedWords(argument) + "\"", blank};
}

// How far a macro is followed: a header's macros can grow without end (a macro bomb),
// and a macro that stands for this much is not a keyword anyway.
constexpr std::size_t kMaxExpansion = 4096;
// Rescanned does not remember which macros it is inside, so this bound is what ends a macro that
// names itself, as "#define inline inline" does. Expand then gives nothing and the use is shown as
// written.
constexpr int kMaxDepth = 32;

// The words of a macro's definition: its name, its parameters, its body.
TWords DefinitionWords(CXTranslationUnit unit, CXCursor definition) {
  CXToken* raw = nullptr;
  unsigned count = 0;
  clang_tokenize(unit, clang_getCursorExtent(definition), &raw, &count);
  TWords words;
  unsigned previousEnd = 0;
  for (unsigned i = 0; i < count; ++i) {
    const CXSourceRange extent = clang_getTokenExtent(unit, raw[i]);
    unsigned begin = 0;
    clang_getFileLocation(clang_getRangeStart(extent), nullptr, nullptr, nullptr, &begin);
    // A blank is a gap between the file offsets of two neighbouring tokens; its width is not kept.
    // The macro's name never has one, having nothing before it.
    words.push_back({Text(clang_getTokenSpelling(unit, raw[i])), i > 0 && begin > previousEnd});
    clang_getFileLocation(clang_getRangeEnd(extent), nullptr, nullptr, nullptr, &previousEnd);
  }
  clang_disposeTokens(unit, raw, count);
  return words;
}

}  // namespace

// Takes over the CXString and disposes of it, so a caller must neither use nor dispose of it
// afterwards. A null C string becomes an empty text.
std::string Text(CXString text) {
  const char* chars = clang_getCString(text);
  std::string result = chars ? chars : "";
  clang_disposeString(text);
  return result;
}

// The tokenizer reads the range as written, preprocessor lines included. These are left out here,
// so a parameter list with an "#ifdef A" line and an "#endif" line in it yields the tokens between
// them but not those two lines.
TTokens Tokens(CXTranslationUnit unit, CXSourceRange range) {
  CXToken* tokens = nullptr;
  unsigned count = 0;
  clang_tokenize(unit, range, &tokens, &count);
  TTokens result;
  result.reserve(count);
  unsigned directiveLine = 0;  // the line of the directive being skipped; 0 for none
  unsigned previousLine = 0;
  for (unsigned i = 0; i < count; ++i) {
    const CXSourceRange extent = clang_getTokenExtent(unit, tokens[i]);
    TToken token{Text(clang_getTokenSpelling(unit, tokens[i])), 0, 0, 0};
    clang_getFileLocation(clang_getRangeStart(extent), nullptr, &token.line, nullptr, &token.begin);
    clang_getFileLocation(clang_getRangeEnd(extent), nullptr, nullptr, nullptr, &token.end);
    const bool startsLine = i == 0 || token.line != previousLine;
    previousLine = token.line;
    // A "#" opens a directive only as the first token of its line; the first token of the range
    // counts as that too. Later tokens on the same line are then dropped by the test below.
    if (token.text == "#" && startsLine) directiveLine = token.line;
    if (token.line != directiveLine) result.push_back(std::move(token));
  }
  clang_disposeTokens(unit, tokens, count);
  return result;
}

// A string literal that contains "//" is not taken for a comment, because its token starts with
// the quote or a prefix.
bool IsComment(std::string_view token) {
  return token.starts_with("//") || token.starts_with("/*");
}

namespace {

// Whether a blank stands between `previous` and `next` where comments stood between
// them: where space was on both sides (a line comment ends with its line), not inside
// parentheses or brackets next to them, and where the two would run together.
bool BlankForComments(const TToken& previous, const TToken& next, bool spaced) {
  constexpr std::array<std::string_view, 4> kClosers = {")", "]", ",", ";"};
  // back() and front() need tokens that are not empty. Shown keeps to this by passing on an
  // expansion's text only when it holds something.
  const bool runTogether =
      IsWordCharacter(previous.text.back()) && IsWordCharacter(next.text.front());
  const bool besideGroup = previous.text == "(" || previous.text == "[" ||
                           std::ranges::find(kClosers, next.text) != kClosers.end();
  return runTogether || (spaced && !besideGroup);
}

}  // namespace

// Joins the tokens from `first` up to but not including `last`, dropping comments and shrinking
// each gap to one blank. The line never starts or ends with a blank: one is added only between two
// kept tokens.
std::string Joined(const TTokens& tokens, std::size_t first, std::size_t last) {
  std::string line;
  const TToken* previous = nullptr;
  bool spaceBefore = false;  // between the previous token kept and the first comment after it
  bool inComments = false;
  for (std::size_t i = first; i < last; ++i) {
    const TToken& token = tokens[i];
    const bool space = i > first && token.begin > tokens[i - 1].end;
    if (IsComment(token.text)) {
      // In a run of comments only the space before the first counts here; the space after the last
      // is `space` at the next kept token.
      if (!inComments) spaceBefore = space;
      inComments = true;
      continue;
    }
    if (previous && (inComments ? BlankForComments(*previous, token, spaceBefore && space) : space))
      line += ' ';
    line += token.text;
    previous = &token;
    inComments = false;
  }
  return line;
}

// An end that lies in a macro is moved to where that macro is used, and the range is rebuilt from
// plain file offsets so that it covers the text as written. When the ends have no common file or
// come out reversed, the extent is returned unchanged.
CXSourceRange WrittenRange(CXTranslationUnit unit, CXSourceRange extent) {
  CXFile startFile = nullptr, endFile = nullptr;
  unsigned start = 0, end = 0;
  clang_getExpansionLocation(clang_getRangeStart(extent), &startFile, nullptr, nullptr, &start);
  clang_getExpansionLocation(clang_getRangeEnd(extent), &endFile, nullptr, nullptr, &end);
  if (!startFile || !clang_File_isEqual(startFile, endFile) || end < start) return extent;
  return clang_getRange(clang_getLocationForOffset(unit, startFile, start),
                        clang_getLocationForOffset(unit, startFile, end));
}

// For a name passed as an argument, libclang's file location is where the argument is written,
// while its expansion location is where the macro's use begins. With DECLARE(foo) at offset 100
// these are 108 and 100. For a name from the macro's body both are 100, so the result is false;
// NamedInsideMacro covers that case.
bool NamedInMacroArguments(CXCursor cursor) {
  const CXSourceLocation location = clang_getCursorLocation(cursor);
  CXFile expansionFile = nullptr, file = nullptr;
  unsigned expansion = 0, written = 0;
  clang_getExpansionLocation(location, &expansionFile, nullptr, nullptr, &expansion);
  clang_getFileLocation(location, &file, nullptr, nullptr, &written);
  return expansion != written || !clang_File_isEqual(expansionFile, file);
}

// Only the name's first token can be compared: "operator" for "operator==", "Widget" for
// "Widget<T>". A name that starts with no word character, such as "~Widget", is compared by that
// one character.
bool SpellsNameStart(std::string_view token, std::string_view name) {
  std::size_t first = 0;
  while (first < name.size() && IsWordCharacter(name[first])) ++first;
  return token == name.substr(0, first == 0 ? 1 : first);
}

bool NamedInsideMacro(CXTranslationUnit unit, CXCursor cursor, std::string_view name) {
  if (NamedInMacroArguments(cursor)) return true;
  CXFile file = nullptr;
  unsigned written = 0;
  clang_getFileLocation(clang_getCursorLocation(cursor), &file, nullptr, nullptr, &written);
  // A name in a macro's body is placed where the macro is used: another token stands there.
  CXToken* token = clang_getToken(unit, clang_getLocationForOffset(unit, file, written));
  // Without a token there is nothing that could spell the name, so it counts as not written there.
  if (!token) return true;
  const auto spelling = Text(clang_getTokenSpelling(unit, *token));
  clang_disposeTokens(unit, token, 1);
  return !SpellsNameStart(spelling, name);
}

// The last definition recorded under a name wins. Rescanned looks macros up here by name, whereas
// a use in the tokens goes by the definition recorded for its place.
void TMacroReader::Define(CXCursor definition) {
  definitions_.insert_or_assign(Text(clang_getCursorSpelling(definition)), definition);
}

// Keyed by file and offset, the same pair DefinitionAt builds from a token, so a macro that is
// redefined later still has the right definition at each earlier use. The first entry for a place
// stays.
void TMacroReader::Use(CXCursor expansion) {
  CXFile file = nullptr;
  unsigned offset = 0;
  clang_getFileLocation(clang_getCursorLocation(expansion), &file, nullptr, nullptr, &offset);
  const CXCursor definition = clang_getCursorReferenced(expansion);
  if (file && clang_getCursorKind(definition) == CXCursor_MacroDefinition)
    uses_.try_emplace({file, offset}, definition);
}

std::optional<CXCursor> TMacroReader::DefinitionAt(const TToken& token) const {
  const auto use = uses_.find({file_, token.begin});
  if (use == uses_.end()) return std::nullopt;
  return use->second;
}

// Gives the definition and the index after the use. For "NAME(a, (b))" at 0 that is 8, past the
// outer parenthesis. A function-like macro's name without "(" as the next token is no use, nor is
// one whose parentheses do not close within `tokens`.
std::optional<std::pair<CXCursor, std::size_t>> TMacroReader::UseAt(const TTokens& tokens,
                                                                    std::size_t at) const {
  const auto definition = DefinitionAt(tokens[at]);
  if (!definition) return std::nullopt;
  if (!clang_Cursor_isMacroFunctionLike(*definition)) return std::pair{*definition, at + 1};
  if (at + 1 >= tokens.size() || tokens[at + 1].text != "(") return std::nullopt;
  int depth = 0;
  for (std::size_t i = at + 1; i < tokens.size(); ++i) {
    if (tokens[i].text == "(") ++depth;
    if (tokens[i].text == ")" && --depth == 0) return std::pair{*definition, i + 1};
  }
  return std::nullopt;
}

// `afterUse` is written as soon as a use is found, even if its expansion then fails, and is left
// alone otherwise; callers must test the result before relying on it.
std::optional<TWords> TMacroReader::Expanded(const TTokens& tokens, std::size_t at,
                                             std::size_t* afterUse) const {
  const auto use = UseAt(tokens, at);
  if (!use) return std::nullopt;
  TWords written;
  for (std::size_t i = at; i < use->second; ++i)
    written.push_back({tokens[i].text, i > at && tokens[i].begin > tokens[i - 1].end});
  if (afterUse) *afterUse = use->second;
  // A use of more than one token is function-like, with its "(" at index 1; an object-like use is
  // the name alone.
  const auto arguments =
      written.size() > 1 ? Arguments(written, 1, written.size()) : std::vector<TWords>{};
  return Expand(use->first, arguments, 0);
}

std::optional<TWords> TMacroReader::Expand(CXCursor definition,
                                           const std::vector<TWords>& arguments, int depth) const {
  if (depth > kMaxDepth) return std::nullopt;
  const TWords words = DefinitionWords(unit_, definition);
  if (words.empty()) return std::nullopt;
  std::vector<std::string> parameters;
  std::size_t body = 1;
  // In "#define A(x, y) x y" the words are A ( x , y ) x y: the group opens at 1, `body` becomes
  // 6, and the parameters are read from 2 to 4. An object-like macro's body starts right after its
  // name.
  if (clang_Cursor_isMacroFunctionLike(definition)) {
    body = AfterGroup(words, 1);
    for (std::size_t i = 2; i + 1 < body; ++i)
      if (words[i].text != ",")
        parameters.push_back(words[i].text == "..." ? "__VA_ARGS__" : words[i].text);
  }
  // The argument for the parameter `word`, its first word with the parameter's blank.
  auto argumentOf = [&](const TWord& word) -> std::optional<TWords> {
    const auto at = std::ranges::find(parameters, word.text);
    if (at == parameters.end()) return std::nullopt;
    const auto index = static_cast<std::size_t>(at - parameters.begin());
    TWords argument;
    // "__VA_ARGS__" takes this argument and all later ones, with the commas that Arguments removed
    // put back; another parameter takes just one. A parameter without an argument gives no words.
    for (std::size_t i = index; i < arguments.size(); ++i) {
      if (i > index) argument.push_back({",", false});
      argument.insert(argument.end(), arguments[i].begin(), arguments[i].end());
      if (word.text != "__VA_ARGS__") break;
    }
    if (!argument.empty()) argument.front().blank = word.blank;
    return argument;
  };
  TWords expansion;
  for (std::size_t i = body; i < words.size(); ++i) {
    // Token pasting and __VA_OPT__ are not carried out. Giving up leaves the use as written
    // instead of showing a wrong expansion.
    if (words[i].text == "##" || words[i].text == "__VA_OPT__") return std::nullopt;
    if (words[i].text == "#" && i + 1 < words.size())
      if (const auto argument = argumentOf(words[i + 1])) {
        // The argument goes in as it was given, its own macros not yet expanded, as "#" requires;
        // expansion comes only with Rescanned at the end.
        expansion.push_back(Stringized(*argument, words[i].blank));
        ++i;
        continue;
      }
    if (const auto argument = argumentOf(words[i]))
      expansion.insert(expansion.end(), argument->begin(), argument->end());
    else
      expansion.push_back(words[i]);
  }
  return Rescanned(expansion, depth + 1);
}

std::optional<TWords> TMacroReader::Rescanned(const TWords& words, int depth) const {
  TWords result;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto definition = definitions_.find(words[i].text);
    if (definition == definitions_.end() || !IsIdentifier(words[i].text)) {
      result.push_back(words[i]);
      continue;
    }
    std::vector<TWords> arguments;
    if (clang_Cursor_isMacroFunctionLike(definition->second)) {
      // A function-like macro's name that no "(" follows is an ordinary word to the preprocessor,
      // so it stays.
      if (i + 1 >= words.size() || words[i + 1].text != "(") {
        result.push_back(words[i]);
        continue;
      }
      const auto after = AfterGroup(words, i + 1);
      arguments = Arguments(words, i + 1, after);
      i = after - 1;
    }
    const bool blank = words[i].blank;
    auto expanded = Expand(definition->second, arguments, depth);
    // One nested macro that cannot be followed fails the whole expansion, so a half-expanded text
    // is never shown.
    if (!expanded) return std::nullopt;
    if (!expanded->empty()) expanded->front().blank = blank;
    result.insert(result.end(), expanded->begin(), expanded->end());
    if (result.size() > kMaxExpansion) return std::nullopt;
  }
  return result;
}

std::string TMacroReader::Shown(const TTokens& tokens, std::size_t first, std::size_t last) const {
  TTokens shown;
  for (std::size_t i = first; i < last;) {
    std::size_t after = i + 1;
    const auto expansion = Expanded(tokens, i, &after);
    const auto text = expansion && after <= last ? ShownExpansion(*expansion) : std::nullopt;
    if (text && !text->empty()) {
      // The new token spans the whole use, from its first offset to its last, so Joined finds the
      // same gaps around it as in the header.
      shown.push_back({*text, tokens[i].begin, tokens[after - 1].end, tokens[i].line});
      i = after;
      continue;
    }
    if (text) {  // left out: a blank stays only where there was one on both sides
      const bool blankBefore = i > first && tokens[i].begin > tokens[i - 1].end;
      // Joined sees a gap only where the next token begins after this end. In "(EMPTY int" no
      // blank stood before the macro, so the end moves up to "int" and the result is "(int". In "a
      // EMPTY b" it moves to the macro's own end, and the gap before "b" gives one blank.
      if (!shown.empty())
        shown.back().end =
            !blankBefore && after < last ? tokens[after].begin : tokens[after - 1].end;
      i = after;
      continue;
    }
    // A use that expands to something other than keywords is copied whole, so macros among its
    // arguments stay as written too. Without a usable expansion only this one token is copied, and
    // the walk goes on with the next.
    const std::size_t written = expansion && after <= last ? after : i + 1;
    for (; i < written; ++i) shown.push_back(tokens[i]);
  }
  return Joined(shown, 0, shown.size());
}

std::size_t TMacroReader::LeadingStart(const TTokens& tokens, std::size_t at) const {
  auto standsForKeywords = [&](std::size_t use, std::size_t end) {
    std::size_t after = 0;
    // The use has to end exactly where the walk stands. An empty text counts as well, so a macro
    // that stands only for a compiler's own words is stepped over too.
    const auto expansion = Expanded(tokens, use, &after);
    return expansion && after == end && ShownExpansion(*expansion);
  };
  while (at > 0) {
    const auto& previous = tokens[at - 1].text;
    if (previous == "]" && at >= 2 && tokens[at - 2].text == "]") {
      std::size_t open = at - 2;
      int depth = 2;
      while (open > 0 && depth > 0) {
        --open;
        if (tokens[open].text == "]") ++depth;
        if (tokens[open].text == "[") --depth;
      }
      if (depth != 0 || open == 0 || tokens[open - 1].text != "[") break;
      at = open - 1;
      continue;
    }
    if (IsIdentifier(previous) && standsForKeywords(at - 1, at)) {
      --at;
      continue;
    }
    if (previous != ")") break;
    std::size_t open = at - 1;
    for (int depth = 0; open > 0;) {
      if (tokens[open].text == ")") ++depth;
      if (tokens[open].text == "(" && --depth == 0) break;
      --open;
    }
    // For "PORT(x) void" with `at` at 4, the scan back stops at the "(" at 1 and the use is tried
    // from 0. A "(" at index 0 has no name before it.
    if (open == 0 || !standsForKeywords(open - 1, at)) break;
    at = open - 1;
  }
  return at;
}

// An expansion without words gives an empty text, as one made up only of a compiler's own words
// does, and both are left out by Shown. A single word that is neither a listed keyword nor part of
// an attribute group gives nothing.
std::optional<std::string> ShownExpansion(const TWords& expansion) {
  TWords shown;
  for (std::size_t i = 0; i < expansion.size();) {
    const auto& word = expansion[i].text;
    if (IsOneOf(word, kCompilerWords)) {
      i = i + 1 < expansion.size() && expansion[i + 1].text == "(" ? AfterGroup(expansion, i + 1)
                                                                   : i + 1;
      continue;
    }
    if (word == "[" && i + 1 < expansion.size() && expansion[i + 1].text == "[") {
      i = ShowAttributeGroup(expansion, i, shown);
      continue;
    }
    if (!IsOneOf(word, kKeywords)) return std::nullopt;
    const std::size_t after =
        IsOneOf(word, kWithArgument) && i + 1 < expansion.size() && expansion[i + 1].text == "("
            ? AfterGroup(expansion, i + 1)
            : i + 1;
    // "explicit(false)" says what a constructor without the word is (Qt's Q_IMPLICIT),
    // "explicit(true)" what the word alone says.
    const bool conditional = word == "explicit" && after == i + 4;
    if (conditional && expansion[i + 2].text == "false") {
      i = after;
      continue;
    }
    // Exactly four words, "explicit", "(", "true" and ")", shrink to the first; a longer condition
    // is kept whole.
    const std::size_t last = conditional && expansion[i + 2].text == "true" ? i + 1 : after;
    // Words the compiler's own left apart stand one blank apart.
    const bool apart = !shown.empty() && !expansion[i].blank;
    shown.insert(shown.end(), expansion.begin() + static_cast<std::ptrdiff_t>(i),
                 expansion.begin() + static_cast<std::ptrdiff_t>(last));
    // The first of the words just added stands at size minus their count. In "static
    // __attribute__((x))inline" this puts the blank before "inline", giving "static inline".
    if (apart) shown[shown.size() - (last - i)].blank = true;
    i = after;
  }
  return JoinedWords(shown);
}

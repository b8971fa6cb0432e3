#pragma once
// The declaration of a class member as one line, written as its header writes it and
// read as a reader reads the API: a macro that stands for C++ keywords or a standard
// attribute is shown as them ("constexpr", "noexcept(true)", "[[nodiscard]]"), one that
// stands for nothing, for "explicit(false)" (what no word says) or for a compiler's own
// attribute is left out, any other macro
// stays as written. Works on a translation unit parsed with its detailed
// preprocessing record.

#include <clang-c/Index.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text of a libclang string, which it disposes of.
std::string Text(CXString text);

// One token of the header as written, with where it stands in its file.
struct TToken {
  std::string text;
  unsigned begin = 0;
  unsigned end = 0;
  unsigned line = 0;
};
using TTokens = std::vector<TToken>;

// A token of a macro's expansion, and whether a blank stood before it where it was written.
struct TWord {
  std::string text;
  bool blank = false;
};
using TWords = std::vector<TWord>;

// The tokens of `range` as written in the file (macros not expanded), without the
// lines of preprocessor directives ("#endif" inside a declaration).
TTokens Tokens(CXTranslationUnit unit, CXSourceRange range);

// Whether a token of Tokens is a comment.
bool IsComment(std::string_view token);

// Tokens [first, last) on one line without their comments: one blank wherever the
// header had any space or line break between two tokens, and where it had comments,
// one blank when there was space on both sides of them or the two tokens would run
// together without one.
std::string Joined(const TTokens& tokens, std::size_t first, std::size_t last);

// `extent` moved out of macro definitions to where the macros are used: the range of
// the file a reader sees. The extent itself when that cannot be told.
CXSourceRange WrittenRange(CXTranslationUnit unit, CXSourceRange extent);

// Whether the name of the member `cursor` was written in the arguments of a macro.
bool NamedInMacroArguments(CXCursor cursor);

// Whether `token` is the token a member's name `name` begins with: "operator" for
// "operator==", "~" for "~A".
bool SpellsNameStart(std::string_view token, std::string_view name);

// Whether the name of the member `cursor` (spelled `name`) was written inside a macro's
// arguments or body (a member that a macro declares), rather than where its
// declaration stands. Costs a search of every file read: for a member outside the
// file a class is read from.
bool NamedInsideMacro(CXTranslationUnit unit, CXCursor cursor, std::string_view name);

// The macros of a translation unit: each use read from the file, each definition by name
// for the macros that other macros use. A use is known by its file and offset, not by a
// place of the parse: a header read twice (Qt's qflags.h, which includes qglobal.h
// before its include guard, and qglobal.h, which includes qflags.h) holds its classes
// in its second reading, where the first one skipped them, and a place made from an
// offset lies in the first.
class TMacroReader {
 public:
  explicit TMacroReader(CXTranslationUnit unit) : unit_(unit) {}

  // The file whose tokens the other calls are given.
  void ReadIn(CXFile file) { file_ = file; }

  // Notes a definition: the last one of a name is the one that macro bodies use.
  void Define(CXCursor definition);
  // Notes a use: the definition it expands, at its file and offset (the first reading
  // of them that expands a macro there).
  void Use(CXCursor expansion);

  // tokens[first, last) of the reader's file as one line, each macro use in it shown as
  // the class's reader reads it.
  std::string Shown(const TTokens& tokens, std::size_t first, std::size_t last) const;

  // Where the reader's view of the leading macros and attributes before tokens[at]
  // begins: those that stand for keywords, attributes or nothing belong to the
  // declaration that starts at `at`.
  std::size_t LeadingStart(const TTokens& tokens, std::size_t at) const;

  // The macro use at tokens[at] expanded, or nothing when no macro is used there or
  // its expansion cannot be followed.
  std::optional<TWords> Expanded(const TTokens& tokens, std::size_t at,
                                 std::size_t* afterUse = nullptr) const;

 private:
  std::optional<CXCursor> DefinitionAt(const TToken& token) const;
  // The macro use at tokens[at]: its definition and the index after its arguments.
  std::optional<std::pair<CXCursor, std::size_t>> UseAt(const TTokens& tokens,
                                                        std::size_t at) const;
  // The expansion of `definition` with `arguments`, or nothing when it cannot be told.
  std::optional<TWords> Expand(CXCursor definition, const std::vector<TWords>& arguments,
                               int depth) const;
  std::optional<TWords> Rescanned(const TWords& words, int depth) const;

  CXTranslationUnit unit_;
  CXFile file_ = nullptr;
  std::map<std::string, CXCursor> definitions_;
  std::map<std::pair<CXFile, unsigned>, CXCursor> uses_;
};

// What a macro's expansion shows a reader: "" for nothing or a compiler's own attribute,
// the keywords and standard attributes it stands for, or nothing when it stands for
// anything else (and is then shown as written).
std::optional<std::string> ShownExpansion(const TWords& expansion);

#pragma once
// A class of a C++ header read with libclang, member by member, as the items of a
// class document: functions, properties and events, each item a name and its text
// (the declaration as one code line, then its documentation comment as "<HTML>" lines).

#include <string>
#include <string_view>
#include <vector>

#include "ClassDocument.h"
#include "CompileFlags.h"

struct TImportedItem {
  std::string name;
  TLines text;
  std::string section = {};  // "Public functions", "Slots"...; empty when the item has none
  // Each declaration whole, in the order of the text; DocumentLines gives the lines it
  // takes in the text.
  std::vector<std::string> declarations = {};
  // The comment lines that follow each declaration in the text, by declaration; empty
  // for an item made by hand.
  std::vector<TLines> comments = {};
};

struct TImportedClass {
  std::string name;         // "QTimer"
  std::string place;        // the enclosing namespaces, "Qt3DCore" or "a::b"; may be empty
  std::string includeName;  // what a user writes after #include for it
  // The header that defines it, as an #include names it: includeName for the classes of
  // the header read, another for those of the headers it includes.
  std::string definedIn;
  TLines introduction;  // the class's documentation comment
  std::vector<TImportedItem> functions;
  std::vector<TImportedItem> properties;
  std::vector<TImportedItem> events;
  std::vector<std::string> bases;  // public base classes, by name
  std::vector<TClassEnum> enums;   // public, named enums

  // "a::b::Name", or the name alone outside any namespace.
  std::string QualifiedName() const { return place.empty() ? name : place + "::" + name; }
  const std::vector<TImportedItem>& Items(TItemKind kind) const;
};

// Why a header could not be read at all.
enum class THeaderFailure {
  None,
  Unreadable,  // the file cannot be read, or is no regular file
  Parser,      // the parser gave no translation unit
};

struct THeaderImport {
  // Empty when the header could not be read at all (then `failure` says why).
  std::vector<TImportedClass> classes;
  // The first parse errors, "file:line:column: text"; the import goes on past them.
  std::vector<std::string> notes;
  THeaderFailure failure = THeaderFailure::None;
  // With Unreadable, the system's error number, or 0 for a file that is no regular
  // file; with Parser, the parser's error code.
  int failureCode = 0;
  // The first #include that could not be found, as written ("wx/setup.h"); empty when
  // every one was found.
  std::string missingInclude;
  // The class template specializations passed over ("QMetaTypeId2<void>"): only the
  // primary template of a class is imported.
  std::vector<std::string> specializations;
};

inline constexpr std::size_t kMaxImportNotes = 10;

// Reads `header` (an absolute path) and every class it defines, in the header's order:
// those defined in the header itself first, then those of the headers it includes
// directly from its own folder or below (<thread> defines std::jthread and includes
// std::thread); for a header that only includes others (Qt's "QTimer"), those of every
// header it includes directly. Classes in inline namespaces are placed in the enclosing
// one (std::__cxx11::basic_string is std::basic_string). Names that begin with "_" are
// the implementation's and left out.
THeaderImport ImportHeader(const std::string& header, const TImportOptions& options);

// The name a reader writes for a member that libclang spells with its class
// template's arguments: "vector<_Tp, _Alloc>" is "vector", "~vector<_Tp>" is "~vector";
// any other name as it is.
std::string ReaderName(std::string_view spelled);

// The same with flags prepared by CompileFlagsFor and a parser index (a CXIndex of
// clang_createIndex) shared by every header of a run, which outlives the call.
THeaderImport ImportHeader(const std::string& header, const TCompileFlags& flags, void* index);

// Headers of one library read with the same flags in one parse, so that what they
// share is parsed once: for each header, the classes defined in it, as ImportHeader
// gives them. A header that defines none of its own gives none here (ImportHeader
// reads what it includes), nor one that the parse together read otherwise than a parse
// of it alone would (one first read from inside a header it includes itself).
// A header whose reading brought a parse error gives none either: the others are
// parsed together again without it, as they only give classes here from a parse
// without errors. Nothing when they cannot be parsed so.
std::vector<THeaderImport> ImportHeadersTogether(const std::vector<std::string>& headers,
                                                 const TCompileFlags& flags, void* index);

// `line` (a code line, or an "<HTML>" line) as lines a class document can hold: broken
// at each line break and, when too long, at the last blank that fits; the pieces of a
// prose line stay prose, and no piece of a code line begins with "<HTML>".
TLines DocumentLines(std::string_view line);

#include "HeaderImport.h"

#include <clang-c/Index.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include "ClassDocumentFile.h"
#include "DocComment.h"
#include "LineFormat.h"

namespace {

std::string Text(CXString text) {
  const char* chars = clang_getCString(text);
  std::string result = chars ? chars : "";
  clang_disposeString(text);
  return result;
}

// What Q_OBJECT and Q_GADGET declare: never part of a class's documented interface.
constexpr std::array<std::string_view, 9> kQtMachinery = {
    "metaObject",         "qt_metacast", "qt_metacall",       "qt_static_metacall",
    "tr",                 "trUtf8",      "staticMetaObject",  "qt_check_for_QOBJECT_macro",
    "qt_check_for_QGADGET_macro"};

// The words of a Q_PROPERTY line that follow its type and name.
constexpr std::array<std::string_view, 14> kPropertyWords = {
    "READ",       "WRITE",  "MEMBER", "RESET", "NOTIFY", "REVISION", "DESIGNABLE",
    "SCRIPTABLE", "STORED", "USER",   "BINDABLE", "CONSTANT", "FINAL", "REQUIRED"};

bool IsOneOf(std::string_view word, auto const& words) {
  return std::ranges::find(words, word) != std::ranges::end(words);
}

// One token of the header as written, with where it stands in its file.
struct TToken {
  std::string text;
  unsigned begin = 0;
  unsigned end = 0;
  unsigned line = 0;
};

// The tokens of `range` as written in the file (macros not expanded), without the
// lines of preprocessor directives ("#endif" inside a declaration).
std::vector<TToken> Tokens(CXTranslationUnit unit, CXSourceRange range) {
  CXToken* tokens = nullptr;
  unsigned count = 0;
  clang_tokenize(unit, range, &tokens, &count);
  std::vector<TToken> result;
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
    if (token.text == "#" && startsLine) directiveLine = token.line;
    if (token.line != directiveLine) result.push_back(std::move(token));
  }
  clang_disposeTokens(unit, tokens, count);
  return result;
}

// Tokens [first, last) on one line: one blank wherever the header had any space,
// line break or comment between two tokens.
std::string Joined(const std::vector<TToken>& tokens, std::size_t first, std::size_t last) {
  std::string line;
  for (std::size_t i = first; i < last; ++i) {
    if (i > first && tokens[i].begin > tokens[i - 1].end) line += ' ';
    line += tokens[i].text;
  }
  return line;
}

// Where a function's declaration ends: before its body or its constructor's
// initializers, which follow the closing parenthesis of the parameters.
std::size_t DeclarationEnd(const std::vector<TToken>& tokens) {
  int depth = 0;
  bool afterParameters = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const auto& t = tokens[i].text;
    if (t == "(" || t == "[") ++depth;
    if (t == ")" || t == "]") {
      --depth;
      if (depth == 0 && t == ")") afterParameters = true;
    }
    if (depth == 0 && afterParameters && (t == "{" || t == ":")) return i;
  }
  return tokens.size();
}

// A member that a macro wrote (Q_OBJECT's) has no token of its name where it stands.
bool NamedInPlace(const std::vector<TToken>& tokens, std::string_view name) {
  if (name.starts_with("operator")) return true;
  if (name.starts_with('~')) name.remove_prefix(1);
  name = name.substr(0, name.find('<'));
  return std::ranges::any_of(tokens, [name](const TToken& token) { return token.text == name; });
}

bool EndsWithDelete(const std::vector<TToken>& tokens, std::size_t end) {
  return end >= 2 && tokens[end - 1].text == "delete" && tokens[end - 2].text == "=";
}

// A "///<" or "//!<" comment after the member on its line, which clang gives only to
// data members: what follows the member's end, its ";" and blanks.
std::string TrailingComment(CXTranslationUnit unit, CXCursor cursor) {
  CXFile file = nullptr;
  unsigned offset = 0;
  clang_getFileLocation(clang_getRangeEnd(clang_getCursorExtent(cursor)), &file, nullptr, nullptr,
                        &offset);
  std::size_t size = 0;
  const char* contents = file ? clang_getFileContents(unit, file, &size) : nullptr;
  if (!contents || offset > size) return {};
  const std::string_view rest(contents + offset, size - offset);
  std::size_t at = 0;
  while (at < rest.size() && (rest[at] == ' ' || rest[at] == '\t' || rest[at] == ';')) ++at;
  const auto line = rest.substr(at, rest.find('\n', at) - at);
  if (!line.starts_with("///<") && !line.starts_with("//!<")) return {};
  return std::string(line);
}

bool HasAnnotation(CXCursor cursor, std::string_view annotation) {
  struct TSearch {
    std::string_view wanted;
    bool found = false;
  } search{annotation};
  clang_visitChildren(
      cursor,
      [](CXCursor child, CXCursor, CXClientData data) {
        auto& s = *static_cast<TSearch*>(data);
        if (clang_getCursorKind(child) == CXCursor_AnnotateAttr &&
            Text(clang_getCursorSpelling(child)) == s.wanted)
          s.found = true;
        return CXChildVisit_Continue;
      },
      &search);
  return search.found;
}

unsigned Offset(CXCursor cursor) {
  unsigned offset = 0;
  clang_getFileLocation(clang_getCursorLocation(cursor), nullptr, nullptr, nullptr, &offset);
  return offset;
}

std::string FileOf(CXCursor cursor) {
  CXFile file = nullptr;
  clang_getFileLocation(clang_getCursorLocation(cursor), &file, nullptr, nullptr, nullptr);
  return file ? Text(clang_getFileName(file)) : std::string();
}

bool IsCallbackType(CXType type) {
  const CXType canonical = clang_getCanonicalType(type);
  if (canonical.kind == CXType_MemberPointer) return true;
  if (canonical.kind != CXType_Pointer) return false;
  const auto pointee = clang_getPointeeType(canonical).kind;
  return pointee == CXType_FunctionProto || pointee == CXType_FunctionNoProto;
}

bool IsEventName(std::string_view name) {
  return name.size() > 2 && name.starts_with("On") && name[2] >= 'A' && name[2] <= 'Z';
}

// `line` as lines a document file can hold: a longer one is broken at the last blank
// that fits (or, without one, at the limit); a prose line's pieces stay prose.
void AppendFitted(TLines& text, std::string line) {
  const std::string prefix = line.starts_with(kHtmlPrefix) ? std::string(kHtmlPrefix) : "";
  const auto limit = static_cast<std::size_t>(kMaxDocumentLine);
  while (line.size() > limit) {
    auto cut = line.rfind(' ', limit);
    if (cut == std::string::npos || cut <= prefix.size()) cut = limit;
    text.push_back(line.substr(0, cut));
    line = prefix + line.substr(cut == limit ? cut : cut + 1);
  }
  text.push_back(std::move(line));
}

// A member as it goes into an item: its name, its declaration, its comment.
struct TMember {
  std::string name;
  std::string declaration;
  TLines comment;
  unsigned offset = 0;  // where it stands in the header: the order of the items
};

// The items of one kind: members of one name share the item of the first.
class TItemCollector {
 public:
  void Add(const TMember& member) {
    auto [at, added] = index_.try_emplace(member.name, items_.size());
    if (added) items_.push_back({member.offset, {member.name, {}}});
    auto& text = items_[at->second].second.text;
    AppendFitted(text, member.declaration);
    for (const auto& line : member.comment) AppendFitted(text, line);
  }
  bool Has(const std::string& name) const { return index_.contains(name); }
  std::vector<TImportedItem> InHeaderOrder() {
    std::ranges::stable_sort(items_, {}, &std::pair<unsigned, TImportedItem>::first);
    std::vector<TImportedItem> result;
    for (auto& [offset, item] : items_) result.push_back(std::move(item));
    return result;
  }

 private:
  std::vector<std::pair<unsigned, TImportedItem>> items_;
  std::map<std::string, std::size_t> index_;
};

// A getter "x()" or "getX()" and its setter "setX(value)".
struct TAccessor {
  std::string declaration;
  unsigned offset = 0;
};

// Reads the members of one class definition.
class TClassReader {
 public:
  TClassReader(CXTranslationUnit unit, CXCursor cursor) : unit_(unit), class_(cursor) {}

  void Read(TImportedClass& imported) {
    imported.name = Text(clang_getCursorSpelling(class_));
    imported.introduction = DocCommentLines(Text(clang_Cursor_getRawCommentText(class_)));
    ReadPropertyLines();
    clang_visitChildren(
        class_,
        [](CXCursor child, CXCursor, CXClientData self) {
          static_cast<TClassReader*>(self)->Member(child);
          return CXChildVisit_Continue;
        },
        this);
    AddAccessorPairs();
    imported.functions = functions_.InHeaderOrder();
    imported.properties = properties_.InHeaderOrder();
    imported.events = events_.InHeaderOrder();
  }

 private:
  void Member(CXCursor cursor) {
    const auto kind = clang_getCursorKind(cursor);
    if (kind == CXCursor_CXXAccessSpecifier) {
      signals_ = HasAnnotation(cursor, "qt_signal") || SaysSignals(cursor);
      return;
    }
    if (clang_getCXXAccessSpecifier(cursor) != CX_CXXPublic) return;
    switch (kind) {
      case CXCursor_CXXMethod:
      case CXCursor_Constructor:
      case CXCursor_Destructor:
      case CXCursor_ConversionFunction:
      case CXCursor_FunctionTemplate:
        Function(cursor);
        break;
      case CXCursor_FieldDecl:
      case CXCursor_VarDecl:
        DataMember(cursor);
        break;
      default:
        break;
    }
  }

  // "signals:" or "Q_SIGNALS:" as written, for headers that define them plainly.
  bool SaysSignals(CXCursor cursor) const {
    for (const auto& token : Tokens(unit_, clang_getCursorExtent(cursor)))
      if (token.text == "signals" || token.text == "Q_SIGNALS") return true;
    return false;
  }

  // The member as written; nothing when a macro wrote it (Q_OBJECT's members) or when
  // it is deleted.
  std::optional<TMember> Written(CXCursor cursor, bool function) const {
    TMember member{Text(clang_getCursorSpelling(cursor)), {}, {}, Offset(cursor)};
    if (IsOneOf(member.name, kQtMachinery) || member.name.starts_with("_")) return std::nullopt;
    const auto tokens = Tokens(unit_, clang_getCursorExtent(cursor));
    if (!NamedInPlace(tokens, member.name)) return std::nullopt;
    const std::size_t end = function ? DeclarationEnd(tokens) : tokens.size();
    if (EndsWithDelete(tokens, end)) return std::nullopt;
    member.declaration = Joined(tokens, 0, end) + ";";
    auto comment = Text(clang_Cursor_getRawCommentText(cursor));
    if (comment.empty() && function) comment = TrailingComment(unit_, cursor);
    member.comment = DocCommentLines(comment);
    return member;
  }

  void Function(CXCursor cursor) {
    auto member = Written(cursor, true);
    if (!member) return;
    if (signals_ || HasAnnotation(cursor, "qt_signal")) {
      events_.Add(*member);
      return;
    }
    functions_.Add(*member);
    NoteAccessor(cursor, *member);
  }

  void DataMember(CXCursor cursor) {
    auto member = Written(cursor, false);
    if (!member) return;
    const bool callback = IsCallbackType(clang_getCursorType(cursor)) ||
                          member->declaration.find("function<") != std::string::npos;
    if (callback || IsEventName(member->name))
      events_.Add(*member);
    else
      properties_.Add(*member);
  }

  void NoteAccessor(CXCursor cursor, const TMember& member) {
    if (clang_getCursorKind(cursor) != CXCursor_CXXMethod || clang_CXXMethod_isStatic(cursor))
      return;
    const int arguments = clang_Cursor_getNumArguments(cursor);
    const bool returns = clang_getCursorResultType(cursor).kind != CXType_Void;
    const std::string& name = member.name;
    if (arguments == 0 && returns) {
      const bool get = name.size() > 3 && name.starts_with("get") && name[3] >= 'A' && name[3] <= 'Z';
      getters_.try_emplace(get ? name.substr(3) : Capitalized(name),
                           TAccessor{member.declaration, member.offset});
    }
    if (arguments == 1 && name.size() > 3 && name.starts_with("set") && name[3] >= 'A' &&
        name[3] <= 'Z')
      setters_.try_emplace(name.substr(3), TAccessor{member.declaration, member.offset});
  }

  static std::string Capitalized(std::string name) {
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
  }
  static std::string Uncapitalized(std::string name) {
    if (!name.empty() && name[0] >= 'A' && name[0] <= 'Z') name[0] = static_cast<char>(name[0] - 'A' + 'a');
    return name;
  }

  // A getter with its setter is a property too, unless a Q_PROPERTY line or a data
  // member of that name already is.
  void AddAccessorPairs() {
    for (const auto& [stem, getter] : getters_) {
      const auto setter = setters_.find(stem);
      const auto name = Uncapitalized(stem);
      if (setter == setters_.end() || properties_.Has(name) || events_.Has(name)) continue;
      properties_.Add({name, getter.declaration, {}, getter.offset});
      properties_.Add({name, setter->second.declaration, {}, getter.offset});
    }
  }

  // The Q_PROPERTY lines of the class body, as written: the macro leaves nothing else.
  void ReadPropertyLines() {
    const auto tokens = Tokens(unit_, clang_getCursorExtent(class_));
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
      if (tokens[i].text != "Q_PROPERTY" || tokens[i + 1].text != "(") continue;
      std::size_t close = i + 1;
      for (int depth = 0; close < tokens.size(); ++close) {
        if (tokens[close].text == "(") ++depth;
        if (tokens[close].text == ")" && --depth == 0) break;
      }
      if (close == tokens.size()) break;
      std::size_t nameAt = close - 1;
      for (std::size_t j = i + 2; j < close; ++j)
        if (IsOneOf(tokens[j].text, kPropertyWords)) {
          nameAt = j - 1;
          break;
        }
      properties_.Add({tokens[nameAt].text, Joined(tokens, i, close + 1), {}, tokens[i].begin});
      i = close;
    }
  }

  CXTranslationUnit unit_;
  CXCursor class_;
  bool signals_ = false;
  TItemCollector functions_, properties_, events_;
  std::map<std::string, TAccessor> getters_, setters_;
};

bool IsClassDefinition(CXCursor cursor) {
  const auto kind = clang_getCursorKind(cursor);
  return (kind == CXCursor_ClassDecl || kind == CXCursor_StructDecl ||
          kind == CXCursor_ClassTemplate) &&
         clang_isCursorDefinition(cursor) && !clang_Cursor_isAnonymous(cursor);
}

// Walks namespaces for the class definitions of the wanted files, in their order.
struct TClassFinder {
  CXTranslationUnit unit;
  const std::set<std::string>& files;
  std::vector<std::string> places;  // the namespaces around the cursor now
  std::vector<TImportedClass> classes;

  void Visit(CXCursor parent) {
    clang_visitChildren(
        parent,
        [](CXCursor child, CXCursor, CXClientData self) {
          static_cast<TClassFinder*>(self)->Child(child);
          return CXChildVisit_Continue;
        },
        this);
  }

  void Child(CXCursor cursor) {
    const auto kind = clang_getCursorKind(cursor);
    if (kind == CXCursor_Namespace || kind == CXCursor_LinkageSpec) {
      const auto name = Text(clang_getCursorSpelling(cursor));
      if (kind == CXCursor_Namespace && (name.empty() || name.starts_with("_"))) return;
      const bool named = kind == CXCursor_Namespace && !clang_Cursor_isInlineNamespace(cursor);
      if (named) places.push_back(name);
      Visit(cursor);
      if (named) places.pop_back();
      return;
    }
    if (!IsClassDefinition(cursor)) return;
    const auto name = Text(clang_getCursorSpelling(cursor));
    if (name.starts_with("_") || !files.contains(FileOf(cursor))) return;
    TImportedClass imported;
    for (const auto& place : places) imported.place += (imported.place.empty() ? "" : "::") + place;
    TClassReader(unit, cursor).Read(imported);
    classes.push_back(std::move(imported));
  }
};

std::set<std::string> DirectlyIncluded(CXTranslationUnit unit) {
  std::set<std::string> files;
  clang_getInclusions(
      unit,
      [](CXFile file, CXSourceLocation*, unsigned depth, CXClientData data) {
        if (depth == 1) static_cast<std::set<std::string>*>(data)->insert(Text(clang_getFileName(file)));
      },
      &files);
  return files;
}

std::vector<std::string> ParseErrors(CXTranslationUnit unit) {
  std::vector<std::string> notes;
  const unsigned count = clang_getNumDiagnostics(unit);
  for (unsigned i = 0; i < count && notes.size() < kMaxImportNotes; ++i) {
    CXDiagnostic diagnostic = clang_getDiagnostic(unit, i);
    if (clang_getDiagnosticSeverity(diagnostic) >= CXDiagnostic_Error)
      notes.push_back(Text(clang_formatDiagnostic(
          diagnostic, CXDiagnostic_DisplaySourceLocation | CXDiagnostic_DisplayColumn)));
    clang_disposeDiagnostic(diagnostic);
  }
  return notes;
}

using TIndex = std::unique_ptr<void, decltype(&clang_disposeIndex)>;
using TUnit = std::unique_ptr<CXTranslationUnitImpl, decltype(&clang_disposeTranslationUnit)>;

}  // namespace

const std::vector<TImportedItem>& TImportedClass::Items(TItemKind kind) const {
  switch (kind) {
    case TItemKind::ikFunctions:
      return functions;
    case TItemKind::ikProperties:
      return properties;
    case TItemKind::ikEvents:
      break;
  }
  return events;
}

THeaderImport ImportHeader(const std::string& header, const TImportOptions& options) {
  TIndex index(clang_createIndex(0, 0), clang_disposeIndex);
  return ImportHeader(header, CompileFlagsFor(header, options), index.get());
}

THeaderImport ImportHeader(const std::string& header, const TCompileFlags& flags, void* index) {
  THeaderImport result;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(header, ec)) {
    result.failure = "not a file that can be read";
    return result;
  }
  std::vector<const char*> arguments;
  for (const auto& argument : flags.arguments) arguments.push_back(argument.c_str());

  CXTranslationUnit raw = nullptr;
  const auto error = clang_parseTranslationUnit2(
      index, header.c_str(), arguments.data(), static_cast<int>(arguments.size()), nullptr,
      0, CXTranslationUnit_SkipFunctionBodies | CXTranslationUnit_KeepGoing, &raw);
  TUnit unit(raw, clang_disposeTranslationUnit);
  if (error != CXError_Success || !unit) {
    result.failure = "the C++ parser could not read it (error " + std::to_string(error) + ")";
    return result;
  }
  result.notes = ParseErrors(unit.get());

  const std::set<std::string> own = {Text(clang_getFileName(clang_getFile(unit.get(), header.c_str())))};
  TClassFinder finder{unit.get(), own, {}, {}};
  finder.Visit(clang_getTranslationUnitCursor(unit.get()));
  if (finder.classes.empty()) {
    const auto included = DirectlyIncluded(unit.get());
    TClassFinder further{unit.get(), included, {}, {}};
    further.Visit(clang_getTranslationUnitCursor(unit.get()));
    finder.classes = std::move(further.classes);
  }
  const auto includeName = IncludeName(header, flags.includeFolders);
  for (auto& imported : finder.classes) imported.includeName = includeName;
  result.classes = std::move(finder.classes);
  return result;
}

std::vector<THeaderImport> ImportHeadersTogether(const std::vector<std::string>& headers,
                                                 const TCompileFlags& flags, void* index) {
  if (headers.empty()) return {};
  std::string all;
  for (const auto& header : headers) all += "#include \"" + header + "\"\n";
  // Given to the parser only, never written.
  const std::string source = headers.front() + ".read-together.h";
  CXUnsavedFile file{source.c_str(), all.data(), static_cast<unsigned long>(all.size())};
  std::vector<const char*> arguments;
  for (const auto& argument : flags.arguments) arguments.push_back(argument.c_str());
  CXTranslationUnit raw = nullptr;
  const auto error = clang_parseTranslationUnit2(
      index, source.c_str(), arguments.data(), static_cast<int>(arguments.size()), &file, 1,
      CXTranslationUnit_SkipFunctionBodies | CXTranslationUnit_KeepGoing, &raw);
  TUnit unit(raw, clang_disposeTranslationUnit);
  if (error != CXError_Success || !unit || !ParseErrors(unit.get()).empty()) return {};
  std::vector<THeaderImport> results(headers.size());
  for (std::size_t i = 0; i < headers.size(); ++i) {
    CXFile entry = clang_getFile(unit.get(), headers[i].c_str());
    if (!entry) continue;
    const std::set<std::string> own = {Text(clang_getFileName(entry))};
    TClassFinder finder{unit.get(), own, {}, {}};
    finder.Visit(clang_getTranslationUnitCursor(unit.get()));
    const auto includeName = IncludeName(headers[i], flags.includeFolders);
    for (auto& imported : finder.classes) imported.includeName = includeName;
    results[i].classes = std::move(finder.classes);
  }
  return results;
}

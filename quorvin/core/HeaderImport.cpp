#include "HeaderImport.h"

#include <clang-c/Index.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include "AsciiCase.h"
#include "ClassDocumentFile.h"
#include "ClassOutline.h"
#include "DeclarationLine.h"
#include "DocComment.h"
#include "LineFormat.h"

namespace {

// What Q_OBJECT and Q_GADGET declare: never part of a class's documented interface.
constexpr std::array<std::string_view, 9> kQtMachinery = {"metaObject",
                                                          "qt_metacast",
                                                          "qt_metacall",
                                                          "qt_static_metacall",
                                                          "tr",
                                                          "trUtf8",
                                                          "staticMetaObject",
                                                          "qt_check_for_QOBJECT_macro",
                                                          "qt_check_for_QGADGET_macro"};

// The words of a Q_PROPERTY line that follow its type and name.
constexpr std::array<std::string_view, 14> kPropertyWords = {
    "READ",       "WRITE",  "MEMBER", "RESET",    "NOTIFY",   "REVISION", "DESIGNABLE",
    "SCRIPTABLE", "STORED", "USER",   "BINDABLE", "CONSTANT", "FINAL",    "REQUIRED"};

bool IsOneOf(std::string_view word, auto const& words) {
  return std::ranges::find(words, word) != std::ranges::end(words);
}

// Where the declaration that starts at tokens[from] ends: at its ";", before a
// function's body or its constructor's initializers (which follow the closing
// parenthesis of the parameters), or at the end of the class.
std::size_t DeclarationEnd(const TTokens& tokens, std::size_t from, bool function) {
  int depth = 0;
  bool afterParameters = false;
  for (std::size_t i = from; i < tokens.size(); ++i) {
    const auto& t = tokens[i].text;
    if (depth == 0 && (t == ";" || t == "}")) return i;
    if (depth == 0 && function && t == "{") return i;
    if (depth == 0 && function && afterParameters && t == ":") return i;
    if (t == "(" || t == "[" || t == "{") ++depth;
    if (t == ")" || t == "]" || t == "}") {
      --depth;
      if (depth == 0 && t == ")") afterParameters = true;
    }
  }
  return tokens.size();
}

// A member that a macro wrote (Q_OBJECT's) has no token of its name where it stands.
bool NamedInPlace(const TTokens& tokens, std::string_view name) {
  if (name.starts_with("operator")) return true;
  if (name.starts_with('~')) name.remove_prefix(1);
  name = name.substr(0, name.find('<'));
  return std::ranges::any_of(tokens, [name](const TToken& token) { return token.text == name; });
}

bool EndsWithDelete(const TTokens& tokens, std::size_t end) {
  return end >= 2 && tokens[end - 1].text == "delete" && tokens[end - 2].text == "=";
}

bool DeletesOne(const TWords& words) {
  for (std::size_t i = 1; i < words.size(); ++i)
    if (words[i].text == "delete" && words[i - 1].text == "=") return true;
  return false;
}

// Where a range begins in the file a reader sees: where the macro it begins in is used.
struct TPlace {
  CXFile file = nullptr;
  unsigned begin = 0;
};

// Without making a location of an offset, which costs a search of every file read.
TPlace WrittenPlace(CXSourceRange range) {
  TPlace place;
  clang_getExpansionLocation(clang_getRangeStart(range), &place.file, nullptr, nullptr,
                             &place.begin);
  return place;
}

// A "///<" or "//!<" comment after the member on its line, which clang gives only to
// data members: what follows the member's end, its ";" and blanks, in `file` (whose
// text is `contents`).
std::string TrailingComment(CXCursor cursor, CXFile file, std::string_view contents) {
  CXFile end = nullptr;
  unsigned offset = 0;
  clang_getFileLocation(clang_getRangeEnd(clang_getCursorExtent(cursor)), &end, nullptr, nullptr,
                        &offset);
  if (!clang_File_isEqual(end, file) || offset > contents.size()) return {};
  const std::string_view rest = contents.substr(offset);
  std::size_t at = 0;
  while (at < rest.size() && (rest[at] == ' ' || rest[at] == '\t' || rest[at] == ';')) ++at;
  const auto line = rest.substr(at, rest.find('\n', at) - at);
  if (!line.starts_with("///<") && !line.starts_with("//!<")) return {};
  return std::string(line);
}

// Looks at the direct children of the cursor only. The visitor is a plain C callback that cannot
// capture, so the wanted text and the result travel through its data pointer.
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

// Empty for a cursor that stands in no file. The name is spelled as clang has it, which is how the
// sets given to TClassFinder are spelled too.
std::string FileOf(CXCursor cursor) {
  CXFile file = nullptr;
  clang_getFileLocation(clang_getCursorLocation(cursor), &file, nullptr, nullptr, nullptr);
  return file ? Text(clang_getFileName(file)) : std::string();
}

bool IsCallbackType(CXType type) {
  // The canonical type sees through aliases: with "using TDone = void (*)(int)" a member of type
  // TDone counts as a callback.
  const CXType canonical = clang_getCanonicalType(type);
  if (canonical.kind == CXType_MemberPointer) return true;
  if (canonical.kind != CXType_Pointer) return false;
  const auto pointee = clang_getPointeeType(canonical).kind;
  return pointee == CXType_FunctionProto || pointee == CXType_FunctionNoProto;
}

// What a member function of gtkmm (and the other glibmm libraries) stands for by the
// proxy it returns: signal_clicked() gives a Glib::SignalProxy of the signal,
// property_label() a Glib::PropertyProxy (or _ReadOnly, _WriteOnly) of the property.
enum class TProxy { None, Signal, Property };

TProxy ProxyOf(CXCursor function) {
  const CXType result = clang_getCanonicalType(clang_getCursorResultType(function));
  const CXCursor declaration = clang_getTypeDeclaration(result);
  if (clang_Cursor_isNull(declaration) ||
      Text(clang_getCursorSpelling(clang_getCursorSemanticParent(declaration))) != "Glib")
    return TProxy::None;
  const auto name = Text(clang_getCursorSpelling(declaration));
  if (name == "SignalProxy") return TProxy::Signal;
  return name.starts_with("PropertyProxy") ? TProxy::Property : TProxy::None;
}

bool IsEventName(std::string_view name) {
  return name.size() > 2 && name.starts_with("On") && IsAsciiUpper(name[2]);
}

// Where a line too long for the document breaks: at the last blank that fits, but not
// where the rest of a code line would begin with "<HTML>"; at the limit without one.
std::size_t BreakAt(std::string_view text, std::size_t limit, bool prose) {
  for (auto blank = text.rfind(' ', limit); blank != std::string_view::npos && blank > 0;
       blank = text.rfind(' ', blank - 1))
    if (prose || !text.substr(blank + 1).starts_with(kHtmlPrefix)) return blank;
  return text.substr(limit).starts_with(kHtmlPrefix) ? limit - 1 : limit;
}

// One piece of a line, without line breaks, as lines that fit.
void AppendFitted(TLines& lines, const std::string& prefix, std::string_view text) {
  const bool prose = !prefix.empty();
  const std::size_t limit = static_cast<std::size_t>(kMaxDocumentLine) - prefix.size();
  while (text.size() > limit) {
    const auto cut = BreakAt(text, limit, prose);
    lines.push_back(prefix + std::string(text.substr(0, cut)));
    text.remove_prefix(text[cut] == ' ' ? cut + 1 : cut);
  }
  // A code line that began with "<HTML>" would be read as prose.
  lines.push_back(prefix + (!prose && text.starts_with(kHtmlPrefix) ? " " : "") +
                  std::string(text));
}

// A member as it goes into an item: its name, its declaration, its comment.
struct TMember {
  std::string name;
  std::string declaration;
  TLines comment;
  unsigned offset = 0;  // where it stands in the header: the order of the items
};

// The items of one kind: members of one name share the item of the first; a
// declaration a macro gives more than once is written once.
class TItemCollector {
 public:
  void Add(const TMember& member) {
    auto [at, added] = index_.try_emplace(member.name, items_.size());
    if (added) items_.push_back({member.offset, {member.name, {}, {}}});
    auto& item = items_[at->second].second;
    if (std::ranges::find(item.declarations, member.declaration) != item.declarations.end()) return;
    item.declarations.push_back(member.declaration);
    for (auto& line : DocumentLines(member.declaration)) item.text.push_back(std::move(line));
    auto& lines = item.comments.emplace_back();
    for (const auto& comment : member.comment)
      for (auto& line : DocumentLines(comment)) lines.push_back(std::move(line));
    item.text.insert(item.text.end(), lines.begin(), lines.end());
  }
  bool Has(const std::string& name) const { return index_.contains(name); }
  std::vector<TImportedItem> InHeaderOrder() {
    std::ranges::stable_sort(items_, {}, &std::pair<unsigned, TImportedItem>::first);
    std::vector<TImportedItem> result;
    for (auto& [offset, item] : items_) result.push_back(std::move(item));
    return result;
  }

 private:
  // Each item with the offset of the member that created it.
  std::vector<std::pair<unsigned, TImportedItem>> items_;
  // From a member's name to its item's position in items_.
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
  TClassReader(CXTranslationUnit unit, CXCursor cursor, TMacroReader& macros)
      : unit_(unit), class_(cursor), macros_(macros) {
    const auto range = WrittenRange(unit, clang_getCursorExtent(cursor));
    file_ = WrittenPlace(range).file;
    tokens_ = Tokens(unit, range);
    std::size_t size = 0;
    // Asked once a class: libclang searches every file read for it.
    if (const char* contents = file_ ? clang_getFileContents(unit, file_, &size) : nullptr)
      contents_ = std::string_view(contents, size);
    macros_.ReadIn(file_);
  }

  // `depth`: how many classes derive from this one in the reading (bases read as
  // part of a class).
  void Read(TImportedClass& imported, int depth = 0) {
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
    ReadClassOutline(unit_, class_, imported);
    if (depth < kMaxImplementationBases) AddImplementationBases(imported, depth);
  }

 private:
  // How deep bases of bases are followed (libstdc++'s shared_ptr has two).
  static constexpr int kMaxImplementationBases = 4;

  // The public members of a public base that is the implementation's (libstdc++'s
  // shared_ptr has get() and reset() from __shared_ptr): the class's own for its
  // reader, unless the class declares their name itself. Its constructors, destructor
  // and assignments are not.
  void AddImplementationBases(TImportedClass& imported, int depth) {
    std::vector<CXCursor> bases;
    clang_visitChildren(
        class_,
        [](CXCursor child, CXCursor, CXClientData data) {
          if (clang_getCursorKind(child) != CXCursor_CXXBaseSpecifier ||
              clang_getCXXAccessSpecifier(child) != CX_CXXPublic)
            return CXChildVisit_Continue;
          // Of __base<int>, the template as written.
          CXCursor declaration = clang_getTypeDeclaration(clang_getCursorType(child));
          if (const CXCursor primary = clang_getSpecializedCursorTemplate(declaration);
              !clang_Cursor_isNull(primary))
            declaration = primary;
          const CXCursor base = clang_getCursorDefinition(declaration);
          if (!clang_Cursor_isNull(base) && Text(clang_getCursorSpelling(base)).starts_with("_"))
            static_cast<std::vector<CXCursor>*>(data)->push_back(base);
          return CXChildVisit_Continue;
        },
        &bases);
    for (const auto& base : bases) {
      TImportedClass inherited;
      TClassReader(unit_, base, macros_).Read(inherited, depth + 1);
      macros_.ReadIn(file_);
      std::set<std::string> declared;
      for (const auto kind : AllItemKinds)
        for (const auto& item : imported.Items(kind)) declared.insert(item.name);
      auto take = [&](std::vector<TImportedItem>& into, std::vector<TImportedItem>& from) {
        for (auto& item : from)
          if (!declared.contains(item.name) && !item.name.starts_with('~') &&
              item.name != "operator=")
            into.push_back(std::move(item));
      };
      take(imported.functions, inherited.functions);
      take(imported.properties, inherited.properties);
      take(imported.events, inherited.events);
    }
  }

  void Member(CXCursor cursor) {
    const auto kind = clang_getCursorKind(cursor);
    if (kind == CXCursor_CXXAccessSpecifier) {
      // Holds for every member up to the next access specifier, which sets it anew: a "public:"
      // after "signals:" turns it off again. This is done before the access check below, so that
      // private and protected specifiers end a signals section too.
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
      // Nested types, enums, aliases and friends are passed over.
      default:
        break;
    }
  }

  // "signals:" or "Q_SIGNALS:" as written, for headers that define them plainly.
  bool SaysSignals(CXCursor cursor) const {
    const auto place = WrittenPlace(clang_getCursorExtent(cursor));
    if (!clang_File_isEqual(place.file, file_)) return false;
    const auto token = std::ranges::lower_bound(tokens_, place.begin, {}, &TToken::begin);
    return token != tokens_.end() && (token->text == "signals" || token->text == "Q_SIGNALS");
  }

  // The declaration of a member that a macro declares: the macro's use as written,
  // when it names the member (not Q_OBJECT's) and does not delete it.
  std::optional<std::string> DeclaredByMacro(CXCursor cursor, const std::string& name) const {
    const auto tokens = Tokens(unit_, WrittenRange(unit_, clang_getCursorExtent(cursor)));
    if (tokens.empty() || !NamedInPlace(tokens, name)) return std::nullopt;
    const auto expansion = macros_.Expanded(tokens, 0);
    const bool copying = clang_getCursorKind(cursor) == CXCursor_Constructor || name == "operator=";
    if (copying && expansion && DeletesOne(*expansion)) return std::nullopt;
    return Joined(tokens, 0, tokens.size());
  }

  // The declaration as it stands in the class, with the macros and attributes it
  // begins with; nothing when it is deleted.
  std::optional<std::string> DeclaredInPlace(CXCursor cursor, bool function) const {
    const auto extent = clang_getCursorExtent(cursor);
    const auto place = WrittenPlace(extent);
    const bool inClass = clang_File_isEqual(place.file, file_);
    const TTokens own = inClass ? TTokens{} : Tokens(unit_, WrittenRange(unit_, extent));
    const TTokens& tokens = inClass ? tokens_ : own;
    const auto start = static_cast<std::size_t>(
        std::ranges::lower_bound(tokens, place.begin, {}, &TToken::begin) - tokens.begin());
    if (start >= tokens.size()) return std::nullopt;
    auto end = DeclarationEnd(tokens, start, function);
    if (EndsWithDelete(tokens, end)) return std::nullopt;
    if (!inClass) macros_.ReadIn(place.file);
    auto declaration = macros_.Shown(tokens, macros_.LeadingStart(tokens, start), end) + ";";
    if (!inClass) macros_.ReadIn(file_);
    return declaration;
  }

  // Whether a macro declares the member: its name was written in the macro's arguments,
  // or in its body (then the macro's name stands where the member is placed).
  bool NamedInsideMacro(CXCursor cursor, std::string_view name) const {
    if (NamedInMacroArguments(cursor)) return true;
    const auto place = WrittenPlace(clang_getCursorExtent(cursor));
    CXFile file = nullptr;
    unsigned at = 0;
    clang_getFileLocation(clang_getCursorLocation(cursor), &file, nullptr, nullptr, &at);
    if (!clang_File_isEqual(file, file_) || !clang_File_isEqual(place.file, file_))
      return ::NamedInsideMacro(unit_, cursor, name);
    const auto token = std::ranges::lower_bound(tokens_, at, {}, &TToken::begin);
    return token == tokens_.end() || token->begin != at || !SpellsNameStart(token->text, name);
  }

  // The member as written; nothing when a macro wrote it (Q_OBJECT's members) or when
  // it is deleted.
  std::optional<TMember> Written(CXCursor cursor, bool function) const {
    TMember member{Text(clang_getCursorSpelling(cursor)), {}, {}, Offset(cursor)};
    if (IsOneOf(member.name, kQtMachinery) || member.name.starts_with("_")) return std::nullopt;
    const auto declaration = NamedInsideMacro(cursor, member.name)
                                 ? DeclaredByMacro(cursor, member.name)
                                 : DeclaredInPlace(cursor, function);
    if (!declaration) return std::nullopt;
    member.declaration = *declaration;
    member.name = ReaderName(member.name);
    auto comment = Text(clang_Cursor_getRawCommentText(cursor));
    if (comment.empty() && function) comment = TrailingComment(cursor, file_, contents_);
    member.comment = DocCommentLines(comment);
    return member;
  }

  void Function(CXCursor cursor) {
    auto member = Written(cursor, true);
    if (!member) return;
    const auto proxy = ProxyOf(cursor);
    if (signals_ || HasAnnotation(cursor, "qt_signal") || proxy == TProxy::Signal) {
      events_.Add(*member);
      return;
    }
    if (proxy == TProxy::Property) {
      properties_.Add(*member);
      return;
    }
    functions_.Add(*member);
    NoteAccessor(cursor, *member);
  }

  void DataMember(CXCursor cursor) {
    auto member = Written(cursor, false);
    if (!member) return;
    // The type check does not cover std::function, which is a class, so it is looked for in the
    // declaration as written: "std::function<void()> done;" is an event whatever its name.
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
      const bool get = name.size() > 3 && name.starts_with("get") && IsAsciiUpper(name[3]);
      getters_.try_emplace(get ? name.substr(3) : Capitalized(name),
                           TAccessor{member.declaration, member.offset});
    }
    if (arguments == 1 && name.size() > 3 && name.starts_with("set") && IsAsciiUpper(name[3]))
      setters_.try_emplace(name.substr(3), TAccessor{member.declaration, member.offset});
  }

  static std::string Capitalized(std::string name) {
    if (!name.empty()) name[0] = AsciiUpper(name[0]);
    return name;
  }
  static std::string Uncapitalized(std::string name) {
    if (!name.empty()) name[0] = AsciiLower(name[0]);
    return name;
  }

  // A getter with its setter is a property too, unless a Q_PROPERTY line or a data
  // member of that name already is.
  void AddAccessorPairs() {
    for (const auto& [stem, getter] : getters_) {
      const auto setter = setters_.find(stem);
      const auto name = Uncapitalized(stem);
      // Checked before either half is added, since after the first Add the name would be found and
      // the setter left out.
      if (setter == setters_.end() || properties_.Has(name) || events_.Has(name)) continue;
      properties_.Add({name, getter.declaration, {}, getter.offset});
      // Shares the getter's item and offset, so "width" holds both declarations at the getter's
      // place. The comments are left empty because they already stand with the functions.
      properties_.Add({name, setter->second.declaration, {}, getter.offset});
    }
  }

  // The Q_PROPERTY lines of the class body, as written: the macro leaves nothing else.
  void ReadPropertyLines() {
    const auto& tokens = tokens_;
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
  TMacroReader& macros_;
  CXFile file_ = nullptr;      // the file that holds the class body
  TTokens tokens_;             // the class as written
  std::string_view contents_;  // the text of that file, owned by the translation unit
  bool signals_ = false;
  TItemCollector functions_, properties_, events_;
  // Keyed by the capitalized stem, "Width" for "width()", "getWidth()" and "setWidth()".
  std::map<std::string, TAccessor> getters_, setters_;
};

bool IsClassDefinition(CXCursor cursor) {
  const auto kind = clang_getCursorKind(cursor);
  return (kind == CXCursor_ClassDecl || kind == CXCursor_StructDecl ||
          kind == CXCursor_ClassTemplate || kind == CXCursor_ClassTemplatePartialSpecialization) &&
         clang_isCursorDefinition(cursor) && !clang_Cursor_isAnonymous(cursor);
}

bool IsSpecialization(CXCursor cursor) {
  return clang_getCursorKind(cursor) == CXCursor_ClassTemplatePartialSpecialization ||
         !clang_Cursor_isNull(clang_getSpecializedCursorTemplate(cursor));
}

// Paths as the file system knows them: libclang names some files by a path through
// its resource folder ("/../lib/gcc/x86_64-linux-gnu/12/../../../../include/c++/12/map").
class TCanonicalPaths {
 public:
  const std::string& Of(const std::string& path) {
    auto [at, added] = paths_.try_emplace(path);
    if (added) {
      std::error_code ec;
      const auto canonical = std::filesystem::weakly_canonical(path, ec);
      at->second = ec ? path : canonical.string();
    }
    return at->second;
  }

 private:
  std::map<std::string, std::string> paths_;
};

// Walks namespaces for the class definitions of the wanted files: the header's own
// (rank 0) before those of the headers it includes (rank 1), each in the order of the
// translation unit.
struct TClassFinder {
  CXTranslationUnit unit;
  const std::map<std::string, int>& ranks;  // canonical path -> rank
  TMacroReader& macros;
  TCanonicalPaths& paths;
  std::vector<std::string> places;  // the namespaces around the cursor now
  std::vector<std::pair<int, TImportedClass>> found;
  std::vector<std::string> specializations;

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
      Namespace(cursor);
      return;
    }
    if (!IsClassDefinition(cursor)) return;
    const auto name = Text(clang_getCursorSpelling(cursor));
    const auto rank = ranks.find(paths.Of(FileOf(cursor)));
    if (name.starts_with("_") || rank == ranks.end()) return;
    if (IsSpecialization(cursor)) {
      specializations.push_back(Text(clang_getCursorDisplayName(cursor)));
      return;
    }
    TImportedClass imported;
    imported.definedIn = FileOf(cursor);
    for (const auto& place : places) imported.place += (imported.place.empty() ? "" : "::") + place;
    TClassReader(unit, cursor, macros).Read(imported);
    found.emplace_back(rank->second, std::move(imported));
  }

  // An inline namespace (std::__cxx11) is where the names of its enclosing one live;
  // another namespace whose name begins with "_" is the implementation's.
  void Namespace(CXCursor cursor) {
    const auto name = Text(clang_getCursorSpelling(cursor));
    const bool isNamespace = clang_getCursorKind(cursor) == CXCursor_Namespace;
    const bool inlined = isNamespace && clang_Cursor_isInlineNamespace(cursor);
    if (isNamespace && !inlined && (name.empty() || name.starts_with("_"))) return;
    const bool named = isNamespace && !inlined;
    if (named) places.push_back(name);
    Visit(cursor);
    if (named) places.pop_back();
  }

  std::vector<TImportedClass> InRankOrder() {
    std::ranges::stable_sort(found, {}, &std::pair<int, TImportedClass>::first);
    std::vector<TImportedClass> classes;
    for (auto& [rank, imported] : found) classes.push_back(std::move(imported));
    return classes;
  }
};

// Whether `file` lies in `folder` or below it.
bool IsWithin(const std::string& file, const std::string& folder) {
  return file.size() > folder.size() && file.starts_with(folder) && file[folder.size()] == '/';
}

// A file that an #include line names, and where that line stands in the file it is in.
struct TInclude {
  std::string file;
  unsigned offset = 0;
};

// What the preprocessor did in a parse: its macros, and the files that the #include
// lines of each file name (also those included before through another header), in
// their order. Read once a parse, whatever number of headers it holds.
struct TPreprocessing {
  explicit TPreprocessing(CXTranslationUnit unit) : macros(unit) {
    clang_visitChildren(
        clang_getTranslationUnitCursor(unit),
        [](CXCursor cursor, CXCursor, CXClientData data) {
          static_cast<TPreprocessing*>(data)->Entity(cursor);
          return CXChildVisit_Continue;
        },
        this);
  }

  void Entity(CXCursor cursor) {
    const auto kind = clang_getCursorKind(cursor);
    if (kind == CXCursor_MacroDefinition) macros.Define(cursor);
    if (kind == CXCursor_MacroExpansion) macros.Use(cursor);
    if (kind != CXCursor_InclusionDirective) return;
    if (CXFile file = clang_getIncludedFile(cursor))
      includes[paths.Of(FileOf(cursor))].push_back(
          {paths.Of(Text(clang_getFileName(file))), Offset(cursor)});
  }

  const std::vector<TInclude>& IncludedBy(const std::string& file) const {
    static const std::vector<TInclude> none;
    const auto found = includes.find(file);
    return found == includes.end() ? none : found->second;
  }

  TMacroReader macros;
  TCanonicalPaths paths;
  std::map<std::string, std::vector<TInclude>> includes;
};

std::vector<std::string> ParseErrors(CXTranslationUnit unit) {
  std::vector<std::string> notes;
  const unsigned count = clang_getNumDiagnostics(unit);
  // Stops at kMaxImportNotes errors; warnings are passed over and do not use up that number.
  for (unsigned i = 0; i < count && notes.size() < kMaxImportNotes; ++i) {
    CXDiagnostic diagnostic = clang_getDiagnostic(unit, i);
    if (clang_getDiagnosticSeverity(diagnostic) >= CXDiagnostic_Error)
      notes.push_back(Text(clang_formatDiagnostic(
          diagnostic, CXDiagnostic_DisplaySourceLocation | CXDiagnostic_DisplayColumn)));
    clang_disposeDiagnostic(diagnostic);
  }
  return notes;
}

// The first include the parser could not find, as written: "'wx/setup.h' file not found"
// gives "wx/setup.h".
std::string FirstMissingInclude(CXTranslationUnit unit) {
  constexpr std::string_view kNotFound = "' file not found";
  const unsigned count = clang_getNumDiagnostics(unit);
  for (unsigned i = 0; i < count; ++i) {
    CXDiagnostic diagnostic = clang_getDiagnostic(unit, i);
    const auto text = Text(clang_getDiagnosticSpelling(diagnostic));
    clang_disposeDiagnostic(diagnostic);
    if (text.starts_with('\'') && text.ends_with(kNotFound))
      return text.substr(1, text.size() - 1 - kNotFound.size());
  }
  return {};
}

// Why `header` cannot be read: the system's error number, 0 for a file that is no
// regular file; nothing when it can be read.
std::optional<int> Unreadable(const std::string& header) {
  std::error_code ec;
  const auto status = std::filesystem::status(header, ec);
  if (ec) return ec.value();
  if (!std::filesystem::is_regular_file(status)) return 0;
  std::FILE* file = std::fopen(header.c_str(), "rb");
  if (!file) return errno;
  std::fclose(file);
  return std::nullopt;
}

using TIndex = std::unique_ptr<void, decltype(&clang_disposeIndex)>;
using TUnit = std::unique_ptr<CXTranslationUnitImpl, decltype(&clang_disposeTranslationUnit)>;

}  // namespace

TLines DocumentLines(std::string_view line) {
  const std::string prefix = line.starts_with(kHtmlPrefix) ? std::string(kHtmlPrefix) : "";
  line.remove_prefix(prefix.size());
  TLines lines;
  while (true) {
    const auto lineBreak = line.find_first_of("\r\n");
    const auto piece = line.substr(0, lineBreak);
    if (!piece.empty() || lines.empty()) AppendFitted(lines, prefix, piece);
    if (lineBreak == std::string_view::npos) break;
    line.remove_prefix(lineBreak + 1);
  }
  if (lines.size() > 1 && lines.front() == prefix) lines.erase(lines.begin());
  return lines;
}

const std::vector<TImportedItem>& TImportedClass::Items(TItemKind kind) const {
  switch (kind) {
    case TItemKind::ikFunctions:
      return functions;
    case TItemKind::ikProperties:
      return properties;
    case TItemKind::ikEvents:
      // Leaves the switch for the return below, so that the function has a value on every path.
      break;
  }
  return events;
}

namespace {

// `source` parsed with `flags`; from `unsaved` when given, which then holds its text.
TUnit Parse(void* index, const std::string& source, const TCompileFlags& flags,
            CXUnsavedFile* unsaved, CXErrorCode& error) {
  std::vector<const char*> arguments;
  for (const auto& argument : flags.arguments) arguments.push_back(argument.c_str());
  // Without it, clang keeps no comment of a header found through a system folder
  // (libstdc++'s, and every header of a library installed in /usr/include).
  arguments.push_back("-fretain-comments-from-system-headers");
  CXTranslationUnit raw = nullptr;
  error = clang_parseTranslationUnit2(index, source.c_str(), arguments.data(),
                                      static_cast<int>(arguments.size()), unsaved, unsaved ? 1 : 0,
                                      CXTranslationUnit_SkipFunctionBodies |
                                          CXTranslationUnit_KeepGoing |
                                          CXTranslationUnit_DetailedPreprocessingRecord,
                                      &raw);
  return TUnit(raw, clang_disposeTranslationUnit);
}

// What `header` gives in `unit`: a parse of the header, or of headers among them.
THeaderImport ClassesIn(CXTranslationUnit unit, const std::string& header,
                        const TCompileFlags& flags, TPreprocessing& preprocessing) {
  THeaderImport result;
  result.notes = ParseErrors(unit);
  result.missingInclude = FirstMissingInclude(unit);

  auto& paths = preprocessing.paths;
  auto& macros = preprocessing.macros;
  const auto own = paths.Of(Text(clang_getFileName(clang_getFile(unit, header.c_str()))));
  const auto folder = std::filesystem::path(own).parent_path().string();
  const auto& included = preprocessing.IncludedBy(own);
  std::map<std::string, int> ranks = {{own, 0}};
  for (const auto& include : included)
    if (IsWithin(include.file, folder)) ranks.try_emplace(include.file, 1);
  TClassFinder finder{unit, ranks, macros, paths, {}, {}, {}};
  finder.Visit(clang_getTranslationUnitCursor(unit));
  auto classes = finder.InRankOrder();
  if (classes.empty()) {
    for (const auto& include : included) ranks.try_emplace(include.file, 1);
    TClassFinder further{unit, ranks, macros, paths, {}, {}, {}};
    further.Visit(clang_getTranslationUnitCursor(unit));
    classes = further.InRankOrder();
    finder.specializations = std::move(further.specializations);
  }
  result.specializations = std::move(finder.specializations);
  const auto includeName = IncludeName(header, flags.includeFolders);
  for (auto& imported : classes) {
    imported.includeName = includeName;
    const auto& file = paths.Of(imported.definedIn);
    imported.definedIn = file == own ? includeName : IncludeName(file, flags.includeFolders);
  }
  result.classes = std::move(classes);
  return result;
}

}  // namespace

THeaderImport ImportHeader(const std::string& header, const TImportOptions& options) {
  TIndex index(clang_createIndex(0, 0), clang_disposeIndex);
  return ImportHeader(header, CompileFlagsFor(header, options), index.get());
}

THeaderImport ImportHeader(const std::string& header, const TCompileFlags& flags, void* index) {
  THeaderImport result;
  if (const auto error = Unreadable(header)) {
    result.failure = THeaderFailure::Unreadable;
    result.failureCode = *error;
    return result;
  }
  CXErrorCode error = CXError_Success;
  const TUnit unit = Parse(index, header, flags, nullptr, error);
  if (error != CXError_Success || !unit) {
    result.failure = THeaderFailure::Parser;
    result.failureCode = static_cast<int>(error);
    return result;
  }
  TPreprocessing preprocessing(unit.get());
  return ClassesIn(unit.get(), header, flags, preprocessing);
}

namespace {

// How the parse together read a file: whether its own line of the parse read it (a
// file with lines outside its include guard is read again there), and the files
// whose #include lines led to where it was read first.
struct TReading {
  bool ownLine = false;
  std::vector<std::string> firstReadFrom;
};

std::map<std::string, TReading> ReadingsOf(CXTranslationUnit unit, TCanonicalPaths& paths) {
  struct TVisit {
    TCanonicalPaths& paths;
    std::map<std::string, TReading> readings;
  } visit{paths, {}};
  clang_getInclusions(
      unit,
      [](CXFile file, CXSourceLocation* stack, unsigned depth, CXClientData data) {
        auto& v = *static_cast<TVisit*>(data);
        auto [at, first] = v.readings.try_emplace(v.paths.Of(Text(clang_getFileName(file))));
        at->second.ownLine = at->second.ownLine || depth == 1;
        for (unsigned i = 0; first && i < depth; ++i) {
          CXFile from = nullptr;
          clang_getFileLocation(stack[i], &from, nullptr, nullptr, nullptr);
          if (from) at->second.firstReadFrom.push_back(v.paths.Of(Text(clang_getFileName(from))));
        }
      },
      &visit);
  return visit.readings;
}

// Whether the parse together read `header` as a parse of it alone does. Not when the
// header, include guard and all, was first read from inside a header that it includes
// itself, directly or through others (Qt's qgenericatomic.h, from qatomic.h, which the
// qglobal.h it includes includes): alone, it defines its guard first, that header finds
// it closed, and what it gives then depends on which headers came before it.
bool ReadAsAlone(const std::string& header, const std::set<std::string>& reached,
                 const std::map<std::string, TReading>& readings) {
  const auto reading = readings.find(header);
  if (reading == readings.end() || reading->second.ownLine) return true;
  return std::ranges::none_of(reading->second.firstReadFrom,
                              [&](const std::string& file) { return reached.contains(file); });
}

// `file` and every file its #include lines reach, directly or through others, added
// to `reached`.
void AddReached(const std::string& file, const TPreprocessing& preprocessing,
                std::set<std::string>& reached) {
  if (!reached.insert(file).second) return;
  std::vector<std::string> next = {file};
  while (!next.empty()) {
    const auto at = std::move(next.back());
    next.pop_back();
    for (const auto& include : preprocessing.IncludedBy(at))
      if (reached.insert(include.file).second) next.push_back(include.file);
  }
}

// What a header reaches before each place of its text: itself, and the files reached
// through its #include lines above that place.
class TReachedBefore {
 public:
  TReachedBefore(const std::string& header, const TPreprocessing& preprocessing) {
    auto includes = preprocessing.IncludedBy(header);  // a header read twice has them twice
    std::ranges::stable_sort(includes, {}, &TInclude::offset);
    reached_.push_back({header});
    for (const auto& include : includes) {
      if (!offsets_.empty() && offsets_.back() == include.offset) continue;
      offsets_.push_back(include.offset);
      reached_.push_back(reached_.back());
      AddReached(include.file, preprocessing, reached_.back());
    }
  }

  const std::set<std::string>& At(unsigned offset) const {
    return reached_[static_cast<std::size_t>(std::ranges::lower_bound(offsets_, offset) -
                                             offsets_.begin())];
  }
  const std::set<std::string>& All() const { return reached_.back(); }

 private:
  std::vector<unsigned> offsets_;               // of the header's #include lines, in order
  std::vector<std::set<std::string>> reached_;  // before each of them, and after the last
};

// A declaration or a macro that a file's text uses before the file has reached it
// itself: met when what includes the file has reached a file that declares it first.
struct TNeed {
  std::string entity;  // its USR
  std::string used;    // the file of the declaration used
  std::string first;   // the file of its first declaration
  auto operator<=>(const TNeed&) const = default;
};

// The needs of the texts of some files of a parse together: what they use that they
// have not reached by then, which a header before them in the parse brought. Alone,
// such a file reads otherwise (wxWidgets' filedlgcustomize.h derives from wxEvtHandler
// without including what declares it; dcsvg.h tests wxUSE_SVG before it includes what
// defines it).
struct TNeeds {
  std::map<std::string, std::set<TNeed>> of;                // file -> its needs
  std::map<std::string, std::set<std::string>> declaredIn;  // USR -> files of these texts

  // Whether `need` is met by the files `reached`.
  bool Met(const TNeed& need, const std::set<std::string>& reached) const {
    if (reached.contains(need.used) || reached.contains(need.first)) return true;
    const auto files = declaredIn.find(need.entity);
    return files != declaredIn.end() &&
           std::ranges::any_of(files->second,
                               [&](const std::string& file) { return reached.contains(file); });
  }
};

class TNeedsReader {
 public:
  TNeedsReader(const std::set<std::string>& files, const TPreprocessing& preprocessing,
               TCanonicalPaths& paths)
      : files_(files), preprocessing_(preprocessing), paths_(paths) {}

  TNeeds Read(CXTranslationUnit unit) {
    clang_visitChildren(
        clang_getTranslationUnitCursor(unit),
        [](CXCursor cursor, CXCursor, CXClientData self) {
          static_cast<TNeedsReader*>(self)->TopLevel(cursor);
          return CXChildVisit_Continue;
        },
        this);
    // A use of what the file declares itself before it (a forward declaration) is met.
    for (auto& [file, uses] : uses_) {
      const auto& reached = reached_.at(file);
      for (const auto& [offset, need] : uses)
        if (!needs_.Met(need, reached.At(offset))) needs_.of[file].insert(need);
    }
    return std::move(needs_);
  }

 private:
  void TopLevel(CXCursor cursor) {
    const auto place = WrittenPlace(clang_getCursorExtent(cursor));
    if (!place.file) return;
    const auto& file = paths_.Of(Text(clang_getFileName(place.file)));
    if (!files_.contains(file)) return;
    at_ = &file;
    file_ = place.file;
    if (clang_getCursorKind(cursor) == CXCursor_MacroExpansion) return Uses(cursor);
    Declares(cursor);
    clang_visitChildren(
        cursor,
        [](CXCursor child, CXCursor, CXClientData self) {
          auto& reader = *static_cast<TNeedsReader*>(self);
          const auto kind = clang_getCursorKind(child);
          // "friend class QApplication;" declares what it names when it is not known.
          if (kind == CXCursor_FriendDecl) return CXChildVisit_Continue;
          if (clang_isReference(kind) || kind == CXCursor_DeclRefExpr ||
              kind == CXCursor_MemberRefExpr)
            reader.Uses(child);
          else if (clang_isDeclaration(kind))
            reader.Declares(child);
          return CXChildVisit_Recurse;
        },
        this);
  }

  void Declares(CXCursor declaration) {
    if (const auto usr = Text(clang_getCursorUSR(declaration)); !usr.empty())
      needs_.declaredIn[usr].insert(*at_);
  }

  // A namespace is opened again in many files.
  void Uses(CXCursor reference) {
    if (clang_getCursorKind(reference) == CXCursor_NamespaceRef) return;
    CXFile file = nullptr;
    unsigned offset = 0;
    clang_getExpansionLocation(clang_getCursorLocation(reference), &file, nullptr, nullptr,
                               &offset);
    const CXCursor used = clang_getCursorReferenced(reference);
    if (!clang_File_isEqual(file, file_) || clang_Cursor_isNull(used)) return;
    // None for what the compiler itself declares.
    const auto usedFile = FileOf(used), firstFile = FileOf(clang_getCanonicalCursor(used));
    if (usedFile.empty() || firstFile.empty()) return;
    const auto& before = reached_.try_emplace(*at_, *at_, preprocessing_).first->second.At(offset);
    TNeed need{Text(clang_getCursorUSR(used)), paths_.Of(usedFile), paths_.Of(firstFile)};
    if (!before.contains(need.used) && !before.contains(need.first))
      uses_[*at_].emplace_back(offset, std::move(need));
  }

  const std::set<std::string>& files_;  // canonical paths
  const TPreprocessing& preprocessing_;
  TCanonicalPaths& paths_;
  const std::string* at_ = nullptr;  // the file whose text is being looked at
  CXFile file_ = nullptr;
  std::map<std::string, TReachedBefore> reached_;
  // What each file uses that it had not reached there, to be looked at once every
  // declaration of these texts is known.
  std::map<std::string, std::vector<std::pair<unsigned, TNeed>>> uses_;
  TNeeds needs_;
};

// Whether `header` (what it reaches, `reached`) or a file it includes uses what it has
// not reached itself by then: then it only reads so after another header.
bool LeansOnOthers(const std::string& header, const TReachedBefore& reached,
                   const TPreprocessing& preprocessing, const TNeeds& needs) {
  if (needs.of.contains(header)) return true;
  for (const auto& include : preprocessing.IncludedBy(header)) {
    const auto found = needs.of.find(include.file);
    if (found == needs.of.end()) continue;
    const auto& before = reached.At(include.offset);
    for (const auto& need : found->second)
      if (!needs.Met(need, before)) return true;
  }
  return false;
}

// How many times headers are parsed together again without those that brought errors.
constexpr int kMaxTogetherRounds = 3;

bool HasParseErrors(CXTranslationUnit unit) {
  const unsigned count = clang_getNumDiagnostics(unit);
  for (unsigned i = 0; i < count; ++i) {
    CXDiagnostic diagnostic = clang_getDiagnostic(unit, i);
    const bool error = clang_getDiagnosticSeverity(diagnostic) >= CXDiagnostic_Error;
    clang_disposeDiagnostic(diagnostic);
    if (error) return true;
  }
  return false;
}

// Of a parse together of `count` headers (one #include line each, in order), those
// whose line read a file that holds an error: the line that read it, or for a file
// read more than once (one without an include guard, as Qt's qfuture_impl.h), the
// lines that read it again. Empty when an error stands where no line led (in the
// parse's own text, or nowhere).
std::set<std::size_t> HeadersWithErrors(CXTranslationUnit unit, std::size_t count,
                                        TCanonicalPaths& paths) {
  struct TVisit {
    TCanonicalPaths& paths;
    CXFile source;
    std::map<std::string, std::vector<std::size_t>> linesOf;  // file -> the lines that read it
  } visit{paths, clang_getFile(unit, Text(clang_getTranslationUnitSpelling(unit)).c_str()), {}};
  clang_getInclusions(
      unit,
      [](CXFile file, CXSourceLocation* stack, unsigned depth, CXClientData data) {
        if (depth == 0) return;
        auto& v = *static_cast<TVisit*>(data);
        CXFile from = nullptr;
        unsigned line = 0;
        clang_getFileLocation(stack[depth - 1], &from, &line, nullptr, nullptr);
        if (line > 0 && clang_File_isEqual(from, v.source))
          v.linesOf[v.paths.Of(Text(clang_getFileName(file)))].push_back(line - 1);
      },
      &visit);
  std::set<std::size_t> failing;
  const unsigned diagnostics = clang_getNumDiagnostics(unit);
  for (unsigned i = 0; i < diagnostics; ++i) {
    CXDiagnostic diagnostic = clang_getDiagnostic(unit, i);
    const bool error = clang_getDiagnosticSeverity(diagnostic) >= CXDiagnostic_Error;
    CXFile file = nullptr;
    clang_getExpansionLocation(clang_getDiagnosticLocation(diagnostic), &file, nullptr, nullptr,
                               nullptr);
    clang_disposeDiagnostic(diagnostic);
    // "too many errors emitted" stands nowhere.
    if (!error || !file) continue;
    const auto lines = visit.linesOf.find(paths.Of(Text(clang_getFileName(file))));
    if (lines == visit.linesOf.end()) return {};
    const auto& read = lines->second;
    for (std::size_t k = read.size() > 1 ? 1 : 0; k < read.size(); ++k)
      if (read[k] < count) failing.insert(read[k]);
  }
  return failing;
}

}  // namespace

std::vector<THeaderImport> ImportHeadersTogether(const std::vector<std::string>& headers,
                                                 const TCompileFlags& flags, void* index) {
  std::vector<THeaderImport> results(headers.size());
  std::vector<std::size_t> group(headers.size());
  for (std::size_t i = 0; i < group.size(); ++i) group[i] = i;
  for (int round = 0; round < kMaxTogetherRounds && group.size() > 1; ++round) {
    std::string all;
    for (const auto i : group) all += "#include \"" + headers[i] + "\"\n";
    // Given to the parser only, never written.
    const std::string source = headers.front() + ".read-together.h";
    CXUnsavedFile file{source.c_str(), all.data(), static_cast<unsigned long>(all.size())};
    CXErrorCode error = CXError_Success;
    const TUnit unit = Parse(index, source, flags, &file, error);
    if (error != CXError_Success || !unit) return {};
    if (HasParseErrors(unit.get())) {
      // Read again without the headers that brought the errors, which are read alone.
      TCanonicalPaths paths;
      const auto failing = HeadersWithErrors(unit.get(), group.size(), paths);
      if (failing.empty()) return {};
      std::vector<std::size_t> rest;
      for (std::size_t k = 0; k < group.size(); ++k)
        if (!failing.contains(k)) rest.push_back(group[k]);
      group = std::move(rest);
      continue;
    }
    TPreprocessing preprocessing(unit.get());
    auto& paths = preprocessing.paths;
    const auto readings = ReadingsOf(unit.get(), paths);
    // Each header's file and those it includes itself: what it gives comes from them.
    std::set<std::string> files;
    for (const auto i : group) {
      const auto& own = paths.Of(headers[i]);
      files.insert(own);
      for (const auto& include : preprocessing.IncludedBy(own)) files.insert(include.file);
    }
    const auto needs = TNeedsReader(files, preprocessing, paths).Read(unit.get());
    for (const auto i : group) {
      const auto& own = paths.Of(headers[i]);
      const TReachedBefore reached(own, preprocessing);
      if (clang_getFile(unit.get(), headers[i].c_str()) &&
          !LeansOnOthers(own, reached, preprocessing, needs) &&
          ReadAsAlone(own, reached.All(), readings))
        results[i] = ClassesIn(unit.get(), headers[i], flags, preprocessing);
    }
    return results;
  }
  return {};
}

std::string ReaderName(std::string_view spelled) {
  if (spelled.starts_with("operator") || !spelled.ends_with('>')) return std::string(spelled);
  int depth = 0;
  for (std::size_t i = spelled.size(); i-- > 0;) {
    depth += spelled[i] == '>' ? 1 : spelled[i] == '<' ? -1 : 0;
    if (depth == 0) return i == 0 ? std::string(spelled) : std::string(spelled.substr(0, i));
  }
  return std::string(spelled);
}

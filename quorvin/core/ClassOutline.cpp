/*
 * Walks the direct children of a class definition once and adds sections, bases, enums and "see
 * also" links to an imported class. Each child goes first to TSectionReader, which remembers the
 * latest access specifier and files function names under it; the same visit collects public bases
 * and enums. Only after the walk are sections handed out by name and links resolved, so the
 * functions, properties and events must already be in the imported class when ReadClassOutline is
 * called.
 */
#include "ClassOutline.h"

#include <cctype>
#include <map>
#include <set>
#include <string_view>

#include "DocComment.h"
#include "HtmlEscape.h"

namespace {

// Takes over `text` and disposes of it, so a CXString may be passed here only once. A null C
// string becomes an empty result.
std::string Text(CXString text) {
  const char* chars = clang_getCString(text);
  std::string result = chars ? chars : "";
  clang_disposeString(text);
  return result;
}

// The header's text of `range`, as written.
std::string_view SourceOf(CXTranslationUnit unit, CXSourceRange range) {
  CXFile file = nullptr;
  unsigned begin = 0;
  unsigned end = 0;
  clang_getFileLocation(clang_getRangeStart(range), &file, nullptr, nullptr, &begin);
  clang_getFileLocation(clang_getRangeEnd(range), nullptr, nullptr, nullptr, &end);
  std::size_t size = 0;
  // The view returned below points into the buffer libclang holds for the unit, so it must not be
  // used after the unit is disposed of.
  const char* contents = file ? clang_getFileContents(unit, file, &size) : nullptr;
  if (!contents || begin > end || end > size) return {};
  return {contents + begin, end - begin};
}

// Finds `word` only where no letter, digit or underscore touches it: "slots" is found in "public
// slots:" but not in "slots_". After a rejected match the search goes on one character further.
bool HoldsWord(std::string_view text, std::string_view word) {
  const auto isName = [](char c) {
    return c == '_' || std::isalnum(static_cast<unsigned char>(c));
  };
  for (auto at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const auto end = at + word.size();
    if ((at == 0 || !isName(text[at - 1])) && (end == text.size() || !isName(text[end])))
      return true;
  }
  return false;
}

// Runs of blanks and line breaks as one space, none at either end.
std::string OneLine(std::string_view text) {
  std::string line;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (!blank)
      line += c;
    else if (!line.empty() && line.back() != ' ')
      line += ' ';
  }
  if (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

template <class Visit>
void ForEachChild(CXCursor parent, Visit visit) {
  // libclang takes a plain function pointer, so the lambda captures nothing and reaches `visit`
  // through the client data. Continue, rather than Recurse, keeps the walk to direct children:
  // members of a nested class are not taken for the outer one's.
  clang_visitChildren(
      parent,
      [](CXCursor child, CXCursor, CXClientData data) {
        (*static_cast<Visit*>(data))(child);
        return CXChildVisit_Continue;
      },
      &visit);
}

bool IsFunction(CXCursorKind kind) {
  return kind == CXCursor_CXXMethod || kind == CXCursor_Constructor ||
         kind == CXCursor_Destructor || kind == CXCursor_ConversionFunction ||
         kind == CXCursor_FunctionTemplate;
}

std::string BriefOfComment(CXCursor cursor) {
  return FirstSentence(DocCommentLines(Text(clang_Cursor_getRawCommentText(cursor))));
}

// Where the class's functions stand: the section of each name's first declaration.
class TSectionReader {
 public:
  explicit TSectionReader(CXTranslationUnit unit) : unit_(unit) {}

  // Depends on children arriving in source order, since a function belongs to the last access
  // specifier seen before it.
  void Child(CXCursor cursor) {
    const auto kind = clang_getCursorKind(cursor);
    if (kind == CXCursor_CXXAccessSpecifier) {
      // "public slots:", "Q_SIGNALS:": Qt's words, as written, after the access.
      const auto written = SourceOf(unit_, clang_getCursorExtent(cursor));
      // Both flags are set anew at each specifier, so a plain "private:" or "public:" also ends a
      // run of slots or signals.
      signals_ = HoldsWord(written, "signals") || HoldsWord(written, "Q_SIGNALS");
      slots_ = HoldsWord(written, "slots") || HoldsWord(written, "Q_SLOTS");
      return;
    }
    if (!IsFunction(kind)) return;
    const auto access = clang_getCXXAccessSpecifier(cursor);
    // Leaving before the insertion keeps a private overload from claiming the name ahead of a
    // later public one.
    if (access == CX_CXXPrivate) return;
    // try_emplace keeps the first entry: with start() under "public:" and start(int) under "public
    // slots:", "start" stays in "Public functions".
    sections_.try_emplace(Text(clang_getCursorSpelling(cursor)), SectionOf(cursor, access));
  }

  std::string Of(const std::string& name) const {
    const auto at = sections_.find(name);
    return at == sections_.end() ? std::string() : at->second;
  }

 private:
  // The order of the tests decides where several apply: a signal is a signal whatever its access,
  // a protected slot goes to "Protected functions", and a static function among the slots goes to
  // "Slots".
  const char* SectionOf(CXCursor cursor, CX_CXXAccessSpecifier access) const {
    if (signals_) return "Signals";
    if (access == CX_CXXProtected) return "Protected functions";
    if (slots_) return "Slots";
    if (clang_getCursorKind(cursor) == CXCursor_CXXMethod && clang_CXXMethod_isStatic(cursor))
      return "Static functions";
    return "Public functions";
  }

  CXTranslationUnit unit_;
  bool signals_ = false;
  bool slots_ = false;
  std::map<std::string, std::string> sections_;
};

std::string BaseName(CXCursor base) {
  const CXCursor declaration = clang_getTypeDeclaration(clang_getCursorType(base));
  std::string name =
      clang_Cursor_isNull(declaration) ? std::string() : Text(clang_getCursorSpelling(declaration));
  if (name.empty()) {
    // A base that depends on a template's parameters: its name as written.
    name = Text(clang_getCursorSpelling(base));
    // The arguments are cut off before the scope is looked for, or a "::" inside them would be
    // taken for the base's own. "class ns::Base<T>" becomes "class ns::Base", then "Base"; without
    // a scope, "class Base<T>" loses its "class " in the last step.
    name = name.substr(0, name.find('<'));
    if (const auto scope = name.rfind("::"); scope != std::string::npos) name.erase(0, scope + 2);
    if (name.starts_with("class ")) name.erase(0, 6);
  }
  return name;
}

// An initializer longer than this is cut: the document keeps it on one of its lines.
constexpr std::size_t kMaxValue = 200;

// The value of a constant: its initializer as written, or the number it stands for.
std::string ValueOf(CXTranslationUnit unit, CXCursor constant) {
  const auto written = SourceOf(unit, clang_getCursorExtent(constant));
  // The first '=' is the one that starts the initializer; a later one, as in "A = x == y", stays
  // part of the value.
  const auto equals = written.find('=');
  if (equals == std::string_view::npos)
    return std::to_string(clang_getEnumConstantDeclValue(constant));
  auto value = OneLine(written.substr(equals + 1));
  // Measured after blanks are collapsed and cut before EnumOf escapes the text, so the cut cannot
  // fall inside an HTML entity. A value of 201 bytes keeps its first 200, followed by a space and
  // the ellipsis.
  if (value.size() > kMaxValue)
    value = value.substr(0, kMaxValue) + " \xE2\x80\xA6";  // an ellipsis
  return value;
}

TClassEnum EnumOf(CXTranslationUnit unit, CXCursor cursor) {
  TClassEnum read{Text(clang_getCursorSpelling(cursor)), BriefOfComment(cursor), {}};
  ForEachChild(cursor, [&](CXCursor child) {
    // An enum can have other children, such as attributes, which are no values.
    if (clang_getCursorKind(child) != CXCursor_EnumConstantDecl) return;
    read.values.push_back({Text(clang_getCursorSpelling(child)),
                           HtmlEscaped(ValueOf(unit, child), TApostrophe::Kept),
                           BriefOfComment(child)});
  });
  return read;
}

// The targets of the comments' "see also" lines, now that the class's items are known.
void LinkSeeAlso(TImportedClass& imported) {
  // Names of all kinds go into one set before any text is changed, so a property's comment can
  // link to a function or an event.
  std::set<std::string> names;
  for (const auto kind : AllItemKinds)
    for (const auto& item : imported.Items(kind)) names.insert(item.name);
  SeeAlsoLinked(imported.introduction, names);
  for (auto* items : {&imported.functions, &imported.properties, &imported.events})
    for (auto& item : *items) SeeAlsoLinked(item.text, names);
}

}  // namespace

void ReadClassOutline(CXTranslationUnit unit, CXCursor classCursor, TImportedClass& imported) {
  TSectionReader sections(unit);
  ForEachChild(classCursor, [&](CXCursor child) {
    // Must come before the access test below: the reader needs the specifiers that are not public
    // as well, and it files protected functions too.
    sections.Child(child);
    const auto kind = clang_getCursorKind(child);
    // For a base specifier this is the access of the inheritance, so private and protected bases
    // are dropped here too.
    if (clang_getCXXAccessSpecifier(child) != CX_CXXPublic) return;
    if (kind == CXCursor_CXXBaseSpecifier) {
      if (auto name = BaseName(child); !name.empty()) imported.bases.push_back(std::move(name));
    } else if (kind == CXCursor_EnumDecl && !clang_Cursor_isAnonymous(child)) {
      auto read = EnumOf(unit, child);
      if (!read.name.empty() && !read.name.starts_with('_'))
        imported.enums.push_back(std::move(read));
    }
  });
  // Properties get no section. A name the reader has not filed gets an empty one.
  for (auto* items : {&imported.functions, &imported.events})
    for (auto& item : *items) item.section = sections.Of(item.name);
  LinkSeeAlso(imported);
}

// Every public member that libclang itself lists for a class of the installed Qt 6,
// libstdc++ and wxWidgets headers is an item of the import, but those a reader of the
// API does not call: deleted ones, and those a class macro declares for the library's
// own type machinery (Q_OBJECT's, wxDECLARE_DYNAMIC_CLASS's).

#include <clang-c/Index.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "DeclarationLine.h"
#include "HeaderImport.h"

namespace {

using TIndex = std::unique_ptr<void, decltype(&clang_disposeIndex)>;
using TUnit = std::unique_ptr<CXTranslationUnitImpl, decltype(&clang_disposeTranslationUnit)>;

// What Q_OBJECT declares, which no list of a class's interface holds.
const std::set<std::string> kQtMachinery = {
    "metaObject", "qt_metacast", "qt_metacall", "qt_static_metacall", "tr", "staticMetaObject"};

// Finds the definition of a class by its qualified name, inline namespaces left out.
struct TClassSearch {
  // Compared with the open places joined by "::" and the cursor's own name, so it is written as
  // "std::vector", without any inline namespace.
  std::string wanted;
  // The namespaces open around the cursor being visited, outermost first. Child pops each one
  // after its children, so a sibling namespace starts from the same list.
  std::vector<std::string> places;
  // Set once, by the first match; still null after the walk when there was none.
  CXCursor found = clang_getNullCursor();

  // The callback is a plain function pointer, so the lambda captures nothing and gets the search
  // as client data. It answers Continue rather than Recurse because Child descends by itself,
  // which lets it pop a namespace once its children are done.
  void Visit(CXCursor parent) {
    clang_visitChildren(
        parent,
        [](CXCursor child, CXCursor, CXClientData self) {
          static_cast<TClassSearch*>(self)->Child(child);
          return CXChildVisit_Continue;
        },
        this);
  }
  void Child(CXCursor cursor) {
    const auto kind = clang_getCursorKind(cursor);
    // An extern "C++" block adds nothing to a qualified name, so its children are visited with the
    // same places.
    if (kind == CXCursor_LinkageSpec) return Visit(cursor);
    const auto name = Text(clang_getCursorSpelling(cursor));
    if (kind == CXCursor_Namespace) {
      const bool named = !clang_Cursor_isInlineNamespace(cursor);
      if (named) places.push_back(name);
      Visit(cursor);
      if (named) places.pop_back();
      return;
    }
    // A partial specialization has a cursor kind of its own and so is not taken for the class.
    const bool isClass =
        kind == CXCursor_ClassDecl || kind == CXCursor_StructDecl || kind == CXCursor_ClassTemplate;
    std::string qualified;
    for (const auto& place : places) qualified += place + "::";
    // A forward declaration has no members to list, hence the definition test. The null test keeps
    // the first definition when a later one, such as a full specialization, has the same spelling.
    if (isClass && clang_isCursorDefinition(cursor) && qualified + name == wanted &&
        clang_Cursor_isNull(found))
      found = cursor;
  }
};

// The names of the public members of `wanted` as libclang lists them.
std::set<std::string> PublicMembers(const std::string& header, const TCompileFlags& flags,
                                    const std::string& wanted) {
  // Declared before the unit so that it is destroyed after it: libclang wants every translation
  // unit disposed of before its index.
  TIndex index(clang_createIndex(0, 0), clang_disposeIndex);
  std::vector<const char*> arguments;
  for (const auto& argument : flags.arguments) arguments.push_back(argument.c_str());
  CXTranslationUnit raw = nullptr;
  // Bodies are skipped since declarations are enough here. KeepGoing carries the parse past a
  // fatal error, such as an include that is not found.
  clang_parseTranslationUnit2(
      index.get(), header.c_str(), arguments.data(), static_cast<int>(arguments.size()), nullptr, 0,
      CXTranslationUnit_SkipFunctionBodies | CXTranslationUnit_KeepGoing, &raw);
  const TUnit unit(raw, clang_disposeTranslationUnit);
  TClassSearch search{wanted, {}};
  search.Visit(clang_getTranslationUnitCursor(unit.get()));
  std::set<std::string> names;
  // The empty set makes the caller's ASSERT_FALSE fail, so a class that is not found cannot pass
  // as one with nothing missing.
  if (clang_Cursor_isNull(search.found)) return names;
  clang_visitChildren(
      search.found,
      [](CXCursor child, CXCursor, CXClientData data) {
        switch (clang_getCursorKind(child)) {
          case CXCursor_Constructor:
          case CXCursor_Destructor:
          case CXCursor_CXXMethod:
          case CXCursor_ConversionFunction:
          case CXCursor_FunctionTemplate:
          case CXCursor_FieldDecl:
          case CXCursor_VarDecl:
            if (clang_getCXXAccessSpecifier(child) == CX_CXXPublic) {
              // A class template's constructor goes by the name a user writes: "vector",
              // not "vector<_Tp, _Alloc>".
              auto name = Text(clang_getCursorSpelling(child));
              // An operator keeps its whole name: cut at '<', both "operator<" and "operator<<"
              // would become "operator". For "~vector<_Tp, _Alloc>" the cut leaves "~vector"; a
              // name without '<' gives npos and stays whole.
              if (!name.starts_with("operator")) name = name.substr(0, name.find('<'));
              static_cast<std::set<std::string>*>(data)->insert(name);
            }
            break;
          default:
            break;
        }
        // Nested classes are not entered, so their members do not count as members of this class.
        return CXChildVisit_Continue;
      },
      &names);
  return names;
}

TEST(HeaderImportCoverageTest, EveryPublicMemberLibclangListsIsAnItem) {
  const std::string qt = QT_INCLUDE_DIR;
  const TImportOptions qtCore{.includes = {qt, qt + "/QtCore"}, .defines = {}};
  const TImportOptions qtWidgets{.includes = {qt, qt + "/QtCore", qt + "/QtGui", qt + "/QtWidgets"},
                                 .defines = {}};
  const TImportOptions wx{.includes = {WX_SETUP_DIR, WX_INCLUDE_DIR},
                          .defines = {"__WXGTK__", "WXUSINGDLL", "_FILE_OFFSET_BITS=64"}};
  const std::string cxx = "/usr/include/c++/12/";
  struct TCase {
    std::string header;
    const char* name;
    TImportOptions options;
    std::set<std::string> leftOut;  // deleted, or the type machinery of a class macro
  };
  const std::set<std::string> wxMachinery = {"GetClassInfo", "ms_classInfo", "wxCreateObject"};
  const TCase cases[] = {
      {qt + "/QtCore/qabstractitemmodel.h", "QAbstractItemModel", qtCore, {}},
      {qt + "/QtCore/qobject.h", "QObject", qtCore, {}},
      {qt + "/QtCore/qflags.h", "QFlags", qtCore, {"operator+", "operator-"}},
      {qt + "/QtCore/qjsonobject.h", "QJsonObject", qtCore, {}},
      {qt + "/QtCore/qdatetime.h", "QDateTime", qtCore, {}},
      {qt + "/QtWidgets/qwidget.h", "QWidget", qtWidgets, {}},
      {cxx + "vector", "std::vector", {}, {}},
      {cxx + "string", "std::basic_string", {}, {}},
      {cxx + "map", "std::map", {}, {}},
      {cxx + "optional", "std::optional", {}, {}},
      {cxx + "thread", "std::thread", {}, {}},
      {cxx + "unordered_map", "std::unordered_map", {}, {}},
      {cxx + "memory", "std::shared_ptr", {}, {}},
      {WX_INCLUDE_DIR "/wx/string.h", "wxString", wx, {}},
      {WX_INCLUDE_DIR "/wx/frame.h", "wxFrame", wx, wxMachinery},
      {WX_INCLUDE_DIR "/wx/listctrl.h", "wxListCtrl", wx, wxMachinery},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto flags = CompileFlagsFor(c.header, c.options);
    auto listed = PublicMembers(c.header, flags, c.name);
    ASSERT_FALSE(listed.empty());
    // Names with a leading "_" go because the import leaves them out by rule. The wxWidgets
    // machinery stays in the list and is expected among the missing names instead.
    std::erase_if(listed, [](const std::string& name) {
      return kQtMachinery.contains(name) || name.starts_with("_");
    });
    const auto read = ImportHeader(c.header, c.options);
    const TImportedClass* imported = nullptr;
    for (const auto& candidate : read.classes)
      if (candidate.QualifiedName() == c.name) imported = &candidate;
    ASSERT_NE(imported, nullptr);
    std::set<std::string> missing;
    for (const auto& name : listed) {
      // All three kinds are searched, since libclang lists a signal as a method while the import
      // files it under events.
      const auto has = [&](const std::vector<TImportedItem>& items) {
        return std::ranges::any_of(items,
                                   [&](const TImportedItem& item) { return item.name == name; });
      };
      if (!has(imported->functions) && !has(imported->properties) && !has(imported->events))
        missing.insert(name);
    }
    // An exact comparison: a name in leftOut that the import does give fails the case too, so the
    // exceptions stay true.
    EXPECT_EQ(missing, c.leftOut);
  }
}

}  // namespace

// A header gives the same classes and the same declaration lines whether it is read
// alone (as the window reads it) or parsed together with other headers of its library
// (as a run of many headers reads them): small headers that include each other back,
// and a dozen of the installed QtCore headers, document by document.

#include <clang-c/Index.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "ClassDocumentFile.h"
#include "HeaderImport.h"
#include "ImportMerge.h"
#include "TempFolder.h"

namespace {

using TIndex = std::unique_ptr<void, decltype(&clang_disposeIndex)>;

TIndex NewIndex() { return TIndex(clang_createIndex(0, 0), clang_disposeIndex); }

// Each class of `read` as the document a first import writes, by qualified name.
std::map<std::string, std::string> Documents(const THeaderImport& read, const TTempFolder& folder) {
  std::map<std::string, std::string> documents;
  for (const auto& imported : read.classes) {
    TClassDocument document;
    MergeImport(document, imported);
    const auto path = folder.File("document.ini");
    EXPECT_EQ(SaveToFile(document, path).status, TSaveStatus::Saved) << imported.QualifiedName();
    documents[imported.QualifiedName()] = TTempFolder::Read(path);
  }
  return documents;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::ranges::sort(names);
  return names;
}

// Every header of `headers` read alone and all of them read together give the same
// documents; returns how many classes that compared.
std::size_t ExpectSameAloneAndTogether(const std::vector<std::string>& headers,
                                       const TImportOptions& options) {
  const TTempFolder folder;
  const auto index = NewIndex();
  const auto flags = CompileFlagsFor(headers.front(), options);
  const auto together = ImportHeadersTogether(headers, flags, index.get());
  EXPECT_EQ(together.size(), headers.size()) << "the headers did not read together";
  std::size_t compared = 0;
  for (std::size_t i = 0; i < together.size(); ++i) {
    SCOPED_TRACE(headers[i]);
    const auto alone = ImportHeader(headers[i], flags, index.get());
    // A header that gives none together is read alone, as the reader does.
    const auto& read = together[i].classes.empty() ? alone : together[i];
    const auto expected = Documents(alone, folder);
    EXPECT_EQ(Documents(read, folder), expected);
    EXPECT_EQ(Sorted(read.specializations), Sorted(alone.specializations));
    compared += expected.size();
  }
  return compared;
}

// The declaration line of `item` in the first class of `read`.
std::string DeclarationOf(const THeaderImport& read, const std::string& item) {
  if (read.classes.empty()) return "no class";
  for (const auto& function : read.classes.front().functions)
    if (function.name == item) return function.declarations.front();
  return "no " + item;
}

TEST(HeaderImportTogetherTest, AHeaderReadAgainFromWhatItIncludesShowsItsMacrosAsOnceRead) {
  // As Qt's qflags.h and qglobal.h: the header includes the library's main header
  // before its include guard, and that one includes it back, so the header's classes
  // are in its second reading; the macros are defined in the main header.
  struct TCase {
    const char* name;
    const char* macro;   // its definition in the main header
    const char* member;  // the member, in the class
    const char* item;
    const char* declaration;
  };
  const TCase cases[] = {
      {"a keyword", "#define LIB_CONSTEXPR constexpr", "LIB_CONSTEXPR int size() const;", "size",
       "constexpr int size() const;"},
      {"explicit(false) says what no word says", "#define LIB_IMPLICIT explicit(false)",
       "constexpr inline LIB_IMPLICIT Flag(int value) noexcept;", "Flag",
       "constexpr inline Flag(int value) noexcept;"},
      {"explicit(true) says explicit", "#define LIB_EXPLICIT explicit(true)",
       "LIB_EXPLICIT Flag(long value);", "Flag", "explicit Flag(long value);"},
      {"a compiler's attribute after the parameters",
       "#define LIB_PRINTF(a, b) __attribute__((format(printf, a, b)))",
       "void debug(const char *msg, ...) const LIB_PRINTF(2, 3);", "debug",
       "void debug(const char *msg, ...) const;"},
      {"a standard attribute", "#define LIB_NORETURN [[noreturn]]",
       "LIB_NORETURN void fatal(const char *msg) const noexcept;", "fatal",
       "[[noreturn]] void fatal(const char *msg) const noexcept;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder folder;
    const auto main =
        folder.Write("lib/global.h", std::string("#ifndef GLOBAL_H\n#define GLOBAL_H\n") + c.macro +
                                         "\n#include \"flags.h\"\n#endif\n");
    const auto header = folder.Write(
        "lib/flags.h", std::string("#include \"global.h\"\n#ifndef FLAGS_H\n#define FLAGS_H\n"
                                   "class Flag {\npublic:\n ") +
                           c.member + "\n};\n#endif\n");
    const auto index = NewIndex();
    const auto flags = CompileFlagsFor(header, {});
    EXPECT_EQ(DeclarationOf(ImportHeader(header, flags, index.get()), c.item), c.declaration);
    const auto together = ImportHeadersTogether({main, header}, flags, index.get());
    ASSERT_EQ(together.size(), 2u);
    EXPECT_EQ(DeclarationOf(together[1], c.item), c.declaration);
  }
}

TEST(HeaderImportTogetherTest, AHeaderThatOnlyReadsAfterAnotherGivesWhatItGivesAlone) {
  // As Qt's qgenericatomic.h: its guard comes first, and the main header it includes
  // includes, through another, a header that needs it whole. Alone, that one finds it
  // closed and the parse goes wrong; after the main header it reads well.
  TTempFolder folder;
  folder.Write("lib/global.h",
               "#ifndef GLOBAL_H\n#define GLOBAL_H\n#include \"atomic.h\"\n#endif\n");
  folder.Write("lib/atomic.h",
               "#ifndef ATOMIC_H\n#define ATOMIC_H\n#include \"generic.h\"\n"
               "template <> struct Support<1> { enum { Yes = 1 }; };\n"
               "class Atomic { public: void load(); };\n#endif\n");
  const auto generic = folder.Write("lib/generic.h",
                                    "#ifndef GENERIC_H\n#define GENERIC_H\n#include \"global.h\"\n"
                                    "template <int Size> struct Support { enum { Yes = 0 }; };\n"
                                    "struct GenericOps { void store(); };\n#endif\n");
  const auto main = folder.File("lib/global.h");
  EXPECT_EQ(ExpectSameAloneAndTogether({main, generic}, {}), 2u);
}

TEST(HeaderImportTogetherTest, AHeaderWithErrorsIsLeftOutAndTheOthersStillReadTogether) {
  // The others read together again without the header that brought the errors, which
  // the reader then reads alone; nothing of the others is lost.
  struct TCase {
    const char* name;
    const char* failing;  // lib/failing.h, between lib/first.h and lib/last.h
    bool readFirstThroughFirst;
  };
  std::string manyErrors;
  for (int i = 0; i < 30; ++i) manyErrors += "undeclared_type_" + std::to_string(i) + " x;\n";
  const TCase cases[] = {
      {"an error of its own", "#pragma once\nclass Broken { public: missing_type f(); };\n", false},
      {"more errors than the parser tells", manyErrors.c_str(), false},
      // As Qt's qfuture_impl.h, which relies on the guard of the header that includes it.
      {"read again without an include guard", "struct Launch { int policy; };\n", true},
      // As Qt's qatomic_bootstrap.h after qatomic_cxx11.h.
      {"a class another header defined first",
       "#pragma once\nclass First { public: void other(); };\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder folder;
    const auto first = folder.Write(
        "lib/first.h", std::string("#pragma once\n") +
                           (c.readFirstThroughFirst ? "#include \"failing.h\"\n" : "") +
                           "class First { public: void run(); };\n");
    const auto failing = folder.Write("lib/failing.h", c.failing);
    const auto last =
        folder.Write("lib/last.h", "#pragma once\nclass Last { public: int size() const; };\n");
    const std::vector<std::string> headers = {first, failing, last};
    const auto index = NewIndex();
    const auto flags = CompileFlagsFor(first, {});
    const auto together = ImportHeadersTogether(headers, flags, index.get());
    ASSERT_EQ(together.size(), 3u);
    EXPECT_EQ(DeclarationOf(together[0], "run"), "void run();");
    EXPECT_TRUE(together[1].classes.empty());
    EXPECT_EQ(DeclarationOf(together[2], "size"), "int size() const;");
  }
}

TEST(HeaderImportTogetherTest, AHeaderThatUsesWhatAnEarlierHeaderBroughtGivesWhatItGivesAlone) {
  // Each case: lib/base.h first, then lib/user.h, which alone reads otherwise (or, for
  // the last, the same); the parse together takes the classes of user.h only when it
  // reads them as alone.
  struct TCase {
    const char* name;
    const char* user;  // lib/user.h; lib/config.h defines FEATURE and declares Base
    bool together;     // whether the parse together gives user.h's classes
  };
  const TCase cases[] = {
      // As wxWidgets' filedlgcustomize.h, which derives from wxEvtHandler.
      {"a base class it does not include", "#pragma once\nclass User : public Base {};\n", false},
      // As wxWidgets' dcsvg.h, which tests wxUSE_SVG first.
      {"a macro tested before its definition is included",
       "#pragma once\n#if FEATURE\n#include \"config.h\"\nclass User {};\n#endif\n", false},
      // As wxWidgets' dirctrl.h, which only includes generic/dirctrlg.h.
      {"a header it includes does so", "#pragma once\n#include \"detail/inner.h\"\n", false},
      // As Qt's qcoreevent.h, whose friend declarations name QApplication.
      {"a class it names as a friend", "#pragma once\nclass User { friend class Base; };\n", true},
      // As Qt's qbasictimer.h, which declares QObject itself.
      {"a class it declares itself",
       "#pragma once\nclass Base;\nclass User { public: void f(Base*); };\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder folder;
    folder.Write("lib/config.h", "#pragma once\n#define FEATURE 1\nclass Base {};\n");
    folder.Write("lib/detail/inner.h", "#pragma once\n#if FEATURE\nclass Inner {};\n#endif\n");
    const auto base = folder.Write("lib/base.h", "#pragma once\n#include \"config.h\"\n");
    const auto user = folder.Write("lib/user.h", c.user);
    ExpectSameAloneAndTogether({base, user}, {});
    const auto index = NewIndex();
    const auto together =
        ImportHeadersTogether({base, user}, CompileFlagsFor(base, {}), index.get());
    ASSERT_EQ(together.size(), 2u);
    EXPECT_EQ(!together[1].classes.empty(), c.together);
  }
}

TEST(HeaderImportTogetherQtTest, QtCoreHeadersGiveTheSameDocumentsAloneAndTogether) {
  const std::string qt = QT_INCLUDE_DIR;
  std::vector<std::string> headers;
  // qglobal.h first, which includes qflags.h, qlogging.h, qglobalstatic.h and qatomic.h
  // (and through it qgenericatomic.h) before their own lines come. qatomic_bootstrap.h
  // defines again what qatomic.h did, and qfuture_impl.h has no include guard of its
  // own: both bring errors, and the others read together without them.
  for (const char* name :
       {"qglobal.h", "qflags.h", "qlogging.h", "qglobalstatic.h", "qgenericatomic.h", "qatomic.h",
        "qatomic_bootstrap.h", "qstring.h", "qobject.h", "qtimer.h", "qfuture.h", "qfuture_impl.h",
        "qjsonobject.h", "qdatetime.h", "qvariant.h", "qabstractitemmodel.h"})
    headers.push_back(qt + "/QtCore/" + name);
  EXPECT_GT(ExpectSameAloneAndTogether(headers, {.includes = {qt, qt + "/QtCore"}, .defines = {}}),
            100u);
}

}  // namespace

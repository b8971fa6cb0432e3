// Small headers written here, read with libclang; and two classes of the installed Qt 6.

#include "HeaderImport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "ClassDocumentFile.h"
#include "ImportMerge.h"
#include "TempFolder.h"

namespace {

// The Qt macros as Qt's own headers define them for tools that read without moc.
const std::string kQtMacros =
    "#define Q_OBJECT public: virtual const void* metaObject() const; "
    "static const char* tr(const char*); virtual int qt_metacall(int, int, void**); private:\n"
    "#define Q_PROPERTY(...)\n"
    "#define signals public __attribute__((annotate(\"qt_signal\")))\n"
    "#define Q_SIGNALS public __attribute__((annotate(\"qt_signal\")))\n"
    "#define Q_SIGNAL __attribute__((annotate(\"qt_signal\")))\n";

// Qt's annotations as qtmetamacros.h defines them; the import defines
// QT_ANNOTATE_FUNCTION itself.
const std::string kQtAnnotations =
    "#define Q_OBJECT public: virtual const void* metaObject() const; private:\n"
    "#ifndef QT_ANNOTATE_FUNCTION\n# define QT_ANNOTATE_FUNCTION(x)\n#endif\n"
    "#define Q_INVOKABLE  QT_ANNOTATE_FUNCTION(qt_invokable)\n"
    "#define Q_SCRIPTABLE QT_ANNOTATE_FUNCTION(qt_scriptable)\n"
    "#define Q_SIGNAL QT_ANNOTATE_FUNCTION(qt_signal)\n"
    "#define Q_SLOT QT_ANNOTATE_FUNCTION(qt_slot)\n";

// The macros of another file, as libstdc++ (in C++20), Qt and a library of one's own
// define them.
const std::string kConfig =
    "#define _GLIBCXX20_CONSTEXPR constexpr\n"
    "#define _GLIBCXX_NODISCARD [[__nodiscard__]]\n"
    "#define _GLIBCXX_NOEXCEPT noexcept\n"
    "#define _GLIBCXX_NOEXCEPT_IF(...) noexcept(__VA_ARGS__)\n"
    "#define _GLIBCXX_VISIBILITY(V) __attribute__ ((__visibility__ (#V)))\n"
    "#define _GLIBCXX_ABI_TAG_CXX11 __attribute ((__abi_tag__ (\"cxx11\")))\n"
    "#define Q_DECL_PURE_FUNCTION __attribute__((pure))\n"
    "#define Q_REQUIRED_RESULT [[nodiscard]]\n"
    "#define QT_DEPRECATED_X(text) [[deprecated(text)]]\n"
    "#define MY_EXPORT __attribute__((visibility(\"default\")))\n"
    "#define MY_NOTHING\n"
    "#define MY_INT long\n"
    "#define MY_INLINE_CONSTEXPR inline MY_CONSTEXPR_ONLY\n"
    "#define MY_CONSTEXPR_ONLY constexpr\n"
    "#define WXUNUSED(identifier) /* identifier */\n";

// "a b c": the item names of one kind.
std::string Names(const std::vector<TImportedItem>& items) {
  // The blank goes before every item but the first, so an empty list gives "", which the cases
  // write for a kind without items. A name may hold a blank itself, as "operator int" does.
  std::string names;
  for (const auto& item : items) names += (names.empty() ? "" : " ") + item.name;
  return names;
}

// The first item of that name, or null when there is none. The pointer leads into `items`, so it
// must not outlive the class that was searched.
const TImportedItem* Find(const std::vector<TImportedItem>& items, const std::string& name) {
  for (const auto& item : items)
    if (item.name == name) return &item;
  return nullptr;
}

// Writes the text as h/header.h and imports that file. Each call uses the same path, so a second
// text in the same folder stands for a later state of the same header. Files it includes by a
// quoted name belong in h/ as well, and must be there before the call.
THeaderImport Read(const TTempFolder& folder, const std::string& header,
                   const TImportOptions& options = {}) {
  return ImportHeader(folder.Write("h/" + std::string("header.h"), header), options);
}

// The names are compared as whole strings, so an item too many fails a case just as a missing one
// does, and so does a change of order. Overloads count once, at the place of the first.
TEST(HeaderImportTest, EachKindOfHeaderGivesItsMembers) {
  struct TCase {
    const char* name;
    // A std::string, unlike the other fields, because some cases put the Qt macros in front of the
    // class.
    std::string header;
    const char* classes;  // qualified names
    // This and the two lists below are those of the first class in the result; the other classes
    // of a case are checked by name only.
    const char* functions;
    const char* properties;
    const char* events;
  };
  // Some cases turn on a small difference. width with setWidth gives the property "width", and
  // getHeight with setHeight gives "height", but depth has no setter and stays a function only.
  // OnChange is an event, while Onward and OnlyOnce, with a small letter after "On", are
  // properties. Glib::SignalProxy makes an event and Other::SignalProxy does not, so the namespace
  // counts. A defaulted member stays and a deleted one goes.
  const TCase cases[] = {
      {"plain class",
       "class A { public: A(); ~A(); void f(int x); static int g(); private: void h(); "
       "protected: void p(); };",
       "A", "A ~A f g", "", ""},
      {"left out: deleted, compiler-made, private",
       "class A { public: A(const A&) = delete; A& operator=(const A&) = default; "
       "void f() = delete; bool operator==(const A&) const; int x() const { return 1; } };",
       "A", "operator= operator== x", "", ""},
      {"overloads share an item",
       "struct S { void f(int); void f(double) const; void g(); void f(); };", "S", "f g", "", ""},
      {"templates",
       "template <class T> class Box { public: template <class U> U As() const; T Value() const; "
       "static Box Make(); };",
       "Box", "As Value Make", "", ""},
      {"a class template's constructors by the name a reader writes",
       "template <class T, class U = int> class Box { public: Box(); Box(const Box& other); "
       "template <class V> Box(V v); ~Box(); bool operator<(const Box&) const; "
       "operator int() const; };",
       "Box", "Box ~Box operator< operator int", "", ""},
      {"nested namespaces",
       "namespace a { namespace b { class C { public: void f(); }; } inline namespace v1 { "
       "class D {}; } }",
       "a::b::C a::D", "f", "", ""},
      {"a class named twice", "namespace a { class A {}; } namespace b { class A {}; }",
       "a::A b::A", "", "", ""},
      {"reserved names left out", "class _Impl {}; class A { public: void _hidden(); void f(); };",
       "A", "f", "", ""},
      {"data members and accessor pairs",
       "class A { public: int count; static const int kMax = 3; int width() const; "
       "void setWidth(int); int getHeight() const; void setHeight(int); int depth() const; };",
       "A", "width setWidth getHeight setHeight depth", "count kMax width height", ""},
      {"qt properties and signals",
       kQtMacros + "class T { Q_OBJECT\n Q_PROPERTY(int interval READ interval WRITE setInterval)\n"
                   " Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)\n"
                   "public: int interval() const; void setInterval(int); bool isActive() const;\n"
                   "signals: void activeChanged(bool);\n Q_SIGNALS: void timeout();\n"
                   "public: Q_SIGNAL void fired(); void stop(); };",
       "T", "interval setInterval isActive stop", "interval active", "activeChanged timeout fired"},
      {"callbacks and On events",
       "#include <functional>\nusing TNotify = int;\n"
       "class B { public: std::function<void(int)> clicked; void (*painted)(int); "
       "void (B::*handler)(); TNotify OnChange; TNotify Onward; int OnlyOnce; };",
       "B", "", "Onward OnlyOnce", "clicked painted handler OnChange"},
      {"gtkmm's signal and property proxies are events and properties",
       "namespace Glib { template <class T> class SignalProxy;\n"
       " template <class T> class PropertyProxy; template <class T> class "
       "PropertyProxy_ReadOnly; }\n"
       "namespace Other { template <class T> class SignalProxy; }\n"
       "class Button { public: Glib::SignalProxy<void()> signal_clicked();\n"
       " Glib::PropertyProxy<bool> property_frame(); Glib::PropertyProxy_ReadOnly<bool> "
       "property_frame() const;\n void set_frame(bool); Other::SignalProxy<int> relay(); };",
       "Button", "set_frame relay", "property_frame", "signal_clicked"},
      {"Qt's annotated members: invokable, scriptable and slots are functions, Q_SIGNAL an event",
       kQtAnnotations +
           "class M { Q_OBJECT\npublic:\n Q_INVOKABLE explicit M(M* parent = nullptr);\n"
           " Q_INVOKABLE virtual int index(int row) const = 0;\n Q_SCRIPTABLE void run();\n"
           " Q_SLOT void refresh();\n Q_SIGNAL void changed(int);\n};",
       "M", "M index run refresh", "", "changed"},
      {"classes of an inline namespace are in the enclosing one",
       "namespace std { inline namespace __cxx11 { template <class C> class basic_string { public: "
       "void clear(); }; } namespace __detail { class hidden {}; } }",
       "std::basic_string", "clear", "", ""},
      {"a class template's specializations are passed over",
       "template <class T> class Box { public: void f(); };\n"
       "template <> class Box<int> { public: void g(); };\n"
       "template <class T> class Box<T*> { public: void h(); };",
       "Box", "f", "", ""},
      {"members a macro declares from its arguments",
       "#define VARARG(rettype, name, n, args, wchar, utf8) \\\n"
       "  template <typename T1> rettype name(T1 a1) { return wchar(a1); } \\\n"
       "  template <typename T1, typename T2> rettype name(T1 a1, T2 a2) { return utf8(a1); }\n"
       "#define NO_COPY(C) C(const C&) = delete; C& operator=(const C&) = delete;\n"
       "class S { public: S(); NO_COPY(S)\n VARARG(int, Printf, 1, (const char*), Wide, Narrow)\n"
       " static int Wide(int); static int Narrow(int); };",
       "S", "S Printf Wide Narrow", "", ""},
      {"the members of the implementation's public bases, but those the class names itself",
       "template <class T> class __base { public: __base(); ~__base(); T* get() const; void "
       "reset();\n"
       " __base& operator=(const __base&); int count; };\n"
       "template <class T> class __access { public: T& operator*() const; };\n"
       "class Named { public: void shown(); };\n"
       "template <class T> class ptr : public __base<T>, public __access<T>, public Named {\n"
       " public: ptr(); void reset(int); };\n"
       "class hidden : private __base<int> { public: void own(); };",
       "Named ptr hidden", "shown", "", ""},
      {"a class with the implementation's bases",
       "template <class T> class __base { public: T* get() const; void reset(); int count; };\n"
       "template <class T> class __access { public: T& operator*() const; };\n"
       "class ptr : public __base<int>, public __access<int> { public: ptr(); void reset(int); };",
       "ptr", "ptr reset get operator*", "count", ""},
      {"a missing include: unknown types stay",
       "#include \"nowhere/widget.h\"\nclass A { public: Widget* Make(Unknown u); int n; };", "A",
       "Make", "n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that no header of an earlier case is there to be found.
    TTempFolder folder;
    const auto read = Read(folder, c.header);
    // Parse errors are no failure: the case with a missing include must get None here too. ASSERT
    // leaves the whole test, so the cases after a header that cannot be read are not run.
    ASSERT_EQ(read.failure, THeaderFailure::None);
    std::string classes;
    for (const auto& imported : read.classes)
      classes += (classes.empty() ? "" : " ") + imported.QualifiedName();
    EXPECT_EQ(classes, c.classes);
    // Each case names at least one class, so the comparison above has already failed when there is
    // none; this only keeps front() from being called on an empty vector.
    if (read.classes.empty()) continue;
    const auto& first = read.classes.front();
    EXPECT_EQ(Names(first.functions), c.functions);
    EXPECT_EQ(Names(first.properties), c.properties);
    EXPECT_EQ(Names(first.events), c.events);
  }
}

// One class with a comment in each place it can stand: before the class, before a member, and
// behind a member on the same line. The private r_ at its end must not disturb the members before
// it.
TEST(HeaderImportTest, TextsHoldTheDeclarationsAsWrittenOnOneLineThenTheComments) {
  TTempFolder folder;
  const auto read = Read(folder,
                         "namespace geo {\n"
                         "/** A circle.\n * In the plane. */\n"
                         "class TCircle {\n public:\n"
                         "  explicit TCircle(double r) : r_(r) {}\n"
                         "  /// Moves it.\n  /// @param dx how far\n"
                         "  void Move(int dx,\n            int   dy) const { }\n"
                         "  void Move(Unknown where);\n"
                         "  int Radius() const; ///< In metres.\n"
                         "#ifndef NEVER\n  constexpr\n#endif\n  TCircle() noexcept = default;\n"
                         "  double x = 0;  //!< Left edge.\n"
                         " private:\n  double r_;\n};\n}\n");
  ASSERT_EQ(read.classes.size(), 1u);
  const auto& circle = read.classes.front();
  EXPECT_EQ(circle.place, "geo");
  EXPECT_EQ(circle.includeName, "header.h");
  EXPECT_EQ(circle.introduction, (TLines{"<HTML><P class=\"prose\">A circle. In the plane.</P>"}));
  // Both constructors share one item, in the header's order. The initializer list and the body are
  // gone, "= default" stays, and constexpr is kept although preprocessor lines stand between it
  // and the name.
  EXPECT_EQ(Find(circle.functions, "TCircle")->text,
            (TLines{"explicit TCircle(double r);", "constexpr TCircle() noexcept = default;"}));
  // The comment belongs to the first overload, so it stands between the two declarations and the
  // second follows it bare. The line break and the run of blanks in the parameters become single
  // blanks, and @param becomes a row of a table.
  EXPECT_EQ(Find(circle.functions, "Move")->text,
            (TLines{"void Move(int dx, int dy) const;", "<HTML><P class=\"prose\">Moves it.</P>",
                    "<HTML><TABLE class=\"grid\"><TR><TH>Parameter</TH><TH>Description</TH></TR>",
                    "<HTML><TR><TD><CODE>dx</CODE></TD><TD>how far</TD></TR>", "<HTML></TABLE>",
                    "void Move(Unknown where);"}));
  // A comment behind the declaration ends up below it, just as one written before it does.
  EXPECT_EQ(Find(circle.functions, "Radius")->text,
            (TLines{"int Radius() const;", "<HTML><P class=\"prose\">In metres.</P>"}));
  EXPECT_EQ(Find(circle.properties, "x")->text,
            (TLines{"double x = 0;", "<HTML><P class=\"prose\">Left edge.</P>"}));
  EXPECT_EQ(read.notes.size(), 1u);  // the unknown type
}

// A comment's code block that repeats the member's declaration or calls it as a
// declaration would: the import wrote it as a comment, and no import removes it.
TEST(HeaderImportTest, ACommentsCodeBlockIsNeverTakenForADeclarationOnReimport) {
  TTempFolder folder;
  // Only the parameter's type differs from one import to the next. The comment stays the same and
  // repeats the declaration with int, so after the change to double one line of it still reads
  // exactly like the old declaration.
  const auto header = [](const char* type) {
    return std::string(
               "class TPump {\npublic:\n"
               "  /** Sets the speed.\n   * @code\n   * TPump pump;\n"
               "   * pump.setSpeed(3);\n   * @endcode\n   * Each call reports it:\n"
               "   * @code\n   * emit setSpeed(speed);\n   * void setSpeed(int speed);\n"
               "   * @endcode\n   */\n  void setSpeed(") +
           type + " speed);\n};\n";
  };
  // The document goes through this file between imports, so whatever tells a comment's code from a
  // declaration has to survive saving and loading.
  const auto path = folder.File("TPump.ini");
  // One whole round: load, merge, save. On the first call there is no file yet, and the result of
  // the load is not looked at.
  const auto import = [&](const char* type) {
    TClassDocument document;
    LoadFromFile(document, path);
    const auto read = Read(folder, header(type));
    EXPECT_EQ(read.classes.size(), 1u);
    // ASSERT cannot be used in a lambda that returns a value, and EXPECT goes on after a failure;
    // at(0) then throws where an index would read past the end.
    const auto outcome = MergeImport(document, read.classes.at(0));
    EXPECT_EQ(SaveToFile(document, path).status, TSaveStatus::Saved);
    return std::pair{outcome, document.Functions.Texts.at(0)};
  };
  const auto [first, imported] = import("int");
  // Lines of a @code block stand in the document as plain code lines, without "<HTML>". Their form
  // does not set them apart from declarations, and the last one is the declaration itself, word
  // for word.
  const TLines comment = {"<HTML><P class=\"prose\">Sets the speed.</P>",
                          "TPump pump;",
                          "pump.setSpeed(3);",
                          "<HTML><P class=\"prose\">Each call reports it:</P>",
                          "emit setSpeed(speed);",
                          "void setSpeed(int speed);"};
  // The declaration once on top, then the six lines of its comment.
  TLines expected = {"void setSpeed(int speed);"};
  expected.insert(expected.end(), comment.begin(), comment.end());
  EXPECT_EQ(imported, expected);

  // The same header again must leave the document alone: no line is added a second time and none
  // is taken out.
  const auto [again, same] = import("int");
  EXPECT_FALSE(again.Changed());
  EXPECT_EQ(same, expected);

  // The old declaration is reported gone, without its semicolon, and the first line is replaced.
  // The same words at the end of the comment stay, which a removal by mere comparison of lines
  // would have taken too.
  const auto [changed, merged] = import("double");
  EXPECT_EQ(changed.goneDeclarations, std::vector<std::string>{"void setSpeed(int speed)"});
  expected.front() = "void setSpeed(double speed);";
  EXPECT_EQ(merged, expected);
}

// The header's comments follow it where their lines are still as the import wrote
// them; a comment the writer changed is his.
TEST(HeaderImportTest, AReimportBringsTheCommentsItWroteUpToDateOnly) {
  TTempFolder folder;
  // The two arguments are the comments of the first start and of stop. The second start and wait
  // have none, so the test also covers an overload and a member without a comment.
  const auto header = [](const char* start, const char* stop) {
    return std::string("class TPump {\npublic:\n  /** ") + start +
           " */\n  void start();\n"
           "  void start(int speed);\n  /** " +
           stop + " */\n  void stop();\n  void wait();\n};\n";
  };
  // Kept through the whole test, so each import merges into what the imports and the edits by hand
  // before it have left.
  TClassDocument document;
  const auto import = [&](const std::string& text) {
    const auto read = Read(folder, text);
    EXPECT_EQ(read.classes.size(), 1u);
    return MergeImport(document, read.classes.at(0));
  };
  // The line that the import writes for a comment of one paragraph.
  const auto prose = [](const char* text) {
    return std::string("<HTML><P class=\"prose\">") + text + "</P>";
  };
  import(header("Starts.", "Stops."));
  // The texts follow the order of the functions: 0 is start, 1 is stop, 2 is wait. This reference
  // is used only before the next import, since a merge may move the texts; the later checks ask
  // for them again.
  auto& stop = document.Functions.Texts.at(1);
  // ASSERT, because the next step overwrites the last line: with no comment there, that would be
  // the declaration.
  ASSERT_EQ(stop, (TLines{"void stop();", prose("Stops.")}));
  stop.back() = prose("Stops at once.");  // the writer's words
  stop.push_back("pump.stop();");
  // A line written by hand below a declaration for which the header has no comment yet.
  document.Functions.Texts.at(2).push_back("<HTML>Mine.");

  // Both comments differ in the new header, but only that of start is still as the import wrote
  // it, hence 1 and not 2.
  const auto outcome = import(header("Starts the pump.", "Stops it."));
  EXPECT_EQ(outcome.refreshedComments, 1);
  // The new comment takes the place of the old one, between the two overloads, and is not added at
  // the end of the item.
  EXPECT_EQ(document.Functions.Texts.at(0),
            (TLines{"void start();", prose("Starts the pump."), "void start(int speed);"}));
  // The changed comment and the code line after it both stay, although the header now says "Stops
  // it.".
  EXPECT_EQ(document.Functions.Texts.at(1),
            (TLines{"void stop();", prose("Stops at once."), "pump.stop();"}));
  EXPECT_EQ(document.Functions.Texts.at(2), (TLines{"void wait();", "<HTML>Mine."}));

  // A comment the header gains goes in under its declaration, before the writer's.
  auto withWait = header("Starts the pump.", "Stops it.");
  // 14 is the length of "  void wait();" with its two leading blanks, so the whole line is
  // replaced by the comment and the same declaration.
  withWait.replace(withWait.find("  void wait();"), 14, "  /** Waits. */\n  void wait();");
  // Only wait counts. The comment of start is already up to date, and that of stop still differs
  // from the header but belongs to the writer.
  EXPECT_EQ(import(withWait).refreshedComments, 1);
  EXPECT_EQ(document.Functions.Texts.at(2),
            (TLines{"void wait();", prose("Waits."), "<HTML>Mine."}));
  // The difference that remains at stop is no change either; otherwise every import of this header
  // would report one.
  EXPECT_FALSE(import(withWait).Changed());
}

// What a macro stands for decides how it is shown: keywords and standard attributes are written
// out, a compiler's own attributes and empty macros vanish, and a macro for a type keeps its name.
// Comments inside a declaration go, without joining the words on either side of them.
TEST(HeaderImportTest, DeclarationsReadAsTheReaderOfTheApiReadsThem) {
  struct TCase {
    const char* name;
    const char* member;  // its line in the class, after "#include "config.h""
    const char* item;
    const char* declaration;
  };
  // MY_INLINE_CONSTEXPR shows that a macro is followed through others: it gives "inline
  // MY_CONSTEXPR_ONLY" and then "inline constexpr". [[__nodiscard__]] is shown in its usual
  // spelling [[nodiscard]]. For skip the parameter's name vanishes with the macro that hides it,
  // and no blank is left before the parenthesis.
  const TCase cases[] = {
      {"a keyword macro of another file",
       "_GLIBCXX20_CONSTEXPR int size() const _GLIBCXX_NOEXCEPT;", "size",
       "constexpr int size() const noexcept;"},
      {"attributes before, noexcept(...) after",
       "_GLIBCXX_NODISCARD _GLIBCXX20_CONSTEXPR bool empty() const "
       "_GLIBCXX_NOEXCEPT_IF(sizeof(int) > 2);",
       "empty", "[[nodiscard]] constexpr bool empty() const noexcept(sizeof(int) > 2);"},
      {"an operator", "_GLIBCXX20_CONSTEXPR int& operator[](int i) _GLIBCXX_NOEXCEPT;",
       "operator[]", "constexpr int& operator[](int i) noexcept;"},
      {"compiler's own attributes and empty macros are left out",
       "Q_DECL_PURE_FUNCTION MY_NOTHING int hash() const _GLIBCXX_ABI_TAG_CXX11;", "hash",
       "int hash() const;"},
      {"a standard attribute and a deprecation",
       "Q_REQUIRED_RESULT QT_DEPRECATED_X(\"use hash\") int oldHash() const;", "oldHash",
       "[[nodiscard]] [[deprecated(\"use hash\")]] int oldHash() const;"},
      {"a macro that stands for other macros", "MY_INLINE_CONSTEXPR int twice(int x) const;",
       "twice", "inline constexpr int twice(int x) const;"},
      {"a macro that stands for a type stays as written", "MY_INT count() const;", "count",
       "MY_INT count() const;"},
      {"a parameter name a macro hides", "void skip(int WXUNUSED(n));", "skip", "void skip(int);"},
      {"an empty macro after a parenthesis", "void put(MY_NOTHING int x);", "put",
       "void put(int x);"},
      {"a member template with a trailing return type",
       "template<typename T> auto get(const T& key) const -> decltype(key + 1);", "get",
       "template<typename T> auto get(const T& key) const -> decltype(key + 1);"},
      {"a comment before the body", "void reset(int* p) // p must be complete.\n { }", "reset",
       "void reset(int* p);"},
      {"a line comment in the parameters", "void fill(int a, // the count\n int b);", "fill",
       "void fill(int a, int b);"},
      {"a block comment in the parameters", "void fill(int a /* count */, int /* b */);", "fill",
       "void fill(int a, int);"},
      {"a block comment between two words", "unsigned/* no sign */int width() const;", "width",
       "unsigned int width() const;"},
      {"a comment after the opening parenthesis", "void open( // the mode\n int mode);", "open",
       "void open(int mode);"},
      {"a comment after the last parameter", "void clear(bool all // or only the first\n);",
       "clear", "void clear(bool all);"},
      {"a comment in a default argument", "void wait(int ms = /* forever */ -1);", "wait",
       "void wait(int ms = -1);"},
      {"a macro defined in the header itself",
       "\n#define HERE_CONSTEXPR constexpr\n HERE_CONSTEXPR int here() const;", "here",
       "constexpr int here() const;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder folder;
    // Goes beside header.h, where a quoted include is looked for first, and has to be there before
    // Read parses the header.
    folder.Write("h/config.h", kConfig);
    // The namespace and the class carry attribute macros as well, so the qualified name checked
    // below shows that these do not get into a name or a place.
    const auto read = Read(
        folder, std::string("#include \"config.h\"\nnamespace lib _GLIBCXX_VISIBILITY(default) {\n"
                            "class MY_EXPORT A {\npublic:\n ") +
                    c.member + "\n};\n}\n");
    ASSERT_EQ(read.classes.size(), 1u);
    EXPECT_EQ(read.classes.front().QualifiedName(), "lib::A");
    const auto* item = Find(read.classes.front().functions, c.item);
    ASSERT_NE(item, nullptr);
    // The text is the declaration alone: a comment inside the parameters or before the body is not
    // taken for the member's documentation.
    EXPECT_EQ(item->text, TLines{c.declaration});
    EXPECT_EQ(item->declarations, std::vector<std::string>{c.declaration});
  }
}

// The macro declares two templates, but the class has a single line for them. That use is the text
// of the item, once for both, and without a semicolon because the header writes none.
TEST(HeaderImportTest, AMacroThatDeclaresAMemberGivesItsUseAsWrittenOnce) {
  TTempFolder folder;
  const auto read =
      Read(folder,
           "#define VARARG(rettype, name, n, args) \\\n"
           "  template <typename T1> rettype name(T1 a1) { return 0; } \\\n"
           "  template <typename T1, typename T2> rettype name(T1 a1, T2 a2) { return 0; }\n"
           "class S { public:\n  VARARG(int, Printf, 1, (const char*))\n};\n");
  ASSERT_EQ(read.classes.size(), 1u);
  EXPECT_EQ(Find(read.classes.front().functions, "Printf")->text,
            TLines{"VARARG(int, Printf, 1, (const char*))"});
}

TEST(HeaderImportTest, TheHeadersOwnClassesComeFirstThenThoseOfTheHeadersItIncludesFromItsFolder) {
  TTempFolder folder;
  // The guard is needed, since this file is included twice: by stop_token and again by the header
  // itself.
  folder.Write("inc/lib/bits/thread_impl.h",
               "#pragma once\nnamespace lib { class thread { public: void join(); }; }\n");
  folder.Write("inc/lib/stop_token",
               "#pragma once\n#include \"bits/thread_impl.h\"\n"
               "namespace lib { class stop_token {}; }\n");
  // Included directly like the others, but it lies beside the header's folder and not below it, so
  // Elsewhere must not appear in the result.
  folder.Write("inc/other/elsewhere.h", "#pragma once\nclass Elsewhere {};\n");
  // The header names thread_impl.h after stop_token has included it already.
  const auto header =
      folder.Write("inc/lib/thread",
                   "#include \"stop_token\"\n#include \"bits/thread_impl.h\"\n"
                   "#include \"../other/elsewhere.h\"\n"
                   "namespace lib { class jthread { public: void request_stop(); }; }\n");
  // With inc as the include folder the names below begin with "lib/".
  const auto read = ImportHeader(header, {.includes = {folder.File("inc")}, .defines = {}});
  std::vector<std::string> classes, definedIn;
  for (const auto& imported : read.classes) {
    classes.push_back(imported.QualifiedName());
    definedIn.push_back(imported.definedIn);
    // The same for every class, wherever it is defined: it is the header that was asked for. The
    // file that holds the class is in definedIn.
    EXPECT_EQ(imported.includeName, "lib/thread");
  }
  // jthread is first because the header itself defines it. thread comes before stop_token, as the
  // parser meets them: stop_token includes thread_impl.h ahead of its own class.
  EXPECT_EQ(classes, (std::vector<std::string>{"lib::jthread", "lib::thread", "lib::stop_token"}));
  EXPECT_EQ(definedIn,
            (std::vector<std::string>{"lib/thread", "lib/bits/thread_impl.h", "lib/stop_token"}));
}

TEST(HeaderImportTest, WhatTheImportPassesOverAndCannotFindIsSaid) {
  TTempFolder folder;
  // Neither of the two can be found. The first is the one reported, as written here, although the
  // header being read does not name it itself.
  folder.Write("inc/wx/defs.h", "#include \"wx/setup.h\"\n#include \"wx/other.h\"\n");
  const auto read = Read(folder,
                         "#include \"../inc/wx/defs.h\"\n"
                         "template <class T> class Box {};\ntemplate <> class Box<int> {};\n"
                         "template <class T> class Box<T*> {};\n");
  EXPECT_EQ(read.missingInclude, "wx/setup.h");
  // Both the full and the partial specialization are listed, in libclang's spelling: "T*" in the
  // header is "T *" here.
  EXPECT_EQ(read.specializations, (std::vector<std::string>{"Box<int>", "Box<T *>"}));
  EXPECT_TRUE(Read(folder, "class A {};").missingInclude.empty());
}

TEST(HeaderImportTest, LinesTheDocumentCannotHoldAreBrokenAndCodeNeverBecomesHtml) {
  // A blank right before "<HTML>" where a long line would break.
  const std::string head = "void f(const char* s = \"" + std::string(1000, 'x') + " ";
  // The head is 24 characters, 1000 times x and a blank. A break at that blank would put "<HTML>"
  // at the start of the next piece, and the script in a code line would be taken for HTML.
  const std::string code = head + "<HTML><script>alert(1)</script>\");";
  const auto lines = DocumentLines(code);
  // Without a break the loop below would prove nothing about the pieces.
  ASSERT_GT(lines.size(), 1u);
  for (const auto& line : lines) {
    EXPECT_FALSE(line.starts_with("<HTML>")) << line;
    EXPECT_LE(line.size(), static_cast<std::size_t>(kMaxDocumentLine));
  }
  struct TCase {
    const char* line;
    TLines lines;
  };
  // A prose line gives each piece its own "<HTML>", and "\r\n" counts as one break. A code line
  // whose next piece would begin with "<HTML>" gets a blank in front of it. An empty line stays
  // one empty line and is not dropped.
  const TCase cases[] = {
      {"int f(const char* s = \"a\nb\");", {"int f(const char* s = \"a", "b\");"}},
      {"<HTML>one\r\ntwo", {"<HTML>one", "<HTML>two"}},
      {"int a\n<HTML>b;", {"int a", " <HTML>b;"}},
      {"", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(DocumentLines(c.line), c.lines) << c.line;
}

// The missing include and fifteen unknown types make sixteen errors, more than the ten notes that
// are kept.
TEST(HeaderImportTest, ParseErrorsAreNotesAndAtMostTen) {
  TTempFolder folder;
  std::string header = "#include \"missing.h\"\nclass A { public:\n";
  for (int i = 0; i < 15; ++i)
    header += "  void f" + std::to_string(i) + "(Unknown" + std::to_string(i) + " u);\n";
  const auto read = Read(folder, header + "};\n");
  ASSERT_EQ(read.classes.size(), 1u);
  // The limit is one on notes only: every function is there, also those whose errors are no longer
  // told.
  EXPECT_EQ(read.classes.front().functions.size(), 15u);
  ASSERT_EQ(read.notes.size(), kMaxImportNotes);
  // Column 10 is the opening quote after "#include ". The note is searched and not compared, since
  // the folder's path stands before "header.h".
  EXPECT_NE(read.notes.front().find("header.h:1:10: error: 'missing.h' file not found"),
            std::string::npos)
      << read.notes.front();
}

TEST(HeaderImportTest, ALineTooLongForTheDocumentIsBrokenAtABlank) {
  TTempFolder folder;
  std::string parameters;
  // The first parameter has no comma before it. Two hundred of them, p0 to p199, make a
  // declaration of 1897 characters.
  for (int i = 0; i < 200; ++i) parameters += (i ? ", int p" : "int p") + std::to_string(i);
  const auto read = Read(folder, "class A { public: void f(" + parameters + "); };");
  ASSERT_EQ(read.classes.size(), 1u);
  const auto& text = read.classes.front().functions.at(0).text;
  ASSERT_GT(text.size(), 1u);
  // One blank is put back for each break. That this gives the declaration again shows that the
  // breaks fall at blanks and that nothing else is lost or added.
  std::string joined;
  for (const auto& line : text) {
    EXPECT_LE(line.size(), static_cast<std::size_t>(kMaxDocumentLine));
    joined += (joined.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(joined, "void f(" + parameters + ");");
}

TEST(HeaderImportTest, AHeaderThatOnlyIncludesGivesTheClassesOfWhatItIncludes) {
  TTempFolder folder;
  folder.Write("inc/lib/widget_impl.h",
               "namespace lib { class Widget { public: void Show(); }; }\n");
  // Defines nothing itself, which is what makes the import turn to the classes of the file it
  // includes.
  const auto header = folder.Write("inc/lib/Widget", "#include \"widget_impl.h\"\n");
  const auto read = ImportHeader(header, {.includes = {folder.File("inc")}, .defines = {}});
  ASSERT_EQ(read.classes.size(), 1u);
  EXPECT_EQ(read.classes.front().QualifiedName(), "lib::Widget");
  // The name of the header that was read and not of widget_impl.h, where the class stands.
  EXPECT_EQ(read.classes.front().includeName, "lib/Widget");
}

TEST(HeaderImportTest, DefinesAndTheCompileDatabaseDecideWhatIsRead) {
  TTempFolder folder;
  const std::string header =
      "#ifdef FROM_DATABASE\nclass FromDatabase {};\n#endif\n"
      "#ifdef GIVEN\nclass Given {};\n#endif\n#include \"extra.h\"\n";
  // The header is in src and the database in build, so the search has to look into a folder beside
  // the header's own.
  const auto path = folder.Write("project/src/thing.h", header);
  folder.Write("project/include/extra.h", "class Extra {};\n");
  // Paths in an entry are relative to its "directory": from project/build, -I../include is
  // project/include, where extra.h is. The only entry is for thing.cpp, so the header takes its
  // flags from a source file and not from an entry of its own.
  folder.Write("project/build/compile_commands.json",
               "[{\"directory\": \"" + folder.File("project/build") +
                   "\", \"command\": \"c++ -DFROM_DATABASE -I../include -c ../src/thing.cpp -o "
                   "thing.o\", \"file\": \"../src/thing.cpp\"}]");
  // GIVEN is added to the flags of the database and does not replace them; each of the two classes
  // needs one of the sources.
  const auto read = ImportHeader(path, {.includes = {}, .defines = {"GIVEN"}});
  std::string classes;
  for (const auto& imported : read.classes) classes += imported.name + " ";
  // Extra is not among them: extra.h is found, but it is neither in the header's folder nor below
  // it.
  EXPECT_EQ(classes, "FromDatabase Given ");
  // What follows << is evaluated only when the check fails, so front() is not called on the empty
  // list.
  EXPECT_TRUE(read.notes.empty()) << read.notes.front();
}

TEST(HeaderImportTest, AFileThatIsNoHeaderFailsWithTheSystemsReason) {
  TTempFolder folder;
  // Puts the kind of failure and its number together, so that one comparison checks both.
  const auto failure = [](const THeaderImport& read) {
    return std::pair(read.failure, read.failureCode);
  };
  EXPECT_EQ(failure(ImportHeader(folder.File("none.h"), {})),
            std::pair(THeaderFailure::Unreadable, ENOENT));
  // A folder is no regular file.
  EXPECT_EQ(failure(ImportHeader(folder.Path().string(), {})),
            std::pair(THeaderFailure::Unreadable, 0));
  // The file exists and is a regular one, so only its permissions can make the reading fail.
  const auto locked = folder.Write("locked.h", "class A {};");
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  // Permissions do not hold root back, so the last check cannot be made then. The skip leaves the
  // test and therefore stands after the checks that hold for every user.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  EXPECT_EQ(failure(ImportHeader(locked, {})), std::pair(THeaderFailure::Unreadable, EACCES));
}

// Each step adds a database nearer to the header and leaves the farther ones in place, so each
// result shows that the nearer one wins.
TEST(CompileFlagsTest, TheNearestDatabaseCounts) {
  TTempFolder folder;
  const auto header = folder.Write("a/b/c/x.h", "");
  EXPECT_EQ(FindCompileDatabase(header), std::nullopt);
  folder.Write("a/build/compile_commands.json", "[]");
  // The result is the folder that holds the file and not the file's own path. Here it is a "build"
  // folder beside b, two levels above the header's folder.
  EXPECT_EQ(FindCompileDatabase(header), folder.File("a/build"));
  folder.Write("a/b/compile_commands.json", "[]");
  EXPECT_EQ(FindCompileDatabase(header), folder.File("a/b"));
  folder.Write("a/b/c/compile_commands.json", "[]");
  EXPECT_EQ(FindCompileDatabase(header), folder.File("a/b/c"));
}

TEST(CompileFlagsTest, TheIncludeNameIsRelativeToItsIncludeFolder) {
  // "/opt" does not contain the header and is passed over. The slash at the end of the second
  // folder must not cost or leave a character of the name.
  EXPECT_EQ(IncludeName("/usr/include/qt6/QtCore/qtimer.h", {"/opt", "/usr/include/qt6/"}),
            "QtCore/qtimer.h");
  // Outside every include folder the file name alone is left.
  EXPECT_EQ(IncludeName("/src/geo/circle.h", {"/usr/include"}), "circle.h");
  EXPECT_EQ(IncludeName("/src/geo/circle.h", {}), "circle.h");
}

// The installed Qt 6 headers, read as a user's project reads them.
TImportedClass QtClass(const std::string& header, const std::string& name) {
  const std::string qt = QT_INCLUDE_DIR;
  const auto read =
      ImportHeader(qt + "/QtCore/" + header, {.includes = {qt, qt + "/QtCore"}, .defines = {}});
  // Checked here for every Qt test: with these two folders the headers must read without a single
  // error.
  EXPECT_TRUE(read.notes.empty()) << read.notes.front();
  for (const auto& imported : read.classes)
    if (imported.name == name) return imported;
  // Fails the test without ending it. The empty class returned next lets the caller go on to its
  // own checks, which then find no item.
  ADD_FAILURE() << name << " not found in " << header;
  return {};
}

TEST(HeaderImportQtTest, QTimerAndQSaveFileImportWithoutTheMetaObjectMembers) {
  struct TCase {
    const char* header;
    const char* name;
    // Names that must be there, not complete lists: the installed headers may well declare more.
    // singleShot stands in two of them, since QTimer has a static function and a property of that
    // name.
    std::vector<std::string> functions, properties, events;
  };
  const TCase cases[] = {
      {"QTimer",
       "QTimer",
       {"QTimer", "start", "stop", "setInterval", "isActive", "singleShot"},
       {"singleShot", "interval", "active", "timerType"},
       {"timeout"}},
      {"qsavefile.h",
       "QSaveFile",
       {"QSaveFile", "commit", "cancelWriting", "setFileName"},
       {"fileName", "directWriteFallback"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto imported = QtClass(c.header, c.name);
    for (const auto& name : c.functions) EXPECT_NE(Find(imported.functions, name), nullptr) << name;
    for (const auto& name : c.properties)
      EXPECT_NE(Find(imported.properties, name), nullptr) << name;
    for (const auto& name : c.events) EXPECT_NE(Find(imported.events, name), nullptr) << name;
    // Q_OBJECT declares these in the public part of the class, so access alone would not keep them
    // out.
    for (const char* machinery : {"metaObject", "qt_metacast", "qt_metacall", "tr"})
      EXPECT_EQ(Find(imported.functions, machinery), nullptr) << machinery;
  }
  // Without flags, as the window reads it: the folder above the header's finds
  // <QtCore/...>.
  const auto alone = ImportHeader(std::string(QT_INCLUDE_DIR) + "/QtCore/qsavefile.h", {});
  EXPECT_TRUE(alone.notes.empty()) << alone.notes.front();
  ASSERT_FALSE(alone.classes.empty());
  EXPECT_EQ(alone.classes.front().name, "QSaveFile");  // its own class before those it includes
  EXPECT_NE(Find(alone.classes.front().functions, "commit"), nullptr);

  const auto timer = QtClass("QTimer", "QTimer");
  EXPECT_EQ(timer.includeName, "QtCore/QTimer");
  // Whole texts are compared here: three overloads in the header's order and no comment line after
  // any of them.
  EXPECT_EQ(Find(timer.functions, "start")->text,
            (TLines{"void start(int msec);", "void start();",
                    "void start(std::chrono::milliseconds value);"}));
  // The private type in the parameters is part of the declaration as written, and it does not keep
  // the signal from being an event.
  EXPECT_EQ(Find(timer.events, "timeout")->text, TLines{"void timeout(QPrivateSignal);"});
}

TEST(HeaderImportQtTest, InvokableMembersAndQObjectsConstructorAreFunctions) {
  const auto model = QtClass("qabstractitemmodel.h", "QAbstractItemModel");
  ASSERT_NE(Find(model.functions, "index"), nullptr);
  // Q_INVOKABLE, which Qt writes before this function, is not part of the line, while virtual and
  // "= 0" are.
  EXPECT_EQ(
      Find(model.functions, "index")->text.front(),
      "virtual QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) "
      "const = 0;");
  for (const char* name : {"parent", "rowCount", "data", "QAbstractItemModel"})
    EXPECT_NE(Find(model.functions, name), nullptr) << name;
  // A signal of the same class, to show that only the invokable members go to the functions.
  EXPECT_NE(Find(model.events, "dataChanged"), nullptr);
  const auto object = QtClass("qobject.h", "QObject");
  ASSERT_NE(Find(object.functions, "QObject"), nullptr);
  EXPECT_EQ(Find(object.functions, "QObject")->text.front(),
            "explicit QObject(QObject *parent = nullptr);");
}

// A class of the installed libstdc++, read without flags as a user's project reads it.
TImportedClass StdClass(const std::string& header, const std::string& name) {
  const auto read = ImportHeader("/usr/include/c++/12/" + header, {});
  // No flags are given, so the import has to find the standard library's own includes by itself.
  EXPECT_TRUE(read.missingInclude.empty()) << read.missingInclude;
  // Compared with the namespace, so that a class of the same name elsewhere in the library is not
  // taken for it.
  for (const auto& imported : read.classes)
    if (imported.QualifiedName() == "std::" + name) return imported;
  ADD_FAILURE() << name << " not found in " << header;
  return {};
}

TEST(HeaderImportStdTest, VectorStringAndThreadImportWithTheirDeclarations) {
  const auto vector = StdClass("vector", "vector");
  for (const char* name : {"size", "push_back", "at", "begin", "operator[]"})
    EXPECT_NE(Find(vector.functions, name), nullptr) << name;
  ASSERT_NE(Find(vector.functions, "size"), nullptr);
  // libstdc++ writes these words as macros, and the one behind constexpr is empty before C++20;
  // the line therefore also shows that the header is read as C++20 or later.
  EXPECT_EQ(Find(vector.functions, "size")->text.front(),
            "[[nodiscard]] constexpr size_type size() const noexcept;");

  const auto string = StdClass("string", "basic_string");
  // libstdc++ defines the class in the inline namespace __cxx11, which must not show in its place.
  EXPECT_EQ(string.place, "std");
  for (const char* name : {"c_str", "append", "substr", "operator+="})
    EXPECT_NE(Find(string.functions, name), nullptr) << name;

  // In libstdc++ these members, but for reset, come to shared_ptr only from bases whose names
  // begin with "_". A reader never sees those bases, so their members are given as its own.
  const auto shared = StdClass("memory", "shared_ptr");
  for (const char* name : {"get", "reset", "use_count", "operator->", "operator bool"})
    EXPECT_NE(Find(shared.functions, name), nullptr) << name;

  const auto thread = StdClass("thread", "thread");
  EXPECT_NE(Find(thread.functions, "join"), nullptr);
}

TEST(HeaderImportWxTest, FrameFromItsPlatformHeaderAndStringWithItsMacroMembers) {
  // Without these defines and the folder of wx/setup.h the library's headers do not know their
  // platform.
  const TImportOptions wx{.includes = {WX_SETUP_DIR, WX_INCLUDE_DIR},
                          .defines = {"__WXGTK__", "WXUSINGDLL", "_FILE_OFFSET_BITS=64"}};
  // Returns a copy, since the import it searches may be a temporary, as it is for wxString below.
  auto classNamed = [](const THeaderImport& read, const std::string& name) {
    for (const auto& imported : read.classes)
      if (imported.name == name) return imported;
    ADD_FAILURE() << name << " not found";
    return TImportedClass{};
  };
  const auto frameHeader = ImportHeader(WX_INCLUDE_DIR "/wx/frame.h", wx);
  EXPECT_TRUE(frameHeader.missingInclude.empty()) << frameHeader.missingInclude;
  ASSERT_FALSE(frameHeader.classes.empty());
  // The header's own class comes first. wxFrame itself is in the file for the platform, which this
  // header includes, hence the two different names checked below.
  EXPECT_EQ(frameHeader.classes.front().name, "wxFrameBase");
  const auto frame = classNamed(frameHeader, "wxFrame");
  EXPECT_EQ(frame.definedIn, "wx/gtk/frame.h");
  EXPECT_EQ(frame.includeName, "wx/frame.h");
  for (const char* name : {"wxFrame", "Create", "ShowFullScreen"})
    EXPECT_NE(Find(frame.functions, name), nullptr) << name;

  const auto string = classNamed(ImportHeader(WX_INCLUDE_DIR "/wx/string.h", wx), "wxString");
  for (const char* name : {"Printf", "Format", "sprintf", "Len"})
    EXPECT_NE(Find(string.functions, name), nullptr) << name;
  ASSERT_NE(Find(string.functions, "Printf"), nullptr);
  // wxString declares Printf through a macro, so the item shows that use on one line, with no
  // semicolon.
  EXPECT_EQ(Find(string.functions, "Printf")->text.front(),
            "WX_DEFINE_VARARG_FUNC(int, Printf, 1, (const wxFormatString&), DoPrintfWchar, "
            "DoPrintfUtf8)");

  // Without the library's folders its own includes are not found, and that is said.
  EXPECT_EQ(ImportHeader(WX_INCLUDE_DIR "/wx/frame.h", {}).missingInclude, "wx/setup.h");
}

}  // namespace

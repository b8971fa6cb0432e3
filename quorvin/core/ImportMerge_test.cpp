/*
 * Exercises the merge through MergeImport and IsDeclarationLine, and checks the document and the
 * outcome afterwards. Documents are filled by hand or by a first merge, then merged with a class
 * that Imported() builds. Where a line is to be removed, an earlier merge has to come first,
 * because it leaves the record of declarations that lets a later one take lines away. Tables pin
 * single rules by example, and the last test tries the same rules on random mixes of lines. No
 * state passes from one test to another.
 */
#include "ImportMerge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// The class's own fields are the same in each call, so a second merge into the same document finds
// them filled; what differs between calls is the functions.
TImportedClass Imported(std::vector<TImportedItem> functions) {
  TImportedClass imported;
  imported.name = "TCircle";
  imported.place = "geo";
  imported.includeName = "geo/circle.h";
  imported.introduction = {"<HTML>A circle."};
  imported.functions = std::move(functions);
  return imported;
}

// AddItem returns the index of the new item, which SetItemText needs. Text put in this way has no
// record of an import, so its lines count as the writer's until a merge records them.
void AddItem(TItemList& list, const std::string& name, TLines text) {
  list.SetItemText(list.AddItem(name), std::move(text));
}

TEST(ImportMergeTest, AnEmptyDocumentTakesTheClassAndItsFields) {
  TClassDocument document;
  const auto outcome = MergeImport(document, Imported({{"Area", {"double Area() const;"}}}));
  EXPECT_EQ(document.HeaderFile, "geo/circle.h");
  EXPECT_EQ(document.PlaceInLibrary, "geo");
  EXPECT_EQ(document.Class, "TCircle");
  EXPECT_EQ(document.Introduce, TLines{"<HTML>A circle."});
  EXPECT_EQ(document.Functions.Names, std::vector<std::string>{"Area"});
  EXPECT_EQ(outcome.Added(TItemKind::ikFunctions), 1);
  EXPECT_TRUE(outcome.Changed());
}

// The declaration matches the header's, so there is nothing to insert. The comment differs from
// the header's and no record says an import wrote it, so it stays as well.
TEST(ImportMergeTest, TheWritersFieldsAndTextsStay) {
  TClassDocument document;
  document.HeaderFile = "circle.h";
  document.Introduce = {"My introduction."};
  AddItem(document.Functions, "Area", {"double Area() const;", "<HTML>My own words."});
  const auto outcome = MergeImport(
      document, Imported({{"Area", {"double Area() const;", "<HTML>The header's words."}}}));
  EXPECT_EQ(document.HeaderFile, "circle.h");
  EXPECT_EQ(document.Introduce, TLines{"My introduction."});
  EXPECT_EQ(document.Functions.Texts[0], (TLines{"double Area() const;", "<HTML>My own words."}));
  EXPECT_EQ(outcome.updatedDeclarations, 0);
}

// Each row goes through three merges: one that records the lines in before as the import's, the
// one under test, and a repeat that must change nothing. Without the first, no line could be
// removed.
TEST(ImportMergeTest, OnlyTheDeclarationLinesTheImportWroteFollowTheHeader) {
  struct TCase {
    const char* name;
    const char* member;
    TLines text;                      // the item in the document
    std::vector<std::string> header;  // its declarations in the header now
    TLines merged;
    // Listed without the closing semicolon: "void start(int speed);" is reported as "void
    // start(int speed)". A macro line has none to lose.
    std::vector<std::string> goneDeclarations;
    // The declarations the header gave when the text was imported: the lines the
    // import wrote.
    std::vector<std::string> before = {};
  };
  // In the row with the changed parameter type, before holds the int version and the header now
  // gives the double one, so the int line goes and the new one takes its place between the prose
  // and the call. The second row and the last both have an int overload the header lacks; only the
  // second has it in before, so it is removed there and stays in the last. The writer's "void
  // start(int rpm = 100);" has the same types as the header's "void start(int speed);", so it
  // stands for that declaration and nothing is inserted.
  const TCase cases[] = {
      {"an example survives a new overload, which follows the last declaration",
       "start",
       {"void start();", "pump.start();", "<HTML>Mine."},
       {"void start();", "void start(int speed);"},
       {"void start();", "void start(int speed);", "pump.start();", "<HTML>Mine."},
       {}},
      {"an example survives a dropped overload, which is removed",
       "start",
       {"void start();", "void start(int speed);", "pump.start(3);"},
       {"void start();"},
       {"void start();", "pump.start(3);"},
       {"void start(int speed)"},
       {"void start();", "void start(int speed);"}},
      {"an example survives a changed parameter type",
       "start",
       {"<HTML>Before.", "void start(int speed);", "pump.start(3);", "<HTML>After."},
       {"void start(double speed);"},
       {"<HTML>Before.", "void start(double speed);", "pump.start(3);", "<HTML>After."},
       {"void start(int speed)"},
       {"void start(int speed);"}},
      {"a declaration line the writer annotated is the writer's, also when gone",
       "start",
       {"void start(); // at once", "void start(int rpm) { /* spins */ }", "<HTML>Mine."},
       {"void start();"},
       {"void start(); // at once", "void start(int rpm) { /* spins */ }", "<HTML>Mine."},
       {}},
      {"a declaration line the writer edited is the writer's",
       "start",
       {"void start(int rpm = 100);", "pump.start(3);"},
       {"void start(int speed);"},
       {"void start(int rpm = 100);", "pump.start(3);"},
       {}},
      {"a qualifier the header adds reaches the declaration",
       "start",
       {"void start(int speed);", "pump.start(3);"},
       {"void start(int speed) noexcept;"},
       {"void start(int speed) noexcept;", "pump.start(3);"},
       {"void start(int speed)"},
       {"void start(int speed);"}},
      {"code lines that use the member are the writer's",
       "start",
       {"void start();", "auto started = start();", "Q_ASSERT(pump.start());", "start();",
        "timer->start();", "  void start();", "return start();"},
       {"void start(bool now);"},
       {"void start(bool now);", "auto started = start();", "Q_ASSERT(pump.start());", "start();",
        "timer->start();", "  void start();", "return start();"},
       {"void start()"},
       {"void start();"}},
      {"an item of the writer's words only gets the declaration on top",
       "start",
       {"<HTML>Starts the pump."},
       {"void start();"},
       {"void start();", "<HTML>Starts the pump."},
       {}},
      {"macro declarations are the import's too",
       "Printf",
       {"WX_DEFINE_VARARG_FUNC(int, Printf, 1, (const char*))", "s.Printf(\"%d\", 1);"},
       {"WX_DEFINE_VARARG_FUNC(int, Printf, 1, (const wxFormatString&))"},
       {"WX_DEFINE_VARARG_FUNC(int, Printf, 1, (const wxFormatString&))", "s.Printf(\"%d\", 1);"},
       {"WX_DEFINE_VARARG_FUNC(int, Printf, 1, (const char*))"},
       {"WX_DEFINE_VARARG_FUNC(int, Printf, 1, (const char*))"}},
      {"a comment's code block that repeats or calls the member is the import's comment, not "
       "a declaration",
       "setSpeed",
       {"void setSpeed(int speed);", "<HTML>Each call reports it:", "emit setSpeed(speed);",
        "void setSpeed(int speed);"},
       {"void setSpeed(double speed);"},
       {"void setSpeed(double speed);", "<HTML>Each call reports it:", "emit setSpeed(speed);",
        "void setSpeed(int speed);"},
       {"void setSpeed(int speed)"},
       {"void setSpeed(int speed);"}},
      {"a comment an earlier import took into the declaration goes with it",
       "fill",
       {"void fill(int a, // the count int b);", "fill(1, 2);"},
       {"void fill(int a, int b);"},
       {"void fill(int a, int b);", "fill(1, 2);"},
       {"void fill(int a, // the count int b)"},
       {"void fill(int a, // the count int b);"}},
      {"a declaration the writer typed is the writer's",
       "start",
       {"void start();", "void start(int speed);", "<HTML>Mine."},
       {"void start();"},
       {"void start();", "void start(int speed);", "<HTML>Mine."},
       {},
       {"void start();"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TClassDocument document;
    AddItem(document.Functions, c.member, c.text);
    TImportedItem earlier{c.member, {}, {}, c.before};
    // Every declaration in before already stands in the text, so this merge inserts nothing and
    // only leaves its record. The check after it stops the row if the text moved.
    MergeImport(document, Imported({earlier}));
    ASSERT_EQ(document.Functions.Texts[0], c.text);
    TImportedItem item{c.member, {}, {}, c.header};
    for (const auto& declaration : c.header) item.text.push_back(declaration);
    const auto outcome = MergeImport(document, Imported({item}));
    EXPECT_EQ(document.Functions.Texts[0], c.merged);
    EXPECT_EQ(outcome.goneDeclarations, c.goneDeclarations);
    // Fails if the merge before it left stale fingerprints or wrote a line that it does not
    // recognise as the header's afterwards.
    const auto again = MergeImport(document, Imported({item}));
    EXPECT_EQ(document.Functions.Texts[0], c.merged) << "a second import changes nothing";
    EXPECT_FALSE(again.Changed());
  }
}

TEST(ImportMergeTest, ADeclarationTooLongForOneLineIsFoundOnItsLines) {
  std::string parameters;
  // The parameters come to 1388 characters and the whole declaration to 1401. The check on the
  // number of lines proves that DocumentLines broke it; otherwise this would only repeat the
  // one-line case.
  for (int i = 0; i < 150; ++i) parameters += (i ? ", int p" : "int p") + std::to_string(i);
  const std::string declaration = "void start(" + parameters + ");";
  TLines text = DocumentLines(declaration);
  ASSERT_GT(text.size(), 1u);
  text.push_back("pump.start();");
  TClassDocument document;
  AddItem(document.Functions, "start", text);
  const auto outcome = MergeImport(document, Imported({{"start", {}, {}, {declaration}}}));
  // One fingerprint of the unbroken declaration is recorded, not one for each line. The text was
  // put in by hand, yet it is broken just as the import breaks it, so it is taken for the
  // import's.
  EXPECT_EQ(document.Functions.Declared(0), std::vector{DeclarationFingerprint(declaration)});
  EXPECT_EQ(document.Functions.Texts[0], text);
  EXPECT_EQ(outcome.updatedDeclarations, 0);
  EXPECT_TRUE(outcome.goneDeclarations.empty());

  // Gone from the header: all its lines go, the writer's stay.
  const auto gone = MergeImport(document, Imported({{"start", {}, {}, {"void start();"}}}));
  EXPECT_EQ(document.Functions.Texts[0], (TLines{"void start();", "pump.start();"}));
  EXPECT_EQ(gone.goneDeclarations,
            std::vector<std::string>{declaration.substr(0, declaration.size() - 1)});
}

// A text that starts with the HTML marker is read as markup, so a file name that starts with it
// cannot be stored as it is. The merge puts a marker of its own in front and escapes the angle
// brackets, which turns the name's marker and tag into plain characters.
TEST(ImportMergeTest, AHeaderNameThatLooksLikeHtmlReadsBackAsText) {
  TClassDocument document;
  auto imported = Imported({});
  imported.includeName = "<HTML><svg onload=alert(1)>.h";
  MergeImport(document, imported);
  EXPECT_EQ(document.HeaderFile, "<HTML>&lt;HTML&gt;&lt;svg onload=alert(1)&gt;.h");
}

TEST(ImportMergeTest, NewMembersAreAppendedAndGoneOnesStayAndAreNamed) {
  TClassDocument document;
  AddItem(document.Functions, "Old", {"void Old();", "<HTML>Written by hand."});
  AddItem(document.Functions, "Area", {"double Area() const;"});
  // The header gives Grow before Area, yet Grow ends up last: an item that is there keeps its
  // position. Old is missing from the header, which only puts its name in the outcome.
  const auto outcome = MergeImport(
      document, Imported({{"Grow", {"void Grow();"}}, {"Area", {"double Area() const;"}}}));
  EXPECT_EQ(document.Functions.Names, (std::vector<std::string>{"Old", "Area", "Grow"}));
  EXPECT_EQ(document.Functions.Texts[0], (TLines{"void Old();", "<HTML>Written by hand."}));
  EXPECT_EQ(outcome.gone, std::vector<std::string>{"Old"});
  EXPECT_EQ(outcome.Added(TItemKind::ikFunctions), 1);
}

// A document of an earlier import names a class template's constructor as libclang
// spells it; the member under the name a reader writes is still that item.
TEST(ImportMergeTest, AConstructorNamedWithItsTemplatesArgumentsIsStillItsItem) {
  TClassDocument document;
  AddItem(document.Functions, "vector<_Tp, _Alloc>", {"vector();", "<HTML>Mine."});
  AddItem(document.Functions, "~vector<_Tp, _Alloc>", {"~vector();"});
  // Keeps the rule for template arguments from reaching too far. Cutting this name at its angle
  // bracket would leave "operator" and match it with the conversion operator's item. The two must
  // stay apart, so one is reported gone and the other is the single item added.
  AddItem(document.Functions, "operator<", {"bool operator<(const vector& x) const;"});
  const auto outcome =
      MergeImport(document, Imported({{"vector", {}, {}, {"vector();", "vector(size_type n);"}},
                                      {"~vector", {}, {}, {"~vector();"}},
                                      {"operator", {}, {}, {"operator int() const;"}}}));
  EXPECT_EQ(document.Functions.Names,
            (std::vector<std::string>{"vector<_Tp, _Alloc>", "~vector<_Tp, _Alloc>", "operator<",
                                      "operator"}));
  EXPECT_EQ(document.Functions.Texts[0],
            (TLines{"vector();", "vector(size_type n);", "<HTML>Mine."}));
  EXPECT_EQ(outcome.gone, std::vector<std::string>{"operator<"});
  EXPECT_EQ(outcome.Added(TItemKind::ikFunctions), 1);
}

TEST(ImportMergeTest, ImportingTheSameClassAgainChangesNothing) {
  TImportedClass imported = Imported({{"Move", {"void Move(int dx);", "void Move(Point p);"}},
                                      {"Area", {"double Area() const;", "<HTML>Doc."}}});
  imported.properties = {{"radius", {"Q_PROPERTY(double radius READ radius)"}}};
  imported.events = {{"OnChange", {"TNotify OnChange;"}}};
  TClassDocument document;
  MergeImport(document, imported);
  const TClassDocument once = document;
  const auto outcome = MergeImport(document, imported);
  EXPECT_FALSE(outcome.Changed());
  EXPECT_TRUE(outcome.gone.empty());
  for (const auto kind : AllItemKinds) {
    EXPECT_EQ(document.Items(kind).Names, once.Items(kind).Names);
    EXPECT_EQ(document.Items(kind).Texts, once.Items(kind).Texts);
  }
}

TEST(ImportMergeTest, SectionsBasesAndEnumsFollowTheHeaderOnceAndThenChangeNothing) {
  TClassDocument document;
  AddItem(document.Functions, "Move", {"void Move(int dx);", "<HTML>Mine."});
  // The third field is the section. Move was added without one and Area is new, so a single merge
  // has to give a section to an existing item and append an item that brings its own.
  TImportedClass imported = Imported({{"Move", {"void Move(int dx);"}, "Slots"},
                                      {"Area", {"double Area() const;"}, "Public functions"}});
  imported.bases = {"TShape"};
  imported.enums = {{"TFill", "How.", {{"Solid", "1", ""}}}};
  EXPECT_TRUE(MergeImport(document, imported).Changed());
  EXPECT_EQ(document.Functions.Sections, (std::vector<std::string>{"Slots", "Public functions"}));
  EXPECT_EQ(document.Functions.ItemText(0), (TLines{"void Move(int dx);", "<HTML>Mine."}));
  EXPECT_EQ(document.Bases, std::vector<std::string>{"TShape"});
  ASSERT_EQ(document.Enums.size(), 1u);
  EXPECT_EQ(document.Enums.front().values.front().name, "Solid");
  EXPECT_FALSE(MergeImport(document, imported).Changed());
  // The merge before this reported no change, so the next Changed() can come only from comparing
  // the enums down to a value's text.
  imported.enums.front().values.front().value = "2";
  EXPECT_TRUE(MergeImport(document, imported).Changed());
  EXPECT_EQ(document.Enums.front().values.front().value, "2");
}

TEST(ImportMergeTest, AFullListTakesNoMoreItems) {
  TClassDocument document;
  // Leaves one free place. The header's order decides who gets it: a fits, b and c are left out,
  // so one item is added and limitReached is set.
  for (int i = 0; i < TItemList::kMaxItems - 1; ++i)
    document.Functions.AddItem("f" + std::to_string(i));
  const auto outcome = MergeImport(
      document, Imported({{"a", {"void a();"}}, {"b", {"void b();"}}, {"c", {"void c();"}}}));
  EXPECT_EQ(document.Functions.Count(), TItemList::kMaxItems);
  EXPECT_EQ(document.Functions.Names.back(), "a");
  EXPECT_EQ(outcome.Added(TItemKind::ikFunctions), 1);
  EXPECT_TRUE(outcome.limitReached);
}

TEST(ImportMergeTest, DeclarationLinesAreShapedAsTheImportWritesThem) {
  struct TCase {
    const char* line;
    const char* name;
    bool declaration;
  };
  // The spelling has to be the import's own: "void Move(int dx);" passes, but with two spaces
  // before the name, or a comment behind it, it does not. "Move();" fails because without a type
  // it reads as a call, while "TCircle();" passes because that name is the class's and a
  // constructor has no type. A macro around the name is not enough: in "QCOMPARE(Move(1), 2)" the
  // name is called, not declared.
  const TCase cases[] = {
      {"void Move(int dx);", "Move", true},
      {"Q_PROPERTY(double radius READ radius)", "radius", true},
      {"WX_DEFINE_VARARG_FUNC(int, Printf, 1, (const wxFormatString&), DoPrintfWchar, "
       "DoPrintfUtf8)",
       "Printf", true},
      {"TNotify OnChange;", "OnChange", true},
      {"static const int kMax = 3;", "kMax", true},
      {"bool operator==(const A&) const;", "operator==", true},
      {"operator bool() const;", "operator bool", true},
      {"[[nodiscard]] constexpr size_type size() const noexcept;", "size", true},
      {"template<typename T> auto get(const T& key) const -> decltype(key + 1);", "get", true},
      {"std::map<int, std::string> Table(const Options& o = {}) const;", "Table", true},
      {"explicit TCircle(double r);", "TCircle", true},
      {"TCircle();", "TCircle", true},
      {"~TCircle();", "~TCircle", true},
      {"Move();", "Move", false},
      {"<HTML>void Move(int dx);", "Move", false},
      {"// void Move(int dx);", "Move", false},
      {"void Move(int dx); // mine", "Move", false},
      {"void Move(int dx) { }", "Move", false},
      {"void MoveTo(int dx);", "Move", false},
      {"Move(1) then more", "Move", false},
      {"pump.Move(1);", "Move", false},
      {"p->Move(1);", "Move", false},
      {"int x = Move(1);", "Move", false},
      {"Q_ASSERT(pump.Move(1))", "Move", false},
      {"QCOMPARE(Move(1), 2)", "Move", false},
      {"void  Move(int dx);", "Move", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(IsDeclarationLine(c.line, c.name, "TCircle"), c.declaration);
  }
}

// Texts and headers drawn from lines of every kind: an item the import wrote from one
// header, the writer's lines put in anywhere, then merged with another header. Whatever
// they are, every line of the writer's stays in its order, also one shaped as a
// declaration, and a second merge changes nothing.
TEST(ImportMergeTest, NoMixOfLinesLosesAWritersLineOrMergesDifferentlyTwice) {
  const std::vector<std::string> lines = {"void start();",
                                          "void start(int speed);",
                                          "void start(double s);",
                                          "pump.start();",
                                          "<HTML>Mine.",
                                          "void start(int rpm = 1);",
                                          "int start() const;",
                                          "start();",
                                          "void start(); // x",
                                          "",
                                          "Q_ASSERT(start())",
                                          "WX_F(int, start, 1)",
                                          "auto x = start();",
                                          "void start(int a, int b);",
                                          "void start() noexcept;",
                                          "  void start();"};
  // The fixed seed gives the same rounds in each run, so the round number in a failure message is
  // enough to find the case again.
  std::mt19937 random(7);
  auto any = [&] { return lines[random() % lines.size()]; };
  auto header = [&] {
    TImportedItem item{"start", {}, {}};
    // Zero to three draws, and one that is no declaration or is already listed is dropped. A
    // header can therefore come out empty, as if the member had gone.
    for (std::size_t i = random() % 4; i > 0; --i)
      if (const auto line = any();
          IsDeclarationLine(line, "start", "TCircle") &&
          std::ranges::find(item.declarations, line) == item.declarations.end())
        item.declarations.push_back(line);
    item.text = item.declarations;
    return item;
  };
  for (int round = 0; round < 20000; ++round) {
    const TImportedItem earlier = header(), item = header();
    TClassDocument document;
    AddItem(document.Functions, "start", {});
    // About one round in four skips the earlier import. The item then has no record, like one in a
    // document of an older import, and the merge under test may not remove a line from it.
    if (random() % 4 != 0) MergeImport(document, Imported({earlier}));
    TLines text = document.Functions.Texts[0];
    const auto imports = [&](const std::string& line) {
      return std::ranges::find(earlier.declarations, line) != earlier.declarations.end();
    };
    // Up to four lines, each at any position; the + 1 allows the place after the last line and
    // keeps the modulus above zero for an empty text.
    for (std::size_t n = random() % 5; n > 0; --n) {
      // A copy of a line the import wrote would stand for that line.
      if (const auto line = any(); !imports(line))
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(random() % (text.size() + 1)), line);
    }
    TLines writers;
    std::ranges::copy_if(text, std::back_inserter(writers),
                         [&](const auto& l) { return !imports(l); });
    document.Functions.SetItemText(0, text);
    MergeImport(document, Imported({item}));
    const auto merged = document.Functions.Texts[0];
    auto next = merged.begin();
    // The writer's lines must form a subsequence of the merged text. Each search starts behind the
    // last hit, so swapped lines, or a doubled line kept once, fail, while lines the merge added
    // in between are passed over. The ASSERT leaves the test before next could step past the end.
    for (const auto& line : writers) {
      next = std::find(next, merged.end(), line);
      ASSERT_NE(next, merged.end()) << "round " << round << " lost " << line;
      ++next;
    }
    EXPECT_FALSE(MergeImport(document, Imported({item})).Changed()) << "round " << round;
    ASSERT_EQ(document.Functions.Texts[0], merged) << "round " << round;
  }
}

}  // namespace

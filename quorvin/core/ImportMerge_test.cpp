#include "ImportMerge.h"

#include <gtest/gtest.h>

namespace {

TImportedClass Imported(std::vector<TImportedItem> functions) {
  TImportedClass imported;
  imported.name = "TCircle";
  imported.place = "geo";
  imported.includeName = "geo/circle.h";
  imported.introduction = {"<HTML>A circle."};
  imported.functions = std::move(functions);
  return imported;
}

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

TEST(ImportMergeTest, AChangedDeclarationIsReplacedWhereItStands) {
  TClassDocument document;
  AddItem(document.Functions, "Move",
          {"<HTML>Before.", "void Move(int dx);", "// Move(3) moves right", "int x = Move(1);",
           "<HTML>After."});
  const auto outcome = MergeImport(
      document, Imported({{"Move", {"void Move(int dx, int dy);", "<HTML>Moves it."}}}));
  EXPECT_EQ(document.Functions.Texts[0],
            (TLines{"<HTML>Before.", "void Move(int dx, int dy);", "// Move(3) moves right",
                    "int x = Move(1);", "<HTML>After."}));
  EXPECT_EQ(outcome.updatedDeclarations, 1);
}

TEST(ImportMergeTest, ANewOverloadIsAppendedToItsItem) {
  TClassDocument document;
  AddItem(document.Functions, "Move", {"void Move(int dx);", "<HTML>Mine."});
  const auto outcome =
      MergeImport(document, Imported({{"Move", {"void Move(int dx);", "void Move(Point p);"}}}));
  EXPECT_EQ(document.Functions.Texts[0],
            (TLines{"void Move(int dx);", "<HTML>Mine.", "void Move(Point p);"}));
  EXPECT_EQ(outcome.updatedDeclarations, 1);
}

TEST(ImportMergeTest, NewMembersAreAppendedAndGoneOnesStayAndAreNamed) {
  TClassDocument document;
  AddItem(document.Functions, "Old", {"void Old();", "<HTML>Written by hand."});
  AddItem(document.Functions, "Area", {"double Area() const;"});
  const auto outcome = MergeImport(
      document, Imported({{"Grow", {"void Grow();"}}, {"Area", {"double Area() const;"}}}));
  EXPECT_EQ(document.Functions.Names, (std::vector<std::string>{"Old", "Area", "Grow"}));
  EXPECT_EQ(document.Functions.Texts[0], (TLines{"void Old();", "<HTML>Written by hand."}));
  EXPECT_EQ(outcome.gone, std::vector<std::string>{"Old"});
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
  imported.enums.front().values.front().value = "2";
  EXPECT_TRUE(MergeImport(document, imported).Changed());
  EXPECT_EQ(document.Enums.front().values.front().value, "2");
}

TEST(ImportMergeTest, AFullListTakesNoMoreItems) {
  TClassDocument document;
  for (int i = 0; i < TItemList::kMaxItems - 1; ++i)
    document.Functions.AddItem("f" + std::to_string(i));
  const auto outcome = MergeImport(
      document, Imported({{"a", {"void a();"}}, {"b", {"void b();"}}, {"c", {"void c();"}}}));
  EXPECT_EQ(document.Functions.Count(), TItemList::kMaxItems);
  EXPECT_EQ(document.Functions.Names.back(), "a");
  EXPECT_EQ(outcome.Added(TItemKind::ikFunctions), 1);
  EXPECT_TRUE(outcome.limitReached);
}

TEST(ImportMergeTest, DeclarationLinesAreCodeLinesThatDeclareTheName) {
  struct TCase {
    const char* line;
    const char* name;
    bool declaration;
  };
  const TCase cases[] = {
      {"void Move(int dx);", "Move", true},
      {"Q_PROPERTY(double radius READ radius)", "radius", true},
      {"TNotify OnChange;", "OnChange", true},
      {"bool operator==(const A&) const;", "operator==", true},
      {"<HTML>void Move(int dx);", "Move", false},
      {"// void Move(int dx);", "Move", false},
      {"void MoveTo(int dx);", "Move", false},
      {"Move(1) then more", "Move", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(IsDeclarationLine(c.line, c.name), c.declaration);
  }
}

}  // namespace

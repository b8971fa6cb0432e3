/*
 * Checks what Clear leaves in a class document, how a TItemKind picks its letter, list and
 * caption, and how an item list keeps its Sections in step with its items. Sections are matched to
 * items by position alone, so the last test moves and deletes items and compares whole lists.
 */
#include "ClassDocument.h"

#include <gtest/gtest.h>

namespace {

TEST(ClassDocumentTest, ClearGivesTheDefaults) {
  TClassDocument doc;
  doc.HeaderFile = "x.h";
  doc.Class = "TX";
  doc.Introduce = {"a"};
  doc.FunctionsName = "Methods";
  doc.FileName = "/tmp/x.ini";
  doc.Events.AddItem("OnClick");
  doc.Clear();
  EXPECT_EQ(doc.HeaderFile, "");
  EXPECT_EQ(doc.Class, "");
  EXPECT_TRUE(doc.Introduce.empty());
  // Captions go back to their default words, not to empty strings: "Methods" set above must read
  // "Function" again.
  EXPECT_EQ(doc.HeaderFileName, "Header file");
  EXPECT_EQ(doc.LibraryName, "Library");
  EXPECT_EQ(doc.PlaceInLibraryName, "Place in library");
  EXPECT_EQ(doc.ClassName, "Class");
  EXPECT_EQ(doc.FunctionsName, "Function");
  EXPECT_EQ(doc.PropertiesName, "Properties");
  EXPECT_EQ(doc.EventsName, "Events");
  EXPECT_TRUE(doc.Events.Empty());
  EXPECT_TRUE(doc.Events.Texts.empty());
  EXPECT_EQ(doc.FileName, "");
}

TEST(ClassDocumentTest, KindsHaveTheirLettersListsAndCaptions) {
  TClassDocument doc;
  EXPECT_EQ(KindLetter(TItemKind::ikFunctions), 'f');
  EXPECT_EQ(KindLetter(TItemKind::ikProperties), 'p');
  EXPECT_EQ(KindLetter(TItemKind::ikEvents), 'e');
  // Comparing addresses demands references to the document's own members; an equal copy would
  // fail.
  EXPECT_EQ(&doc.Items(TItemKind::ikProperties), &doc.Properties);
  EXPECT_EQ(&doc.KindName(TItemKind::ikEvents), &doc.EventsName);
}

}  // namespace

namespace {

// Sections move with their items, and a list filled by hand without them still works.
TEST(ItemSectionsTest, SectionsFollowTheirItems) {
  TItemList list(TItemKind::ikFunctions);
  for (const auto* name : {"a", "b", "c"}) list.AddItem(name);
  list.SetSection(0, "Slots");
  list.SetSection(2, "Signals");
  ASSERT_TRUE(list.ExchangeItems(0, 2));
  EXPECT_EQ(list.Sections, (std::vector<std::string>{"Signals", "", "Slots"}));
  list.DeleteItem(0);
  EXPECT_EQ(list.Sections, (std::vector<std::string>{"", "Slots"}));
  // Now there are three names but two sections, so index 2 lies past the end of Sections and must
  // read as empty.
  list.Names.push_back("by hand");
  list.Texts.emplace_back();
  EXPECT_EQ(list.Section(2), "");
  ASSERT_TRUE(list.ExchangeItems(1, 2));
  EXPECT_EQ(list.Section(2), "Slots");
}

}  // namespace

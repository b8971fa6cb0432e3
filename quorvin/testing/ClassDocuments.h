/*
 * Supplies a small document built in memory and a comparison of two documents for Google Test
 * bodies. The comparison of documents hands each of the three item lists to the comparison of
 * items. Differing plain fields are reported and the comparison goes on, but a differing number of
 * enums or of their values ends it, since those elements are read by index. FileName is not
 * compared, so a test that cares about it checks it separately.
 */
#pragma once
// The TCircle golden document of the document file tests, and a comparison of two
// documents that names the field that differs.

#include <gtest/gtest.h>

#include "ClassDocument.h"

// The TCircle golden document: two introduction lines, one function, one property.
inline TClassDocument Circle() {
  // These values must stay in step with TCircle.ini: one test saves this document and compares the
  // result with that file, another opens the file and compares it with this document.
  TClassDocument doc;
  doc.HeaderFile = "shapes.h";
  doc.Library = "geometry";
  doc.PlaceInLibrary = "Shapes";
  doc.Class = "TCircle";
  doc.Introduce = {"A circle in the plane.", "Circles are compared by radius."};
  // AddItem returns the place of the new item, which SetItemText needs to know where the lines go.
  doc.Functions.SetItemText(doc.Functions.AddItem("Area"),
                            {"double Area() const;", "Returns the area."});
  doc.Properties.SetItemText(doc.Properties.AddItem("Radius"), {"double Radius;"});
  return doc;
}

inline void ExpectSameItems(const TItemList& expected, const TItemList& actual) {
  EXPECT_EQ(expected.Names, actual.Names);
  EXPECT_EQ(expected.Texts, actual.Texts);
  EXPECT_EQ(expected.Sections, actual.Sections);
  // Declared is asked item by item, and the index is printed to tell which item differs.
  for (int i = 0; i < expected.Count(); ++i)
    EXPECT_EQ(expected.Declared(i), actual.Declared(i)) << i;
}

// Field by field, so that a failure names the field.
inline void ExpectSameDocument(const TClassDocument& expected, const TClassDocument& actual) {
  EXPECT_EQ(expected.HeaderFile, actual.HeaderFile);
  EXPECT_EQ(expected.Library, actual.Library);
  EXPECT_EQ(expected.PlaceInLibrary, actual.PlaceInLibrary);
  EXPECT_EQ(expected.Class, actual.Class);
  EXPECT_EQ(expected.Introduce, actual.Introduce);
  EXPECT_EQ(expected.HeaderFileName, actual.HeaderFileName);
  EXPECT_EQ(expected.LibraryName, actual.LibraryName);
  EXPECT_EQ(expected.PlaceInLibraryName, actual.PlaceInLibraryName);
  EXPECT_EQ(expected.ClassName, actual.ClassName);
  EXPECT_EQ(expected.FunctionsName, actual.FunctionsName);
  EXPECT_EQ(expected.PropertiesName, actual.PropertiesName);
  EXPECT_EQ(expected.EventsName, actual.EventsName);
  ExpectSameItems(expected.Functions, actual.Functions);
  ExpectSameItems(expected.Properties, actual.Properties);
  ExpectSameItems(expected.Events, actual.Events);
  EXPECT_EQ(expected.Bases, actual.Bases);
  // A failed ASSERT leaves just this function; the test that called it goes on.
  ASSERT_EQ(expected.Enums.size(), actual.Enums.size());
  for (std::size_t i = 0; i < expected.Enums.size(); ++i) {
    const auto &e = expected.Enums[i], &a = actual.Enums[i];
    EXPECT_EQ(e.name, a.name);
    EXPECT_EQ(e.brief, a.brief);
    // Stops before values[v] could be read past the end of a shorter list, and prints the enum's
    // name.
    ASSERT_EQ(e.values.size(), a.values.size()) << e.name;
    for (std::size_t v = 0; v < e.values.size(); ++v) {
      EXPECT_EQ(e.values[v].name, a.values[v].name);
      EXPECT_EQ(e.values[v].value, a.values[v].value);
      EXPECT_EQ(e.values[v].brief, a.values[v].brief);
    }
  }
}

// quorvin --import: in this process through RunBatch, and once through the built program.

#include <gtest/gtest.h>

#include <filesystem>

#include "BatchMode.h"
#include "ClassDocumentFile.h"
#include "RunProgram.h"

namespace {

namespace fs = std::filesystem;
using TArgs = std::vector<std::string>;

TProgramRun RunQuorvin(const TArgs& args) {
  return RunInProcess(RunBatch, QuorvinSyntax(), args, "/nonexistent");
}

const std::string kShapes =
    "namespace geo {\n"
    "/// A circle.\n"
    "class TCircle { public: double Area() const; void Move(int dx); int OnChange; };\n"
    "class TSquare { public: double Side() const; };\n"
    "}\n";

TClassDocument Load(const std::string& path) {
  TClassDocument document;
  const auto result = LoadFromFile(document, path);
  EXPECT_EQ(result.status, TLoadStatus::Loaded) << result.detail;
  return document;
}

TEST(BatchImportTest, ANewDocumentTakesTheNamedClassAndAGainImportKeepsEditedTexts) {
  TTempFolder folder;
  const auto header = folder.Write("src/shapes.h", kShapes);
  const auto document = folder.File("TCircle.ini");
  auto run = RunQuorvin({"--import", header, "--class", "TCircle", document});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, document + ": Add 2 functions, 1 event\n");
  auto circle = Load(document);
  EXPECT_EQ(circle.Class, "TCircle");
  EXPECT_EQ(circle.PlaceInLibrary, "geo");
  EXPECT_EQ(circle.HeaderFile, "shapes.h");
  EXPECT_EQ(circle.Introduce, TLines{"<HTML><P class=\"prose\">A circle.</P>"});
  EXPECT_EQ(circle.Functions.Names, (std::vector<std::string>{"Area", "Move"}));

  // The writer adds words; the header changes Move and drops Area.
  circle.Functions.SetItemText(1, {"void Move(int dx);", "<HTML>Mine."});
  ASSERT_EQ(SaveToFile(circle, document).status, TSaveStatus::Saved);
  folder.Write("src/shapes.h",
               "namespace geo { class TCircle { public: void Move(int dx, int dy); void Grow(); "
               "int OnChange; }; class TSquare {}; }\n");
  // Without --class, the document's own class is the one imported.
  run = RunQuorvin({"--import", header, document});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, document +
                         ": Add 1 function; update 1 declaration; overload gone: void Move(int dx); 1 item "
                         "no longer in the header\n");
  EXPECT_EQ(run.err, "quorvin: no longer in the header: Area: " + document + "\n");
  circle = Load(document);
  EXPECT_EQ(circle.Functions.Names, (std::vector<std::string>{"Area", "Move", "Grow"}));
  EXPECT_EQ(circle.Functions.Texts[1], (TLines{"void Move(int dx, int dy);", "<HTML>Mine."}));

  // Once more: nothing changes, the file is not written again.
  const auto written = fs::last_write_time(document);
  const auto bytes = TTempFolder::Read(document);
  run = RunQuorvin({"--import", header, document});
  EXPECT_EQ(run.out, document + ": 1 item no longer in the header\n");
  EXPECT_EQ(TTempFolder::Read(document), bytes);
  EXPECT_EQ(fs::last_write_time(document), written);
}

TEST(BatchImportTest, OutputFolderGetsOneDocumentPerClassMergedIntoThoseThere) {
  TTempFolder folder;
  const auto header = folder.Write("shapes.h", kShapes);
  TClassDocument square;
  square.Class = "TSquare";
  square.Functions.SetItemText(square.Functions.AddItem("Side"), {"double Side() const;", "<HTML>Kept."});
  fs::create_directories(folder.File("out"));
  ASSERT_EQ(SaveToFile(square, folder.File("out/TSquare.ini")).status, TSaveStatus::Saved);

  const auto run = RunQuorvin({"--import", header, "--output", folder.File("out")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Load(folder.File("out/TCircle.ini")).Functions.Count(), 2);
  EXPECT_EQ(Load(folder.File("out/TSquare.ini")).Functions.Texts[0],
            (TLines{"double Side() const;", "<HTML>Kept."}));
}

TEST(BatchImportTest, WhatCannotBeImportedIsSaidAndNothingIsWritten) {
  TTempFolder folder;
  const auto header = folder.Write("shapes.h", kShapes);
  const auto empty = folder.Write("empty.h", "int f();\n");
  const auto document = folder.File("T.ini");
  struct TCase {
    const char* name;
    TArgs args;
    int status;
    std::string err;  // its first line
  };
  const TCase cases[] = {
      {"two classes, none named", {"--import", header, document}, 1,
       "quorvin: Choose a class with --class: geo::TCircle, geo::TSquare"},
      {"no such class", {"--import", header, "--class", "TOval", document}, 1,
       "quorvin: No class TOval in " + header},
      {"no class at all", {"--import", empty, document}, 1,
       "quorvin: No class is defined in " + empty},
      {"no header", {"--import", folder.File("none.h"), document}, 1,
       "quorvin: Cannot import " + folder.File("none.h") + ": No such file or directory"},
      {"document and output", {"--import", header, document, "--output", folder.File("o")}, 2,
       "quorvin: --import needs one DOCUMENT or --output DIR"},
      {"neither", {"--import", header}, 2, "quorvin: --import needs one DOCUMENT or --output DIR"},
      {"--class twice", {"--import", header, "--class", "A", "--class", "B", document}, 2,
       "quorvin: unexpected argument: --class"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = RunQuorvin(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.err);
    EXPECT_FALSE(fs::exists(document));
    EXPECT_FALSE(fs::exists(folder.File("o")));
  }
}

TEST(BatchImportProgramTest, IncludesAndDefinesReachTheParser) {
  TTempFolder folder;
  folder.Write("inc/one/base.h", "struct Base {};\n");
  folder.Write("inc/two/more.h", "struct More {};\n");
  folder.Write("src/widget.h",
               "#include <base.h>\n#include <more.h>\n"
               "#ifdef WITH_EXTRA\nclass Widget : public Base { public: More Extra(); };\n#endif\n");
  const TProgramRun run =
      RunProgram(QUORVIN_EXE,
                 {"--import", "src/widget.h", "--include", "inc/one", "--include", "inc/two",
                  "--define", "WITH_EXTRA=1", "--output", "docs"},
                 folder.Path().string());
  EXPECT_EQ(run.status, 0) << run.err;
  const auto widget = Load(folder.File("docs/Widget.ini"));
  EXPECT_EQ(widget.Functions.Names, std::vector<std::string>{"Extra"});
  EXPECT_EQ(widget.Functions.Texts[0], TLines{"More Extra();"});
  EXPECT_NE(run.out.find("Add 1 function"), std::string::npos) << run.out;
}

}  // namespace

// quorvin --import: in this process through RunBatch, and once through the built program.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "BatchMode.h"
#include "ClassDocumentFile.h"
#include "FolderListing.h"
#include "HeaderReader.h"
#include "ImportMerge.h"
#include "RunProgram.h"

namespace {

namespace fs = std::filesystem;
using TArgs = std::vector<std::string>;

// Runs a command line through RunBatch inside the test process, so that status, out and err come
// back as values to compare. The program folder need not exist, because RunImport is not given it.
TProgramRun RunQuorvin(const TArgs& args) {
  return RunInProcess(RunBatch, QuorvinSyntax(), args, "/nonexistent");
}

// Two classes in one namespace, so a run into one document has to be told which to take. TCircle's
// two functions and its OnChange member are what the summary counts as "2 functions, 1 event".
const std::string kShapes =
    "namespace geo {\n"
    "/// A circle.\n"
    "class TCircle { public: double Area() const; void Move(int dx); int OnChange; };\n"
    "class TSquare { public: double Side() const; };\n"
    "}\n";

// Uses EXPECT because an ASSERT macro returns without a value and cannot stand in a function that
// returns one. After a failed load the test goes on with whatever the document holds.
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
  // The "///" line above the class becomes the introduction, wrapped as HTML.
  EXPECT_EQ(circle.Introduce, TLines{"<HTML><P class=\"prose\">A circle.</P>"});
  EXPECT_EQ(circle.Functions.Names, (std::vector<std::string>{"Area", "Move"}));

  // The writer adds words; the header changes Move and drops Area.
  circle.Functions.SetItemText(1, {"void Move(int dx);", "<HTML>Mine."});
  // Saved before the next run, because the import merges into the file on disk and not into
  // `circle`.
  ASSERT_EQ(SaveToFile(circle, document).status, TSaveStatus::Saved);
  // Same path, new content: Move gains a parameter, Grow is new, Area is gone and OnChange stays.
  // TSquare is kept so that there are still two classes and the class named in the document has to
  // decide.
  folder.Write("src/shapes.h",
               "namespace geo { class TCircle { public: void Move(int dx, int dy); void Grow(); "
               "int OnChange; }; class TSquare {}; }\n");
  // Without --class, the document's own class is the one imported.
  run = RunQuorvin({"--import", header, document});
  // The document is saved all the same: the status is 1 because the message about Area goes
  // through the prompter, and RunImport returns 1 once a message was printed.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            document +
                ": Add 1 function; update 1 declaration; overload gone: void Move(int dx); 1 item "
                "no longer in the header\n");
  EXPECT_EQ(run.err, "quorvin: no longer in the header: Area: " + document + "\n");
  circle = Load(document);
  // Area stays although the header dropped it, since its text may be the writer's work; the new
  // Grow goes to the end.
  EXPECT_EQ(circle.Functions.Names, (std::vector<std::string>{"Area", "Move", "Grow"}));
  // Only the declaration line is replaced; the writer's line below it is kept.
  EXPECT_EQ(circle.Functions.Texts[1], (TLines{"void Move(int dx, int dy);", "<HTML>Mine."}));

  // Once more: nothing changes, the file is not written again.
  const auto written = fs::last_write_time(document);
  const auto bytes = TTempFolder::Read(document);
  run = RunQuorvin({"--import", header, document});
  // Area is still reported as gone, but that alone does not count as a change, so ImportInto skips
  // the save.
  EXPECT_EQ(run.out, document + ": 1 item no longer in the header\n");
  EXPECT_EQ(TTempFolder::Read(document), bytes);
  // Equal bytes would not show a rewrite with the same content; the file time does.
  EXPECT_EQ(fs::last_write_time(document), written);
}

// One document is there before the run and one is not, so the same run has to merge into the first
// and create the second.
TEST(BatchImportTest, OutputFolderGetsOneDocumentPerClassMergedIntoThoseThere) {
  TTempFolder folder;
  const auto header = folder.Write("shapes.h", kShapes);
  TClassDocument square;
  square.Class = "TSquare";
  square.Functions.SetItemText(square.Functions.AddItem("Side"),
                               {"double Side() const;", "<HTML>Kept."});
  // The run would create the folder itself, but the document to merge into has to be saved there
  // first.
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
  // Status 2 stands for a command line that is turned down as wrong, status 1 for a run that
  // started and had to print a message. An unclosed quote belongs to the second kind, as OptionsOf
  // finds it when the prompter is already in use.
  const TCase cases[] = {
      {"two classes, none named",
       {"--import", header, document},
       1,
       "quorvin: Choose a class with --class: geo::TCircle, geo::TSquare"},
      {"no such class",
       {"--import", header, "--class", "TOval", document},
       1,
       "quorvin: No class TOval in " + header},
      {"no class at all",
       {"--import", empty, document},
       1,
       "quorvin: No class is defined in " + empty},
      {"no header",
       {"--import", folder.File("none.h"), document},
       1,
       "quorvin: Cannot import " + folder.File("none.h") + ": No such file or directory"},
      {"two documents",
       {"--import", header, document, document},
       2,
       "quorvin: --import needs one DOCUMENT or --output DIR"},
      {"a list without --output",
       {"--import-list", header},
       2,
       "quorvin: --import-list needs --output DIR"},
      {"a timeout that is no number",
       {"--import", header, "--import-timeout", "2s", document},
       2,
       "quorvin: --import-timeout needs a whole number of seconds"},
      {"a quote not closed",
       {"--import", header, "--flags", "-I'/opt", document},
       1,
       "quorvin: A quote is not closed in the compiler flags: -I'/opt"},
      {"neither", {"--import", header}, 2, "quorvin: --import needs one DOCUMENT or --output DIR"},
      {"--class twice",
       {"--import", header, "--class", "A", "--class", "B", document},
       2,
       "quorvin: unexpected argument: --class"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = RunQuorvin(c.args);
    EXPECT_EQ(run.status, c.status);
    // Only the first line is compared, so text printed after it does not matter. Without a line
    // break `find` gives npos and the whole of err is taken.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.err);
    // The cases share one document path, so a file left by one case would also make the later ones
    // fail.
    EXPECT_FALSE(fs::exists(document));
    EXPECT_FALSE(fs::exists(folder.File("o")));
  }
}

// The names of the documents in `folder`, sorted.
std::string Documents(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // A directory iterator gives its entries in no fixed order. The sort is by character code, so
  // capitals come before small letters: "Window.ini" stands before "gui.Timer.ini".
  std::ranges::sort(names);
  std::string joined;
  for (const auto& name : names) joined += (joined.empty() ? "" : " ") + name;
  return joined;
}

TEST(BatchImportTest, ALibraryInOneRunGivesADocumentPerInterfaceClassAndNamesAFailingHeader) {
  TTempFolder folder;
  // Timer is the only class here that should get a document. TimerPrivate is merely declared, and
  // the others sit in namespaces that mark them as internal.
  const auto one = folder.Write("lib/one.h",
                                "namespace lib { class Timer { public: void start(); };\n"
                                "namespace detail { class TimerImpl {}; }\n"
                                "namespace internal { class Hidden {}; }\n"
                                "class TimerPrivate; namespace QtPrivate { class Helper {}; }\n"
                                "namespace WidgetPrivate { class Data {}; } }\n");
  // A header that includes another of the run defines the same class again: one document.
  const auto two = folder.Write(
      "lib/two.h", "#include \"one.h\"\nnamespace gui { class Timer {}; class Window {}; }\n");
  // Never written, so reading it has to fail while the headers before and after it are still
  // imported.
  const auto none = folder.File("lib/none.h");
  // The blank line has to be passed over and the CR before the second LF dropped; otherwise the
  // name in the expected message would not match.
  const auto list = folder.Write("headers.txt", one + "\n\n" + none + "\r\n" + two + "\n");
  // The same three headers, given once as arguments and once through the list file, have to give
  // the same documents and the same message. The output folder comes last in both, which is why
  // args.back() finds it below.
  for (const TArgs& args : {TArgs{"--import", one, none, two, "--output", folder.File("a")},
                            TArgs{"--import-list", list, "--output", folder.File("b")}}) {
    SCOPED_TRACE(args.front());
    const auto run = RunQuorvin(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quorvin: Cannot import " + none + ": No such file or directory\n");
    const auto out = args.back();
    // Two classes of the run are called Timer, so both documents take the qualified name with "."
    // for "::", while Window keeps its short name. lib::Timer is met in one.h and again through
    // two.h, but ClassesRead keeps only the first.
    EXPECT_EQ(Documents(out), "Window.ini gui.Timer.ini lib.Timer.ini");
    EXPECT_EQ(Load(out + "/lib.Timer.ini").Functions.Names, std::vector<std::string>{"start"});
  }
  // --class names an internal class: that one is imported.
  const auto run =
      RunQuorvin({"--import", one, "--class", "TimerImpl", "--output", folder.File("c")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Documents(folder.File("c")), "TimerImpl.ini");
  EXPECT_EQ(Load(folder.File("c/TimerImpl.ini")).PlaceInLibrary, "lib::detail");
  // Into one document, a header of internal classes only is still read.
  const auto only = folder.Write("only.h", "namespace impl { class Engine {}; }\n");
  // With neither --class nor --output, Wanted falls back to the full list when leaving out the
  // internal classes would leave nothing.
  EXPECT_EQ(RunQuorvin({"--import", only, folder.File("Engine.ini")}).status, 0);
  EXPECT_EQ(Load(folder.File("Engine.ini")).Class, "Engine");
}

// Flags that were left out are listed on out and not sent to the prompter, so the status stays 0.
TEST(BatchImportTest, FlagsAsAConfigToolPrintsThemAreReadAndThoseThatWriteAreNamedOnce) {
  TTempFolder folder;
  folder.Write("inc dir/base.h", "struct Base {};\n");
  // W is seen only if -DWX arrives and -UGONE takes back the earlier -DGONE. Its base class is
  // found only if the quoted folder name with a space in it stays one word.
  const auto header = folder.Write(
      "w.h", "#include <base.h>\n#if defined(WX) && !defined(GONE)\nclass W : Base {};\n#endif\n");
  const auto other = folder.Write("v.h", "class V {};\n");
  const std::string written = folder.File("written.d");
  const auto run =
      RunQuorvin({"--import", header, other, "--output", folder.File("out"), "--flags",
                  "-I'" + folder.File("inc dir") + "' -DWX -DGONE -UGONE -pthread -MD -MF " +
                      written + " -Wp,-MD," + written,
                  "--flags", "-pthread -O2"});
  EXPECT_EQ(run.status, 0) << run.err;
  // Base has a document too, because classes from an included header count as read.
  EXPECT_EQ(Documents(folder.File("out")), "Base.ini V.ini W.ini");
  // The line breaks at both ends pin the whole line. -pthread is given in both --flags options but
  // named once, where it was first met, and the file name after -MF is not listed as a flag of its
  // own.
  EXPECT_NE(run.out.find(
                "\ncompiler flags left out (they do more than read): -pthread, -MD, -MF, -Wp,-MD," +
                written + ", -O2\n"),
            std::string::npos)
      << run.out;
  // The compiler options -MF and -Wp,-MD would write a dependency file here if they got through.
  EXPECT_FALSE(fs::exists(written));
}

TEST(BatchImportTest, AnIncludeFileThatCannotBeReadIsNamedWithItsReasonOnceAndTheRunGoesOn) {
  TTempFolder folder;
  const auto header = folder.Write("src/w.h", "class W {};\n");
  const auto other = folder.Write("src/v.h", "class V {};\n");
  // The database's entry covers both headers of its folder.
  folder.Write(
      "src/compile_commands.json",
      "[{\"directory\": \"" + folder.File("src") +
          "\", \"command\": \"c++ -include gone/config.h -c w.cpp\", \"file\": \"w.cpp\"}]");
  // One -include names a missing file relative to the current folder, the other names a folder, so
  // two different reasons have to be given.
  const auto run = RunQuorvin({"--import", header, other, "--output", folder.File("out"), "--flags",
                               "-include prelude.h -include " + folder.Path().string()});
  EXPECT_EQ(run.status, 1);
  // The files from --flags come first, since OptionsOf reports them before a header is read. The
  // database's file follows from ClassesRead, which remembers what it has reported and so names it
  // once for the two headers.
  EXPECT_EQ(run.err, "quorvin: Cannot read the -include file " + AbsolutePath("prelude.h") +
                         ": No such file or directory\n"
                         "quorvin: Cannot read the -include file " +
                         folder.Path().string() +
                         ": not a file that can be read\n"
                         "quorvin: Cannot read the -include file " +
                         folder.File("src/gone/config.h") + ": No such file or directory\n");
  EXPECT_EQ(run.out.find("left out"), std::string::npos) << run.out;
  EXPECT_EQ(Documents(folder.File("out")), "V.ini W.ini");
}

TEST(BatchImportTest, AHeaderThatDoesNotEndIsStoppedAndTheRunGoesOn) {
  TTempFolder folder;
  // Opening a FIFO for reading blocks until something opens it for writing. Nothing does, so the
  // reader process for hangs.h cannot finish by itself.
  ASSERT_EQ(mkfifo(folder.File("fifo.h").c_str(), 0600), 0);
  const auto hangs = folder.Write("hangs.h", "#include \"fifo.h\"\nclass H {};\n");
  const auto fine = folder.Write("fine.h", "class F {};\n");
  // One second is the shortest timeout the option takes, as Timeout turns down zero; it also keeps
  // the test quick.
  const auto run = RunQuorvin(
      {"--import", hangs, fine, "--import-timeout", "1", "--output", folder.File("out")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "quorvin: Cannot import " + hangs +
                         ": stopped after 1 s: the header includes something that does not end\n");
  EXPECT_EQ(Documents(folder.File("out")), "F.ini");
}

TEST(BatchImportProgramTest, IncludesAndDefinesReachTheParser) {
  TTempFolder folder;
  folder.Write("inc/one/base.h", "struct Base {};\n");
  folder.Write("inc/two/more.h", "struct More {};\n");
  // Widget exists only when WITH_EXTRA is defined, and its base class and return type come from
  // two different folders, so both --include options and the --define matter.
  folder.Write(
      "src/widget.h",
      "#include <base.h>\n#include <more.h>\n"
      "#ifdef WITH_EXTRA\nclass Widget : public Base { public: More Extra(); };\n#endif\n");
  // The built program is started with the temporary folder as its current one, so that the
  // relative header, include and output paths are resolved from there.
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

namespace {

// A database whose folder is elsewhere, even the root: relative paths of the command
// line stay the user's, and nothing is written where the database points.
TEST(BatchImportProgramTest, RelativePathsAreTheUsersWhereverTheDatabasePoints) {
  for (const std::string directory : {"/", "elsewhere"}) {
    SCOPED_TRACE(directory);
    TTempFolder folder;
    // Only the database defines FROM_DATABASE, so finding Show in the documents proves that its
    // entry was used.
    folder.Write("work/src/widget.h",
                 "#ifdef FROM_DATABASE\nclass Widget { public: void Show(); };\n#endif\n");
    fs::create_directories(folder.File("elsewhere"));
    const std::string absolute = directory == "/" ? "/" : folder.File(directory);
    // The entry is for widget.cpp, which is not written; its flags are meant to serve the header
    // in the same folder.
    folder.Write("work/src/compile_commands.json",
                 "[{\"directory\": \"" + absolute +
                     "\", \"arguments\": [\"c++\", \"-DFROM_DATABASE\", \"-c\", \"" +
                     folder.File("work/src/widget.cpp") + "\"], \"file\": \"" +
                     folder.File("work/src/widget.cpp") + "\"}]");
    const std::string work = folder.File("work");
    // Both forms are run from `work`, as one names a document and the other a folder, and each
    // path has to be resolved against the user's folder.
    auto run = RunProgram(QUORVIN_EXE, {"--import", "src/widget.h", "Widget.ini"}, work);
    EXPECT_EQ(run.status, 0) << run.err;
    run = RunProgram(QUORVIN_EXE, {"--import", "src/widget.h", "--output", "docs"}, work);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Load(folder.File("work/Widget.ini")).Functions.Names,
              std::vector<std::string>{"Show"});
    EXPECT_EQ(Load(folder.File("work/docs/Widget.ini")).Functions.Names,
              std::vector<std::string>{"Show"});
    // Looks where the files would be if a relative path had been taken from the database's
    // directory.
    EXPECT_FALSE(fs::exists(absolute + "/Widget.ini"));
    EXPECT_FALSE(fs::exists(absolute + "/docs"));
  }
}

// Every file of `folder` and its bytes.
std::map<std::string, std::string> Files(const std::string& folder) {
  // Keyed by file name, so comparing two of these maps finds added, missing and changed files at
  // once.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = TTempFolder::Read(entry.path().string());
  return files;
}

TEST(BatchImportLibraryTest, ASecondImportOfALibraryChangesNothingByBatchOrAsTheWindowReads) {
  const std::string qt = QT_INCLUDE_DIR;
  // The same include folders as the command line gets below; with others the second reading could
  // see different declarations, and the comparison would mean nothing.
  const TImportOptions options{.includes = {qt, qt + "/QtCore"}, .defines = {}};
  TArgs args{"--import"};
  // Headers parsed together, in the order of their names: qdatetime.h reads qglobal.h,
  // which reads qflags.h and qlogging.h before their own lines come.
  for (const char* name : {"QtCore/qdatetime.h", "QtCore/qflags.h", "QtCore/qglobal.h",
                           "QtCore/qjsonobject.h", "QtCore/qlogging.h", "QtCore/qtimer.h"})
    args.push_back(qt + "/" + name);
  TTempFolder folder;
  const auto output = folder.File("docs");
  // The list ends with an --include that has no value yet; the push_back after the loop supplies
  // it.
  for (const auto& option : {"--output", output.c_str(), "--include", qt.c_str(), "--include"})
    args.push_back(option);
  args.push_back(qt + "/QtCore");
  const auto first = RunQuorvin(args);
  const auto written = Files(output);
  // Stops the test here if little was written, since comparing empty folders and looping over no
  // documents would pass without checking anything.
  ASSERT_GT(written.size(), 20u) << first.err;

  const auto again = RunQuorvin(args);
  // Compared with the first run and not with 0, so messages about the library's headers are
  // allowed as long as the status repeats.
  EXPECT_EQ(again.status, first.status) << again.err;
  EXPECT_EQ(Files(output), written);

  // The window reads the document's header alone and merges into the document open.
  std::map<std::string, TReadRun> reads;
  for (const auto& [name, bytes] : written) {
    SCOPED_TRACE(name);
    TClassDocument document = Load(output + "/" + name);
    const auto header = qt + "/" + document.HeaderFile;
    // Several documents can come from one header, so each header is read once and kept. `imported`
    // points into the kept result, which stays put because adding to a std::map does not move its
    // other entries.
    if (!reads.contains(header))
      reads[header] = ReadHeaders(HeaderReaderPath(), {{header}, options}, TReadLimits{});
    const auto& read = reads[header];
    ASSERT_EQ(read.headers.size(), 1u);
    // Matched by name and place together, because two classes of a library can share a name. It
    // stays null, and the test stops, when the header read alone no longer gives the class.
    const TImportedClass* imported = nullptr;
    for (const auto& c : read.headers.front().reply.read.classes)
      if (c.name == document.Class && c.place == document.PlaceInLibrary) imported = &c;
    ASSERT_NE(imported, nullptr);
    const auto outcome = MergeImport(document, *imported);
    EXPECT_FALSE(outcome.Changed())
        << outcome.updatedDeclarations << " declarations, " << outcome.gone.size() << " gone";
    // Saved although nothing changed, and to a separate file, so the comparison also shows that
    // loading and saving a document gives back the same bytes.
    ASSERT_EQ(SaveToFile(document, folder.File("window.ini")).status, TSaveStatus::Saved);
    EXPECT_EQ(TTempFolder::Read(folder.File("window.ini")), bytes);
  }
}

}  // namespace

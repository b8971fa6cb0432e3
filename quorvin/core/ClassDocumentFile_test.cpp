/*
 * Saves documents into temporary folders and loads them back, comparing file bytes, fields,
 * statuses and message texts with what is expected. The save tests pin the exact line order, the
 * escaping of the imported outline, and that a refused or failed save leaves the old file and no
 * other file beside it. The load tests mostly write a small file by hand and compare the result
 * with a new document to which a lambda applied the expected changes. The last tests go through
 * OpenDocumentFile, which also clears the document and decides what FileName becomes. Each test
 * makes its own temporary folder, so they share no files but the golden one, which is only read.
 */
#include "ClassDocumentFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ClassDocuments.h"
#include "DocumentOpen.h"
#include "FileSizeLimit.h"
#include "MessageTexts.h"
#include "TempFolder.h"

namespace {

// The TCircle golden document's file.
const std::string kExampleFile = CORE_TESTDATA_DIR "/TCircle.ini";
// The markers are spelled out here a second time because the writer's constants are local to its
// source file. A changed marker there makes these tests fail, as it should: files already saved
// could no longer be read. An item header needs the kind letter and "=" after this, as in kItem +
// "f=Area".
const std::string kItem = "{{..ITEM..3.1415927???}}";
const std::string kEnd = "{{..END..3.1415927???}}";

// Loads into a new document, so captions the file does not mention hold their defaults. A wrong
// status is reported with the reader's detail but does not stop the test, and the partly read
// document is still returned.
TClassDocument Load(const std::string& path, TLoadStatus expected = TLoadStatus::Loaded) {
  TClassDocument doc;
  const auto result = LoadFromFile(doc, path);
  EXPECT_EQ(result.status, expected) << result.detail;
  return doc;
}

// Writing and reading are each checked against the fixed golden file, not against each other. A
// key changed in both the writer and the reader would pass a plain round trip but fails here.
TEST(ClassDocumentFileTest, WritesTheTCircleGoldenDocumentByteForByte) {
  TTempFolder folder;
  const auto path = folder.File("TCircle.ini");
  ASSERT_EQ(SaveToFile(Circle(), path).status, TSaveStatus::Saved);
  EXPECT_EQ(TTempFolder::Read(path), TTempFolder::Read(kExampleFile));
  ExpectSameDocument(Circle(), Load(kExampleFile));
}

TEST(ClassDocumentFileTest, ANewDocumentGivesKeysDefaultCaptionsAndThreeEndMarkers) {
  TTempFolder folder;
  const auto path = folder.File("new.ini");
  ASSERT_EQ(SaveToFile(TClassDocument(), path).status, TSaveStatus::Saved);
  // "library=" is written before "placeinlibrary=", although the reader has to test the longer key
  // first. The three end markers close the blocks of functions, properties and events, which are
  // written even when a kind has no items.
  EXPECT_EQ(TTempFolder::Read(path),
            "headerfile=\nlibrary=\nplaceinlibrary=\nheaderfilename=Header file\n"
            "placeinlibraryname=Place in library\nlibraryname=Library\nclassname=Class\n"
            "functionsname=Function\npropertiesname=Properties\neventsname=Events\n"
            "linesintroduce=0\nclass=\n" +
                kEnd + "\n" + kEnd + "\n" + kEnd + "\n");
  ExpectSameDocument(TClassDocument(), Load(path));
}

// The circle as an import leaves it: the items' sections, a base, enums, with the
// bytes a line of the file must not hold as they are.
TClassDocument OutlinedCircle() {
  // The values are picked to reach the branches of the outline writer: "=" and "%" that must be
  // escaped, an enum value with neither text nor brief, which gives one line only, an enum without
  // values, and a brief that contains two of the document's own keys.
  TClassDocument doc = Circle();
  doc.Functions.SetSection(0, "Public functions");
  doc.Functions.SetDeclared(0, {"0123456789abcdef", "fedcba9876543210"});
  doc.Bases = {"TShape", "TNamed<a=b>"};
  doc.Enums = {{"TFill",
                "How it is <B>filled</B>; 100% = full.",
                {{"None", "", ""}, {"Solid", "1 &lt;&lt; 2", "class=solid headerfile=x"}}},
               {"TEmpty", "", {}}};
  return doc;
}

TEST(ClassDocumentFileTest, AnImportedOutlineIsWrittenAfterTheBlocksAndReadBack) {
  TTempFolder folder;
  const auto path = folder.File("TCircle.ini");
  ASSERT_EQ(SaveToFile(OutlinedCircle(), path).status, TSaveStatus::Saved);
  const auto file = TTempFolder::Read(path);
  const auto golden = TTempFolder::Read(kExampleFile);
  // The functions' block gains the section line after its item's end marker.
  const auto itemEnd = "Returns the area.\n" + kEnd + "\n";
  // The section and the fingerprints come after the item's own end marker because before it they
  // would be read as lines of its text. The reader gives them to the item it read last, so they
  // must also come before the next item. The final marker closes the block of functions.
  EXPECT_NE(file.find(itemEnd +
                      "section=Public functions\ndeclared=0123456789abcdef\n"
                      "declared=fedcba9876543210\n" +
                      kEnd),
            std::string::npos)
      << file;
  // The search asks for two end markers directly followed by the first base, so the outline has to
  // begin after the last item block. If that sequence is missing, find gives npos and substr
  // throws, which fails the test.
  EXPECT_EQ(file.substr(file.find(kEnd + "\n" + kEnd + "\ninherits=")),
            kEnd + "\n" + kEnd +
                "\n"
                "inherits=TShape\ninherits=TNamed<a%3Db>\n"
                "enum=TFill\nenumbrief=How it is <B>filled</B>; 100%25 %3D full.\n"
                "enumvalue=None\nenumvalue=Solid\nenumvaluetext=1 &lt;&lt; 2\n"
                "enumvaluebrief=class%3Dsolid headerfile%3Dx\nenum=TEmpty\n");
  ExpectSameDocument(OutlinedCircle(), Load(path));
}

// What links need of a document: the same document without its introduction, its
// items' texts and its enums; nothing else is lost.
TEST(ClassDocumentFileTest, ReadingTheNamesOnlyPassesOverTheTexts) {
  TTempFolder folder;
  const auto path = folder.File("TCircle.ini");
  ASSERT_EQ(SaveToFile(OutlinedCircle(), path).status, TSaveStatus::Saved);
  TClassDocument names;
  ASSERT_EQ(LoadFromFile(names, path, TLoadParts::Names).status, TLoadStatus::Loaded);
  TClassDocument expected = OutlinedCircle();
  expected.Introduce.clear();
  expected.Enums.clear();
  // The texts are emptied but not removed: Names and Texts must stay equally long, and a
  // names-only read still adds an empty text for each item. Sections, fingerprints and bases are
  // expected to survive.
  for (const auto kind : AllItemKinds)
    for (auto& text : expected.Items(kind).Texts) text.clear();
  ExpectSameDocument(expected, names);
}

// A reader that does not know the outline's keys passes over its lines: none of them
// holds a key of the document besides its own, whose "=" is the line's only one.
TEST(ClassDocumentFileTest, TheOutlinesLinesHoldNoOtherKey) {
  TTempFolder folder;
  const auto path = folder.File("TCircle.ini");
  ASSERT_EQ(SaveToFile(OutlinedCircle(), path).status, TSaveStatus::Saved);
  const auto file = TTempFolder::Read(path);
  const auto outline = file.substr(file.find("inherits="));
  for (std::size_t from = 0; from < outline.size();) {
    // The writer ends the last line with a line feed too, so one is found on each pass; the step
    // to end + 1 depends on that.
    const auto end = outline.find('\n', from);
    const auto line = outline.substr(from, end - from);
    EXPECT_EQ(std::count(line.begin(), line.end(), '='), 1) << line;
    // Short keys stand for the longer ones that contain them: "name=" for all the caption keys,
    // "library=" for "placeinlibrary=". The "{{.." is how both the item and the end marker begin.
    for (const auto* key :
         {"headerfile=", "library=", "class=", "name=", "linesintroduce=", "{{.."})
      EXPECT_EQ(line.find(key), std::string::npos) << line;
    from = end + 1;
  }
}

TEST(ClassDocumentFileTest, AnOutlineLineWithNothingToBelongToIsPassedOver) {
  TTempFolder folder;
  // No item has been read when the section comes, and no enum when the first value and brief come,
  // so all three are dropped. The last line finds enum E but no value in it. The class line is
  // needed: outline lines do not count as keys, and without it the file would be reported as
  // NotDocument.
  const auto path = folder.Write("x.ini",
                                 "class=T\nsection=Slots\nenumvalue=A\nenumbrief=b\n"
                                 "enum=E\nenumvaluetext=1\n");
  TClassDocument expected;
  expected.Class = "T";
  expected.Enums = {{"E", "", {}}};
  ExpectSameDocument(expected, Load(path));
}

struct TReadCase {
  // Also used as the name of the file written for the case, so it must be usable as one.
  const char* name;
  std::string file;
  std::function<void(TClassDocument&)> expect;  // changes a cleared document into the expected one
};

TEST(ClassDocumentFileTest, ReadsKeysAnywhereInTheirOrder) {
  // Two cases rest on the order of the key tests. In "library=lib placeinlibrary=place" the longer
  // key is tested first, so the place is set and the library stays empty. In an item header whose
  // name is "class=TFoo" the class key is tested before the item keys, so no item begins, and the
  // lines after it are passed over as unknown.
  const TReadCase cases[] = {
      {"keyInsideAValueStaysInTheValue", "headerfile=a=b headerfile=c\n",
       [](auto& d) { d.HeaderFile = "a=b headerfile=c"; }},
      {"valueHoldingAnEarlierKeyGoesToThatKey", "library=lib placeinlibrary=place\n",
       [](auto& d) { d.PlaceInLibrary = "place"; }},
      {"keyInTheMiddleOfALine", "  note: class=TX\n", [](auto& d) { d.Class = "TX"; }},
      {"classAsAnItemNameSetsTheClass",
       kItem + "f=class=TFoo\nint x;\n" + kEnd + "\n" + kEnd + "\n",
       [](auto& d) { d.Class = "TFoo"; }},
      {"repeatedKeysOverwriteAndIntroductionsAppend",
       "class=A\nlinesintroduce=1\none\nclass=B\nlinesintroduce=1\ntwo\n",
       [](auto& d) {
         d.Class = "B";
         d.Introduce = {"one", "two"};
       }},
      {"countTooLargeTakesTheFollowingLines",
       "linesintroduce=5\nfirst\nsecond\nclass=TX\n" + kItem + "f=F\n" + kEnd + "\nlibrary=L\n",
       [](auto& d) {
         // The count is obeyed without looking at the lines: the five after it go into the
         // introduction, even the class, the item header and the end marker. The sixth,
         // "library=L", is the first to be tested for keys again.
         d.Introduce = {"first", "second", "class=TX", kItem + "f=F", kEnd};
         d.Library = "L";
       }},
      {"countTooSmallLeavesLinesToTheKeys",
       "linesintroduce=1\nfirst\nsecond\nlibrary=in the text\nclass=TX\n",
       [](auto& d) {
         // After the one counted line the reader is back to testing keys: "second" holds none and
         // is ignored, while the next line sets the library although it was meant as text.
         d.Introduce = {"first"};
         d.Library = "in the text";
         d.Class = "TX";
       }},
      {"countWithoutDigitsReadsNoLines", "linesintroduce=many\nclass=TX\n",
       [](auto& d) { d.Class = "TX"; }},
      {"endMarkerInsideAnItemTextEndsTheItem",
       kItem + "f=F\nbefore\nsee " + kEnd + " here\nheaderfile=after\n" + kEnd + "\n",
       [](auto& d) {
         // The whole line that holds the marker is dropped, with "see" and "here". The item is
         // over at that point, so "headerfile=after" is read as a key, and the second marker is
         // ignored as an unknown line.
         d.Functions.SetItemText(d.Functions.AddItem("F"), {"before"});
         d.HeaderFile = "after";
       }},
      {"duplicateNamesGetTheirOwnTexts",
       kItem + "e=On\none\n" + kEnd + "\n" + kItem + "e=On\ntwo\n" + kEnd + "\n",
       [](auto& d) {
         d.Events.SetItemText(d.Events.AddItem("On"), {"one"});
         d.Events.SetItemText(d.Events.AddItem("On"), {"two"});
       }},
      {"missingCaptionsKeepTheirDefaults", "headerfilename=Include\n",
       [](auto& d) { d.HeaderFileName = "Include"; }},
      {"semicolonLinesComeBackAsWritten",
       "linesintroduce=1\n;intro\n" + kItem + "p=P\n;text\n" + kEnd + "\n",
       [](auto& d) {
         d.Introduce = {";intro"};
         d.Properties.SetItemText(d.Properties.AddItem("P"), {";text"});
       }},
      {"emptyAndUnknownLinesAreIgnored", "\nwhatever\n\nclass=TX\n",
       [](auto& d) { d.Class = "TX"; }},
      {"lastLineWithoutLineEnd", "class=TX", [](auto& d) { d.Class = "TX"; }},
      {"crLfLineEnds", "class=TX\r\nlinesintroduce=1\r\nintro\r\n",
       [](auto& d) {
         d.Class = "TX";
         d.Introduce = {"intro"};
       }},
      {"lineOf1022Bytes", "linesintroduce=1\n" + std::string(1022, 'x') + "\n",
       [](auto& d) { d.Introduce = {std::string(1022, 'x')}; }},
  };
  TTempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TClassDocument expected;
    c.expect(expected);
    ExpectSameDocument(expected, Load(folder.Write(std::string(c.name) + ".ini", c.file)));
  }
}

TEST(ClassDocumentFileTest, ReadsTheExampleWithCrLfLineEnds) {
  auto text = TTempFolder::Read(kExampleFile);
  std::string crlf;
  // The carriage returns must be removed with the line ends. One left at the end of a value would
  // make the document differ here, and the writer would refuse to save it again.
  for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  TTempFolder folder;
  ExpectSameDocument(Circle(), Load(folder.Write("crlf.ini", crlf)));
}

TEST(ClassDocumentFileTest, ReadFailuresKeepWhatWasReadAndSayWhere) {
  std::string manyFunctions;
  for (int i = 0; i <= TItemList::kMaxItems; ++i)
    manyFunctions += kItem + "f=F" + std::to_string(i) + "\n" + kEnd + "\n";
  const struct {
    const char* name;
    std::string file;
    // Only the end is compared because the detail begins with the path of the file, which lies in
    // a temporary folder.
    std::string detail;  // the end of the message's detail
    std::function<void(TClassDocument&)> expect;
  } cases[] = {
      {"lineOf1023Bytes", "class=TX\n" + std::string(1023, 'x') + "\nheaderfile=h\n",
       "line 2: longer than 1022 bytes", [](auto& d) { d.Class = "TX"; }},
      {"longLineInAnItemText", kItem + "f=F\nok\n" + std::string(2000, 'y') + "\n" + kEnd + "\n",
       "line 3: longer than 1022 bytes",
       [](auto& d) { d.Functions.SetItemText(d.Functions.AddItem("F"), {"ok"}); }},
      {"moreThan512ItemsOfOneKind", manyFunctions,
       "line 1025: more than 512 items of kind function",
       [](auto& d) {
         for (int i = 0; i < TItemList::kMaxItems; ++i)
           d.Functions.AddItem("F" + std::to_string(i));
       }},
  };
  TTempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TClassDocument doc;
    const auto result = LoadFromFile(doc, folder.Write(std::string(c.name) + ".ini", c.file));
    EXPECT_EQ(result.status, TLoadStatus::ReadFailed);
    EXPECT_TRUE(result.detail.ends_with(c.detail)) << result.detail;
    // Loading is not undone on failure. An item is added as soon as its header is read and its
    // text grows line by line, so the function F is expected with "ok", the line before the one
    // that was too long.
    TClassDocument expected;
    c.expect(expected);
    ExpectSameDocument(expected, doc);
  }
}

TEST(ClassDocumentFileTest, DocumentsComeBackFieldByField) {
  const std::function<void(TClassDocument&)> documents[] = {
      // Bytes of a Windows code page and of UTF-8, kept as they are.
      [](auto& d) {
        d.HeaderFile = "\xE8\xE9\xF8.h";
        // The literal is split because a hex escape takes in every hex digit that follows: "\x9Fe"
        // would be read as one escape with a value too large for a char.
        d.Class =
            "Gr\xC3\xB6\xC3\x9F"
            "e";
        d.Introduce = {"\xA9 1999 \x8A\x9A", "caf\xC3\xA9"};
        d.Events.SetItemText(d.Events.AddItem("\xD8ni"), {"\x80\xFF"});
      },
      // Empty captions and empty texts.
      [](auto& d) {
        // An empty caption is written as its bare key. Reading it must replace the default caption
        // with nothing, which differs from a file that lacks the key.
        d.HeaderFileName = d.LibraryName = d.PlaceInLibraryName = d.ClassName = "";
        d.FunctionsName = d.PropertiesName = d.EventsName = "";
        // The empty lines survive, even the last one, because "linesintroduce=4" tells the reader
        // how many to take.
        d.Introduce = {"", "", "after two empty lines", ""};
        d.Properties.AddItem("");
        d.Properties.SetItemText(d.Properties.AddItem("empty lines"), {"", ""});
      },
      // Duplicate names, each with its own text, in every kind.
      [](auto& d) {
        for (const auto kind : AllItemKinds) {
          auto& items = d.Items(kind);
          items.SetItemText(items.AddItem("Same"), {"first"});
          items.SetItemText(items.AddItem("Same"), {"second", "more"});
        }
      },
      // Lines that look like comments, format specifiers, spaces and "=" signs.
      [](auto& d) {
        d.Library = " spaced = value ";
        d.Introduce = {";comment", " ;not first", "%s %d %%"};
        d.Functions.SetItemText(d.Functions.AddItem(";name"), {";a", "b = c"});
      },
      // Lines of exactly 1022 bytes.
      [](auto& d) {
        // The limit applies to the whole line, and "headerfile=" takes 11 bytes of it, leaving
        // 1011 for the value. Introduction lines have no key, so there the text itself may be 1022
        // bytes long.
        d.HeaderFile = std::string(1022 - 11, 'h');
        d.Introduce = {std::string(1022, 'i')};
      },
  };
  TTempFolder folder;
  int n = 0;
  for (const auto& build : documents) {
    SCOPED_TRACE("document " + std::to_string(n));
    TClassDocument doc;
    build(doc);
    const auto path = folder.File("doc" + std::to_string(n++) + ".ini");
    ASSERT_EQ(SaveToFile(doc, path).status, TSaveStatus::Saved);
    ExpectSameDocument(doc, Load(path));
  }
}

TEST(ClassDocumentFileTest, SaveRefusesLinesTheFileCannotHoldBeforeTouchingIt) {
  // The key counts towards the limit: 1012 bytes after "headerfile=" make 1023, one too many, and
  // a property name of 1000 bytes makes 1026 with the 26 bytes of its item key. Details number
  // items and lines from 1.
  const struct {
    const char* name;
    std::function<void(TClassDocument&)> change;
    std::string message;
    std::string detail;  // the beginning of the message's detail
  } cases[] = {
      {"longIntroductionLine",
       [](auto& d) {
         d.Introduce = {"short", std::string(1023, 'x')};
       },
       "Line too long !!!", "Line 2 of the introduction makes a line of 1023 bytes"},
      {"longHeaderFile", [](auto& d) { d.HeaderFile = std::string(1022 - 10, 'h'); },
       "Line too long !!!", "The header file makes a line of 1023 bytes"},
      {"longCaption", [](auto& d) { d.FunctionsName = std::string(1100, 'c'); },
       "Line too long !!!", "The caption of the functions"},
      {"longItemName", [](auto& d) { d.Properties.AddItem(std::string(1000, 'n')); },
       "Line too long !!!", "The name of property 1"},
      {"longItemTextLine",
       [](auto& d) {
         // A first event comes before the faulty one so that the detail has to name the right
         // item: index 1 is "event 2".
         d.Events.AddItem("a");
         d.Events.SetItemText(d.Events.AddItem("b"), {"ok", std::string(1500, 't')});
       },
       "Line too long !!!", "Line 2 of the text of event 2"},
      {"lineBreakInAOneLineText", [](auto& d) { d.Library = "two\nlines"; },
       "Line break in a text !!!", "The library holds a line break"},
      {"carriageReturnAtTheEnd", [](auto& d) { d.Functions.AddItem("F\r"); },
       "Line break in a text !!!", "The name of function 1 holds a line break"},
      {"nulByteInTheIntroduction",
       [](auto& d) {
         // The length is given because a string built from the bare literal would end at the NUL
         // and hold just "a", which can be saved.
         d.Introduce = {"ok", std::string("a\0b", 3)};
       },
       "NUL byte in a text !!!", "Line 2 of the introduction holds a NUL byte"},
  };
  TTempFolder folder;
  const auto path = folder.Write("doc.ini", "old\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TClassDocument doc;
    c.change(doc);
    doc.FileName = path;
    const auto messages = SaveMessages(SaveDocumentFile(doc));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, c.message);
    EXPECT_TRUE(messages[0].detail.starts_with(c.detail)) << messages[0].detail;
    EXPECT_EQ(TTempFolder::Read(path), "old\n");
  }
  // The old document is the folder's only entry, so no refused save left a temporary file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(ClassDocumentFileTest, SaveIntoAMissingFolderCannotWrite) {
  TTempFolder folder;
  TClassDocument doc = Circle();
  doc.FileName = folder.File("no/such/folder/doc.ini");
  // Here the new file cannot even be created, which has a different message from a write that
  // fails halfway, as in the next test.
  EXPECT_EQ(MessageTexts(SaveMessages(SaveDocumentFile(doc))),
            std::vector<std::string>{"Canot write !!!"});
  EXPECT_EQ(doc.FileName, folder.File("no/such/folder/doc.ini"));
  EXPECT_FALSE(std::filesystem::exists(folder.File("no")));
}

TEST(ClassDocumentFileTest, SaveOntoAFullDiskKeepsTheOldFile) {
  TTempFolder folder;
  const auto path = folder.Write("doc.ini", "the old document\n");
  TClassDocument doc = Circle();
  // The 200 lines of 1000 bytes are each short enough to pass the check made before writing, but
  // together they far exceed the 8192 bytes allowed below. The save therefore fails in the middle
  // of its work and not before it.
  doc.Introduce.assign(200, std::string(1000, 'x'));
  doc.FileName = path;
  TSaveResult result;
  {
    // The limit lives just for this block, around the save alone; the result is declared outside
    // so that it can be checked afterwards.
    TFileSizeLimit limit(8192);
    result = SaveDocumentFile(doc);
  }
  EXPECT_EQ(MessageTexts(SaveMessages(result)), std::vector<std::string>{"Error write !!!"});
  EXPECT_EQ(TTempFolder::Read(path), "the old document\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(ClassDocumentFileTest, FailedOpenShowsItsMessageOnceAndForgetsTheFile) {
  TTempFolder folder;
  const auto broken = folder.Write("broken.ini", "class=TX\n" + std::string(1500, 'x') + "\n");
  const struct {
    std::string path;
    std::string message;
    std::string keptClass;  // the document keeps what was read before the failure
  } cases[] = {
      {folder.File("missing.ini"), "Canot open !!!", ""},
      {broken, "Error read !!!", "TX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // The document starts out filled, so an empty class or function list afterwards shows that
    // opening cleared it before reading.
    TClassDocument doc = Circle();
    const auto result = OpenDocumentFile(doc, c.path);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(MessageTexts(OpenMessages(result)), std::vector<std::string>{c.message});
    EXPECT_EQ(doc.FileName, "");
    EXPECT_EQ(doc.Class, c.keptClass);
    EXPECT_TRUE(doc.Functions.Empty());
  }
}

// A file of another kind must not become the document's file: the next Save would
// replace it. An empty file is an empty document; one key is enough to be one.
TEST(ClassDocumentFileTest, OpenRefusesFilesThatAreNoClassDocument) {
  TTempFolder folder;
  using namespace std::string_literals;
  // A NUL outweighs a key: "class=TX" is read first, yet the file is refused and the class is not
  // kept. In the overlong line the NUL lies within the first 1022 bytes, which the buffer still
  // holds, so the file counts as another kind and not as a read error. Empty lines are not
  // content, so a file of nothing else opens.
  const struct {
    const char* name;
    std::string bytes;
    bool opens;
    std::string readClass;
  } cases[] = {
      {"an image", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0\n"s, false, ""},
      {"a page without keys", "<html>\n<p>text</p>\n</html>\n", false, ""},
      {"a NUL after a key", "class=TX\nabc\0def\n"s, false, ""},
      {"a NUL in a line too long", "a\0"s + std::string(1500, 'b') + "\n", false, ""},
      {"an empty file", "", true, ""},
      {"empty lines only", "\n\r\n\n", true, ""},
      {"one key among other lines", "<html>\nclass=TX\n", true, "TX"},
      {"an item key only", kItem + "f=Area\n" + kEnd + "\n", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = folder.Write("file.ini", c.bytes);
    TClassDocument doc = Circle();
    const auto result = OpenDocumentFile(doc, path);
    EXPECT_EQ(result.Ok(), c.opens);
    EXPECT_EQ(MessageTexts(OpenMessages(result)),
              c.opens ? std::vector<std::string>{}
                      : std::vector<std::string>{path + " is not a class document"});
    EXPECT_EQ(doc.FileName, c.opens ? path : "");
    EXPECT_EQ(doc.Class, c.readClass);
    EXPECT_EQ(doc.Properties.Count(), 0);
    // Ok() is false for every kind of failure, so the file is loaded once more directly to see
    // that the status is NotDocument. The document is not cleared before this, which does not
    // matter because only the status is compared.
    EXPECT_EQ(LoadFromFile(doc, path).status,
              c.opens ? TLoadStatus::Loaded : TLoadStatus::NotDocument);
  }
}

}  // namespace

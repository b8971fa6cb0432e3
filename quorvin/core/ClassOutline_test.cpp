// Where the import puts each function, and what it reads of a class besides its
// members: bases and enums; on a small header and on Qt's and libstdc++'s own.

#include <gtest/gtest.h>

#include <algorithm>

#include "DocComment.h"
#include "HeaderImport.h"
#include "TempFolder.h"

namespace {

// Gives the first item of that name, or null. The pointer leads into `items`, so the vector has to
// outlive it.
const TImportedItem* Find(const std::vector<TImportedItem>& items, const std::string& name) {
  for (const auto& item : items)
    if (item.name == name) return &item;
  return nullptr;
}

// Returns a copy because callers pass a temporary import, which is gone after the statement.
// ADD_FAILURE is used since FAIL returns without a value and would not compile in a function that
// returns one.
TImportedClass Only(const THeaderImport& read, const std::string& name) {
  for (const auto& imported : read.classes)
    if (imported.name == name) return imported;
  ADD_FAILURE() << name << " not imported";
  return {};
}

TEST(ClassOutlineTest, SectionsBasesEnumsAndSeeAlsoOfASmallHeader) {
  TTempFolder folder;
  // The two macros stand in for Qt's, so the parser sees plain C++ while the words "slots" and
  // "signals" remain in the source text, where the section reader looks for them. `start` is
  // declared in two sections to show that the first one counts.
  const auto header = folder.Write("watch.h",
                                   "#define slots\n#define signals public\n"
                                   "class TClock {};\nclass TNamed {};\n"
                                   "class TWatch : public TClock, private TNamed {\n"
                                   " public:\n"
                                   "  /// How it counts. More words.\n"
                                   "  enum TMode { Fast = 1 << 2, ///< Quickly.\n"
                                   "               Slow,          ///< Slowly.\n"
                                   "               Both = Fast | Slow };\n"
                                   "  enum { kAnonymous = 3 };\n"
                                   "  TWatch();\n"
                                   "  /** Starts it. @see stop(), Elapsed, TOther::x */\n"
                                   "  void start();\n"
                                   "  static TWatch* create();\n"
                                   " public slots:\n"
                                   "  void stop();\n"
                                   "  void start(int msec);\n"
                                   " signals:\n"
                                   "  void stopped();\n"
                                   " private:\n"
                                   "  enum THidden { A };\n"
                                   "};\n");
  const auto watch = Only(ImportHeader(header, {}), "TWatch");
  const struct {
    const char* item;
    const char* section;
  } sections[] = {{"TWatch", "Public functions"},
                  {"start", "Public functions"},
                  {"create", "Static functions"},
                  {"stop", "Slots"}};
  for (const auto& s : sections) {
    SCOPED_TRACE(s.item);
    // ASSERT stops the test at a missing item, before the next line would dereference null.
    ASSERT_NE(Find(watch.functions, s.item), nullptr);
    EXPECT_EQ(Find(watch.functions, s.item)->section, s.section);
  }
  ASSERT_NE(Find(watch.events, "stopped"), nullptr);
  EXPECT_EQ(Find(watch.events, "stopped")->section, "Signals");
  // TNamed is inherited privately, so it is not listed.
  EXPECT_EQ(watch.bases, std::vector<std::string>{"TClock"});
  ASSERT_EQ(watch.enums.size(), 1u) << "the anonymous and the private enum are left out";
  const auto& mode = watch.enums.front();
  EXPECT_EQ(mode.name, "TMode");
  EXPECT_EQ(mode.brief, "How it counts.");
  ASSERT_EQ(mode.values.size(), 3u);
  // Values are stored ready for HTML, hence the escaped "<<".
  EXPECT_EQ(mode.values[0].value, "1 &lt;&lt; 2");
  EXPECT_EQ(mode.values[0].brief, "Quickly.");
  // Fast is 1 << 2 = 4, so Slow counts on to 5.
  EXPECT_EQ(mode.values[1].value, "5") << "a value without initializer: the number";
  // The number would be 4 | 5 = 5, but a value with an initializer keeps its written form.
  EXPECT_EQ(mode.values[2].value, "Fast | Slow");
  // Of the three targets only stop is an item of TWatch, so it alone becomes a link, with "stop()"
  // as its label and the bare name as its target. Elapsed and TOther::x match no item and stay as
  // code.
  const auto& start = Find(watch.functions, "start")->text;
  EXPECT_NE(std::ranges::find(start,
                              "<HTML><P class=\"prose\"><B>See also:</B> [[stop|stop()]], "
                              "<CODE>Elapsed</CODE>, <CODE>TOther::x</CODE></P>"),
            start.end());
}

TEST(ClassOutlineTest, QtClassesGiveTheirSectionsBasesAndEnums) {
  const std::string qt = QT_INCLUDE_DIR;
  // QtCore/QTimer only includes qtimer.h, so the class has to be found although it is defined in
  // another file than the one named. Both Qt folders are passed so that the includes inside
  // resolve.
  const auto timer =
      Only(ImportHeader(qt + "/QtCore/QTimer", {{qt, qt + "/QtCore"}, {}}), "QTimer");
  EXPECT_EQ(Find(timer.functions, "start")->section, "Slots");
  EXPECT_EQ(Find(timer.functions, "singleShot")->section, "Static functions");
  EXPECT_EQ(Find(timer.functions, "isActive")->section, "Public functions");
  EXPECT_EQ(Find(timer.events, "timeout")->section, "Signals");
  EXPECT_EQ(timer.bases, std::vector<std::string>{"QObject"});

  const auto file =
      Only(ImportHeader(qt + "/QtCore/QFileDevice", {{qt, qt + "/QtCore"}, {}}), "QFileDevice");
  EXPECT_EQ(file.bases, std::vector<std::string>{"QIODevice"});
  // The projection compares each enum's name, so no predicate is needed; `error` points into
  // `file.enums`.
  const auto error = std::ranges::find(file.enums, "FileError", &TClassEnum::name);
  ASSERT_NE(error, file.enums.end());
  EXPECT_EQ(error->values.front().name, "NoError");
  EXPECT_EQ(error->values.front().value, "0");
}

// libstdc++ is found through a system folder, whose comments clang drops unless told
// to keep them; they are written with Doxygen's commands.
TEST(ClassOutlineTest, TheCommentsOfASystemHeaderAreImportedInWords) {
  // The class template itself is defined in a header that <map> includes, so comments must survive
  // from included system headers too.
  const auto map = Only(ImportHeader("/usr/include/c++/12/map", {}), "map");
  const auto* begin = Find(map.functions, "begin");
  ASSERT_NE(begin, nullptr);
  EXPECT_EQ(FirstSentence(begin->text),
            "Returns a read/write iterator that points to the first pair in the map.");
  for (const auto& item : map.functions)
    for (const auto& line : item.text) {
      // Only lines marked as HTML are searched; the "see also" paragraph in the first test shows
      // that mark on text made from a comment.
      if (!line.starts_with("<HTML>")) continue;
      // None of these may be left in the text. "@a " includes its space so that longer words
      // beginning with "@a" do not match, and "%map" is Doxygen's way to keep a word from being
      // linked. The item's name and the line are printed on failure, since the loop covers every
      // function of the class.
      for (const char* raw :
           {"@brief", "@param", "@return", "@{", "@}", "@a ", "%map", "\\sa", "@headerfile"})
        EXPECT_EQ(line.find(raw), std::string::npos) << item.name << ": " << line;
    }
}

}  // namespace

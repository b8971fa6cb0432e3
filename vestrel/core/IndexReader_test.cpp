/*
 * Checks how ReadIndexFile turns the comment lines of an update block back into a document, and
 * what it leaves behind when it fails or refuses a file. The tests write a page, read it into the
 * shared document, and compare paths, comments, flags, array names and IndexFileName with expected
 * values. Some go on to Save and compare the bytes on disk, which ties the reader to the writer's
 * format. Static helpers build the input text, and const helpers turn the document into plain
 * strings to compare. The table tests run their cases one after another on the same document.
 */
#include "IndexReader.h"

#include <array>

#include "IndexTestFixture.h"

namespace {

using TLines = std::vector<std::string>;

// Names comes in two forms, told apart by the argument: Names({"a.htm"}) builds the name section
// of a block, and Names() returns the five array names the document holds now.
class IndexReaderTest : public TIndexFixture {
 public:
  // The block's frame around `body`.
  static std::string Block(const std::string& body) {
    // The end marker is joined straight onto `body`, so a body that is not empty must end with a
    // line feed, or its last line and the marker become one line.
    return "<script>\n//...here update...//\n" + body + "//...end here update...//\n</script>\n";
  }
  static std::string Names(const TLines& names) {
    std::string text = "//...name files in index...//\n";
    for (const auto& n : names) text += "//" + n + "\n";
    return text + "//...end name files in index...//\n";
  }

  // What made the Open fail, if it failed.
  std::optional<TSaveMessage> Open(const std::string& text) {
    // Kept in the member, so that a test can compare it with IndexFileName, read the file again or
    // look at its bytes after a Save.
    path = folder.Write("help/index.html", text);
    return ReadIndexFile(document, path);
  }

  // Page paths relative to help/, the folder that Open writes the index to. The prefix is cut by
  // its length alone and not compared, so this suits only pages inside help/; a page elsewhere has
  // to be compared by its full path.
  TLines Paths() const {
    TLines relative;
    for (const auto& p : document.Pages.Paths)
      relative.push_back(p.substr(folder.File("help/").size()));
    return relative;
  }
  // The numbers of the flagged pages, counted from 0 and given as text, the form in which the
  // block's YES section holds them.
  TLines Flagged() const {
    TLines flagged;
    for (int i = 0; i < document.Pages.Count(); ++i)
      if (document.Pages.IndexFlag(i)) flagged.push_back(std::to_string(i));
    return flagged;
  }
  // The order is index, link, linkname, linktofiles, filenames, the same as in kDefaultNames and
  // in the expected names of the cases; two of them swapped here would break each comparison.
  std::array<std::string, 5> Names() const {
    return {document.IndexVar, document.LinkVar, document.LinkNameVar, document.LinkToFilesVar,
            document.FileNamesVar};
  }

  std::string path;
};

// The names a new document starts with, and so what is expected wherever a block has no line for a
// key.
const std::array<std::string, 5> kDefaultNames{"my_indexs", "my_link", "my_linkname",
                                               "my_linkfiles", "my_filenames"};

TEST_F(IndexReaderTest, AnIndexWrittenBySaveOpensToTheSameDocumentAndSavesTheSameFile) {
  for (const char* name : {"a.htm", "sub/b.htm", "c.htm", "d.htm", "e.htm"})
    document.Pages.AppendPage(Page(name, "<a href=\"x.htm\">X</a>\n"));
  // Page 1 has a flag and a comment, page 4 a flag alone, page 3 a comment alone. The writer
  // stores comments only for flagged pages, so page 3's comes back empty, while page 4's empty
  // comment must not upset the pairs.
  document.Pages.SetIndexFlag(1, true);
  document.Pages.SetComment(1, "Bee's \"page\"");
  document.Pages.SetIndexFlag(4, true);
  document.Pages.SetComment(3, "lost: no flag");
  // Two names are changed and three left alone, so a value stored under the wrong key shows up.
  // The blank in the second must survive the round trip.
  document.IndexVar = "ix";
  document.LinkToFilesVar = "files list";
  const auto output = folder.File("help/index.html");
  ASSERT_TRUE(Save(output));
  const auto saved = TTempFolder::Read(output);
  const auto before = document.Pages.Paths;

  document.New();
  // This page must be gone after the read, which shows that ReadIndexFile empties the document
  // itself and does not add to what it finds.
  document.Pages.AppendPage("/stale.htm");
  EXPECT_EQ(ReadIndexFile(document, output), std::nullopt);
  EXPECT_EQ(document.Pages.Paths, before);
  EXPECT_EQ(document.Pages.Comments, (TLines{"", "Bee's \"page\"", "", "", ""}));
  EXPECT_EQ(Flagged(), (TLines{"1", "4"}));
  EXPECT_EQ(Names(), (std::array<std::string, 5>{"ix", "my_link", "my_linkname", "files list",
                                                 "my_filenames"}));
  EXPECT_EQ(document.IndexFileName, output);
  EXPECT_EQ(document.Pages.Selected, -1);

  ASSERT_TRUE(Save());
  // The second Save starts from the document as it was read, so equal bytes mean that the read
  // lost nothing the writer puts into the file.
  EXPECT_EQ(TTempFolder::Read(output), saved);
}

struct TReadCase {
  const char* name;
  std::string body;  // the whole file, or the block's body when `framed`
  bool framed;
  TLines paths, comments, flagged;
  // A case that leaves this out expects the default names.
  std::array<std::string, 5> names = kDefaultNames;
};

TEST_F(IndexReaderTest, ReadsTheBlocksCommentLines) {
  const TReadCase cases[] = {
      {"an empty file", "", false, {}, {}, {}},
      {"names that climb out of the folder are listed by their normal path",
       Names({"../help/./a.htm", "sub/../b.htm", "./c.htm", "d//e.htm"}),
       true,
       {"a.htm", "b.htm", "./c.htm", "d//e.htm"},
       {"", "", "", ""},
       {}},
      {"a block without key lines", Names({"a.htm"}), true, {"a.htm"}, {""}, {}},
      {"keys with empty values",
       "//index=\n//link=\n//linkname=\n//linktofiles=\n//filenames=\n",
       true,
       {},
       {},
       {},
       {"", "", "", "", ""}},
      {"a key's value keeps its blanks; keys are tested in their order",
       "//index= a b \n//linkname=x//link=y\n",
       true,
       {},
       {},
       {},
       {" a b ", "y", "my_linkname", "my_linkfiles", "my_filenames"}},
      {"an index made on Windows: CR LF and backslashes",
       "<script>\r\n//...here update...//\r\n//...name files in index...//\r\n"
       "//sub\\b.htm\r\n//c.htm\r\n//...end name files in index...//\r\n"
       "//...YES files in index...//\r\n//1\r\n//...end YES files in index...//\r\n"
       "//...end here update...//\r\n</script>\r\n",
       false,
       {"sub/b.htm", "c.htm"},
       {"", ""},
       {"1"}},
      {"comments and flags out of range are passed over",
       Names({"a.htm", "b.htm", "c.htm"}) +
           "//...introduce files in index...//\n//...better better...//\n//1\n//one\n//7\n"
           "//seven\n//2147483648\n//big\n//...end introduce files in index...//\n"
           "//...YES files in index...//\n//12\n//x\n//-1\n// 2\n//0 \n"
           "//...end YES files in index...//\n",
       true,
       {"a.htm", "b.htm", "c.htm"},
       {"", "one", ""},
       {"2"}},
      {"comments without an index before better better",
       Names({"a.htm", "b.htm"}) +
           "//...introduce files in index...//\n//first\n//second\n//third\n"
           "//...end introduce files in index...//\n",
       true,
       {"a.htm", "b.htm"},
       {"first", "second"},
       {}},
      {"the end line in place of a pair's comment",
       Names({"a.htm"}) + "//...introduce files in index...//\n//...better better...//\n//0\n"
                          "//...end introduce files in index...//\n",
       true,
       {"a.htm"},
       {""},
       {}},
      {"two blocks: the second adds entries and overrides names",
       Block("//index=first\n" + Names({"a.htm"})) + "<p>between</p>\n" +
           Block("//index=second\n" + Names({"b.htm"}) +
                 "//...YES files in index...//\n//1\n//...end YES files in index...//\n"),
       false,
       {"a.htm", "b.htm"},
       {"", ""},
       {"1"},
       {"second", "my_link", "my_linkname", "my_linkfiles", "my_filenames"}},
      {"a block without its end runs to the end of the file",
       "//...here update...//\n//link=l\n" + Names({"a.htm"}),
       false,
       {"a.htm"},
       {""},
       {},
       {"my_indexs", "l", "my_linkname", "my_linkfiles", "my_filenames"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    document.New();
    EXPECT_EQ(Open(c.framed ? Block(c.body) : c.body), std::nullopt);
    EXPECT_EQ(Paths(), c.paths);
    EXPECT_EQ(document.Pages.Comments, c.comments);
    EXPECT_EQ(Flagged(), c.flagged);
    EXPECT_EQ(Names(), c.names);
    EXPECT_EQ(document.IndexFileName, path);
  }
}

// In the pairs of the introduce section, a number too large for the list is passed over, but a
// negative one or one with other characters, such as "1x", ends the read. The YES section is more
// lenient and skips such lines.
TEST_F(IndexReaderTest, FailuresKeepWhatWasReadAndClearTheFileName) {
  // In the first case the pair 0/"zero" is stored before "1x" stops the read, so the comments are
  // "zero" and "", and the flag for page 0 further down is never reached. In the last, 2047 bytes
  // is one more than a line may have.
  const struct {
    const char* name;
    std::string file;
    TLines paths;
    std::string indexVar;
    TLines comments;
  } cases[] = {
      {"an index line that is no number",
       Block("//index=kept\n" + Names({"a.htm", "b.htm"}) +
             "//...introduce files in index...//\n//...better better...//\n//0\n//zero\n"
             "//1x\n//one\n//...end introduce files in index...//\n"
             "//...YES files in index...//\n//0\n//...end YES files in index...//\n"),
       {"a.htm", "b.htm"},
       "kept",
       {"zero", ""}},
      {"a negative index line",
       Block(Names({"a.htm"}) +
             "//...introduce files in index...//\n//...better better...//\n//-1\n//x\n"
             "//...end introduce files in index...//\n"),
       {"a.htm"},
       "my_indexs",
       {""}},
      {"a line longer than 2046 bytes",
       Block("//index=kept\n" + Names({"a.htm"}) + std::string(2047, 'x') + "\n//link=not\n"),
       {"a.htm"},
       "kept",
       {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    document.New();
    const auto failure = Open(c.file);
    ASSERT_TRUE(failure);
    EXPECT_EQ(SaveMessageText(*failure), "Error read !!!");
    EXPECT_EQ(Paths(), c.paths);
    EXPECT_EQ(document.Pages.Comments, c.comments);
    EXPECT_EQ(Flagged(), TLines{});  // nothing after the failure was read
    EXPECT_EQ(document.IndexVar, c.indexVar);
    // The last case has "//link=not" right after the overlong line, so the default here shows that
    // reading stopped at that line.
    EXPECT_EQ(document.LinkVar, "my_link");
    EXPECT_EQ(document.IndexFileName, "");
  }
}

TEST_F(IndexReaderTest, AMissingFileLeavesANewDocumentWithoutAFileName) {
  document.Pages.AppendPage("/old.htm");
  document.IndexVar = "old";
  document.IndexFileName = "/old.html";
  const auto failure = ReadIndexFile(document, folder.File("missing.html"));
  ASSERT_TRUE(failure);
  EXPECT_EQ(SaveMessageLine(*failure),
            "Canot open !!!: " + folder.File("missing.html") + ": No such file or directory");
  // The old pages and names are gone although nothing could be read: the document is reset even
  // when the file cannot be opened.
  EXPECT_EQ(document.Pages.Count(), 0);
  EXPECT_EQ(document.IndexVar, "my_indexs");
  EXPECT_EQ(document.IndexFileName, "");
}

// A page of another folder is listed by its normal path, and the next Save names it
// with the same bytes as before.
TEST_F(IndexReaderTest, APageOfAnotherFolderIsListedByItsNormalPathAndKeepsItsName) {
  Page("../other/x.htm");
  ASSERT_EQ(Open(Block(Names({"../other/x.htm"}))), std::nullopt);
  // Compared by full path, as Paths() would cut off the length of the help/ prefix from a page
  // that is not in help/.
  EXPECT_EQ(document.Pages.Paths, TLines{folder.File("other/x.htm")});
  ASSERT_TRUE(Save());
  // The line feeds on both sides make this match a whole line, so a longer name that merely
  // contains this one does not pass.
  EXPECT_NE(TTempFolder::Read(path).find("\n//../other/x.htm\n"), std::string::npos);
}

// A file with NUL bytes is no page of text: it must not become the index file, where
// a Save would write the arrays into it.
TEST_F(IndexReaderTest, FilesWithNulBytesAreRefusedAndLeaveANewDocument) {
  using namespace std::string_literals;
  // The `s` suffix matters: it keeps the length of the literal, where a plain one would be cut at
  // its first NUL and the case would hold none.
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"a NUL byte in a page without a block", "<html>\0\n<p>x</p>\n"s},
      {"a NUL byte before the block", "<html>\0\n"s + Block(Names({"a.htm"}))},
      {"a NUL byte in the block", Block("//index=x\n" + Names({"a.htm"}) + "//\0\n"s)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Put in anew for each case, so that the empty list and the default name below can only come
    // from the refused read.
    document.Pages.AppendPage("/old.htm");
    document.IndexVar = "old";
    const auto failure = Open(c.file);
    ASSERT_TRUE(failure);
    EXPECT_EQ(SaveMessageText(*failure), path + " holds no index");
    EXPECT_EQ(failure->detail, "a NUL byte");
    // This holds for the third case too, where "//index=x" and a.htm stand before the NUL byte:
    // unlike a read error, a refusal keeps nothing of what came earlier.
    EXPECT_EQ(document.Pages.Count(), 0);
    EXPECT_EQ(document.IndexVar, "my_indexs");
    EXPECT_EQ(document.IndexFileName, "");
  }
}

// A text page without an update block opens as an empty index of itself; its Save
// keeps the whole page as the head, less its empty lines, and appends the block.
TEST_F(IndexReaderTest, APageWithoutABlockOpensEmptyAndItsSaveAppendsTheBlock) {
  // The text "//index=no" stands outside any block, so it must not set IndexVar. The line of two
  // blanks is not empty and has to survive the Save.
  const std::string page =
      "<html>\n<head><title>Help</title></head>\n\n<body>\n;not a comment\n  \n"
      "<p>//index=no</p>\n</body>\n</html>\n";
  document.Pages.AppendPage("/old.htm");
  bool withoutBlock = false;
  path = folder.Write("help/index.html", page);
  ASSERT_EQ(ReadIndexFile(document, path, &withoutBlock), std::nullopt);
  EXPECT_TRUE(withoutBlock);
  EXPECT_EQ(document.Pages.Count(), 0);
  EXPECT_EQ(Names(), kDefaultNames);
  EXPECT_EQ(document.IndexFileName, path);

  ASSERT_TRUE(Save());
  EXPECT_EQ(TTempFolder::Read(path),
            "<html>\n<head><title>Help</title></head>\n<body>\n  \n<p>//index=no</p>\n"
            "</body>\n</html>\n"
            "//...here update...//\n//index=my_indexs\n//link=my_link\n"
            "//linkname=my_linkname\n//linktofiles=my_linkfiles\n//filenames=my_filenames\n"
            "//...name files in index...//\n//...end name files in index...//\n"
            "//...introduce files in index...//\n//...better better...//\n"
            "//...end introduce files in index...//\n//...YES files in index...//\n"
            "//...end YES files in index...//\nvar my_linkfiles = \"\";\n"
            "//...end here update...//\n");

  // `withoutBlock` is still true from the first read, so the check below also shows that it is set
  // to false when a block is found.
  ASSERT_EQ(ReadIndexFile(document, path, &withoutBlock), std::nullopt);
  EXPECT_FALSE(withoutBlock);
  EXPECT_EQ(ReadIndexFile(document, folder.Write("help/empty.html", ""), &withoutBlock),
            std::nullopt);
  EXPECT_TRUE(withoutBlock);
}

// A link is not made an index: the file it leads to may be any of the user's. A link
// to an index opens as that index.
TEST_F(IndexReaderTest, ALinkToAPageWithoutABlockIsRefused) {
  const auto target = folder.Write("home/notes.txt", "alias ll=ls\n");
  path = folder.File("help/index.html");
  // create_symlink does not make missing parent folders, and no file has been written below help/
  // yet.
  std::filesystem::create_directories(folder.File("help"));
  std::filesystem::create_symlink(target, path);
  // Called directly, as Open would first write its text to `path`, through the link and into the
  // target.
  const auto failure = ReadIndexFile(document, path);
  ASSERT_TRUE(failure);
  EXPECT_EQ(SaveMessageText(*failure), path + " holds no index");
  EXPECT_EQ(failure->detail, "it is a link to a page without an update block");
  EXPECT_EQ(document.IndexFileName, "");
  EXPECT_EQ(TTempFolder::Read(target), "alias ll=ls\n");

  // Only the target changes; the same link is now accepted, so the refusal depends on the missing
  // block and not on the link alone.
  folder.Write("home/notes.txt", Block(Names({"a.htm"})));
  EXPECT_EQ(ReadIndexFile(document, path), std::nullopt);
  EXPECT_EQ(document.Pages.Count(), 1);
}

TEST_F(IndexReaderTest, NamesPastTheLimitAreLeftOut) {
  TLines names;
  // Two names more than fit: with a limit of 10000 they run from 0.htm to 10001.htm, and 10000.htm
  // and 10001.htm are left out.
  for (int i = 0; i < TPageList::kMaxFiles + 2; ++i) names.push_back(std::to_string(i) + ".htm");
  EXPECT_EQ(Open(Block(Names(names) + "//...YES files in index...//\n//10001\n//9999\n"
                                      "//...end YES files in index...//\n")),
            std::nullopt);
  EXPECT_EQ(document.Pages.Count(), TPageList::kMaxFiles);
  // Flag 10001 belongs to a page that was left out and is skipped; 9999 is the last page that
  // fits. The numbers in the block are literals and must follow kMaxFiles if it changes.
  EXPECT_EQ(Flagged(), TLines{"9999"});
  // Who asks hears how many and which.
  TPagesLeftOut leftOut;
  TIndexDocument again;
  EXPECT_EQ(ReadIndexFile(again, path, nullptr, &leftOut), std::nullopt);
  EXPECT_EQ(leftOut.count, 2u);
  // Two is below kFirstLeftOutNamed, so both names are kept, in the order of the block.
  EXPECT_EQ(leftOut.first.size(), 2u);
  EXPECT_TRUE(leftOut.first[1].ends_with("/10001.htm")) << leftOut.first[1];
}

}  // namespace

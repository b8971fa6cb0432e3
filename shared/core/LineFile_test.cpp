#include "LineFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "TempFolder.h"

namespace {

struct ReadResult {
  std::vector<std::string> lines;  // every line read with true
  bool failed = false;             // a ReadLine returned false
  std::string failedBuffer;        // the buffer at the failure
  bool closedAfterFailure = false;
};

// Reads a whole file as the programs do: while not AtEnd, ReadLine.
ReadResult ReadAll(const std::string& path, int maximum, bool commentRule = true) {
  // One byte more than `maximum`, for the terminating NUL: a maximum of 1023 takes a buffer of
  // 1024.
  std::vector<char> buffer(static_cast<std::size_t>(maximum) + 1);
  TLineFile file;
  file.name = path;
  file.buffer = buffer.data();
  file.maximum = maximum;
  file.commentRule = commentRule;
  ReadResult result;
  // A file that does not open gives no lines and `failed` false. No test here expects that pair,
  // so a failed open cannot pass for a good read.
  if (!OpenRead(file)) return result;
  // AtEnd turns true only after a read has met the end, so the loop body runs at least once. An
  // empty file therefore gives one empty line, and "a\nb\n" gives "a", "b" and "".
  while (!AtEnd(file)) {
    if (!ReadLine(file, true)) {
      result.failed = true;
      result.failedBuffer = buffer.data();
      // Taken before the Close below, which also leaves the stream null and would hide whether
      // ReadLine had closed the record itself.
      result.closedAfterFailure = file.stream == nullptr;
      break;
    }
    // LineOf goes by the stored length; building the string from the bare buffer would cut a line
    // at its first NUL byte.
    result.lines.emplace_back(LineOf(file));
  }
  Close(file);
  return result;
}

// One row of a reading table. For a row that fails, `lines` holds what was read before the
// failure.
struct ReadCase {
  const char* name;
  std::string bytes;
  int maximum;
  std::vector<std::string> lines;
  bool failed;
};

TEST(LineFileTest, ReadsLinesAsTheProgramsSeeThem) {
  // The two sides of the limit for a maximum of 1023: 1022 characters are the longest line that
  // fits, and 1023 reach the maximum and fail. The comment rule does not lift the limit: ';' and
  // 1022 more characters make 1023 and fail too.
  const std::string line1022(1022, 'x');
  const std::string line1023(1023, 'y');
  const std::vector<ReadCase> cases = {
      {"empty file gives one empty line", "", 1023, {""}, false},
      {"last line without line end comes back whole", "a\nlast", 1023, {"a", "last"}, false},
      {"line end at the end gives one more empty line", "a\nb\n", 1023, {"a", "b", ""}, false},
      {"CR LF and LF both end a line", "a\r\nb\nc\r\n", 1023, {"a", "b", "c", ""}, false},
      {"a CR not before LF is kept", "a\rb\n", 1023, {"a\rb", ""}, false},
      {"empty lines are lines", "\n\n", 1023, {"", "", ""}, false},
      {"semicolon first reads as empty", ";comment\nx;y\n", 1023, {"", "x;y", ""}, false},
      {"1022 characters fit", line1022 + "\n", 1023, {line1022, ""}, false},
      {"1022 characters with CR LF fit", line1022 + "\r\n", 1023, {line1022, ""}, false},
      {"1023 characters are too long", line1023 + "\n", 1023, {}, true},
      {"a long comment line is too long as well", ";" + line1022 + "\n", 1023, {}, true},
      {"2046 characters fit the index limit",
       std::string(2046, 'z'),
       2047,
       {std::string(2046, 'z')},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder folder;
    const auto result = ReadAll(folder.Write("f.txt", c.bytes), c.maximum);
    EXPECT_EQ(result.lines, c.lines);
    EXPECT_EQ(result.failed, c.failed);
  }
}

// Lines are read a 64 KiB block at a time: a line that begins in one block and ends in
// the next must come back whole, its CR LF recognised even when the two are split.
TEST(LineFileTest, LinesAcrossTheReadBlockComeBackWhole) {
  // 65 lines of 1007 characters and an LF take 65 * 1008 = 65520 bytes, which leaves 16 of the
  // block's 65536. So 30 characters split 16 and 14, 15 and an LF fill the block exactly, and 15
  // and a CR push the LF into the next block. Changing the filler's length or count moves all
  // these edges.
  const std::string filler(1007, 'a');
  std::string blockStart;  // 65 lines of 1008 bytes: the next line begins at 65520
  for (int i = 0; i < 65; ++i) blockStart += filler + "\n";
  const std::vector<std::string> fillerLines(65, filler);
  const auto with = [&](std::vector<std::string> tail) {
    auto lines = fillerLines;
    lines.insert(lines.end(), tail.begin(), tail.end());
    return lines;
  };
  const std::vector<ReadCase> cases = {
      {"a line straddles the block", blockStart + std::string(30, 'b') + "\nend", 1023,
       with({std::string(30, 'b'), "end"}), false},
      {"LF is the block's last byte", blockStart + std::string(15, 'e') + "\nend", 1023,
       with({std::string(15, 'e'), "end"}), false},
      {"CR ends the block, LF begins the next", blockStart + std::string(15, 'c') + "\r\nend", 1023,
       with({std::string(15, 'c'), "end"}), false},
      {"a too long line across the block", blockStart + std::string(1100, 'd') + "\n", 1023,
       fillerLines, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder folder;
    const auto result = ReadAll(folder.Write("f.txt", c.bytes), c.maximum);
    EXPECT_EQ(result.lines, c.lines);
    EXPECT_EQ(result.failed, c.failed);
  }
}

// The buffer keeps `maximum` - 1 = 1022 of the 1023 characters. The read stops there, so "next" is
// never reached.
TEST(LineFileTest, TooLongLineKeepsItsStartAndClosesTheFile) {
  TTempFolder folder;
  const auto result = ReadAll(folder.Write("f.txt", std::string(1023, 'y') + "\nnext\n"), 1023);
  ASSERT_TRUE(result.failed);
  EXPECT_EQ(result.failedBuffer, std::string(1022, 'y'));
  EXPECT_TRUE(result.closedAfterFailure);
}

TEST(LineFileTest, CommentRuleIsChosenPerRecord) {
  TTempFolder folder;
  const auto path = folder.Write("f.txt", ";kept\n");
  EXPECT_EQ(ReadAll(path, 1023, false).lines, (std::vector<std::string>{";kept", ""}));
  EXPECT_EQ(ReadAll(path, 1023, true).lines, (std::vector<std::string>{"", ""}));
}

TEST(LineFileTest, BinaryBytesComeBackUnchanged) {
  TTempFolder folder;
  std::string high;
  // The counter is an int because an unsigned char could never exceed 0xFF and the loop would not
  // end.
  for (int c = 0x80; c <= 0xFF; ++c) high.push_back(static_cast<char>(c));
  // The length is given because a string built from the literal alone would stop at the NUL.
  const std::string withNul("a\0b", 3);
  const auto result = ReadAll(folder.Write("f.bin", high + "\n" + withNul + "\n"), 1023);
  EXPECT_FALSE(result.failed);
  ASSERT_EQ(result.lines.size(), 3u);
  EXPECT_EQ(result.lines[0], high);
  EXPECT_EQ(result.lines[1], withNul);
}

TEST(LineFileTest, WritesTextUnchangedWithLfLineEnds) {
  TTempFolder folder;
  // The percent signs show that the text is written as it is and not taken as a format.
  char buffer[1024] = "100%s done %d";
  TLineFile file;
  file.name = folder.File("out.txt");
  file.buffer = buffer;
  file.maximum = 1023;
  ASSERT_TRUE(OpenWrite(file));
  EXPECT_TRUE(WriteLine(file, true));
  EXPECT_TRUE(WriteLine(file, std::string_view("x\0y", 3), true));
  EXPECT_TRUE(WriteText(file, "lines\nended by the caller\n", true));
  // Started on its way to the disk, what was written is in the file before it closes.
  EXPECT_TRUE(StartWriteback(file, true));
  // 44 bytes: 14 for the buffer's line, 4 for x, NUL, y and LF, and 26 for the text whose line
  // ends the caller supplied. The count must follow any change to the text, since the NUL rules
  // out measuring it as a C string.
  const std::string written("100%s done %d\nx\0y\nlines\nended by the caller\n", 44);
  EXPECT_EQ(TTempFolder::Read(file.name), written);
  EXPECT_TRUE(Close(file));
  EXPECT_EQ(TTempFolder::Read(file.name), written);
}

TEST(LineFileTest, ClosedRecordNeitherReadsNorWritesAndClosesOnce) {
  TTempFolder folder;
  char buffer[16] = "text";
  TLineFile file;
  file.name = folder.File("never.txt");
  file.buffer = buffer;
  file.maximum = 15;
  EXPECT_FALSE(ReadLine(file, true));
  EXPECT_FALSE(WriteLine(file, true));
  EXPECT_FALSE(WriteText(file, "text", true));
  EXPECT_FALSE(StartWriteback(file, true));
  // The refused writes must not have created the file either.
  EXPECT_FALSE(std::filesystem::exists(file.name));
  ASSERT_TRUE(OpenWrite(file));
  EXPECT_TRUE(Close(file));
  EXPECT_EQ(file.stream, nullptr);
  EXPECT_TRUE(Close(file));  // the second Close does nothing
}

TEST(LineFileTest, OpenReadOfMissingFileFails) {
  TTempFolder folder;
  TLineFile file;
  file.name = folder.File("missing.txt");
  EXPECT_FALSE(OpenRead(file));
  EXPECT_EQ(file.stream, nullptr);
}

// A FIFO without a writer would block an ordinary open for ever; a folder or a device
// is no document either. Each fails at once (the test's timeout catches a hang).
TEST(LineFileTest, OpenReadRefusesWhatIsNotARegularFile) {
  TTempFolder folder;
  const auto fifo = folder.File("fifo");
  // The owner may read and write the FIFO, so the refusal comes from the kind of file and not from
  // its permissions.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    int error;
  } cases[] = {{fifo, EINVAL}, {folder.Path().string(), EISDIR}, {"/dev/null", EINVAL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    TLineFile file;
    file.name = c.path;
    // Cleared so that a value left by an earlier call or row cannot pass for this one's.
    errno = 0;
    EXPECT_FALSE(OpenRead(file));
    EXPECT_EQ(errno, c.error);
    EXPECT_EQ(file.stream, nullptr);
  }
}

TEST(LineFileTest, CreateNewNeverReplacesWhatIsThere) {
  TTempFolder folder;
  const auto existing = folder.Write("old.txt", "old\n");
  const auto link = folder.File("link.txt");
  // The link points to a file that does not exist. An open that followed it would create
  // elsewhere.txt, which the last check rules out.
  std::filesystem::create_symlink(folder.File("elsewhere.txt"), link);
  for (const auto& path : {existing, link}) {
    SCOPED_TRACE(path);
    TLineFile file;
    file.name = path;
    errno = 0;
    EXPECT_FALSE(CreateNew(file));
    EXPECT_EQ(errno, EEXIST);
  }
  EXPECT_EQ(TTempFolder::Read(existing), "old\n");
  EXPECT_FALSE(std::filesystem::exists(folder.File("elsewhere.txt")));
}

struct KeyCase {
  const char* key;
  const char* line;
  bool found;
  const char* value;
};

// A key matches inside a longer word too: "library=" is found in "placeinlibrary=Shapes". "class="
// is not found in "classname=Class", because the "=" must follow directly.
TEST(LineFileTest, FindKeyTakesTheRestAfterTheFirstOccurrence) {
  const std::vector<KeyCase> cases = {
      {"headerfile=", "headerfile=a=b", true, "a=b"},
      {"x=", "x=1 x=2", true, "1 x=2"},
      {"class=", "classname=Class", false, ""},
      {"library=", "placeinlibrary=Shapes", true, "Shapes"},
      {"key=", "key=", true, ""},
      {"key=", "key=  spaced ", true, "  spaced "},
      {"Key=", "key=1", false, ""},
      {"", "anything", true, "anything"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " in " + c.line);
    std::string value;
    EXPECT_EQ(FindKey(c.key, c.line, value), c.found);
    EXPECT_EQ(HasKey(c.key, c.line), c.found);
    if (c.found) {
      EXPECT_EQ(value, c.value);
    }
  }
}

// Values outside 32 bits stop at 2147483647 on either side of zero, so the lowest result is
// -2147483647, one above the type's own minimum.
TEST(LineFileTest, FindKeyLongReadsLikeAtol) {
  const std::vector<std::pair<const char*, std::int32_t>> cases = {
      {"n= 12a", 12},
      {"n=abc", 0},
      {"n=", 0},
      {"n=-7", -7},
      {"n=+3", 3},
      {"n=99999999999", 2147483647},
      {"n=-99999999999", -2147483647},
      {"n=--5", 0},
      {"n=\t 8", 8},
  };
  for (const auto& [line, expected] : cases) {
    SCOPED_TRACE(line);
    // Starts at a value no row expects, so a number that was never stored shows up even where 0 is
    // the answer.
    std::int32_t number = 42;
    EXPECT_TRUE(FindKeyLong("n=", line, number));
    EXPECT_EQ(number, expected);
  }
  std::int32_t untouched = 42;
  EXPECT_FALSE(FindKeyLong("m=", "n=1", untouched));
}

// Each sized line file reads its longest line and refuses one byte more, whatever the
// size (the index's 2046 spans no block boundary; the small one shows the edge).
template <std::size_t Longest>
void ExpectLongestLineReads() {
  SCOPED_TRACE(Longest);
  TTempFolder folder;
  const std::string longest(Longest, 'x');
  // The CR LF puts a CR right after the longest line, where it must not count towards the length.
  // Reading "next" then shows that the line end was consumed whole.
  TSizedLineFile<Longest> fits(folder.Write("fits.txt", longest + "\r\nnext\n"));
  ASSERT_TRUE(OpenRead(fits));
  EXPECT_TRUE(ReadLine(fits, true));
  EXPECT_EQ(LineOf(fits), longest);
  EXPECT_TRUE(ReadLine(fits, true));
  EXPECT_EQ(LineOf(fits), "next");

  // With Longest 5 the maximum is 6, and these 6 characters reach it.
  TSizedLineFile<Longest> tooLong(folder.Write("long.txt", longest + "y\n"));
  ASSERT_TRUE(OpenRead(tooLong));
  EXPECT_FALSE(ReadLine(tooLong, true));
  EXPECT_EQ(tooLong.stream, nullptr) << "closed on the failure";
}

TEST(LineFileTest, SizedLineFileReadsItsLongestLineAndNoMore) {
  ExpectLongestLineReads<5>();
  ExpectLongestLineReads<1022>();
  ExpectLongestLineReads<2046>();
}

}  // namespace

namespace {

// Every line of `fd` through a block reader told the file's size is `size`.
std::vector<std::string> LinesOf(int fd, std::uint64_t size) {
  TBlockLineReader reader;
  reader.Start(fd, size);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.Next(1 << 20, line) == TBlockLineReader::TRead::Line) lines.emplace_back(line);
  return lines;
}

}  // namespace

// The size given at the start only saves the read that would meet the end: a file
// that grew or shrank since is still read to its end.
TEST(LineFileTest, TheSizeGivenNeverCutsAFileShort) {
  TTempFolder folder;
  std::string text;
  std::vector<std::string> expected;
  for (int i = 0; text.size() < 3 * TBlockLineReader::kBlockSize + 100; ++i) {
    expected.push_back("line " + std::to_string(i));
    text += expected.back() + "\n";
  }
  const auto path = folder.Write("lines.txt", text);
  const struct {
    const char* name;
    std::uint64_t size;
  } cases[] = {{"unknown", 0},
               {"the file's", text.size()},
               {"smaller: the file grew", 10},
               {"a block: the file grew", TBlockLineReader::kBlockSize},
               {"larger: the file shrank", 10 * text.size()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int fd = OpenRegularFile(path);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(LinesOf(fd, c.size), expected);
    ::close(fd);
  }
}

// A descriptor left non-blocking makes a read that would wait fail with EAGAIN: the
// reader waits instead. A pipe shows it; a regular file may do it on some systems.
TEST(LineFileTest, AReadThatWouldWaitWaits) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(::write(ends[1], "one\ntwo", 7), 7);
    ::close(ends[1]);
  });
  EXPECT_EQ(LinesOf(ends[0], 0), (std::vector<std::string>{"one", "two"}));
  writer.join();
  ::close(ends[0]);
}

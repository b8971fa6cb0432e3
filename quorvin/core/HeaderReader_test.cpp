// Headers read by the reader process: many in one run, in order; a header that never
// ends, one that takes memory without end, one that gives too much, each stopped
// within the limits and named, the headers after it still read; and a Cancel.

#include "HeaderReader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <thread>

#include "TempFolder.h"

namespace {

using namespace std::chrono_literals;

// A missing reader fails the expectation without ending the test, so the empty path still goes
// back to the caller and its run is checked as well.
std::string Reader() {
  const auto reader = HeaderReaderPath();
  EXPECT_NE(reader, "") << "quorvin-read-headers is built beside the tests";
  return reader;
}

// Names come in the reply's order with one space between them, so B1 and B2 give "B1 B2"; a reply
// without classes gives an empty string.
std::string ClassNames(const THeaderRead& read) {
  std::string names;
  for (const auto& imported : read.reply.read.classes)
    names += (names.empty() ? "" : " ") + imported.name;
  return names;
}

// A macro whose argument is expanded before it is used, nested: exponential memory.
std::string MacroBomb() {
  // B0 makes 8 copies of its argument, and each later macro applies the one before it twice, which
  // squares the count: B1 gives 64, B2 gives 4096, and B11 would give 8 to the power 2048.
  std::string header = "#define B0(x) x x x x x x x x\n";
  for (int i = 1; i < 12; ++i)
    header += "#define B" + std::to_string(i) + "(x) B" + std::to_string(i - 1) + "(B" +
              std::to_string(i - 1) + "(x))\n";
  // The argument "1+" and the closing 1 make the full expansion a valid sum, so only its size
  // stands in the way of reading it.
  return header + "int v = B11(1+) 1;\n";
}

// Object-like macros ten times the one before: one token list that grows by doubling,
// until one allocation is larger than the address space left.
std::string TokenBomb() {
  // X0 is ten tokens and each later macro is ten of the one before: X1 stands for 100, and X41 for
  // 10 to the power 42.
  std::string header = "#define X0 x x x x x x x x x x\n";
  for (int i = 1; i < 42; ++i) {
    header += "#define X" + std::to_string(i);
    for (int k = 0; k < 10; ++k) header += " X" + std::to_string(i - 1);
    header += "\n";
  }
  // The class comes before the bomb, so it is already parsed when the memory runs out; the test
  // still expects no class from this header.
  return header + "class A {};\nint v = X41;\n";
}

TEST(HeaderReaderTest, ManyHeadersAreReadInOrderWithTheirProgress) {
  TTempFolder folder;
  const auto a = folder.Write("a.h", "class A { public: void f(); };\n");
  const auto b = folder.Write("b.h", "class B1 {}; class B2 {};\n");
  std::vector<std::size_t> progress;
  // The file none.h is not written, which puts a header that cannot be read between two good ones.
  const auto run = ReadHeaders(Reader(), {{a, folder.File("none.h"), b}, {}}, {},
                               [&](std::size_t done) { progress.push_back(done); });
  ASSERT_EQ(run.headers.size(), 3u);
  EXPECT_FALSE(run.cancelled);
  EXPECT_EQ(run.headers[0].header, a);
  EXPECT_EQ(ClassNames(run.headers[0]), "A");
  EXPECT_EQ(run.headers[0].reply.read.classes[0].functions.at(0).text, TLines{"void f();"});
  // A header that cannot be opened is a failure inside its reply, not a stop: the reader itself
  // went on, and the progress counts this header too.
  EXPECT_NE(run.headers[1].reply.read.failure, THeaderFailure::None);
  EXPECT_EQ(run.headers[1].stop, TReadStop::None);
  EXPECT_EQ(ClassNames(run.headers[2]), "B1 B2");
  EXPECT_EQ(progress, (std::vector<std::size_t>{1, 2, 3}));
}

// Headers of one library are read in one parse first: each gives what it gives read
// alone, comments included; one that only includes another, and a run where one header
// does not parse, are read alone.
TEST(HeaderReaderTest, HeadersReadTogetherGiveWhatEachGivesAlone) {
  TTempFolder folder;
  folder.Write("inc/lib/common.h",
               "#pragma once\nnamespace lib { /// Shared.\nstruct Base { int id() const; }; }\n");
  folder.Write("inc/lib/c_impl.h", "#pragma once\nnamespace lib { /// C.\nclass C {}; }\n");
  // The order matters: b.h comes before the a.h it includes, so in a common parse a.h is first met
  // through another header. The header C declares nothing itself and must still give the class of
  // c_impl.h.
  const std::vector<std::string> headers = {
      folder.Write(
          "inc/lib/b.h",
          "#pragma once\n#include <lib/a.h>\n#include <lib/common.h>\n"
          "namespace lib { class B : public A { public: /** Stops. */ void stop(); }; }\n"),
      folder.Write("inc/lib/a.h",
                   "#pragma once\n#include <lib/common.h>\nnamespace lib {\n/// A thing.\n"
                   "class A : public Base {\n public:\n  /// Starts.\n  void start();\n};\n}\n"),
      folder.Write("inc/lib/C", "#include \"c_impl.h\"\n"),
      folder.Write("inc/lib/common_user.h",
                   "#include <lib/common.h>\nnamespace lib { class D : Base {}; }\n")};
  const TImportOptions options{.includes = {folder.File("inc")}, .defines = {}};
  const auto broken = folder.Write("inc/lib/broken.h", "class E { public: void f(; };\n");
  for (const bool withBroken : {false, true}) {
    SCOPED_TRACE(withBroken);
    auto asked = headers;
    // The broken header goes in second place, which moves the headers after it up by one; the
    // indexes checked after the loop allow for that.
    if (withBroken) asked.insert(asked.begin() + 1, broken);
    const auto run = ReadHeaders(Reader(), {asked, options}, {});
    ASSERT_EQ(run.headers.size(), asked.size());
    for (std::size_t i = 0; i < asked.size(); ++i) {
      SCOPED_TRACE(asked[i]);
      // The reference is read in the test's own process, with the same options and no other header
      // beside it.
      const TReadReply alone{ImportHeader(asked[i], options), {}};
      // Comparing the encoded replies covers the whole read at once. The reply is rebuilt from its
      // read alone, so the other member is empty on both sides and plays no part.
      EXPECT_EQ(WireOf({run.headers[i].reply.read, {}}), WireOf(alone));
    }
    EXPECT_EQ(run.headers[withBroken ? 2 : 1].reply.read.classes.at(0).introduction,
              TLines{"<HTML><P class=\"prose\">A thing.</P>"});
    EXPECT_EQ(ClassNames(run.headers[withBroken ? 3 : 2]), "C");
  }
}

TEST(HeaderReaderTest, AHeaderOverALimitIsStoppedAndTheRunGoesOn) {
  TTempFolder folder;
  const auto fifo = folder.File("fifo.h");
  // Opening a FIFO for reading blocks until something opens it for writing, and nothing here does,
  // so an include of it hangs.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string many;
  // The 200 names come to 690 characters and the declarations "void f();" to 1800 more, well past
  // the 1000 bytes the output case allows.
  for (int i = 0; i < 200; ++i) many += "class C" + std::to_string(i) + " { public: void f(); };\n";
  struct TCase {
    const char* name;
    std::string header;
    TReadLimits limits;
    TReadStop stop;
  };
  // Each case about a limit sets that one low and leaves the others wide, so a wrong stop shows
  // that something else ended the reader first. The memory cases, for example, have 60 seconds but
  // only 300 MiB.
  const TCase cases[] = {
      {"an include that never ends",
       "#include \"fifo.h\"\nclass A {};\n",
       {.time = 1s, .memory = std::size_t{2} << 30, .output = std::size_t{1} << 20},
       TReadStop::Time},
      {"a macro bomb",
       MacroBomb(),
       {.time = 60s, .memory = std::size_t{300} << 20, .output = std::size_t{1} << 20},
       TReadStop::Memory},
      {"a macro bomb of long token lists",
       TokenBomb(),
       {.time = 60s, .memory = std::size_t{300} << 20, .output = std::size_t{1} << 20},
       TReadStop::Memory},
      // The reader's own crash, not one the parser recovers from and calls a failed read.
      {"a parser that crashes",
       "#pragma clang __debug crash\nclass A {};\n",
       {.time = 60s, .memory = std::size_t{2} << 30, .output = std::size_t{1} << 20},
       TReadStop::Ended},
      {"a device without end",
       "#include \"/dev/zero\"\nclass A {};\n",
       {.time = 60s, .memory = std::size_t{300} << 20, .output = std::size_t{1} << 20},
       TReadStop::Memory},
      {"too much to send back",
       many,
       {.time = 60s, .memory = std::size_t{2} << 30, .output = 1000},
       TReadStop::Output},
      {"a stack without end",
       "#pragma clang __debug overflow_stack\nclass A {};\n",
       {.time = 2s, .memory = std::size_t{2} << 30, .output = std::size_t{1} << 20},
       TReadStop::Time},
  };
  const auto after = folder.Write("after.h", "class After {};\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto header = folder.Write("case.h", c.header);
    const auto started = std::chrono::steady_clock::now();
    const auto run = ReadHeaders(Reader(), {{header, after}, {}}, c.limits);
    // The 20 seconds on top of the limit leave room for starting the readers and for the second
    // header.
    EXPECT_LT(std::chrono::steady_clock::now() - started, c.limits.time + 20s);
    ASSERT_EQ(run.headers.size(), 2u);
    EXPECT_EQ(run.headers[0].stop, c.stop);
    // A stopped header gives nothing at all, not the classes parsed before the stop.
    EXPECT_EQ(run.headers[0].reply.read.classes.size(), 0u);
    EXPECT_EQ(run.headers[1].stop, TReadStop::None);
    // The header after the stopped one shows that a new reader took over and had the request's
    // remaining part.
    EXPECT_EQ(ClassNames(run.headers[1]), "After");
  }
}

// A run of many headers is shared among readers: the answers still come in the
// request's order, each under its own header, a stopped one among them.
TEST(HeaderReaderTest, ARunOfManyHeadersKeepsItsOrderWhateverReadsIt) {
  TTempFolder folder;
  ASSERT_EQ(mkfifo(folder.File("fifo.h").c_str(), 0600), 0);
  TReadRequest request;
  // Each header declares a class with its own number, so an answer under the wrong header shows;
  // number 17 hangs on the FIFO instead.
  for (int i = 0; i < 40; ++i)
    request.headers.push_back(folder.Write(
        "h" + std::to_string(i) + ".h",
        i == 17 ? std::string("#include \"fifo.h\"\n") : "class C" + std::to_string(i) + " {};\n"));
  // Keeping the largest count makes the check independent of the order in which the calls arrive;
  // it must reach 40, the stopped header included.
  std::size_t lastProgress = 0;
  const auto run = ReadHeaders(
      Reader(), request, {.time = 1s, .memory = std::size_t{2} << 30, .output = 1 << 20},
      [&](std::size_t done) { lastProgress = std::max(lastProgress, done); });
  ASSERT_EQ(run.headers.size(), 40u);
  EXPECT_EQ(lastProgress, 40u);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(run.headers[i].header, request.headers[i]);
    EXPECT_EQ(run.headers[i].stop, i == 17 ? TReadStop::Time : TReadStop::None) << i;
    if (i != 17) EXPECT_EQ(ClassNames(run.headers[i]), "C" + std::to_string(i));
  }
}

TEST(HeaderReaderTest, ACancelEndsTheReaderAtOnce) {
  TTempFolder folder;
  const auto fifo = folder.File("fifo.h");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto header = folder.Write("hangs.h", "#include \"fifo.h\"\n");
  std::atomic<bool> cancel = false;
  std::thread user([&] {
    // The pause gives the run time to start its reader and block on the FIFO, so the cancel
    // arrives in the middle of a header.
    std::this_thread::sleep_for(300ms);
    cancel = true;
  });
  const auto started = std::chrono::steady_clock::now();
  // The default limit of 120 seconds for a header is far above the 5 seconds allowed below, so
  // only the cancel can end this run in time.
  const auto run = ReadHeaders(Reader(), {{header, header}, {}}, {}, {}, &cancel);
  user.join();
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
  EXPECT_TRUE(run.cancelled);
  // The first header was still being read and the second not yet reached, so neither has an entry.
  EXPECT_TRUE(run.headers.empty());
}

// The headers need not exist either: with no reader to start, each one asked for still gets its
// own entry with the reason.
TEST(HeaderReaderTest, AMissingReaderIsNamedForEachHeader) {
  const auto run = ReadHeaders("/nonexistent/quorvin-read-headers", {{"/a.h", "/b.h"}, {}}, {});
  ASSERT_EQ(run.headers.size(), 2u);
  EXPECT_EQ(run.headers[0].stop, TReadStop::NoReader);
  EXPECT_EQ(run.headers[1].stop, TReadStop::NoReader);
}

}  // namespace

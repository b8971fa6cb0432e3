// The flags a header is read with: a pasted flags line split as the shell would, only
// the flags that steer reading passed on, relative paths made absolute; and a
// compilation database whose flags would write files writes none.

#include "CompileFlags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "HeaderImport.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using TWords = std::vector<std::string>;

TEST(CompileFlagsTest, AFlagsLineIsSplitAsTheShellSplitsIt) {
  struct TCase {
    const char* line;
    std::optional<TWords> words;
  };
  const TCase cases[] = {
      {"-I/usr/include/wx-3.2 -D_FILE_OFFSET_BITS=64  -DWXUSINGDLL\t-D__WXGTK__ -pthread\n",
       TWords{"-I/usr/include/wx-3.2", "-D_FILE_OFFSET_BITS=64", "-DWXUSINGDLL", "-D__WXGTK__",
              "-pthread"}},
      {"-I'/opt/my lib' \"-DNAME=\\\"a b\\\"\" -DX=\\$Y 'it'\\''s'",
       TWords{"-I/opt/my lib", "-DNAME=\"a b\"", "-DX=$Y", "it's"}},
      {"-DEMPTY= '' \"\"", TWords{"-DEMPTY=", "", ""}},
      {"  ", TWords{}},
      {"-I'/opt/unclosed", std::nullopt},
      {"-DX=\"a", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(SplitFlags(c.line), c.words);
  }
}

TEST(CompileFlagsTest, OnlyFlagsThatSteerReadingPassWithTheirPathsMadeAbsolute) {
  TTempFolder folder;
  const auto prelude = folder.Write("base/prelude.h", "");
  fs::create_directories(folder.File("base/dir"));
  const std::string base = folder.File("base");
  struct TCase {
    TWords words;
    TWords kept;
    TWords dropped;
    std::vector<TUnreadableFile> unreadable = {};
  };
  const TCase cases[] = {
      {{"-Iinc", "-I", "/abs", "-isystem", "sys", "-isystemsys2", "-iquote", "q", "-idirafter",
        "../after"},
       {"-I", base + "/inc", "-I", "/abs", "-isystem", base + "/sys", "-isystem", base + "/sys2",
        "-iquote", base + "/q", "-idirafter", folder.Path().string() + "/after"},
       {}},
      {{"-DA=1", "-D", "B", "-UC", "-U", "D", "-std=c++17", "-x", "c++-header", "-xc++"},
       {"-DA=1", "-DB", "-UC", "-UD", "-std=c++17", "-x", "c++-header", "-x", "c++"},
       {}},
      {{"-fexceptions", "-fno-exceptions", "-frtti", "-fno-rtti", "-m32", "-m64",
        "--target=aarch64-linux-gnu"},
       {"-fexceptions", "-fno-exceptions", "-frtti", "-fno-rtti", "-m32", "-m64",
        "--target=aarch64-linux-gnu"},
       {}},
      // -include passes with a regular file only: never a folder, a device or a missing
      // file, which are named with their reason, each once, and not as flags left out.
      {{"-include", "prelude.h", "-include", "dir", "-include/dev/zero", "-include", "none.h",
        "-includenone.h"},
       {"-include", prelude},
       {},
       {{base + "/dir", 0}, {"/dev/zero", 0}, {base + "/none.h", ENOENT}}},
      // Flags that write, load or run: dropped with their values, each named once.
      {{"-MD",
        "-MF",
        "out.d",
        "-Wp,-MD,/tmp/x",
        "-Wp,-MMD,/tmp/y",
        "-H",
        "-Xclang",
        "-header-include-file",
        "-Xclang",
        "/tmp/z",
        "-fmodules",
        "-fmodules-cache-path=/tmp/m",
        "-fplugin=/tmp/p.so",
        "-o",
        "a.o",
        "--serialize-diagnostics",
        "d.dia",
        "-MTtouch X;#",
        "-O2",
        "-DOK"},
       {"-DOK"},
       {"-MD", "-MF", "-Wp,-MD,/tmp/x", "-Wp,-MMD,/tmp/y", "-H", "-Xclang", "-fmodules",
        "-fmodules-cache-path=/tmp/m", "-fplugin=/tmp/p.so", "-o", "--serialize-diagnostics",
        "-MTtouch X;#", "-O2"}},
      // A flag whose value is missing, an odd language, a stray word.
      {{"-x", "-DX", "stray.cpp", "-xc++;", "-I"}, {"-DX"}, {"-x", "stray.cpp", "-xc++;", "-I"}},
  };
  for (const auto& c : cases) {
    const auto allowed = AllowedFlags(c.words, base);
    EXPECT_EQ(allowed.kept, c.kept) << c.words.front();
    EXPECT_EQ(allowed.dropped, c.dropped) << c.words.front();
    EXPECT_EQ(allowed.unreadable, c.unreadable) << c.words.front();
  }
}

// Each flag that would make the parser write a file, given in a compilation database.
TEST(CompileFlagsTest, ADatabaseWhoseFlagsWouldWriteFilesWritesNone) {
  const char* const writers[] = {
      R"("-MD", "-MF", "OUT/md.d")",
      R"("-M", "-MFOUT/m.d")",
      R"("-Wp,-MD,OUT/wp.d")",
      R"("-Wp,-MMD,OUT/wpm.d")",
      R"("-H", "-Xclang", "-header-include-file", "-Xclang", "OUT/included.txt")",
      R"("-fmodules", "-fmodules-cache-path=OUT/modules", "-fimplicit-module-maps")",
      R"("-fplugin=OUT/plugin.so")",
      R"("-o", "OUT/object.o")",
      R"("--serialize-diagnostics", "OUT/diagnostics.dia")",
      R"("-MTtouch X;#", "-Wp,-MD,OUT/target.d")",
  };
  for (const char* writer : writers) {
    SCOPED_TRACE(writer);
    TTempFolder folder;
    const std::string out = folder.File("out");
    fs::create_directories(out);
    const auto header = folder.Write("src/thing.h", "#include <vector>\nclass Thing {};\n");
    std::string arguments = writer;
    for (auto at = arguments.find("OUT"); at != std::string::npos; at = arguments.find("OUT"))
      arguments.replace(at, 3, out);
    folder.Write("src/compile_commands.json",
                 "[{\"directory\": \"" + folder.File("src") + "\", \"arguments\": [\"clang++\", " +
                     arguments + ", \"-c\", \"thing.h\"], \"file\": \"thing.h\"}]");
    const auto flags = CompileFlagsFor(header, {});
    EXPECT_FALSE(flags.dropped.empty());
    const auto read = ImportHeader(header, {});
    ASSERT_EQ(read.classes.size(), 1u) << read.failureCode;
    EXPECT_TRUE(fs::is_empty(out)) << fs::directory_iterator(out)->path();
    // Nothing was written beside the header or in the working folder either.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.File("src")), fs::directory_iterator()),
              2);
  }
}

TEST(CompileFlagsTest, ARelativeDatabaseFolderIsTakenFromTheDatabasesOwnFolder) {
  TTempFolder folder;
  const auto header = folder.Write("proj/src/thing.h", "#include \"extra.h\"\n");
  folder.Write("proj/include/extra.h", "class Extra {};\n");
  folder.Write(
      "proj/build/compile_commands.json",
      R"([{"directory": "sub", "arguments": ["c++", "-I../../include", "-c", "../../src/thing.cpp"],)"
      R"( "file": "../../src/thing.cpp"}])");
  const auto flags = CompileFlagsFor(header, {});
  EXPECT_NE(std::ranges::find(flags.arguments, folder.File("proj/include")), flags.arguments.end());
  EXPECT_EQ(flags.dropped, TWords{});
  EXPECT_EQ(flags.includeFolders.front(), folder.File("proj/include"));
}

// The folder above the header's is searched last for a header read without flags; given
// as an include folder too, it stays one of the user's (a system folder's headers lose
// their comments).
TEST(CompileFlagsTest, AHeaderFoundThroughAnIncludeFolderKeepsItsComments) {
  TTempFolder folder;
  folder.Write("inc/lib/widget_impl.h", "namespace lib {\n/// A widget.\nclass Widget {};\n}\n");
  const auto header = folder.Write("inc/lib/Widget", "#include <lib/widget_impl.h>\n");
  for (const std::string include :
       {folder.File("inc"), folder.File("inc/"), folder.File("inc/lib/..")}) {
    SCOPED_TRACE(include);
    const auto read = ImportHeader(header, {.includes = {include}, .defines = {}});
    ASSERT_EQ(read.classes.size(), 1u) << read.failureCode;
    EXPECT_EQ(read.classes.front().introduction, TLines{"<HTML><P class=\"prose\">A widget.</P>"});
  }
  const auto alone = ImportHeader(header, {});
  ASSERT_EQ(alone.classes.size(), 1u);
}

}  // namespace

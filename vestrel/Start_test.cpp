// vestrel as it is started: its batch mode without Qt, the window from beside it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "RunProgram.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The dynamic loader names each library it loads: a batch run must need none of Qt's,
// which took most of a small manual's Save before its first page was read.
TEST(VestrelStartTest, TheBatchModeLoadsNoQt) {
  const TTempFolder folder;
  ::setenv("LD_DEBUG", "libs", 1);
  const auto run = RunProgram(VESTREL_EXE, {"--version"}, folder.Path().string());
  ::unsetenv("LD_DEBUG");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("vestrel"), std::string::npos);
  ASSERT_NE(run.err.find("libc.so"), std::string::npos) << "the loader said nothing";
  EXPECT_EQ(run.err.find("libQt6"), std::string::npos) << run.err;
}

// A command line without a command starts vestrel-window beside the executable (or in
// libexec/vestrel, installed) with the same words; without it, the run says so and
// fails.
TEST(VestrelStartTest, TheWindowIsStartedFromBesideTheExecutable) {
  const TTempFolder folder;
  const auto vestrel = folder.File("vestrel");
  fs::copy_file(VESTREL_EXE, vestrel);
  const auto window = folder.Write(
      "vestrel-window", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/words.txt\"\n");
  fs::permissions(window, fs::perms::owner_all);
  const auto opened = RunProgram(vestrel, {"my index.html"}, folder.Path().string());
  EXPECT_EQ(opened.status, 0) << opened.err;
  EXPECT_EQ(TTempFolder::Read(folder.File("words.txt")), "my index.html\n");

  // Installed, it lies in libexec/vestrel beside bin.
  const TTempFolder prefix;
  const auto installed = prefix.Write("libexec/vestrel/vestrel-window", TTempFolder::Read(window));
  fs::permissions(installed, fs::perms::owner_all);
  fs::create_directories(prefix.Path() / "bin");
  fs::copy_file(VESTREL_EXE, prefix.File("bin/vestrel"));
  const auto fromBin = RunProgram(prefix.File("bin/vestrel"), {"a.html"}, folder.Path().string());
  EXPECT_EQ(fromBin.status, 0) << fromBin.err;
  EXPECT_EQ(TTempFolder::Read(prefix.File("libexec/vestrel/words.txt")), "a.html\n");

  fs::remove(window);
  const auto failed = RunProgram(vestrel, {}, folder.Path().string());
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err, "vestrel: the window could not be started: " + window +
                            ": No such file or directory\n");
}

}  // namespace

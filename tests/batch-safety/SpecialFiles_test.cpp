// A FIFO, a folder or a device where a document, index, page, template or settings file
// belongs: the program gives the "cannot open" message of that place, naming the path,
// and never blocks (the run has a time limit).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RunProgram.h"

namespace {

using TArgs = std::vector<std::string>;

struct SpecialCase {
  const char* place;
  const char* exe;
  TArgs args;  // "@" stands for the special file
  const char* message;
};

TEST(SpecialFilesTest, EveryPlaceRefusesWhatIsNotARegularFile) {
  TTempFolder folder;
  const auto page = folder.Write("page.htm", "<a href=\"x.htm\">X</a>\n");
  const auto document = folder.Write("TCircle.ini", TTempFolder::Read(QUORVIN_DOCUMENT));
  const auto fifo = folder.File("special");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::vector<SpecialCase> cases = {
      {"index", VESTREL_EXE, {"--update", "@", "--settings", VESTREL_SETTINGS}, "Canot open !!!"},
      {"page",
       VESTREL_EXE,
       {"--new", "index.html", "--template", VESTREL_TEMPLATE, "--settings", VESTREL_SETTINGS, "@"},
       "Canot open "},
      {"index template",
       VESTREL_EXE,
       {"--new", "index.html", "--template", "@", "--settings", VESTREL_SETTINGS, page},
       "Canot open !!!"},
      {"settings",
       VESTREL_EXE,
       {"--new", "index.html", "--template", VESTREL_TEMPLATE, "--settings", "@", page},
       "Canot open setfind.ini!!!"},
      {"document",
       QUORVIN_EXE,
       {"--export", "@", "--template", QUORVIN_TEMPLATE},
       "Canot open !!!"},
      {"template",
       QUORVIN_EXE,
       {"--export", document, "--template", "@"},
       "Canot open template.html!!!"},
  };
  for (const auto& special : {fifo, folder.File("a-folder"), std::string("/dev/zero")}) {
    std::filesystem::create_directories(folder.File("a-folder"));
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.place) + " " + special);
      TArgs args = {"60", c.exe};
      for (const auto& arg : c.args) args.push_back(arg == "@" ? special : arg);
      const auto run = RunProgram("timeout", args, folder.Path().string());
      EXPECT_EQ(run.status, 1) << run.err;  // timeout's own status is 124
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(special), std::string::npos) << run.err;
    }
  }
}

}  // namespace

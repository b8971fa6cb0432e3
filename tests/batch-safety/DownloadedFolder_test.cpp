// A folder that came from elsewhere (downloaded, unpacked) holds files that look like
// the programs' own: an export journal naming files anywhere, a user's files named as
// leftovers are. An export or an import into a document there touches none of them.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "RunProgram.h"

namespace {

namespace fs = std::filesystem;
using TArgs = std::vector<std::string>;

// Every file below `folder`, with its bytes.
std::map<std::string, std::string> Tree(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    files[entry.path().string()] =
        entry.is_regular_file() ? TTempFolder::Read(entry.path().string()) : "(folder)";
  return files;
}

const char* const kRefused =
    "quorvin: An export journal in this folder was left as it is: it names other files "
    "than this document's pages, or it was not made here: ";

struct TCommand {
  const char* what;
  TArgs args;
};

TEST(DownloadedFolderTest, ACraftedJournalRemovesAndOverwritesNothing) {
  TTempFolder home;
  const auto precious = home.Write("precious", "precious");
  const auto site = home.Path() / "site";
  const auto document = home.Write("site/TVictim.ini", TTempFolder::Read(QUORVIN_DOCUMENT));
  home.Write("site/payload", "payload");
  home.Write("site/TVictim.h", "class TVictim {\n public:\n  void Run();\n};\n");
  const TCommand commands[] = {
      {"export", {"--export", document, "--template", QUORVIN_TEMPLATE}},
      {"export into the folder",
       {"--export", home.Write("elsewhere/TVictim.ini", TTempFolder::Read(QUORVIN_DOCUMENT)),
        "--output", site.string(), "--template", QUORVIN_TEMPLATE}},
      {"import", {"--import", home.File("site/TVictim.h"), document}},
  };
  const std::string journals[] = {
      "quorvin export journal\npage=" + precious + "\n",
      "quorvin export journal\npage=TVictim.html\nkept=" + site.string() + "/payload\nend\n",
      "quorvin export journal\npage=../precious\nend\n",
      "quorvin export journal\npage=TVictim.ini\nend\n",
  };
  for (const auto& command : commands) {
    for (const auto& journal : journals) {
      SCOPED_TRACE(std::string(command.what) + ": " + journal);
      const auto journalPath = home.Write("site/quorvin-export-journal-1-1", journal);
      const auto before = Tree(home.Path());
      const auto run = RunProgram(QUORVIN_EXE, command.args, home.Path().string());
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err.rfind(kRefused + journalPath + ": quorvin-export-journal-1-1\n", 0), 0u)
          << run.err;
      // Said once, though both the Open and the export find the journal.
      if (command.args[0] == "--export") {
        EXPECT_EQ(run.err.find(kRefused, 1), std::string::npos) << run.err;
      }
      const auto after = Tree(home.Path());
      for (const auto& [path, bytes] : before) {
        if (path.ends_with(".html") || path.ends_with(".ini")) continue;
        EXPECT_EQ(after.count(path) ? after.at(path) : "(gone)", bytes) << path;
      }
      EXPECT_EQ(TTempFolder::Read(precious), "precious");
      // The import merges into the document, which is its own.
      if (command.args[0] == "--export") {
        EXPECT_EQ(TTempFolder::Read(document), TTempFolder::Read(QUORVIN_DOCUMENT));
      }
    }
  }
}

// A user's files and folders named as the programs name their leftovers stay through
// exports, imports and index Saves.
TEST(DownloadedFolderTest, FilesThatOnlyLookLikeLeftoversStay) {
  TTempFolder home;
  const auto site = home.Path() / "site";
  const auto document = home.Write("site/TVictim.ini", TTempFolder::Read(QUORVIN_DOCUMENT));
  home.Write("site/TVictim.h", "class TVictim {\n public:\n  void Run();\n};\n");
  home.Write("site/TCircle.html.old-2023-12", "mine");
  home.Write("site/TCircle.html.new-2024-05/notes.txt", "mine");
  home.Write("site/TVictim.ini.new-1-2/notes.txt", "mine");
  home.Write("site/index.html.new-7-7", "mine");
  home.Write("site/quorvin-export-journal-2.old-3-4", "mine");
  home.Write("site/page.htm", "<a href=\"x.htm\">X</a>\n");
  const auto mine = [&] {
    auto tree = Tree(site);
    // By the name inside the site: the temporary folder's own name may hold "-20".
    std::erase_if(tree, [&](const auto& file) {
      const auto name = file.first.substr(site.string().size());
      return name.find("-20") == std::string::npos && name.find("-1-2") == std::string::npos &&
             name.find("-7-7") == std::string::npos && name.find("-3-4") == std::string::npos;
    });
    return tree;
  };
  const auto before = mine();
  ASSERT_EQ(before.size(), 7u);
  const TArgs runs[] = {
      {"--export", document, "--template", QUORVIN_TEMPLATE},
      {"--import", home.File("site/TVictim.h"), document},
      {"--new", "index.html", "--template", VESTREL_TEMPLATE, "--settings", VESTREL_SETTINGS,
       "page.htm"},
  };
  for (const auto& args : runs) {
    const bool quorvin = args[0] != "--new";
    const auto run = RunProgram(quorvin ? QUORVIN_EXE : VESTREL_EXE, args, site.string());
    if (quorvin) {
      EXPECT_EQ(run.err.find("journal"), std::string::npos) << run.err;
    }
    EXPECT_EQ(mine(), before) << args[0];
  }
}

}  // namespace

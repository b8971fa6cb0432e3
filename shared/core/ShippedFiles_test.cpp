#include "ShippedFiles.h"

#include <gtest/gtest.h>

#include <map>

#include "ChildProcess.h"
#include "TempFolder.h"

namespace {

// An installed program: <prefix>/bin/<program> and <prefix>/share/<program>, and a
// home with the user's config and data folders; the environment is the test's own.
struct TInstalled {
  TTempFolder root;
  std::map<std::string, std::string> variables{{"HOME", root.File("home")}};

  TFilePlaces Places(const std::string& program = "quorvin") const {
    std::filesystem::create_directories(root.Path() / "bin");
    return FindFilePlaces(program, root.File("bin"), [this](const char* name) {
      const auto found = variables.find(name);
      return found == variables.end() ? std::nullopt : std::optional(found->second);
    });
  }
};

std::vector<std::string> Paths(const std::optional<std::vector<TTemplateFile>>& files) {
  std::vector<std::string> paths;
  for (const auto& file : files.value()) paths.push_back(file.path);
  return paths;
}

}  // namespace

TEST(FilePlacesTest, UserFoldersFollowXdgOrFallBackToHome) {
  TInstalled installed;
  auto places = installed.Places("vestrel");
  EXPECT_EQ(places.beside, installed.root.File("bin"));
  EXPECT_EQ(places.share, installed.root.File("share/vestrel"));
  EXPECT_EQ(places.userConfig, installed.root.File("home") + "/.config/vestrel");
  EXPECT_EQ(places.userData, installed.root.File("home") + "/.local/share/vestrel");

  installed.variables["XDG_CONFIG_HOME"] = "/cfg";
  installed.variables["XDG_DATA_HOME"] = "/data";
  places = installed.Places("vestrel");
  EXPECT_EQ(places.userConfig, "/cfg/vestrel");
  EXPECT_EQ(places.userData, "/data/vestrel");

  installed.variables.clear();  // no home at all: no user files
  places = installed.Places("vestrel");
  EXPECT_EQ(places.userConfig, "");
  EXPECT_EQ(places.userData, "");
}

TEST(FilePlacesTest, TemplatesAreTheUsersThenTheShippedOnes) {
  TInstalled installed;
  const auto& root = installed.root;
  root.Write("share/quorvin/template/plain.html", "");
  root.Write("share/quorvin/template/modern.html", "");
  root.Write("home/.local/share/quorvin/template/plain.html", "");
  root.Write("home/.local/share/quorvin/template/Mine.txt", "");
  const auto places = installed.Places();
  EXPECT_EQ(Paths(ExportTemplates(places)),
            (std::vector<std::string>{root.File("home/.local/share/quorvin/template/Mine.txt"),
                                      root.File("home/.local/share/quorvin/template/plain.html"),
                                      root.File("share/quorvin/template/modern.html"),
                                      root.File("share/quorvin/template/plain.html")}));
  EXPECT_EQ(ExportTemplates(places)->front().name, "Mine.txt");

  // A template folder beside the executable is the shipped one: share is not read.
  root.Write("bin/template/copied.html", "");
  EXPECT_EQ(Paths(ExportTemplates(places)).back(), root.File("bin/template/copied.html"));
  EXPECT_EQ(Paths(ExportTemplates(places)).size(), 3u);
}

// A user's template that cannot be read comes last, marked: the first template, which
// the window selects and the batch modes use, is one that can be read. Checked as a
// user without special rights (root reads any file).
TEST(FilePlacesTest, TemplatesThatCannotBeReadComeLastMarked) {
  TInstalled installed;
  const auto& root = installed.root;
  root.Write("share/quorvin/template/plain.html", "");
  const auto locked = root.Write("home/.local/share/quorvin/template/A.html", "");
  root.Write("home/.local/share/quorvin/template/B.html", "");
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  std::filesystem::permissions(root.Path(), std::filesystem::perms::others_exec,
                               std::filesystem::perm_options::add);
  const auto places = installed.Places();
  const int status = InChild([&] {
    if (geteuid() == 0 && setuid(65534) != 0) return 3;
    const auto templates = ExportTemplates(places);
    std::vector<std::string> names;
    for (const auto& file : templates.value()) names.push_back(file.name);
    const bool ok =
        names == std::vector<std::string>{"B.html", "plain.html",
                                          std::string("A.html") + kUnreadableMark} &&
        FirstTemplate(templates) == root.File("home/.local/share/quorvin/template/B.html");
    return ok ? 0 : 1;
  });
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(FilePlacesTest, IndexTemplatesAreHtmlFilesOnly) {
  TInstalled installed;
  installed.root.Write("share/vestrel/TemplateIndex/search.html", "");
  installed.root.Write("share/vestrel/TemplateIndex/1.tmp", "");
  installed.root.Write("home/.local/share/vestrel/TemplateIndex/notes.txt", "");
  const auto places = installed.Places("vestrel");
  EXPECT_EQ(
      Paths(IndexTemplates(places)),
      std::vector<std::string>{installed.root.File("share/vestrel/TemplateIndex/search.html")});
  EXPECT_EQ(FirstTemplate(IndexTemplates(places)),
            installed.root.File("share/vestrel/TemplateIndex/search.html"));
}

TEST(FilePlacesTest, NoTemplateFolderAnywhereIsNoList) {
  TInstalled installed;
  EXPECT_FALSE(ExportTemplates(installed.Places()).has_value());
  EXPECT_FALSE(FirstTemplate(ExportTemplates(installed.Places())).has_value());
  // A folder beside a program alone, as the tests and a copied folder use it.
  EXPECT_FALSE(IndexTemplates(TFilePlaces(installed.root.File("bin"))).has_value());
}

// Each row puts setfind.ini in some of the places; the first in order is read.
TEST(FilePlacesTest, SettingsFileIsTheUsersThenBesideThenShare) {
  const struct {
    bool user, beside, share;
    const char* expected;  // relative to the root
  } cases[] = {
      {true, true, true, "home/.config/vestrel/setfind.ini"},
      {false, true, true, "bin/setfind.ini"},
      {false, false, true, "share/vestrel/setfind.ini"},
      {false, false, false, "bin/setfind.ini"},  // where the message says it was looked for
  };
  for (const auto& c : cases) {
    TInstalled installed;
    if (c.user) installed.root.Write("home/.config/vestrel/setfind.ini", "");
    if (c.beside) installed.root.Write("bin/setfind.ini", "");
    if (c.share) installed.root.Write("share/vestrel/setfind.ini", "");
    EXPECT_EQ(SetfindFile(installed.Places("vestrel")), installed.root.File(c.expected))
        << c.user << c.beside << c.share;
  }
  TInstalled installed;
  installed.root.Write("share/quorvin/template.ini", "");
  EXPECT_EQ(TemplateIniFile(installed.Places()), installed.root.File("share/quorvin/template.ini"));
}

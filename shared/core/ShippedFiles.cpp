#include "ShippedFiles.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "FolderListing.h"
#include "LineFile.h"

namespace {

bool Exists(const std::string& path) {
  std::error_code ignored;
  return !path.empty() && std::filesystem::exists(path, ignored);
}

// $NAME, or $HOME followed by `fallback` when it is unset; empty without either.
std::string XdgFolder(const TEnvironment& environment, const char* name, const char* fallback) {
  if (auto folder = environment(name)) return *folder;
  if (auto home = environment("HOME")) return JoinPath(*home, fallback);
  return {};
}

// The shipped item `name`: beside the executable when it is there, else in the
// share folder when it is there, else the path beside the executable.
std::string ShippedItem(const TFilePlaces& places, const std::string& name) {
  const std::string beside = JoinPath(places.beside, name);
  if (Exists(beside) || places.share.empty()) return beside;
  const std::string shared = JoinPath(places.share, name);
  return Exists(shared) ? shared : beside;
}

// Adds the files of `folder` to `files`; false when it cannot be listed.
bool AddFiles(std::vector<TTemplateFile>& files, const std::string& folder,
              const std::vector<std::string>& patterns) {
  const auto names = ListFiles(folder, patterns);
  if (!names) return false;
  for (const auto& name : *names) files.push_back({name, JoinPath(folder, name)});
  return true;
}

bool Readable(const TTemplateFile& file) {
  const int fd = OpenRegularFile(file.path);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// Templates that cannot be read go last, marked, so that the first of a list, the
// one chosen by default, is one an export or a Save can use.
void PutUnreadableLast(std::vector<TTemplateFile>& files) {
  const auto unreadable = std::stable_partition(files.begin(), files.end(), Readable);
  for (auto it = unreadable; it != files.end(); ++it) it->name += kUnreadableMark;
}

}  // namespace

std::optional<std::string> SystemEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

TFilePlaces FindFilePlaces(const std::string& program, const std::string& executableFolder,
                           const TEnvironment& environment) {
  TFilePlaces places(executableFolder);
  const auto prefix = std::filesystem::path(executableFolder).parent_path();
  places.share = (prefix / "share" / program).string();
  const auto config = XdgFolder(environment, "XDG_CONFIG_HOME", ".config");
  if (!config.empty()) places.userConfig = JoinPath(config, program);
  const auto data = XdgFolder(environment, "XDG_DATA_HOME", ".local/share");
  if (!data.empty()) places.userData = JoinPath(data, program);
  return places;
}

std::optional<std::vector<TTemplateFile>> TemplateFiles(const TFilePlaces& places,
                                                        const std::string& folder,
                                                        const std::vector<std::string>& patterns) {
  std::vector<TTemplateFile> files;
  const bool user =
      !places.userData.empty() && AddFiles(files, JoinPath(places.userData, folder), patterns);
  const bool shipped = AddFiles(files, ShippedItem(places, folder), patterns);
  if (!user && !shipped) return std::nullopt;
  PutUnreadableLast(files);
  return files;
}

std::string SettingsFile(const TFilePlaces& places, const std::string& name) {
  if (!places.userConfig.empty()) {
    const std::string own = JoinPath(places.userConfig, name);
    if (Exists(own)) return own;
  }
  return ShippedItem(places, name);
}

std::optional<std::vector<TTemplateFile>> ExportTemplates(const TFilePlaces& places) {
  return TemplateFiles(places, "template", {"*"});
}

std::string TemplateIniFile(const TFilePlaces& places) {
  return SettingsFile(places, "template.ini");
}

std::optional<std::vector<TTemplateFile>> IndexTemplates(const TFilePlaces& places) {
  // The work files of a Save never match "*.html".
  return TemplateFiles(places, "TemplateIndex", {"*.html"});
}

std::string SetfindFile(const TFilePlaces& places) { return SettingsFile(places, "setfind.ini"); }

std::optional<std::string> FirstTemplate(
    const std::optional<std::vector<TTemplateFile>>& templates) {
  if (!templates || templates->empty()) return std::nullopt;
  return templates->front().path;
}

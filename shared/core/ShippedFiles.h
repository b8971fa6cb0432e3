#pragma once
// Where the programs find their templates and settings. Each program ships them
// beside its executable (a build, or a copied folder) or installed in
// <prefix>/share/<program> (the executable in <prefix>/bin); each item is looked for
// beside the executable first. A user's own files come before the shipped ones:
// settings files in $XDG_CONFIG_HOME/<program>/ (default ~/.config) and templates in
// $XDG_DATA_HOME/<program>/<folder> (default ~/.local/share).
//
// The rules of both programs live here, used by the windows and the batch modes:
// Quorvin's "template" folder (every file) and template.ini, Vestrel's
// "TemplateIndex" folder ("*.html" files) and setfind.ini.

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct TFilePlaces {
  // Shipped files beside `programFolder` only, and no user files: a program run from
  // a folder of its own, and the tests.
  TFilePlaces(std::string programFolder) : beside(std::move(programFolder)) {}  // NOLINT
  TFilePlaces() = default;

  std::string beside;      // the executable's folder
  std::string share;       // the installed share folder; empty when none
  std::string userConfig;  // the user's settings folder; empty when none
  std::string userData;    // the user's template folders' parent; empty when none
};

// Looks up an environment variable; nothing when it is unset or empty.
using TEnvironment = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> SystemEnvironment(const char* name);

// The places of `program` ("quorvin", "vestrel") run from `executableFolder`.
TFilePlaces FindFilePlaces(const std::string& program, const std::string& executableFolder,
                           const TEnvironment& environment = SystemEnvironment);

// A template as a list shows it: its file name, and the path to read.
struct TTemplateFile {
  std::string name;
  std::string path;
};

// After the name of a template that cannot be opened for reading.
inline constexpr const char* kUnreadableMark = " (cannot be read)";

// The templates of folder `folder`: the user's, then the shipped ones (beside the
// executable when that folder exists, else in the share folder), each group in the
// order of ListFiles; those that cannot be opened for reading last, their names
// followed by kUnreadableMark. Nothing when no folder can be listed.
std::optional<std::vector<TTemplateFile>> TemplateFiles(const TFilePlaces& places,
                                                        const std::string& folder,
                                                        const std::vector<std::string>& patterns);

// A settings file: the user's when it exists, else the shipped one beside the
// executable, else the one in the share folder. When none exists, the path beside
// the executable (so that the message names where it was expected).
std::string SettingsFile(const TFilePlaces& places, const std::string& name);

// Quorvin: export templates (every file of "template") and the macro menu's file.
std::optional<std::vector<TTemplateFile>> ExportTemplates(const TFilePlaces& places);
std::string TemplateIniFile(const TFilePlaces& places);

// Vestrel: index templates ("*.html" of "TemplateIndex") and the search settings.
std::optional<std::vector<TTemplateFile>> IndexTemplates(const TFilePlaces& places);
std::string SetfindFile(const TFilePlaces& places);

// The first template of a list, for the batch modes; nothing when there is none.
std::optional<std::string> FirstTemplate(
    const std::optional<std::vector<TTemplateFile>>& templates);

#pragma once
// A folder as its reader knows it: under the home folder, from "~".

#include <string>

// `folder` with `home` (the user's home folder; may be empty) shown as "~".
inline std::string FolderForPeople(const std::string& folder, const std::string& home) {
  if (home.empty()) return folder;
  if (folder == home) return "~";
  if (folder.starts_with(home + "/")) return "~" + folder.substr(home.size());
  return folder;
}

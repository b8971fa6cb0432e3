#pragma once
// The template lists and file lists of both programs: the ordinary files of one
// folder whose names match a pattern, matched and sorted without regard to case.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Names (not paths) of the ordinary files in `folder` that match one of `patterns`
// ("*" for any name, or "*.ext"; compared without regard to case), sorted without
// regard to case (ties by their bytes). Nothing when the folder cannot be listed.
std::optional<std::vector<std::string>> ListFiles(const std::string& folder,
                                                  const std::vector<std::string>& patterns);

// `folder` and `name` joined with one "/".
std::string JoinPath(const std::string& folder, const std::string& name);
// The path up to and including its last "/" (empty when it has none).
std::string_view FolderOf(std::string_view path);
// The part of the path after its last "/".
std::string_view FileNameOf(std::string_view path);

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

// The full path of the first file that ListFiles gives, or nothing when the folder
// holds none or cannot be listed.
std::optional<std::string> FirstFile(const std::string& folder,
                                     const std::vector<std::string>& patterns);

// A path of the command line made absolute: the current folder in front of a
// relative path, nothing else changed (the path as it is when the current folder is
// gone).
std::string AbsolutePath(const std::string& path);
// The same, the current folder given (empty when it is gone): a caller that makes
// thousands of paths absolute asks the system for it once.
std::string AbsolutePath(const std::string& path, const std::string& currentFolder);
// The current folder, empty when it is gone.
std::string CurrentFolder();

// `folder` and `name` joined with one "/".
std::string JoinPath(const std::string& folder, const std::string& name);
// The path up to and including its last "/" (empty when it has none).
std::string_view FolderOf(std::string_view path);
// The part of the path after its last "/".
std::string_view FileNameOf(std::string_view path);

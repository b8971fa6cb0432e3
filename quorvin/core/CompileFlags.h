#pragma once
// The compiler flags a header is read with: C++20 by default, then the flags of the
// project's compile_commands.json for that header when there is one, then the
// include folders and definitions the user gave, and last the folder above the
// header's.

#include <optional>
#include <string>
#include <vector>

struct TImportOptions {
  std::vector<std::string> includes;  // folders, searched in this order
  std::vector<std::string> defines;   // "NAME" or "NAME=VALUE"
};

struct TCompileFlags {
  std::vector<std::string> arguments;  // for the parser, the header itself not among them
  // Every include folder in the flags: the header's #include name is taken relative
  // to the first of them that holds it.
  std::vector<std::string> includeFolders;
};

// The folder of the compile_commands.json that covers `header`: the header's own folder
// or an ancestor, or the "build" folder of one of them, nearest first.
std::optional<std::string> FindCompileDatabase(const std::string& header);

TCompileFlags CompileFlagsFor(const std::string& header, const TImportOptions& options);

// The name a user writes after #include for `header`: relative to the first include
// folder that holds it, otherwise its file name.
std::string IncludeName(const std::string& header, const std::vector<std::string>& includeFolders);

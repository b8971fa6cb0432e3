#pragma once
// `quorvin FILE` and `vestrel FILE`: one argument that is no option names a file for
// the window to open, as its Open command does. Every other command line belongs to
// the batch mode.

#include <optional>
#include <string>

inline std::optional<std::string> DocumentArgument(int argc, char* argv[]) {
  if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0') return std::nullopt;
  return std::string(argv[1]);
}
